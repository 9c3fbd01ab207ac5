#pragma once
// The year choice of the year-total command: the years of the window's rows
// in a sorted combo box in which a year may also be typed.
#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

class TUTTOP_WIN : public QDialog {
    Q_OBJECT
  public:
    TUTTOP_WIN(QWidget* owner, const QStringList& years);

    // The chosen year without leading and trailing blanks; null until OK.
    QString CTTYIL;

    QComboBox* comboBox() const { return COMBOBOX1; }
    QPushButton* okButton() const { return oPBTAMAM; }
    QPushButton* cancelButton() const { return oPBIPTAL; }

  public slots:
    void PBTAMAM();
    void PBIPTAL();

  private:
    void POSTINIT(const QStringList& years);

    QPushButton* oPBTAMAM;
    QPushButton* oPBIPTAL;
    QLabel* oFTTTOPYIL;
    QGroupBox* GROUPBOX1;
    QComboBox* COMBOBOX1;
};
