#pragma once
// The new-file name dialog: one name field, "&Tamam" and "&İptal".
#include <QDialog>
#include <QString>

class KVSLE;
class QLabel;
class QPushButton;

class NEWFILEDLG : public QDialog {
    Q_OBJECT
  public:
    explicit NEWFILEDLG(QWidget* owner = nullptr);

    // The name typed, without leading and trailing blanks; empty when cancelled.
    QString CFILENAME;

    KVSLE* FILESE = nullptr;
    QPushButton* OKBUTTON_ = nullptr;
    QPushButton* CANCELBUTTON_ = nullptr;
    QLabel* FT_VDOS = nullptr;

    // Why a name cannot be a data file's name in the data folder (a folder
    // separator, "..", a control character), or an empty text when it can.
    static QString nameProblem(const QString& name);

  public slots:
    void POSTINIT();
    // Takes the name; an empty name or one that is not a plain file name
    // keeps the dialog open with the focus in the name field.
    void OKBUTTON();
    void CANCELBUTTON();
    // Esc and the close box cancel like "&İptal".
    void reject() override;
};
