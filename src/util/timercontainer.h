#pragma once
// Periodic calls of methods by name. Objects register one of their methods
// with a frequency counted in ticks of a 100 ms timer; on every tick a
// container counts each registration on and calls the due methods, in the
// order they were registered. Each container has its own timer and serves its
// own registrations; the first container made is also the process-wide one
// that TIMEREVENT passes ticks to.
#include <QBasicTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

class HwTimedMethod {
  public:
    QString METHODNAME = QStringLiteral("HWTIMEREVENT");
    double TIMERFREQUENCY = 1.0;
    bool ONOFF = true;

    // Ticks left until the next call; 0 while switched off.
    double COUNTDOWN() const { return ONOFF ? TIMERFREQUENCY - m_count : 0; }
    // Counts one tick; true when the count has reached the frequency (a
    // frequency of 1 or less: every tick), which starts the count again.
    bool ISTIMETOSEND();
    double count() const { return m_count; }

  private:
    double m_count = 0;
};

class HwTimerContainer : public QObject {
    Q_OBJECT
  public:
    static constexpr int TickMilliseconds = 100;

    explicit HwTimerContainer(QObject* parent = nullptr);
    ~HwTimerContainer() override;

    bool REGISTERCLIENT(QObject* client, const std::optional<QString>& method = std::nullopt,
                        std::optional<double> frequency = std::nullopt,
                        std::optional<bool> onOff = std::nullopt);
    bool UNREGISTERCLIENT(QObject* client, const HwTimedMethod& record);
    void ENABLETIMER(QObject* client, const QString& method, bool onOff);
    double GETCOUNTDOWN(QObject* client, const QString& method) const;
    // Position 1..n of the first registration of the client and method, or 0.
    int GETOBJECTELEMENT(QObject* client, const QString& method) const;
    // One tick.
    void RECEIVETIMER();

    int registrations() const { return int(m_clients.size()); }
    // The timer's id, to which its timer events arrive.
    int timerId() const { return m_timer.timerId(); }
    bool timerActive() const { return m_timer.isActive(); }

  protected:
    void timerEvent(QTimerEvent* event) override;

  private:
    void removeAt(int index);

    // Two parallel lists: position i of both is one registration. The
    // clients are guarded: one deleted is dropped at the next tick.
    QList<QPointer<QObject>> m_clients;
    QList<HwTimedMethod> m_records;
    QList<quint64> m_ids; // one number per registration, never reused
    quint64 m_nextId = 0;
    QBasicTimer m_timer;
};

// With a container: makes it the process-wide one when there is none yet.
// Without: passes one tick to the process-wide container, if any.
void TIMEREVENT(HwTimerContainer* container = nullptr);
// The timer call-back: a tick for the process-wide container.
void TIMERPROC();
// The process-wide container, or null (also once it has been destroyed).
HwTimerContainer* processTimerContainer();
bool ISVALIDOBJECT(const QObject* object);
