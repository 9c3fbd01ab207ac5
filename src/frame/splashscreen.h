#pragma once
// The splash: a borderless, topmost picture with the product title, shown at
// start-up; it closes itself three seconds after it was shown.
#include <QDialog>
#include <QPixmap>

class QEventLoop;
class QLabel;
class QTimer;

class SPLASHSCREEN : public QDialog {
    Q_OBJECT
  public:
    explicit SPLASHSCREEN(QWidget* owner = nullptr);

    // Fills the text: the product title centred in 20 characters, a line
    // feed, the descriptive title in capitals.
    void POSTINIT();
    // Shows the splash centred and topmost, starts the 3-second timer, waits
    // until its picture is on the screen and then holds start-up for
    // `pauseMs` (2000 at start-up). During the pause the window events are
    // served, so that the splash repaints when it must; the user's input waits.
    void SHOW(int pauseMs = 2000);
    // The timer's end: the splash destroys itself (after the pause, if it
    // comes during one).
    void TIMER();
    // Whether the splash has been painted on the screen.
    bool painted() const { return m_painted; }

    // How long SHOW waits at most for a window manager to put the splash on
    // the screen before the pause starts regardless.
    static constexpr int paintWaitMs = 800;

    QLabel* SPLASHTEXT() const { return m_text; }
    QTimer* closeTimer() const { return m_timer; }

    // The picture, drawn here: 341 by 296 pixels.
    static QPixmap picture();
    static QString splashText();

  signals:
    // The pause begins.
    void pausing();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QLabel* m_picture = nullptr;
    QLabel* m_text = nullptr;
    QTimer* m_timer = nullptr;
    bool m_painted = false;
    bool m_pausing = false;
    bool m_closeAfterPause = false;
    QEventLoop* m_paintLoop = nullptr;
};
