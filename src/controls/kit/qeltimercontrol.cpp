/*
 * Receives its own timer's ticks as events and passes them to the owner's ONQELTIMER method.
 * Events of another type or with another timer's id go on to the base class, while its own ticks
 * are consumed even when the owner has no such method.
 */
#include "qeltimercontrol.h"

#include "platform/callbyname.h"

QELTIMERCONTROL::QELTIMERCONTROL(QWidget* owner, int id, const QPoint& position, const QSize& size,
                                 const QString& name)
    : CUSTOMCONTROL(owner, id, position, size, name), m_timer(this, 100) {
    hide();
}

QELTIMERCONTROL::~QELTIMERCONTROL() {
    m_timer.STOP();
}

void QELTIMERCONTROL::DESTROY() {
    m_timer.STOP();
    hide();
    deleteLater();
}

bool QELTIMERCONTROL::event(QEvent* event) {
    if (event->type() != QELTimerEvent::type() || static_cast<QELTimerEvent*>(event)->id() != m_timer.ID())
        return CUSTOMCONTROL::event(event);
    QWidget* owner = OWNER();
    if (hasHandler(owner, QStringLiteral("ONQELTIMER"))) {
        m_timer.STOP();
        QPointer<QELTIMERCONTROL> self(this);
        QVariant result;
        callByName(owner, QStringLiteral("ONQELTIMER"), {QVariant::fromValue<QObject*>(this)}, &result);
        if (!self) return true; // the call-back closed the window
        // Only a Boolean false ends the ticking; no result, or a number 0, lets it go on.
        const bool goOn = result.typeId() == QMetaType::Bool ? result.toBool() : true;
        if (goOn) m_timer.START();
    }
    return true;
}
