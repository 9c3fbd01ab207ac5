#pragma once
#include <QObject>
#include <QPointer>
#include <QWidget>

// The shell's two analysis commands, served by this provider that the program
// registers on the shell.
class AnalysisCommands : public QObject {
    Q_OBJECT
  public:
    explicit AnalysisCommands(QWidget* shell, QObject* parent = nullptr);

  public slots:
    // "Ekonomik &Hesaplar": the preferences dialog, then an appraisal run.
    void EHESAPLAR();
    // "Arz - Talep &Tahmini": the forecast dialog, then the forecast report.
    void THESAP();

  private:
    QPointer<QWidget> m_shell;
};

// An appraisal run with the current settings: year tables, report, tones.
void HESAPYAP(QWidget* owner);
// Builds the economic report and writes it beside the data file.
void HESAPYURUT(QWidget* owner);

namespace talvor::analysis {
// The error texts of a report file that could not be written.
QString economicWriteError();
QString forecastWriteError();
} // namespace talvor::analysis
