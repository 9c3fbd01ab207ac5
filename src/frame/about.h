#pragma once
// The About dialog and the program's window icons.
#include <QDialog>
#include <QIcon>
#include <QList>
#include <QPointer>

class QLabel;

// The icons of the three item windows (32 x 32) and of the dialogs, the
// please-wait dialog and the time-series window (130 x 124). Drawn by the
// program itself.
class YMASRAF : public QIcon {
  public:
    YMASRAF();
};
class IMASRAF : public QIcon {
  public:
    IMASRAF();
};
class IGELIRLER : public QIcon {
  public:
    IGELIRLER();
};
class _0TLRICO : public QIcon {
  public:
    _0TLRICO();
};

// The modal About dialog: the product's credits and its terms of use. Closed
// with its close box (or Esc); PBTAMAM ends it with result 1.
class HELPABOUT : public QDialog {
    Q_OBJECT
  public:
    explicit HELPABOUT(QWidget* owner = nullptr, const QVariant& extra = {});

    // The twelve texts, controls 100 to 111 in that order.
    QLabel* ABOUTTEXT = nullptr;     // 100
    QLabel* FIXEDTEXT1 = nullptr;    // 101
    QLabel* FIXEDTEXT2 = nullptr;    // 102
    QLabel* FIXEDTEXT3 = nullptr;    // 103
    QLabel* FIXEDTEXT4 = nullptr;    // 104
    QLabel* FIXEDTEXT5 = nullptr;    // 105
    QLabel* FT_DISCLAIMER = nullptr; // 106
    QLabel* FIXEDTEXT8 = nullptr;    // 107
    QLabel* FIXEDTEXT9 = nullptr;    // 108
    QLabel* FIXEDTEXT10 = nullptr;   // 109
    QLabel* FIXEDTEXT11 = nullptr;   // 110
    QLabel* FIXEDTEXT12 = nullptr;   // 111

    // The control of that id (100..111), or nullptr.
    QLabel* control(int id) const;
    // The three lines of the terms of use, joined by line feeds.
    static QString disclaimer();

  public slots:
    void POSTINIT();
    void PBTAMAM();

  private:
    void fitToTexts();
    QList<QLabel*> m_controls;
};

// Shows the About dialog owned by `owner`, centred and modal (through the UI
// services); the About commands do nothing after it closes.
void showAbout(QWidget* owner);
