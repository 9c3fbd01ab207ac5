#pragma once
// QELTIMERCONTROL: an invisible control with a 100 ms QELTIMER on itself that
// turns each tick into a call of its owner window's ONQELTIMER(control), if the
// owner has one. The timer is stopped during the call and set again afterwards
// unless the call answers false, so ticks never overlap a slow call-back.
#include "controls/kit/qeltimer.h"
#include "platform/customcontrol.h"

class QELTIMERCONTROL : public CUSTOMCONTROL {
    Q_OBJECT
  public:
    explicit QELTIMERCONTROL(QWidget* owner, int id = 0, const QPoint& position = {}, const QSize& size = {},
                             const QString& name = {});
    ~QELTIMERCONTROL() override;

    QELTIMER& TIMER() { return m_timer; }
    bool RUNNING() const { return m_timer.RUNNING(); }
    bool START() { return m_timer.START(); }
    void STOP() { m_timer.STOP(); }
    // Stops the timer and lets the control go.
    void DESTROY();

  protected:
    bool event(QEvent* event) override;

  private:
    QELTIMER m_timer;
};
