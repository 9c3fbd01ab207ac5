#pragma once
// A static text and an edit that blink by hiding and showing themselves on a
// timer: each phase lasts NBLINKINTERVAL milliseconds, at least 200 while
// blinking, beginning with a visible phase.
#include <QLabel>
#include <QLineEdit>

namespace edit {

// The blink state both controls share.
class Blinker {
  public:
    explicit Blinker(QWidget* control) : m_control(control) {}
    int NBLINKINTERVAL = 333;
    bool LBLINKHIDDEN = false;
    // Starts (on) or stops blinking; a non-zero interval is stored first.
    void BLINKING(bool on = false, int interval = 0);
    // One tick: the control turns hidden or visible.
    void step();
    bool handles(int timerId) const { return timerId != 0 && timerId == m_timerId; }
    int timerId() const { return m_timerId; }
    void stop();

  private:
    QWidget* m_control;
    int m_timerId = 0;
};

class BLINKINGFIXEDTEXT : public QLabel {
    Q_OBJECT
  public:
    BLINKINGFIXEDTEXT(QWidget* owner = nullptr, int id = 0, const QPoint& point = {}, const QSize& size = {},
                      const QString& caption = {});
    ~BLINKINGFIXEDTEXT() override;
    BLINKINGFIXEDTEXT* BLINKING(bool on = false, int interval = 0) {
        m_blink.BLINKING(on, interval);
        return this;
    }
    Blinker& blinker() { return m_blink; }

  protected:
    void timerEvent(QTimerEvent* event) override;

  private:
    Blinker m_blink{this};
};

class BLINKINGSLE : public QLineEdit {
    Q_OBJECT
  public:
    BLINKINGSLE(QWidget* owner = nullptr, int id = 0, const QPoint& point = {}, const QSize& size = {});
    ~BLINKINGSLE() override;
    BLINKINGSLE* BLINKING(bool on = false, int interval = 0) {
        m_blink.BLINKING(on, interval);
        return this;
    }
    Blinker& blinker() { return m_blink; }

  protected:
    void timerEvent(QTimerEvent* event) override;

  private:
    Blinker m_blink{this};
};

} // namespace edit

using edit::BLINKINGFIXEDTEXT;
using edit::BLINKINGSLE;
