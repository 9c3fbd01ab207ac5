/*
 * Calls methods of registered objects by name, each after its own number of ticks of one shared
 * timer. Clients, records and ids sit in three lists that share an index, so entries are added and
 * removed in all three together. The first container built becomes the process-wide one, which
 * TIMEREVENT ticks when given null.
 */
#include "timercontainer.h"

#include "platform/callbyname.h"

#include <QTimerEvent>

namespace {
// Cleared by the container's destructor, so it never points at a dead one.
HwTimerContainer* g_container = nullptr;
} // namespace

// Counting from 0 with a TIMERFREQUENCY of 3, two calls give false and the third true; 2.5 also
// fires on the third. While ONOFF is false the count stands still.
bool HwTimedMethod::ISTIMETOSEND() {
    if (!ONOFF) return false;
    m_count += 1;
    if (m_count >= TIMERFREQUENCY) {
        m_count = 0;
        return true;
    }
    return false;
}

HwTimerContainer::HwTimerContainer(QObject* parent) : QObject(parent) {
    TIMEREVENT(this);
    m_timer.start(TickMilliseconds, Qt::CoarseTimer, this);
}

HwTimerContainer::~HwTimerContainer() {
    m_timer.stop();
    if (g_container == this) g_container = nullptr;
}

void HwTimerContainer::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_timer.timerId())
        RECEIVETIMER();
    else
        QObject::timerEvent(event);
}

// An argument left out keeps the record's default. The same client and method can be registered
// twice: both entries run, but lookups find the first.
bool HwTimerContainer::REGISTERCLIENT(QObject* client, const std::optional<QString>& method,
                                      std::optional<double> frequency, std::optional<bool> onOff) {
    HwTimedMethod record;
    if (frequency) record.TIMERFREQUENCY = *frequency;
    if (method) record.METHODNAME = *method;
    if (onOff) record.ONOFF = *onOff;
    if (!client || m_clients.size() >= 65535) return false;
    m_clients.append(client);
    m_records.append(record);
    m_ids.append(++m_nextId);
    return true;
}

// The position is one-based, so that 0 can mean not found; callers subtract 1 before indexing.
int HwTimerContainer::GETOBJECTELEMENT(QObject* client, const QString& method) const {
    for (int i = 0; i < m_clients.size(); ++i)
        if (client && m_clients.at(i).data() == client && m_records.at(i).METHODNAME == method) return i + 1;
    return 0;
}

void HwTimerContainer::removeAt(int index) {
    m_clients.removeAt(index);
    m_records.removeAt(index);
    m_ids.removeAt(index);
}

// Only the record's METHODNAME is compared, and one entry goes per call.
bool HwTimerContainer::UNREGISTERCLIENT(QObject* client, const HwTimedMethod& record) {
    const int at = GETOBJECTELEMENT(client, record.METHODNAME);
    if (at == 0) return false;
    removeAt(at - 1);
    return true;
}

void HwTimerContainer::ENABLETIMER(QObject* client, const QString& method, bool onOff) {
    if (const int at = GETOBJECTELEMENT(client, method)) m_records[at - 1].ONOFF = onOff;
}

double HwTimerContainer::GETCOUNTDOWN(QObject* client, const QString& method) const {
    const int at = GETOBJECTELEMENT(client, method);
    return at ? m_records.at(at - 1).COUNTDOWN() : 0;
}

void HwTimerContainer::RECEIVETIMER() {
    // The registrations of this tick, in order. A called method may register
    // or unregister clients: each is looked up again by its number.
    const QList<quint64> due = m_ids;
    for (const quint64 id : due) {
        // -1 means that a method called earlier in this tick unregistered it. Entries added during
        // the tick are not in the copy and wait for the next one.
        const int i = int(m_ids.indexOf(id));
        if (i < 0) continue;
        QObject* client = m_clients.at(i).data();
        if (!client) {
            removeAt(i); // deleted since the last tick
            continue;
        }
        if (!m_records[i].ISTIMETOSEND()) continue;
        const QString method = m_records.at(i).METHODNAME;
        if (hasMethod(client, method))
            callByName(client, method);
        else
            removeAt(i);
    }
}

// A later container does not replace the first one, though its own timer still ticks it.
void TIMEREVENT(HwTimerContainer* container) {
    if (!container) {
        if (g_container) g_container->RECEIVETIMER();
    } else if (!g_container) {
        g_container = container;
    }
}

void TIMERPROC() {
    TIMEREVENT();
}

HwTimerContainer* processTimerContainer() {
    return g_container;
}

bool ISVALIDOBJECT(const QObject* object) {
    return object != nullptr;
}
