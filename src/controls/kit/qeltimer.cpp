/*
 * Gives each QELTIMER an id and runs it through the backend in force, which by default uses one
 * QTimer per owner and id. START and STOP set and kill that timer, and each timeout is sent to the
 * owner as a QELTimerEvent. Changing the period or the owner of a running timer stops it first and
 * starts it again, under the same id.
 */
#include "qeltimer.h"

#include "platform/core/rt.h"

#include <QCoreApplication>
#include <QHash>
#include <QTimer>
#include <atomic>
#include <cmath>
#include <limits>

namespace {

std::atomic<quint64> gLastTimerId{0};

TimerBackend* gBackend = nullptr;

// The real timers, by owner and id; each QTimer is a child of its owner.
struct Key {
    // Used only as an address to compare and hash, so a key may outlive its owner.
    const QObject* owner;
    quint64 id;
    bool operator==(const Key& o) const { return owner == o.owner && id == o.id; }
};
size_t qHash(const Key& k, size_t seed = 0) {
    return qHashMulti(seed, k.owner, k.id);
}

QHash<Key, QPointer<QTimer>>& realTimers() {
    static QHash<Key, QPointer<QTimer>> timers;
    return timers;
}

} // namespace

QEvent::Type QELTimerEvent::type() {
    static const QEvent::Type t = QEvent::Type(QEvent::registerEventType());
    return t;
}

bool RealTimerBackend::setTimer(QObject* owner, quint64 id, quint32 intervalMs) {
    if (!owner) return false;
    // Timers that went with their owners leave no entries behind.
    realTimers().removeIf([](const auto& entry) { return entry.value().isNull(); });
    // Creates an empty slot when the key is new. The parent check below guards against an entry
    // whose timer belongs to another object.
    QPointer<QTimer>& slot = realTimers()[Key{owner, id}];
    if (!slot || slot->parent() != owner) {
        slot = new QTimer(owner);
        QPointer<QObject> target(owner);
        // Connected only when the QTimer is created, so setting the same timer again restarts it
        // without doubling its ticks.
        QObject::connect(slot, &QTimer::timeout, owner, [target, id] {
            if (target) tick(target, id);
        });
    }
    // QTimer takes a signed int, so the period is bounded on both sides: 0 becomes 10, and
    // 3000000000 becomes 2147483647.
    const quint32 period = std::max(intervalMs, kMinimumTimerInterval);
    slot->start(int(std::min<quint32>(period, quint32(std::numeric_limits<int>::max()))));
    return slot->isActive();
}

void RealTimerBackend::killTimer(QObject* owner, quint64 id) {
    const auto it = realTimers().find(Key{owner, id});
    if (it == realTimers().end()) return;
    if (*it) delete it->data();
    realTimers().erase(it);
}

int RealTimerBackend::runningInterval(const QObject* owner, quint64 id) {
    const auto it = realTimers().constFind(Key{owner, id});
    if (it == realTimers().constEnd() || !*it || (*it)->parent() != owner || !(*it)->isActive()) return -1;
    // This is the bounded period, so a timer set with 0 answers 10.
    return (*it)->interval();
}

void RealTimerBackend::tick(QObject* owner, quint64 id) {
    QELTimerEvent event(id);
    // Delivered directly: the owner has handled the tick when this returns, which is why the event
    // can live on the stack.
    QCoreApplication::sendEvent(owner, &event);
}

TimerBackend& timerBackend() {
    static RealTimerBackend real;
    return gBackend ? *gBackend : real;
}

TimerBackend* setTimerBackend(TimerBackend* backend) {
    TimerBackend* previous = gBackend;
    gBackend = backend;
    return previous;
}

QELTIMER::QELTIMER(QObject* owner, quint32 intervalMs)
    : m_owner(owner), m_id(++gLastTimerId), m_interval(intervalMs) {}

QELTIMER::~QELTIMER() {
    STOP();
}

bool QELTIMER::START() {
    if (m_running || !m_owner) return false;
    m_running = timerBackend().setTimer(m_owner, m_id, m_interval);
    return m_running;
}

QELTIMER& QELTIMER::STOP() {
    if (m_running) {
        // An owner that is gone took its QTimer child with it, so only the flag is left to clear.
        if (m_owner) timerBackend().killTimer(m_owner, m_id);
        m_running = false;
    }
    return *this;
}

quint32 QELTIMER::setINTERVAL(const QVariant& intervalMs) {
    bool ok = false;
    const double value = rt::isNumber(intervalMs) ? intervalMs.toDouble(&ok) : 0.0;
    if (!ok || std::isnan(value)) return m_interval;
    // Remembered first because STOP clears m_running.
    const bool wasRunning = m_running;
    STOP();
    // Fractions are cut and the ends clamped: 250.7 gives 250, -5 gives 0. The 10 ms minimum is
    // applied by the real backend, so INTERVAL still answers 0.
    m_interval = quint32(std::clamp(value, 0.0, double(std::numeric_limits<quint32>::max())));
    if (wasRunning) START();
    return m_interval;
}

QObject* QELTIMER::setOWNER(QObject* owner) {
    if (!owner) return m_owner;
    const bool wasRunning = m_running;
    // Has to come before the owner changes, since the backend finds the timer by owner and id.
    STOP();
    m_owner = owner;
    if (wasRunning) START();
    return m_owner;
}

QObject* QELTIMER::setOWNER(const QVariant& owner) {
    if (!(owner.metaType().flags() & QMetaType::PointerToQObject)) return m_owner;
    return setOWNER(owner.value<QObject*>());
}
