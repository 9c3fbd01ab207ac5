/*
 * Drives a terminal device as a serial port through termios, poll and non-blocking reads and
 * writes. Setters change a held block of line settings, which SETPROTOCOL turns into termios flags
 * and GETPROTOCOL fills from the port. READ waits by the time-outs last applied with SETTIMEOUT,
 * WRITE within a fixed second. ENABLEEVENTS starts a thread that sleeps in epoll on the port and a
 * wake descriptor; its reports go to the Serial object, whose event handler notifies the window.
 * That thread has to be joined before the port's descriptor is closed.
 */
#include "serial.h"

#include "platform/uiservices.h"
#include "serialspeed.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// What the watcher reports to its owner, on the owner's thread.
class WatcherReport : public QEvent {
  public:
    enum Kind { Received, MaskFailed };
    // The number is registered once, at the first call. A function-local static is initialised
    // thread-safely, so the watcher and the owner agree on it.
    static QEvent::Type eventType() {
        static const int type = QEvent::registerEventType();
        return QEvent::Type(type);
    }
    explicit WatcherReport(Kind kind) : QEvent(eventType()), kind(kind) {}
    Kind kind;
};

// The rates the class accepts, with their B-constants where termios has one.
struct Rate {
    quint32 baud;
    speed_t constant; // 0: none, set through the number
};
constexpr Rate kRates[] = {{110, B110},   {300, B300},   {600, B600}, {1200, B1200},   {2400, B2400},
                           {4800, B4800}, {9600, B9600}, {14400, 0},  {19200, B19200}, {38400, B38400},
                           {56000, 0},    {128000, 0},   {256000, 0}};

// Null for a rate outside the table, 57600 or 115200 for instance; BAUD and SETPROTOCOL both take
// that as a refusal.
const Rate* findRate(quint32 baud) {
    for (const Rate& r : kRates)
        if (r.baud == baud) return &r;
    return nullptr;
}

} // namespace

QEvent::Type CommNotifyEvent::eventType() {
    static const int type = QEvent::registerEventType();
    return QEvent::Type(type);
}

Serial::Serial(QObject* notifyWindow)
    : m_watch(std::make_unique<CommWatchBlock>()), m_notifyWnd(notifyWindow) {}

Serial::~Serial() {
    // The watcher ends before the descriptor it waits on is closed.
    DISABLEEVENTS();
    if (m_fd >= 0) closeHandle();
}

void Serial::record(const char* text, int code) {
    m_errorDesc = QString::fromLatin1(text);
    m_errorCode = quint32(code);
}

// Needs an open descriptor and a watcher already ended. Exclusive mode belongs to the terminal,
// not to this descriptor, so it is lifted before the close.
void Serial::closeHandle() {
    ::ioctl(m_fd, TIOCNXCL);
    ::close(m_fd);
    m_fd = -1;
    m_isOpen = false;
}

quint32 Serial::BAUD(quint32 value) {
    if (findRate(value)) m_dcb.baud = value;
    return m_dcb.baud;
}

// GETPROTOCOL can leave 5 or 6 here from the port; neither can be set through this call, and
// SETPROTOCOL refuses both.
quint32 Serial::BYTESIZE(quint32 value) {
    if (value == 7 || value == 8) m_dcb.byteSize = quint8(value);
    return m_dcb.byteSize;
}

// 0 is none, 1 odd, 2 even, 3 mark and 4 space, as SETPROTOCOL maps them to flags.
quint32 Serial::PARITY(quint32 value) {
    if (value <= 4) m_dcb.parity = quint8(value);
    return m_dcb.parity;
}

// 0 is one stop bit and 2 is two. 1 is held when given, but SETPROTOCOL then fails with EINVAL.
quint32 Serial::STOPBITS(quint32 value) {
    if (value <= 2) m_dcb.stopBits = quint8(value);
    return m_dcb.stopBits;
}

// True means that the device is held. A failure while flushing or setting the line afterwards
// still gives true and shows only in ERRORDESC and ERRORCODE.
bool Serial::OPEN(const QString& device) {
    // A second OPEN lets go of the port held before.
    if (m_fd >= 0) {
        DISABLEEVENTS();
        closeHandle();
    }
    m_isOpen = false;
    // O_NONBLOCK keeps the open from waiting for a carrier and leaves all later waiting to poll in
    // READ and WRITE. O_NOCTTY keeps the port from becoming the controlling terminal.
    const int fd = ::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        record("CreateFile failed in Open.", errno);
        return false;
    }
    // Only a terminal device is a port; and it is ours alone: TIOCEXCL keeps
    // others from opening it, the lock keeps out those that may (root).
    struct stat st {};
    int refused = 0;
    if (::fstat(fd, &st) < 0)
        refused = errno;
    else if (!S_ISCHR(st.st_mode) || !::isatty(fd))
        refused = ENOTTY;
    else if (::flock(fd, LOCK_EX | LOCK_NB) < 0)
        refused = errno == EWOULDBLOCK ? EBUSY : errno;
    else if (::ioctl(fd, TIOCEXCL) < 0)
        refused = errno;
    if (refused) {
        ::close(fd);
        record("CreateFile failed in Open.", refused);
        return false;
    }
    m_fd = fd;
    // The queues are the kernel's: the sizes are kept but need no set-up.
    m_isOpen = true;
    if (!FLUSH()) return true;
    // With these values READ has no gap limit and a total of 500 ms per byte plus 1000 ms: 1500 ms
    // for one byte, 6000 ms for ten.
    m_timeouts.readInterval = MAXDWORD;
    m_timeouts.readMultiplier = 500;
    m_timeouts.readConstant = 1000;
    m_timeouts.writeMultiplier = 0;
    m_timeouts.writeConstant = 1000;
    if (!SETTIMEOUT() || !GETPROTOCOL()) return true;
    BAUD(9600);
    PARITY(0);
    BYTESIZE(8);
    STOPBITS(0);
    SETPROTOCOL();
    return true;
}

bool Serial::CLOSE() {
    if (m_fd < 0) return false;
    // The watcher must end while the descriptor is still valid; the flush then discards output not
    // yet sent.
    if (m_eventsOn) DISABLEEVENTS();
    FLUSH();
    ::ioctl(m_fd, TIOCNXCL);
    const int rc = ::close(m_fd);
    const int error = errno;
    // The descriptor is released even when close reports an error: never
    // keep a number the system may hand out again.
    m_fd = -1;
    m_isOpen = false;
    if (rc < 0) {
        record("CloseHandle failed.", error);
        return false;
    }
    return true;
}

// On a closed port tcflush is given -1, and the failure is recorded as EBADF.
bool Serial::FLUSH() {
    if (::tcflush(m_fd, TCIOFLUSH) < 0) {
        record("PurgeComm failed.", errno);
        return false;
    }
    return true;
}

bool Serial::GETPROTOCOL() {
    if (m_fd < 0) return false;
    struct termios t {};
    if (::tcgetattr(m_fd, &t) < 0) {
        record("GetCommState failed in GetProtocol.", errno);
        return false;
    }
    unsigned baud = 0;
    // The speed is read as a number, so rates without a B-constant come through too. One outside
    // kRates, such as 115200, is held as well, and SETPROTOCOL refuses it until BAUD sets another.
    if (serialReadSpeed(m_fd, &baud)) m_dcb.baud = baud;
    switch (t.c_cflag & CSIZE) {
    case CS5:
        m_dcb.byteSize = 5;
        break;
    case CS6:
        m_dcb.byteSize = 6;
        break;
    case CS7:
        m_dcb.byteSize = 7;
        break;
    default:
        m_dcb.byteSize = 8;
        break;
    }
    if (!(t.c_cflag & PARENB))
        m_dcb.parity = 0;
    else if (t.c_cflag & CMSPAR)
        m_dcb.parity = (t.c_cflag & PARODD) ? 3 : 4;
    else
        m_dcb.parity = (t.c_cflag & PARODD) ? 1 : 2;
    m_dcb.stopBits = (t.c_cflag & CSTOPB) ? 2 : 0;
    return true;
}

bool Serial::SETPROTOCOL() {
    if (m_fd < 0) return false;
    struct termios t {};
    if (::tcgetattr(m_fd, &t) < 0) {
        record("SetCommState failed in SetProtocol.", errno);
        return false;
    }
    const Rate* rate = findRate(m_dcb.baud);
    // One and a half stop bits exist only for 5 data bits, which the class
    // does not offer.
    if (!rate || (m_dcb.byteSize != 7 && m_dcb.byteSize != 8) || m_dcb.parity > 4 || m_dcb.stopBits == 1 ||
        m_dcb.stopBits > 2) {
        record("SetCommState failed in SetProtocol.", EINVAL);
        return false;
    }
    // Raw bytes both ways; flow control stays as the port had it.
    t.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | INPCK);
    t.c_oflag &= ~tcflag_t(OPOST);
    t.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~tcflag_t(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB);
    t.c_cflag |= CREAD | CLOCAL | (m_dcb.byteSize == 7 ? CS7 : CS8);
    switch (m_dcb.parity) {
    case 1:
        t.c_cflag |= PARENB | PARODD;
        break;
    case 2:
        t.c_cflag |= PARENB;
        break;
    case 3:
        t.c_cflag |= PARENB | PARODD | CMSPAR;
        break;
    case 4:
        t.c_cflag |= PARENB | CMSPAR;
        break;
    default:
        break;
    }
    if (m_dcb.parity != 0) t.c_iflag |= INPCK;
    if (m_dcb.stopBits == 2) t.c_cflag |= CSTOPB;
    // With both at 0 a read returns at once with what is queued, and does not wait for a first
    // byte.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (rate->constant) {
        ::cfsetispeed(&t, rate->constant);
        ::cfsetospeed(&t, rate->constant);
    }
    // A rate with no constant, such as 14400, goes through serialWriteSpeed, and only after
    // tcsetattr: t still carries the old speed, which tcsetattr would put back over a new one.
    if (::tcsetattr(m_fd, TCSANOW, &t) < 0 || (!rate->constant && !serialWriteSpeed(m_fd, rate->baud))) {
        record("SetCommState failed in SetProtocol.", errno);
        return false;
    }
    // A device may take the call and keep settings it cannot do (a
    // pseudo-terminal keeps 8 bits without parity): read back what it holds.
    struct termios held {};
    unsigned baud = 0;
    const tcflag_t line = CSIZE | PARENB | PARODD | CMSPAR | CSTOPB;
    // A speed that cannot be read back is let pass; one that differs from the rate asked for
    // counts as a refusal.
    if (::tcgetattr(m_fd, &held) < 0 || (held.c_cflag & line) != (t.c_cflag & line) ||
        (serialReadSpeed(m_fd, &baud) && baud != rate->baud)) {
        record("SetCommState failed in SetProtocol.", EINVAL);
        return false;
    }
    return true;
}

bool Serial::SETTIMEOUT() {
    if (m_fd < 0) return false;
    m_portTimeouts = m_timeouts;
    return true;
}

bool Serial::GETTIMEOUT() {
    if (m_fd < 0) return false;
    m_timeouts = m_portTimeouts;
    return true;
}

// Also 0 when the port is closed or the query fails; neither is recorded.
quint32 Serial::RECEIVERPENDING() const {
    int pending = 0;
    if (m_fd < 0 || ::ioctl(m_fd, FIONREAD, &pending) < 0) return 0;
    return quint32(pending);
}

// A failure returns nothing, even when part of the bytes had come; running out of time returns
// those that did. A count of 0 returns before the port is looked at, so it records no error on a
// closed one.
QByteArray Serial::READ(quint32 count) {
    if (count == 0) return {};
    QByteArray data;
    const auto readSome = [&]() -> ssize_t {
        char buffer[4096];
        // Asks for no more than is still missing, so bytes beyond count stay in the kernel's
        // queue.
        const size_t want = std::min<size_t>(sizeof buffer, count - quint32(data.size()));
        ssize_t n;
        do
            n = ::read(m_fd, buffer, want);
        while (n < 0 && errno == EINTR);
        if (n > 0) data.append(buffer, n);
        return n;
    };
    if (m_fd < 0) {
        record("ReadFile failed in Serial:ReadCommBlock(2).", EBADF);
        return {};
    }
    // Takes what is already queued before any waiting. Here 0 and EAGAIN both mean that nothing is
    // there yet.
    if (readSome() < 0 && errno != EAGAIN) {
        record("ReadFile failed in Serial:ReadCommBlock(2).", errno);
        return {};
    }
    // Waits as the time-outs say: at once, for the first byte, or for all of
    // them up to a total time (and a longest gap between two bytes).
    const Timeouts& to = m_portTimeouts;
    const auto start = Clock::now();
    auto lastByte = start;
    // MAXDWORD with both others 0 returns just what that first read found.
    const bool atOnce = to.readInterval == MAXDWORD && to.readMultiplier == 0 && to.readConstant == 0;
    // MAXDWORD twice with a constant of, say, 200 returns as soon as any byte is there, or empty
    // after 200 ms.
    const bool firstByteOnly = to.readInterval == MAXDWORD && to.readMultiplier == MAXDWORD &&
                               to.readConstant > 0 && to.readConstant < MAXDWORD;
    // The product is taken in 64 bits: 500 ms times 10,000,000 bytes would wrap in a quint32. A
    // total of 0 sets no limit.
    const quint64 total =
        firstByteOnly ? to.readConstant : quint64(to.readMultiplier) * count + to.readConstant;
    while (quint32(data.size()) < count && !atOnce && !(firstByteOnly && !data.isEmpty())) {
        const auto now = Clock::now();
        // The nearest deadline in force; none means waiting for ever.
        bool limited = false;
        qint64 wait = -1;
        if (total > 0) {
            wait = std::chrono::duration_cast<std::chrono::milliseconds>(
                       start + std::chrono::milliseconds(total) - now)
                       .count();
            limited = true;
        }
        // The gap limit starts with the first byte, counts from the last one that came, and is off
        // at 0 and at MAXDWORD.
        if (!firstByteOnly && to.readInterval != 0 && to.readInterval != MAXDWORD && !data.isEmpty()) {
            const qint64 gap = std::chrono::duration_cast<std::chrono::milliseconds>(
                                   lastByte + std::chrono::milliseconds(to.readInterval) - now)
                                   .count();
            wait = limited ? std::min(wait, gap) : gap;
            limited = true;
        }
        if (limited && wait <= 0) break;
        pollfd p{m_fd, POLLIN, 0};
        // A negative wait can only mean no deadline here, since expired ones left the loop above.
        const int ready = ::poll(&p, 1, wait < 0 ? -1 : int(std::min<qint64>(wait, INT_MAX)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) continue; // the deadline is looked at again
        const ssize_t n = ready < 0 ? -1 : readSome();
        if (n < 0 && errno == EAGAIN) continue;
        // After poll has reported the port ready, a read of 0 bytes is taken as a hang-up and
        // recorded as EIO, unlike at the first read.
        if (n <= 0) {
            // The port failed while the read was waiting (or hung up).
            record("ReadFile failed in Serial:ReadCommBlock(1).", n < 0 ? errno : EIO);
            return {};
        }
        lastByte = Clock::now();
    }
    if (!data.isEmpty() && quint32(data.size()) < count)
        ui::services().message(nullptr, QStringLiteral("ReadTest"),
                               QStringLiteral("Not all bytes requested returned."), ui::Icon::NoIcon,
                               ui::Buttons::Ok);
    return data;
}

quint32 Serial::WRITE(const QByteArray& bytes) {
    if (bytes.isEmpty()) return 0;
    if (m_fd < 0) {
        record("WriteFile failed in Serial:Write.", EBADF);
        return 0;
    }
    qint64 written = 0;
    int error = 0;
    const auto deadline = Clock::now() + std::chrono::milliseconds(1000);
    // Stays true until a byte has gone out or a wait was needed. A failure before that returns 0;
    // a later one returns the count so far, under another text.
    bool first = true;
    while (written < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n > 0) {
            written += n;
            first = false;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) {
            error = errno;
            if (first) {
                record("WriteFile failed in Serial:Write.", error);
                return 0;
            }
            break;
        }
        first = false;
        // The device's queue is full: wait for room, at most a second in all.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd p{m_fd, POLLOUT, 0};
        if (left <= 0 || ::poll(&p, 1, int(left)) <= 0) {
            error = left <= 0 ? ETIMEDOUT : errno;
            if (error == EINTR) continue;
            if (error == 0) error = ETIMEDOUT;
            break;
        }
    }
    if (written != bytes.size()) record("Error writing to device.", error);
    return quint32(written);
}

// False when events are already on, leaving the running watcher and its mask alone. A closed port
// is not refused here: the thread starts, finds hComm at -1 and reports MaskFailed.
bool Serial::ENABLEEVENTS(quint32 mask) {
    if (m_eventsOn) return false;
    CommWatchBlock& b = *m_watch;
    b.hComm = m_fd;
    b.owner = this;
    b.dwMask = mask;
    b.lStop.store(false, std::memory_order_relaxed);
    b.lDone.store(false, std::memory_order_relaxed);
    b.wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (b.wakeFd < 0) {
        b.lDone.store(true);
        record("CreateThread failed in EnableEvent.", errno);
        return false;
    }
    try {
        // The constructor throws when no thread can be started; m_eventsOn is set after it, so it
        // stays false and the wake descriptor is given back.
        m_watcher = std::thread(&Serial::watch, &b);
        m_eventsOn = true;
    } catch (const std::system_error& e) {
        b.lDone.store(true);
        ::close(b.wakeFd);
        b.wakeFd = -1;
        record("CreateThread failed in EnableEvent.", e.code().value());
    }
    return m_eventsOn;
}

bool Serial::DISABLEEVENTS() {
    if (!m_eventsOn) return true;
    CommWatchBlock& b = *m_watch;
    // Set before the wake-up is written, so that the woken watcher finds it.
    b.lStop.store(true, std::memory_order_release);
    // Wakes the watcher's wait; it ends and is waited for, so stopping
    // neither fails nor spins.
    const quint64 one = 1;
    while (::write(b.wakeFd, &one, sizeof one) < 0 && errno == EINTR) {
    }
    if (m_watcher.joinable()) m_watcher.join();
    ::close(b.wakeFd);
    b.wakeFd = -1;
    m_eventsOn = false;
    return true;
}

// Runs on the watcher's thread and reaches the owner only through postEvent, which may be called
// from any thread, takes over the event and has it delivered in the owner's event loop.
void Serial::watch(CommWatchBlock* block) {
    const int ep = ::epoll_create1(EPOLL_CLOEXEC);
    bool ok = ep >= 0;
    if (ok) {
        // Level-triggered and never drained: once written, it stays ready, so a stop requested
        // before epoll_wait is entered still ends the wait.
        epoll_event wake{};
        wake.events = EPOLLIN;
        wake.data.fd = block->wakeFd;
        // Edge-triggered: one wake-up per arrival of characters, however many
        // are left unread in the queue.
        epoll_event port{};
        port.events = EPOLLIN | EPOLLET;
        port.data.fd = block->hComm;
        ok = block->hComm >= 0 && ::epoll_ctl(ep, EPOLL_CTL_ADD, block->wakeFd, &wake) == 0 &&
             ::epoll_ctl(ep, EPOLL_CTL_ADD, block->hComm, &port) == 0;
    }
    if (!ok) {
        QCoreApplication::postEvent(block->owner, new WatcherReport(WatcherReport::MaskFailed));
    } else {
        while (!block->lStop.load(std::memory_order_acquire)) {
            epoll_event events[2];
            const int n = ::epoll_wait(ep, events, 2, -1);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) break;
            bool received = false, failed = false;
            for (int i = 0; i < n; ++i) {
                if (events[i].data.fd != block->hComm) continue;
                received = received || (events[i].events & EPOLLIN);
                failed = failed || (events[i].events & (EPOLLERR | EPOLLHUP));
            }
            if (received && (block->dwMask & EV_RXCHAR) && !block->lStop.load(std::memory_order_acquire))
                QCoreApplication::postEvent(block->owner, new WatcherReport(WatcherReport::Received));
            // After an error or hang-up the thread ends by itself, while m_eventsOn stays true
            // until DISABLEEVENTS joins it.
            if (failed) break;
        }
    }
    if (ep >= 0) ::close(ep);
    block->lDone.store(true, std::memory_order_release);
}

bool Serial::event(QEvent* e) {
    if (e->type() != WatcherReport::eventType()) return QObject::event(e);
    if (static_cast<WatcherReport*>(e)->kind == WatcherReport::MaskFailed) {
        ui::services().message(nullptr, QStringLiteral("CommWatchProc Error"),
                               QStringLiteral("SetCommMask failed!"), ui::Icon::NoIcon, ui::Buttons::Ok);
    } else if (m_notifyWnd) {
        // The QPointer turns null when the window is destroyed, so a late report is dropped.
        QCoreApplication::postEvent(m_notifyWnd, new CommNotifyEvent);
    }
    return true;
}
