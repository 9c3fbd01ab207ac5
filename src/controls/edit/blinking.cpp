/*
 * Blinking runs on a Qt timer that the control itself owns: Blinker starts it on the control, the
 * control's timerEvent recognises its id and calls step, which flips the hidden flag and the
 * visibility. Both controls begin blinking in their constructors and stop the timer in their
 * destructors.
 */
#include "blinking.h"

#include <QTimerEvent>
#include <algorithm>

namespace edit {

void Blinker::BLINKING(bool on, int interval) {
    if (interval != 0) NBLINKINTERVAL = interval;
    if (on) {
        // The floor is written back, so an interval of 50 is kept as 200; a stored 333 stays.
        NBLINKINTERVAL = std::max(200, NBLINKINTERVAL);
        LBLINKHIDDEN = false;
        stop(); // a running timer restarts
        m_timerId = m_control->startTimer(NBLINKINTERVAL);
    } else {
        stop(); // the control keeps its current visibility
    }
}

// Zeroing the id makes a second call harmless and stops handles from matching an old timer.
void Blinker::stop() {
    if (m_timerId) m_control->killTimer(m_timerId);
    m_timerId = 0;
}

void Blinker::step() {
    LBLINKHIDDEN = !LBLINKHIDDEN;
    m_control->setVisible(!LBLINKHIDDEN);
}

BLINKINGFIXEDTEXT::BLINKINGFIXEDTEXT(QWidget* owner, int id, const QPoint& point, const QSize& size,
                                     const QString& caption)
    : QLabel(caption, owner) {
    setProperty("id", id);
    if (size.isValid())
        setGeometry(QRect(point, size));
    else
        move(point);
    m_blink.BLINKING(true);
}

BLINKINGFIXEDTEXT::~BLINKINGFIXEDTEXT() {
    m_blink.stop();
}

void BLINKINGFIXEDTEXT::timerEvent(QTimerEvent* event) {
    if (m_blink.handles(event->timerId()))
        m_blink.step();
    else
        QLabel::timerEvent(event);
}

BLINKINGSLE::BLINKINGSLE(QWidget* owner, int id, const QPoint& point, const QSize& size) : QLineEdit(owner) {
    setProperty("id", id);
    if (size.isValid())
        setGeometry(QRect(point, size));
    else
        move(point);
    m_blink.BLINKING(true);
}

BLINKINGSLE::~BLINKINGSLE() {
    m_blink.stop();
}

void BLINKINGSLE::timerEvent(QTimerEvent* event) {
    if (m_blink.handles(event->timerId()))
        m_blink.step();
    else
        QLineEdit::timerEvent(event);
}

} // namespace edit
