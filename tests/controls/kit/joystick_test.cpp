/*
 * Tests the joystick control without hardware: the device path of an identifier is pointed either
 * at a missing file or at a FIFO into which the test writes Linux joystick records. The control
 * reads those records and calls the owner's slots, which store a copy of each event for the
 * checks. Because reading is driven by Qt's event loop, a test first sends records, then pumps
 * events, then compares. The path guards are declared before the control, so the paths are in
 * place when it is made and outlast it.
 */
#include "controls/kit/qeljoystickctrl.h"
#include "testmain.h"

#include <QCoreApplication>
#include <QFile>
#include <QWidget>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits>
#include <linux/joystick.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Plain values copied out of the event, so the checks can run long after the call-back has
// returned without keeping its pointer.
struct Seen {
    QString callBack;
    quint32 message;
    qint32 x, y, z;
    quint32 buttons;
    bool b1, b2, b3, b4;
};

// The call-backs are slots of a Q_OBJECT class, which makes them callable by name through the
// meta-object. As the class is defined in a .cpp file, the moc output has to be included at the
// end.
class JoyOwner : public QWidget {
    Q_OBJECT
  public:
    QList<Seen> seen;

  public slots:
    void ONQELJOYBUTTONDOWN(QELJOYSTICKEVENT* e) { record("DOWN", e); }
    void ONQELJOYBUTTONUP(QELJOYSTICKEVENT* e) { record("UP", e); }
    void ONQELJOYMOVE(QELJOYSTICKEVENT* e) { record("MOVE", e); }
    void ONQELJOYZMOVE(QELJOYSTICKEVENT* e) { record("ZMOVE", e); }

  private:
    // The braces fill Seen by position, so the order here must follow its members.
    void record(const QString& name, QELJOYSTICKEVENT* e) {
        seen.append({name, e->message(), e->POSX(), e->POSY(), e->POSZ(), e->buttons(), e->ISBUTTON1DOWN(),
                     e->ISBUTTON2DOWN(), e->ISBUTTON3DOWN(), e->ISBUTTON4DOWN()});
    }
};

class Plain : public QWidget {
    Q_OBJECT
};

// A joystick device made of a FIFO: the test writes the event records.
class FifoJoystick {
  public:
    // Creates the FIFO and registers its path. Make this object before the control that is to use
    // the identifier.
    explicit FifoJoystick(int id) : m_id(id) {
        m_path = talvortest::tempDir() + QStringLiteral("/js%1").arg(id);
        EXPECT_EQ(::mkfifo(QFile::encodeName(m_path).constData(), 0600), 0);
        setJoystickDevicePath(id, m_path);
        // Held open for reading and writing, the FIFO has a writer from the start,
        // as a joystick's stream never ends.
        m_writer = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_NONBLOCK);
        // O_RDWR matters here too: a non-blocking, write-only open of a FIFO fails as long as
        // nobody reads it, and the control opens its end later.
        EXPECT_GE(m_writer, 0);
    }
    ~FifoJoystick() {
        if (m_writer >= 0) ::close(m_writer);
        setJoystickDevicePath(m_id, {});
    }
    // Writes one whole record with time 0. It is far smaller than a pipe's atomic write limit, so
    // the reader never meets half a record.
    void send(quint8 type, quint8 number, qint16 value) {
        js_event e{0, value, type, number};
        EXPECT_EQ(::write(m_writer, &e, sizeof(e)), ssize_t(sizeof(e)));
    }

  private:
    int m_id;
    QString m_path;
    int m_writer = -1;
};

// Points a joystick at a device that is not there, for the life of the guard.
class MissingJoystick {
  public:
    explicit MissingJoystick(int id) : m_id(id) {
        setJoystickDevicePath(id, talvortest::tempDir() + "/no-such-joystick");
    }
    ~MissingJoystick() { setJoystickDevicePath(m_id, {}); }

  private:
    int m_id;
};

// Stops as soon as the wanted number of calls is in, and after 200 rounds at the latest, so a lost
// event ends in a failed check and not in a hang.
void pump(const JoyOwner& owner, int wanted) {
    for (int i = 0; i < 200 && owner.seen.size() < wanted; ++i)
        QCoreApplication::processEvents();
}

} // namespace

// Raw 0 gives MIN and raw 65535 gives MAX - 1, also for a reversed range (200 to 100 gives 99) and
// an empty one (0 to 0 gives -1). The span from lo to hi is 4294967295, too large for 32 signed
// bits. There one raw unit is worth 65537, so 32768 units make 2147516416, which added to lo is
// 32768, less 1 is the expected 32767.
TEST(Joystick, ScalingTable) {
    constexpr qint32 lo = std::numeric_limits<qint32>::min(), hi = std::numeric_limits<qint32>::max();
    struct Case {
        quint32 raw;
        RANGE range;
        qint32 expected;
    };
    const Case cases[] = {
        {0, {0, 65535}, 0},         {65535, {0, 65535}, 65534},
        {32768, {0, 65535}, 32767}, {0, {100, 200}, 100},
        {65535, {100, 200}, 199},   {0, {-100, 100}, -100},
        {65535, {-100, 100}, 99},   {32768, {-100, 100}, 0},
        {0, {lo, hi}, lo},          {65535, {lo, hi}, 2147483646},
        {32768, {lo, hi}, 32767},   {65535, {200, 100}, 99},
        {65535, {0, 0}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qelScaleJoystickPosition(c.raw, c.range), c.expected)
            << c.raw << " in " << c.range.MIN << ".." << c.range.MAX;
}

TEST(Joystick, EventFieldsByMessage) {
    JoyOwner owner;
    MissingJoystick none0(0), none1(1);
    QELJOYSTICKCTRL control(&owner);
    // A range for X that differs from Y's default shows that each axis is scaled by its own range.
    control.setXRANGE({100, 200});
    // A Z message carries one position, so X and Y read -1, meaning "not in this message".
    const QELJOYSTICKEVENT z(MM_JOY1ZMOVE, 0, 65535, &control);
    EXPECT_EQ(z.POSX(), -1);
    EXPECT_EQ(z.POSY(), -1);
    EXPECT_EQ(z.POSZ(), 65534);
    // The low word holds X and the high word Y: 0 becomes 100 in the range 100 to 200, and 0xFFFF
    // becomes 65534 in the default range. Button value 4 is bit 2, the third button.
    const QELJOYSTICKEVENT move(MM_JOY2MOVE, 4, 0xFFFF0000u, &control);
    EXPECT_EQ(move.POSX(), 100);
    EXPECT_EQ(move.POSY(), 65534);
    EXPECT_EQ(move.POSZ(), -1);
    EXPECT_FALSE(move.ISBUTTON1DOWN());
    EXPECT_FALSE(move.ISBUTTON2DOWN());
    EXPECT_TRUE(move.ISBUTTON3DOWN());
    EXPECT_FALSE(move.ISBUTTON4DOWN());
    // The low four bits, 0xF, are the four buttons; the 0x100 bit above them must not disturb the
    // answers.
    const QELJOYSTICKEVENT down(MM_JOY1BUTTONDOWN, 0x10F, 0, &control);
    EXPECT_EQ(down.POSZ(), -1);
    EXPECT_TRUE(down.ISBUTTON1DOWN() && down.ISBUTTON2DOWN() && down.ISBUTTON3DOWN() && down.ISBUTTON4DOWN());
    // Messages that are no joystick messages reach no call-back.
    EXPECT_EQ(control.DISPATCH(0x200, 0, 0), 0);
    EXPECT_TRUE(owner.seen.isEmpty());
    // An owner without call-backs receives nothing.
    Plain plain;
    QELJOYSTICKCTRL quiet(&plain);
    EXPECT_EQ(quiet.DISPATCH(MM_JOY1MOVE, 0, 0), 0);
}

TEST(Joystick, NoDeviceMeansNoDriverAndEmptyReadings) {
    // Both identifiers are covered, so a real joystick on the machine cannot change the result.
    MissingJoystick none0(0), none1(1);
    JoyOwner owner;
    QELJOYSTICKCTRL control(&owner);
    EXPECT_FALSE(control.isVisibleTo(&owner));
    EXPECT_FALSE(control.ISDRIVER());
    EXPECT_FALSE(control.ISPLUGGED());
    EXPECT_TRUE(control.PRODUCTNAME().isEmpty());
    EXPECT_EQ(control.POSX(), 0);
    EXPECT_EQ(control.AXESCOUNT(), 0u);
    EXPECT_EQ(control.BUTTONSCOUNT(), 0u);
    EXPECT_FALSE(control.ISBUTTON1DOWN());
    EXPECT_EQ(control.INTERVAL(), 0u);
    // The setter returns the threshold in force, which stays 0 without a device.
    EXPECT_EQ(control.setINTERVAL(50), 0u);
    EXPECT_FALSE(control.OPEN());
    EXPECT_FALSE(control.ISOPEN());
    EXPECT_EQ(control.XRANGE(), (RANGE{0, 65535}));
}

TEST(Joystick, CapturedEventsReachTheOwnerAsTheFourCallBacks) {
    MissingJoystick none1(1);
    FifoJoystick stick(0);
    JoyOwner owner;
    QELJOYSTICKCTRL control(&owner);
    EXPECT_TRUE(control.ISDRIVER());
    EXPECT_TRUE(control.ISPLUGGED());
    ASSERT_TRUE(control.OPEN());
    EXPECT_TRUE(control.OPEN()); // a second open of a captured joystick
    EXPECT_TRUE(control.ISOPEN());
    // The driver's initial state makes no calls.
    stick.send(JS_EVENT_AXIS | JS_EVENT_INIT, 0, 0);
    stick.send(JS_EVENT_AXIS | JS_EVENT_INIT, 1, 0);
    stick.send(JS_EVENT_BUTTON | JS_EVENT_INIT, 0, 0);
    // Records count buttons from 0, so number 2 is button 3. Axis 0 feeds X and axis 2 feeds Z,
    // which has a message of its own.
    stick.send(JS_EVENT_BUTTON, 2, 1);
    stick.send(JS_EVENT_AXIS, 0, 32767);
    stick.send(JS_EVENT_AXIS, 2, -32767);
    stick.send(JS_EVENT_BUTTON, 2, 0);
    pump(owner, 4);
    ASSERT_EQ(owner.seen.size(), 4);
    const Seen& down = owner.seen[0];
    EXPECT_EQ(down.callBack, "DOWN");
    EXPECT_EQ(down.message, quint32(MM_JOY1BUTTONDOWN));
    // The pressed button appears as its held bit, 4, plus the change flag; on release further down
    // the change flag remains alone.
    EXPECT_EQ(down.buttons, 4u | JOY_BUTTON3CHG);
    EXPECT_TRUE(down.b3);
    EXPECT_FALSE(down.b1 || down.b2 || down.b4);
    EXPECT_EQ(down.z, -1);
    const Seen& move = owner.seen[1];
    EXPECT_EQ(move.callBack, "MOVE");
    EXPECT_EQ(move.message, quint32(MM_JOY1MOVE));
    EXPECT_EQ(move.x, 65534);
    // Axis 1 was reported at 0, the middle of its travel, which is raw 32768 and scales to 32767.
    // A move carries both X and Y though just X changed, and the button still held.
    EXPECT_EQ(move.y, 32767);
    EXPECT_EQ(move.z, -1);
    EXPECT_TRUE(move.b3);
    const Seen& zmove = owner.seen[2];
    EXPECT_EQ(zmove.callBack, "ZMOVE");
    EXPECT_EQ(zmove.message, quint32(MM_JOY1ZMOVE));
    EXPECT_EQ(zmove.x, -1);
    EXPECT_EQ(zmove.y, -1);
    EXPECT_EQ(zmove.z, 0);
    const Seen& up = owner.seen[3];
    EXPECT_EQ(up.callBack, "UP");
    EXPECT_EQ(up.message, quint32(MM_JOY1BUTTONUP));
    EXPECT_EQ(up.buttons, quint32(JOY_BUTTON3CHG));
    EXPECT_FALSE(up.b3);

    // The threshold holds back small moves.
    EXPECT_EQ(control.setINTERVAL(1000), 1000u);
    EXPECT_EQ(control.INTERVAL(), 1000u);
    // The step of 200 is below the threshold of 1000 and makes no call, while 16000 on the other
    // axis exceeds it. One further MOVE is therefore expected, not two.
    stick.send(JS_EVENT_AXIS, 0, 32767 - 200); // about 200 raw units
    stick.send(JS_EVENT_AXIS, 1, 16000);       // far
    pump(owner, 5);
    ASSERT_EQ(owner.seen.size(), 5);
    EXPECT_EQ(owner.seen[4].callBack, "MOVE");
    EXPECT_GT(owner.seen[4].y, 40000);

    // Closed: nothing more arrives, and the identifier may change again.
    control.CLOSE();
    EXPECT_FALSE(control.ISOPEN());
    stick.send(JS_EVENT_BUTTON, 0, 1);
    // A fixed number of rounds, since the test waits for something that must not happen.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(owner.seen.size(), 5);
    // Polling reads what came meanwhile.
    EXPECT_TRUE(control.ISBUTTON1DOWN());
    EXPECT_FALSE(control.ISBUTTON3DOWN());
    // The new range applies to a position sent before it was set, as scaling is done on reading.
    // The result is about 48.8, cut to 48.
    control.setYRANGE({-100, 100});
    EXPECT_EQ(control.POSY(), 48); // 16000 of 32767 up the range -100 to 100
    // A FIFO answers no capability questions.
    EXPECT_EQ(control.AXESCOUNT(), 0u);
    EXPECT_TRUE(control.PRODUCTNAME().isEmpty());
    control.setINTERVAL(0);
}

TEST(Joystick, IdentifierRulesAndOpeningTheOtherJoystick) {
    FifoJoystick first(0), second(1);
    JoyOwner owner;
    QELJOYSTICKCTRL control(&owner);
    // The setter returns the identifier in force: 2 is refused, so the answer is still 0.
    EXPECT_EQ(control.setIDENTIFIER(2), 0u);
    control.setINTERVAL(300);
    ASSERT_TRUE(control.OPEN());
    EXPECT_EQ(control.setIDENTIFIER(1), 0u); // refused while captured
    // Opening joystick 1 releases joystick 0, switches and captures 1.
    ASSERT_TRUE(control.OPEN(1));
    EXPECT_EQ(control.IDENTIFIER(), 1u);
    EXPECT_EQ(control.INTERVAL(), 300u); // the threshold went along
    second.send(JS_EVENT_BUTTON, 0, 1);
    pump(owner, 1);
    ASSERT_EQ(owner.seen.size(), 1);
    // The message code tells the owner which joystick is meant: the second one reports with its
    // own MM_JOY2 code.
    EXPECT_EQ(owner.seen[0].message, quint32(MM_JOY2BUTTONDOWN));
    EXPECT_TRUE(owner.seen[0].b1);
    control.CLOSE();
    // Accepted again now that the joystick is released; a refusal would have returned 1.
    EXPECT_EQ(control.setIDENTIFIER(0), 0u);
    control.setINTERVAL(0);
}

#include "joystick_test.moc"
