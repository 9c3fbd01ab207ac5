#include "util/serial.h"

#include "platform/uiservices.h"
#include "testmain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QThread>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

// A pseudo-terminal pair: the test talks on the master side, the port under
// test is the slave device.
struct Pty {
    int master = -1;
    QString device;
    Pty() {
        int slave = -1;
        char name[256] = {};
        EXPECT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
        // Raw on the master's side too, so bytes pass unchanged.
        struct termios t {};
        ::tcgetattr(slave, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(slave, TCSANOW, &t);
        // The port opens its device by path, so only the name is kept and this side's slave
        // descriptor can be closed.
        device = QString::fromLocal8Bit(name);
        ::close(slave);
    }
    // Closing the master hangs up the slave side; the hang-up test destroys its pair early for
    // just this effect.
    ~Pty() { ::close(master); }
    void send(const QByteArray& bytes) const {
        EXPECT_EQ(::write(master, bytes.constData(), bytes.size()), bytes.size());
    }
    // Gathers bytes until `count` have come. A read may deliver fewer than asked for, hence the
    // loop. After 5 seconds of silence or a failed read it returns what it has, so callers must
    // compare the result and not assume its length.
    QByteArray receive(int count) const {
        QByteArray got;
        while (got.size() < count) {
            pollfd p{master, POLLIN, 0};
            if (::poll(&p, 1, 5000) <= 0) break;
            char buffer[512];
            // Asking only for what is missing keeps later bytes in the terminal for the next call:
            // with 256 wanted and 200 received, at most 56 are read.
            const ssize_t n = ::read(master, buffer, std::min<size_t>(sizeof buffer, count - got.size()));
            if (n <= 0) break;
            got.append(buffer, n);
        }
        return got;
    }
};

// Waits (without sleeping: poll wakes on arrival) until the port has at
// least `count` bytes waiting.
bool waitPending(const Serial& port, quint32 count) {
    // The limit of 1000 rounds makes bytes that never come end in false instead of a hang. The
    // count is asked for once more after the loop, because the loop can end for either reason.
    for (int i = 0; i < 1000 && port.RECEIVERPENDING() < count; ++i) {
        pollfd p{port.handle(), POLLIN, 0};
        ::poll(&p, 1, 50);
    }
    return port.RECEIVERPENDING() >= count;
}

// Stands in for the window that owns a port and keeps the three values of each notification in
// order of arrival.
class Window : public QObject {
  public:
    QList<std::tuple<quint32, quintptr, qintptr>> notes;
    bool event(QEvent* e) override {
        // The type has to be compared first, because the static_cast below checks nothing.
        if (e->type() == CommNotifyEvent::eventType()) {
            const auto* n = static_cast<CommNotifyEvent*>(e);
            notes.append({n->message, n->wParam, n->lParam});
            return true;
        }
        return QObject::event(e);
    }
};

// Records on which thread each message box was asked for.
class ThreadNotingUi : public ui::ScriptedUiServices {
  public:
    // Filled in the order of the calls, so an index here goes with the same index in the recorded
    // requests.
    QList<QThread*> threads;
    ui::Reply message(QWidget* owner, const QString& caption, const QString& text, ui::Icon icon,
                      ui::Buttons buttons) override {
        threads.append(QThread::currentThread());
        // The base class still has to see the call: the tests read the box's text and the message
        // count from it.
        return ScriptedUiServices::message(owner, caption, text, icon, buttons);
    }
};

// Installs the recording service for the length of a test. The destructor takes the pointer out
// again before `ui` dies. Tests declare the scope ahead of the port, so the port is destroyed
// while the service is still in place.
struct UiScope {
    ThreadNotingUi ui;
    UiScope() { ui::setServices(&ui); }
    ~UiScope() { ui::setServices(nullptr); }
};

} // namespace

TEST(Serial, OpenSetsRaw9600EightNoneOneAndTheDefaultTimeouts) {
    Pty pty;
    Serial port;
    ASSERT_TRUE(port.OPEN(pty.device))
        << port.ERRORDESC().toStdString() << " " << port.ERRORCODE().toStdString();
    EXPECT_TRUE(port.ISOPEN());
    EXPECT_EQ(port.ERRORDESC(), "");
    struct termios t {};
    ASSERT_EQ(::tcgetattr(port.handle(), &t), 0);
    EXPECT_EQ(::cfgetospeed(&t), speed_t(B9600));
    EXPECT_EQ(::cfgetispeed(&t), speed_t(B9600));
    EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_FALSE(t.c_cflag & (PARENB | CSTOPB));
    EXPECT_TRUE(t.c_cflag & CREAD);
    // Each of these flags would spoil binary traffic: ICANON holds input back until a line is
    // complete, ICRNL turns byte 13 into 10, and ISTRIP cuts the top bit, making 0xFF arrive as
    // 0x7F.
    EXPECT_FALSE(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN));
    EXPECT_FALSE(t.c_oflag & OPOST);
    EXPECT_FALSE(t.c_iflag & (ICRNL | INLCR | ISTRIP));
    EXPECT_EQ(port.BAUD(), 9600u);
    EXPECT_EQ(port.BYTESIZE(), 8u);
    EXPECT_EQ(port.PARITY(), 0u);
    // Stop bits are a code and not a number: 0 is one stop bit, 1 is one and a half, 2 is two.
    // That is why 0 goes with a cleared CSTOPB above.
    EXPECT_EQ(port.STOPBITS(), 0u);
    EXPECT_EQ(port.READINTERVALTIMEOUT(), Serial::MAXDWORD);
    EXPECT_EQ(port.READTIMEOUTMULTIPLIER(), 500u);
    EXPECT_EQ(port.READTIMEOUTCONSTANT(), 1000u);
    EXPECT_EQ(port.WRITETIMEOUTMULTIPLIER(), 0u);
    EXPECT_EQ(port.WRITETIMEOUTCONSTANT(), 1000u);
    EXPECT_EQ(port.TRANSMITBUFFERSIZE(), 4096u);
    EXPECT_TRUE(port.CLOSE());
    EXPECT_FALSE(port.ISOPEN());
    EXPECT_EQ(port.handle(), -1);
}

TEST(Serial, ProtocolChangesReachThePort) {
    Pty pty;
    Serial port;
    ASSERT_TRUE(port.OPEN(pty.device));
    // The setters change only the object; SETPROTOCOL carries the values to the device, which is
    // why termios is read again after it.
    port.BAUD(2400);
    port.STOPBITS(2);
    ASSERT_TRUE(port.SETPROTOCOL()) << port.ERRORCODE().toStdString();
    struct termios t {};
    ::tcgetattr(port.handle(), &t);
    EXPECT_EQ(::cfgetospeed(&t), speed_t(B2400));
    EXPECT_TRUE(t.c_cflag & CSTOPB);
    // A rate without a B-constant of its own.
    port.BAUD(56000);
    ASSERT_TRUE(port.SETPROTOCOL()) << port.ERRORCODE().toStdString();
    // These two values are never applied. GETPROTOCOL must overwrite them with what the device
    // holds, so 110 becomes 56000 again and stop bits 0 becomes 2.
    port.BAUD(110);
    port.STOPBITS(0);
    ASSERT_TRUE(port.GETPROTOCOL());
    EXPECT_EQ(port.BAUD(), 56000u);
    EXPECT_EQ(port.BYTESIZE(), 8u);
    EXPECT_EQ(port.PARITY(), 0u);
    EXPECT_EQ(port.STOPBITS(), 2u);
    // One and a half stop bits cannot be set with 7 or 8 data bits.
    port.STOPBITS(1);
    EXPECT_FALSE(port.SETPROTOCOL());
    EXPECT_EQ(port.ERRORDESC(), "SetCommState failed in SetProtocol.");
    EXPECT_EQ(port.ERRORCODE(), QString::number(EINVAL));
    // A pseudo-terminal carries 8 bits without parity only: the port refuses
    // the change, and says so.
    port.STOPBITS(0);
    // Stop bits went back to 0 first, so this refusal comes from the data bits and parity and not
    // from the earlier one and a half stop bits.
    port.BYTESIZE(7);
    port.PARITY(2);
    EXPECT_FALSE(port.SETPROTOCOL());
    EXPECT_EQ(port.ERRORDESC(), "SetCommState failed in SetProtocol.");
}

// A setter returns the value in force after the call, so a refused value shows as the previous
// one: after BYTESIZE(8), BYTESIZE(5) gives 8. No port is open here, so the checks are made by the
// object alone.
TEST(Serial, PropertiesAcceptOnlyTheirValues) {
    Serial port;
    EXPECT_EQ(port.BAUD(), 0u);
    EXPECT_EQ(port.BAUD(9600), 9600u);
    for (quint32 refused : {57600u, 115200u, 0u, 9601u})
        EXPECT_EQ(port.BAUD(refused), 9600u) << refused;
    for (quint32 taken :
         {110u, 300u, 600u, 1200u, 2400u, 4800u, 14400u, 19200u, 38400u, 56000u, 128000u, 256000u})
        EXPECT_EQ(port.BAUD(taken), taken);
    EXPECT_EQ(port.BYTESIZE(8), 8u);
    EXPECT_EQ(port.BYTESIZE(5), 8u);
    EXPECT_EQ(port.BYTESIZE(6), 8u);
    EXPECT_EQ(port.BYTESIZE(7), 7u);
    EXPECT_EQ(port.PARITY(4), 4u);
    EXPECT_EQ(port.PARITY(5), 4u);
    EXPECT_EQ(port.STOPBITS(2), 2u);
    EXPECT_EQ(port.STOPBITS(3), 2u);
    EXPECT_EQ(port.READTIMEOUTCONSTANT(77), 77u);
    EXPECT_EQ(port.RECEIVEBUFFERSIZE(100), 100u);
}

TEST(Serial, BytesPassBothWaysUnchanged) {
    Pty pty;
    Serial port;
    ASSERT_TRUE(port.OPEN(pty.device));
    QByteArray all;
    // All 256 values are sent because a line that is not raw alters just a few of them, such as
    // carriage return, line feed and the flow control characters.
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    EXPECT_EQ(port.WRITE(all), 256u);
    EXPECT_EQ(pty.receive(256), all);
    pty.send(all);
    ASSERT_TRUE(waitPending(port, 256));
    EXPECT_EQ(port.RECEIVERPENDING(), 256u);
    // READ without a count takes one byte, which leaves 255 of the 256 for the next call.
    EXPECT_EQ(port.READ(), all.left(1));
    EXPECT_EQ(port.READ(255), all.mid(1));
    // A read of zero bytes and an empty write are not errors; the description must still be empty
    // afterwards.
    EXPECT_EQ(port.READ(0), QByteArray());
    EXPECT_EQ(port.WRITE(QByteArray()), 0u);
    EXPECT_EQ(port.ERRORDESC(), "");
}

// The box appears when some but not all bytes came: 3 of 5 shows it, 0 of 5 does not.
TEST(Serial, ShortReadShowsTheReadTestBoxAndAnEmptyOneDoesNot) {
    UiScope scope;
    Pty pty;
    Serial port;
    ASSERT_TRUE(port.OPEN(pty.device));
    // Return at once with what is there.
    port.READINTERVALTIMEOUT(Serial::MAXDWORD);
    port.READTIMEOUTMULTIPLIER(0);
    port.READTIMEOUTCONSTANT(0);
    ASSERT_TRUE(port.SETTIMEOUT());
    EXPECT_EQ(port.READ(5), QByteArray());
    EXPECT_EQ(scope.ui.messageCount(), 0);
    pty.send("abc");
    ASSERT_TRUE(waitPending(port, 3));
    EXPECT_EQ(port.READ(5), "abc");
    ASSERT_EQ(scope.ui.messageCount(), 1);
    const ui::UiRequest box = scope.ui.requests.at(0);
    EXPECT_EQ(box.caption, "ReadTest");
    EXPECT_EQ(box.text, "Not all bytes requested returned.");
    EXPECT_EQ(box.icon, ui::Icon::NoIcon);
    EXPECT_EQ(box.buttons, ui::Buttons::Ok);
    EXPECT_FALSE(box.hadOwner);
    // A total time-out with nothing arriving: empty, no box.
    port.READINTERVALTIMEOUT(0);
    // With the multiplier still 0, the total time for two bytes is 0 * 2 + 20 = 20 milliseconds.
    port.READTIMEOUTCONSTANT(20);
    port.SETTIMEOUT();
    EXPECT_EQ(port.READ(2), QByteArray());
    EXPECT_EQ(scope.ui.messageCount(), 1);
    // Only a longest gap between bytes: the read ends when it has passed.
    port.READTIMEOUTCONSTANT(0);
    port.READINTERVALTIMEOUT(10);
    port.SETTIMEOUT();
    // Both bytes are waiting before the read starts. It takes them, sees no third within 10
    // milliseconds and returns 2 of 5, which brings the second box.
    pty.send("de");
    ASSERT_TRUE(waitPending(port, 2));
    EXPECT_EQ(port.READ(5), "de");
    EXPECT_EQ(scope.ui.messageCount(), 2);
}

TEST(Serial, OnlyATerminalDeviceOpens) {
    const QString dir = talvortest::tempDir();
    QFile file(dir + "/plain");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("data");
    file.close();
    struct {
        QString path;
        quint32 code;
    } const cases[] = {
        {dir + "/plain", ENOTTY}, {dir, EISDIR}, {dir + "/missing", ENOENT}, {"/dev/null", ENOTTY}};
    // The null device opens as a file but is no terminal, so it fails with the same code as the
    // plain file. A fresh port for each case keeps one error from being mistaken for the next.
    for (const auto& c : cases) {
        Serial port;
        EXPECT_FALSE(port.OPEN(c.path)) << c.path.toStdString();
        EXPECT_FALSE(port.ISOPEN());
        EXPECT_EQ(port.ERRORDESC(), "CreateFile failed in Open.");
        EXPECT_EQ(port.ERRORCODE(), QString::number(c.code)) << c.path.toStdString();
        EXPECT_EQ(port.handle(), -1);
    }
    // Proves that the refused open neither truncated the file nor wrote to it.
    QFile check(dir + "/plain");
    check.open(QIODevice::ReadOnly);
    EXPECT_EQ(check.readAll(), "data");
}

TEST(Serial, ThePortIsHeldExclusivelyAndASecondOpenLetsGoOfTheFirst) {
    Pty a, b;
    Serial first, second;
    ASSERT_TRUE(first.OPEN(a.device));
    EXPECT_FALSE(second.OPEN(a.device));
    EXPECT_EQ(second.ERRORDESC(), "CreateFile failed in Open.");
    EXPECT_EQ(second.ERRORCODE(), QString::number(EBUSY));
    // Moving `first` to the other device must release the one it held, or the next open by
    // `second` would still fail with EBUSY.
    ASSERT_TRUE(first.OPEN(b.device));
    EXPECT_TRUE(second.OPEN(a.device));
    EXPECT_FALSE(Serial().OPEN(b.device));
}

TEST(Serial, ReceivedCharactersArriveAsAPostedEvent) {
    Pty pty;
    Window window;
    Serial port(&window);
    ASSERT_TRUE(port.OPEN(pty.device));
    ASSERT_TRUE(port.ENABLEEVENTS(Serial::EV_RXCHAR));
    // Switching events on while they are already on is refused, whereas switching them off twice
    // below succeeds both times.
    EXPECT_FALSE(port.ENABLEEVENTS(Serial::EV_RXCHAR));
    pty.send("x");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.notes.isEmpty(); }, 5000));
    ASSERT_FALSE(window.notes.isEmpty());
    EXPECT_EQ(window.notes.first(), std::make_tuple(quint32(0x0044), quintptr(1), qintptr(0)));
    EXPECT_EQ(port.READ(), "x");
    // Unread characters do not keep the watcher posting: a new arrival does.
    const int before = int(window.notes.size());
    pty.send("y");
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.notes.size() > before; }, 5000));
    // Delivers whatever else is already posted, so a watcher that repeats itself for the unread
    // "y" would exceed the limit of one new note.
    QCoreApplication::processEvents();
    EXPECT_LE(window.notes.size(), before + 1);
    EXPECT_TRUE(port.DISABLEEVENTS());
    EXPECT_TRUE(port.DISABLEEVENTS());
    EXPECT_FALSE(port.eventsOn());
}

TEST(Serial, CloseAndDestructionStopTheRunningWatcher) {
    Pty pty;
    Window window;
    {
        // The inner block ends the port's life while the window and the terminal live on, so late
        // notes would still have somewhere to arrive.
        Serial port(&window);
        ASSERT_TRUE(port.OPEN(pty.device));
        ASSERT_TRUE(port.ENABLEEVENTS(Serial::EV_RXCHAR));
        pty.send("abc");
        // The event loop has not run since the send, so a note the watcher has already posted is
        // still undelivered when the port closes.
        EXPECT_TRUE(port.CLOSE());
        EXPECT_FALSE(port.eventsOn());
        EXPECT_EQ(port.handle(), -1);
        EXPECT_FALSE(port.CLOSE());
        ASSERT_TRUE(port.OPEN(pty.device));
        ASSERT_TRUE(port.ENABLEEVENTS(Serial::EV_RXCHAR));
        pty.send("def");
        // The destructor stops it too.
    }
    // What the watchers reported was for port objects that are gone: nothing
    // reaches the window afterwards.
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.notes.isEmpty());
}

TEST(Serial, WatcherFailureIsShownOnTheOwnersThread) {
    UiScope scope;
    Serial port;
    // Closing a port that was never opened returns false but leaves no error text.
    EXPECT_FALSE(port.CLOSE());
    EXPECT_EQ(port.ERRORDESC(), "");
    EXPECT_TRUE(port.DISABLEEVENTS());
    // No port: the watcher cannot wait and ends; its box comes on our thread.
    EXPECT_TRUE(port.ENABLEEVENTS(Serial::EV_RXCHAR));
    // Waiting this way runs the event loop, without which a box handed over from the watcher's
    // thread could not appear on this one.
    EXPECT_TRUE(QTest::qWaitFor([&] { return scope.ui.messageCount() > 0; }, 5000));
    ASSERT_EQ(scope.ui.messageCount(), 1);
    EXPECT_EQ(scope.ui.requests.at(0).caption, "CommWatchProc Error");
    EXPECT_EQ(scope.ui.requests.at(0).text, "SetCommMask failed!");
    EXPECT_EQ(scope.ui.threads.at(0), QThread::currentThread());
    EXPECT_TRUE(port.DISABLEEVENTS());
    EXPECT_FALSE(port.eventsOn());
}

TEST(Serial, CallsWithoutAPort) {
    Serial port;
    EXPECT_EQ(port.WRITE("abc"), 0u);
    EXPECT_EQ(port.ERRORDESC(), "WriteFile failed in Serial:Write.");
    EXPECT_EQ(port.ERRORCODE(), QString::number(EBADF));
    EXPECT_EQ(port.READ(), QByteArray());
    EXPECT_EQ(port.ERRORDESC(), "ReadFile failed in Serial:ReadCommBlock(2).");
    EXPECT_FALSE(port.FLUSH());
    EXPECT_EQ(port.ERRORDESC(), "PurgeComm failed.");
    EXPECT_FALSE(port.SETPROTOCOL());
    EXPECT_FALSE(port.GETTIMEOUT());
    // SETPROTOCOL and GETTIMEOUT failed without a text of their own here, so the one from FLUSH is
    // still in place.
    EXPECT_EQ(port.ERRORDESC(), "PurgeComm failed.");
    EXPECT_EQ(port.RECEIVERPENDING(), 0u);
}

TEST(Serial, AHangUpWhileReadingIsAReadError) {
    // Held by pointer so that the terminal can be destroyed while the port is still open on it.
    auto pty = std::make_unique<Pty>();
    Serial port;
    ASSERT_TRUE(port.OPEN(pty->device));
    pty.reset();
    EXPECT_EQ(port.READ(4), QByteArray());
    // Only the start is compared, so the number in the parentheses may be any.
    EXPECT_TRUE(port.ERRORDESC().startsWith("ReadFile failed in Serial:ReadCommBlock("))
        << port.ERRORDESC().toStdString();
}
