#pragma once
// The page-margin dialog "Sayfa Marjı" of the editor window.
#include <QDialog>
#include <QPointer>

class QLineEdit;
class QPushButton;
class PADWIN;

class MARGINDIALOG : public QDialog {
    Q_OBJECT
  public:
    explicit MARGINDIALOG(PADWIN* owner);

    QLineEdit* SLELM = nullptr; // left margin in inches
    QLineEdit* SLERM = nullptr; // right margin in inches
    QPushButton* PBOK = nullptr;
    QPushButton* PBCANCEL = nullptr;

    QLineEdit* ODCSLELMX() const { return SLELM; }
    QLineEdit* ODCSLERMX() const { return SLERM; }

  public slots:
    void POSTINIT();
    void PBOKCLICK();
    void PBCANCELCLICK();

  private:
    QPointer<PADWIN> m_owner;
};
