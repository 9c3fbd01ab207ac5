#pragma once
#include <QDialog>
#include <QIcon>
#include <QList>
#include <QString>

class KVCHECKBOX;
class KVSLETAB;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;

// The pens on the two tabs, drawn by the program at 16 x 16.
class PENRED : public QIcon {
  public:
    PENRED();
};
class PENGREEN : public QIcon {
  public:
    PENGREEN();
};

// Page "Genel Parametre": interest rate, initial investment period, currency.
class TABCONTROL1_PAGE1 : public QWidget {
    Q_OBJECT
  public:
    explicit TABCONTROL1_PAGE1(QWidget* owner);

    QGroupBox* ODCGROUPBOX1;
    QLabel* ODCFIXEDTEXT1;
    KVSLETAB* ODCSLE_CFO;
    QLabel* ODCFIXEDTEXT2;
    KVSLETAB* ODCSLE_IYS;
    QLabel* ODCFIXEDTEXT3;
    QComboBox* ODCCBPBR;

    // Normalises the rate (width 5, 2 decimals) or the period (width 2, no
    // decimals) when the edit gains or loses the focus.
    void EDITFOCUSCHANGE(QWidget* edit);
    // Fills the currency list, chooses its first entry, focuses the rate.
    void POSTINIT();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Page "Kriter Seçimi": the nine report sections.
class TABCONTROL1_PAGE2 : public QWidget {
    Q_OBJECT
  public:
    explicit TABCONTROL1_PAGE2(QWidget* owner);

    QGroupBox* ODCGROUPBOX1;
    KVCHECKBOX* ODCCB_VGL;
    KVCHECKBOX* ODCCB_NAT;
    KVCHECKBOX* ODCCB_NBD;
    KVCHECKBOX* ODCCB_RO;
    KVCHECKBOX* ODCCB_IKO;
    KVCHECKBOX* ODCCB_FMO;
    KVCHECKBOX* ODCCB_BBN;
    KVCHECKBOX* ODCCB_YD;
    KVCHECKBOX* ODCCB_AS;
    QPushButton* OCCPBTSEC;

    // The check boxes in the order of their section numbers 1 to 9.
    QList<KVCHECKBOX*> sectionBoxes() const;

  public slots:
    // Ticks all nine ("Tümünü seç") or clears them ("Tümünü kaldır").
    void PBTSEC();
};

// "Tercih Belirleme Diyalogu": the parameters of an appraisal run.
class TERCIHLER_WIN : public QDialog {
    Q_OBJECT
  public:
    explicit TERCIHLER_WIN(QWidget* owner);

    QTabWidget* ODCTABCONTROL1;
    TABCONTROL1_PAGE1* OTPTABCONTROL1_PAGE1;
    TABCONTROL1_PAGE2* OTPTABCONTROL1_PAGE2;
    QPushButton* OCCPBTAMAM;
    QPushButton* OCCPBIPTAL;

    // Filled by every press of OK.
    QList<int> ACRITER;
    QString SCFORAN;
    QString SIYSURE;
    QString SPBIRIM;

  public slots:
    void PBTAMAM();
    void PBIPTAL();
    // Focuses the first input of the selected page.
    void TABSELECT(int index);

  private:
    void POSTINIT();
};
