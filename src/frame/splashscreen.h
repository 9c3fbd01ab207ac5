#pragma once
// The splash: a borderless, topmost picture with the product title, shown at
// start-up; it closes itself three seconds after it was shown.
#include <QDialog>
#include <QPixmap>

class QLabel;
class QTimer;

class SPLASHSCREEN : public QDialog {
    Q_OBJECT
  public:
    explicit SPLASHSCREEN(QWidget* owner = nullptr);

    // Fills the text: the product title centred in 20 characters, a line
    // feed, the descriptive title in capitals.
    void POSTINIT();
    // Shows the splash centred and topmost, starts the 3-second timer, paints
    // once and then holds the thread for `pauseMs` (2000 at start-up).
    void SHOW(int pauseMs = 2000);
    // The timer's end: the splash destroys itself.
    void TIMER();

    QLabel* SPLASHTEXT() const { return m_text; }
    QTimer* closeTimer() const { return m_timer; }

    // The picture, drawn here: 341 by 296 pixels.
    static QPixmap picture();
    static QString splashText();

  private:
    QLabel* m_picture = nullptr;
    QLabel* m_text = nullptr;
    QTimer* m_timer = nullptr;
};
