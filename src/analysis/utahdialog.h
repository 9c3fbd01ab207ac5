#pragma once
#include <QDialog>
#include <QString>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Tahmin Yılı & Hesap Tercihi": the forecast year and the blocks of the
// forecast report. OK fills the exported fields only when a year is given.
class UTAHDIALOG : public QDialog {
    Q_OBJECT
  public:
    explicit UTAHDIALOG(QWidget* owner);

    QPushButton* OCCPBTAMAM;
    QPushButton* OCCPBIPTAL;
    QLabel* OCCFIXEDTEXT1;
    QLineEdit* OCCSLETAHYIL;
    QGroupBox* OCCGROUPBOX1;
    QCheckBox* OCCCBVERILER;
    QCheckBox* OCCCBYORT;
    QCheckBox* OCCCBEKKARE;
    QPushButton* OCCPBTSEC;

    QString SRYILVAL;
    bool LCMVERI = false;
    bool LCBYORT = false;
    bool LCBEKKA = false;

    // Normalises the year to 8 right-justified digits when its edit loses the focus.
    void EDITFOCUSCHANGE(QWidget* edit);

  public slots:
    void PBTAMAM();
    void PBIPTAL();
    void PBTSEC();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void POSTINIT();
};
