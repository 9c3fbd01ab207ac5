#pragma once
// One serial port: line settings, time-outs, reads and writes, and a watcher
// thread that tells a window when characters arrive.
//
// Failures show in the result and in ERRORDESC (which call failed, in fixed
// words) and ERRORCODE (the system's errno); a success never clears them.
// Line settings reach the port at SETPROTOCOL, time-outs at SETTIMEOUT.
//
// The watcher only wakes the window: per wake-up with received characters it
// posts a CommNotifyEvent (message WM_COMMNOTIFY, wParam 1, lParam 0). It
// shows nothing itself: a failure of its own is shown as a message box on the
// owner's thread.
#include <QByteArray>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>
#include <memory>
#include <termios.h>
#include <thread>

// What the watcher posts to the notify window.
class CommNotifyEvent : public QEvent {
  public:
    static constexpr quint32 WM_COMMNOTIFY = 0x0044;
    static QEvent::Type eventType();
    CommNotifyEvent() : QEvent(eventType()) {}
    quint32 message = WM_COMMNOTIFY;
    quintptr wParam = 1;
    qintptr lParam = 0;
};

// The block shared with the watcher thread. hComm, owner and dwMask are
// written before the thread starts and only read by it; lStop and lDone are
// the only fields both sides touch after the start.
struct CommWatchBlock {
    int hComm = -1;
    QObject* owner = nullptr; // receives the watcher's reports (lives longer than the thread)
    quint32 dwMask = 0;
    int wakeFd = -1; // written by the owner to end the watcher's wait
    std::atomic<bool> lStop{false};
    std::atomic<bool> lDone{true};
};

class Serial : public QObject {
    Q_OBJECT
  public:
    // Event bits of ENABLEEVENTS; only received characters wake the window.
    static constexpr quint32 EV_RXCHAR = 0x0001;
    static constexpr quint32 MAXDWORD = 0xFFFFFFFFu;

    explicit Serial(QObject* notifyWindow = nullptr);
    ~Serial() override;

    // Opens a terminal device for this object alone, with 4096-byte queues,
    // the default time-outs and 9600 baud, 8 data bits, no parity, one stop bit.
    bool OPEN(const QString& device);
    bool CLOSE();
    // Up to `count` bytes, waiting as the time-outs say; empty when none came.
    QByteArray READ(quint32 count = 1);
    // The number of bytes written.
    quint32 WRITE(const QByteArray& bytes);
    // Drops what waits in both directions.
    bool FLUSH();
    bool SETPROTOCOL();
    bool GETPROTOCOL();
    bool SETTIMEOUT();
    bool GETTIMEOUT();
    bool ENABLEEVENTS(quint32 mask);
    bool DISABLEEVENTS();

    // Properties: a write gives the value held afterwards (a refused value
    // leaves the old one).
    quint32 BAUD() const { return m_dcb.baud; }
    quint32 BAUD(quint32 value);
    quint32 BYTESIZE() const { return m_dcb.byteSize; }
    quint32 BYTESIZE(quint32 value);
    quint32 PARITY() const { return m_dcb.parity; }
    quint32 PARITY(quint32 value);
    quint32 STOPBITS() const { return m_dcb.stopBits; }
    quint32 STOPBITS(quint32 value);
    quint32 READINTERVALTIMEOUT() const { return m_timeouts.readInterval; }
    quint32 READINTERVALTIMEOUT(quint32 v) { return m_timeouts.readInterval = v; }
    quint32 READTIMEOUTMULTIPLIER() const { return m_timeouts.readMultiplier; }
    quint32 READTIMEOUTMULTIPLIER(quint32 v) { return m_timeouts.readMultiplier = v; }
    quint32 READTIMEOUTCONSTANT() const { return m_timeouts.readConstant; }
    quint32 READTIMEOUTCONSTANT(quint32 v) { return m_timeouts.readConstant = v; }
    quint32 WRITETIMEOUTMULTIPLIER() const { return m_timeouts.writeMultiplier; }
    quint32 WRITETIMEOUTMULTIPLIER(quint32 v) { return m_timeouts.writeMultiplier = v; }
    quint32 WRITETIMEOUTCONSTANT() const { return m_timeouts.writeConstant; }
    quint32 WRITETIMEOUTCONSTANT(quint32 v) { return m_timeouts.writeConstant = v; }
    quint32 TRANSMITBUFFERSIZE() const { return m_txQueue; }
    quint32 TRANSMITBUFFERSIZE(quint32 v) { return m_txQueue = v; }
    quint32 RECEIVEBUFFERSIZE() const { return m_rxQueue; }
    quint32 RECEIVEBUFFERSIZE(quint32 v) { return m_rxQueue = v; }
    QString ERRORDESC() const { return m_errorDesc; }
    QString ERRORCODE() const { return QString::number(m_errorCode); }
    quint32 RECEIVERPENDING() const;
    bool ISOPEN() const { return m_isOpen; }

    // The descriptor held, -1 when none.
    int handle() const { return m_fd; }
    bool eventsOn() const { return m_eventsOn; }

  protected:
    bool event(QEvent* e) override;

  private:
    struct Dcb {
        quint32 baud = 0;
        quint8 byteSize = 0;
        quint8 parity = 0;
        quint8 stopBits = 0;
    };
    struct Timeouts {
        quint32 readInterval = 0;
        quint32 readMultiplier = 0;
        quint32 readConstant = 0;
        quint32 writeMultiplier = 0;
        quint32 writeConstant = 0;
    };

    void record(const char* text, int code);
    void closeHandle();
    static void watch(CommWatchBlock* block);

    int m_fd = -1;
    bool m_eventsOn = false;
    std::unique_ptr<CommWatchBlock> m_watch;
    std::thread m_watcher;
    Dcb m_dcb;
    Timeouts m_timeouts;     // the block the properties change
    Timeouts m_portTimeouts; // what the port works with (SETTIMEOUT)
    quint32 m_errorCode = 0;
    QString m_errorDesc;
    QPointer<QObject> m_notifyWnd;
    quint32 m_txQueue = 4096;
    quint32 m_rxQueue = 4096;
    bool m_isOpen = false;
};
