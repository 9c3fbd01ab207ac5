#pragma once
// QELTIMER: one window timer with an id of its own on an owner object, which then
// receives a QELTimerEvent (the timer message) carrying that id at every period.
// Ids come from one process-wide counter: 1, 2, 3, ... in order of construction,
// never reused. Intervals are whole milliseconds; 0 runs at the 10 ms minimum.
// A timer stops when it is destroyed.
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QVariant>

// The timer message: a tick of the timer `id` on the receiving object.
class QELTimerEvent : public QEvent {
  public:
    explicit QELTimerEvent(quint64 id) : QEvent(type()), m_id(id) {}
    static QEvent::Type type();
    quint64 id() const { return m_id; }

  private:
    quint64 m_id;
};

// Sets and kills the timers of objects. The real one runs them on the event loop
// of the owner's thread; tests install a recorder and deliver ticks themselves.
class TimerBackend {
  public:
    virtual ~TimerBackend() = default;
    // Sets (or resets) the owner's timer `id`; true when it is set.
    virtual bool setTimer(QObject* owner, quint64 id, quint32 intervalMs) = 0;
    virtual void killTimer(QObject* owner, quint64 id) = 0;
};

// The shortest period a timer runs at.
constexpr quint32 kMinimumTimerInterval = 10;

class RealTimerBackend : public TimerBackend {
  public:
    bool setTimer(QObject* owner, quint64 id, quint32 intervalMs) override;
    void killTimer(QObject* owner, quint64 id) override;
    // The period the owner's timer runs at, or -1 when it is not set.
    static int runningInterval(const QObject* owner, quint64 id);
    // What a period's end does: the timer message to the owner.
    static void tick(QObject* owner, quint64 id);
};

// The backend in force; setTimerBackend(nullptr) puts the real one back.
TimerBackend& timerBackend();
TimerBackend* setTimerBackend(TimerBackend* backend);

class QELTIMER {
  public:
    static constexpr quint32 kDefaultInterval = 1000;

    explicit QELTIMER(QObject* owner, quint32 intervalMs = kDefaultInterval);
    ~QELTIMER();
    QELTIMER(const QELTIMER&) = delete;
    QELTIMER& operator=(const QELTIMER&) = delete;

    quint64 ID() const { return m_id; }
    quint32 INTERVAL() const { return m_interval; }
    QObject* OWNER() const { return m_owner; }
    bool RUNNING() const { return m_running; }

    // Sets the timer; false when it was running already, has no owner, or could
    // not be set.
    bool START();
    QELTIMER& STOP();
    // Takes only a number of milliseconds (anything else is ignored); a running
    // timer restarts with the new period at once.
    quint32 setINTERVAL(const QVariant& intervalMs);
    // Takes only an object (anything else, null among it, is ignored); a running
    // timer moves to the new owner.
    QObject* setOWNER(QObject* owner);
    QObject* setOWNER(const QVariant& owner);

  private:
    QPointer<QObject> m_owner;
    quint64 m_id = 0;
    quint32 m_interval = kDefaultInterval;
    bool m_running = false;
};
