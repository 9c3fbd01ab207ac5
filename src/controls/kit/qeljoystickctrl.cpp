/*
 * Reads Linux joystick records from a non-blocking device file and keeps the latest axis and
 * button state, which the control answers from when polled or turns into messages when it
 * captures. ISPLUGGED opens the file on demand through readPosition, and deviceReadable drains it.
 * While captured, a socket notifier calls deviceReadable and changes go through DISPATCH to the
 * owner's call-back. Capture needs an open device, so losing the device also ends the capture.
 * Device paths and movement thresholds are shared by all controls in the process.
 */
#include "qeljoystickctrl.h"

#include "platform/callbyname.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSocketNotifier>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <linux/input.h>
#include <linux/joystick.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

std::array<QString, 2> gDevicePaths;
// The movement threshold of each joystick, shared by every control in the process.
std::array<quint32, 2> gThresholds{0, 0};

constexpr quint32 kRawMax = 65535;

// A Linux axis value (-32767 to 32767) as a raw position from 0 to 65535.
quint32 rawFromAxis(qint16 value) {
    // The lowest 16-bit value, -32768, is clamped so that both ends are symmetrical. Adding 32767
    // before the division rounds to nearest: -32767 gives 0, a centred 0 gives 32768 and 32767
    // gives 65535.
    const qint64 v = std::clamp<qint64>(value, -32767, 32767) + 32767;
    return quint32((v * kRawMax + 32767) / 65534);
}

} // namespace

qint32 qelScaleJoystickPosition(quint32 raw, const RANGE& range) {
    // The extra 1 keeps a normal range's MAX out of reach: with MIN -100 and MAX 100 the span is
    // 199, so raw 0 gives -100 and raw 65535 gives 99. The bounds become doubles first, because
    // their difference may not fit in 32 bits.
    const double span = double(range.MAX) - double(range.MIN) - 1.0;
    const double value = double(std::min(raw, kRawMax)) / double(kRawMax) * span + double(range.MIN);
    const double cut = std::trunc(value);
    // Converting a double outside the qint32 range is undefined in C++, so the value is clamped
    // before the cast.
    return qint32(std::clamp(cut, double(std::numeric_limits<qint32>::min()),
                             double(std::numeric_limits<qint32>::max())));
}

QString joystickDevicePath(int id) {
    // Any other identifier gets an empty path, which also keeps the array index in bounds.
    if (id < 0 || id > 1) return {};
    if (!gDevicePaths[id].isEmpty()) return gDevicePaths[id];
    return QStringLiteral("/dev/input/js%1").arg(id);
}

void setJoystickDevicePath(int id, const QString& path) {
    if (id >= 0 && id <= 1) gDevicePaths[id] = path;
}

// One open joystick device file and the state its events have given so far.
class QELJOYSTICKCTRL::Device {
  public:
    explicit Device(int fd) : fd(fd) {}
    ~Device() {
        // The notifier watches this descriptor, so it has to go before the descriptor is closed.
        notifier.reset();
        ::close(fd);
    }
    int fd;
    std::unique_ptr<QSocketNotifier> notifier;
    std::array<quint32, 3> axes{32767, 32767, 32767};
    // The axis values last sent to the owner. Movement is measured from these and not from the
    // previous record, so a slow drift adds up until it passes the threshold.
    std::array<quint32, 3> reported{32767, 32767, 32767};
    // Bit n is set while button n is down, for the first 32 buttons.
    quint32 buttons = 0;
    QByteArray pending; // a record not yet complete
};

QELJOYSTICKEVENT::QELJOYSTICKEVENT(quint32 message, quint32 wParam, quint32 lParam,
                                   const QELJOYSTICKCTRL* window)
    : m_message(message), m_wParam(wParam), m_lParam(lParam), m_buttons(wParam) {
    const RANGE x = window ? window->XRANGE() : RANGE{};
    const RANGE y = window ? window->YRANGE() : RANGE{};
    const RANGE z = window ? window->ZRANGE() : RANGE{};
    // A Z message carries its one position in the low word; a move message packs X in the low word
    // and Y in the high word. Without a window the default RANGE applies.
    if (message == MM_JOY1ZMOVE || message == MM_JOY2ZMOVE) {
        m_posZ = qelScaleJoystickPosition(lParam & 0xFFFF, z);
    } else {
        m_posX = qelScaleJoystickPosition(lParam & 0xFFFF, x);
        m_posY = qelScaleJoystickPosition(lParam >> 16, y);
    }
}

QELJOYSTICKCTRL::QELJOYSTICKCTRL(QWidget* owner, int id, const QPoint& position, const QSize& size,
                                 const QString& name)
    : CUSTOMCONTROL(owner, id, position, size, name) {
    hide();
    // The device files are counted only here, and ISDRIVER and ISPLUGGED rely on this count
    // afterwards.
    for (int i = 0; i < 2; ++i)
        if (QFileInfo::exists(joystickDevicePath(i))) ++m_joyDevs;
    m_joyId = 0;
    // Goes through ISPLUGGED, so it already tries to open joystick 0, and on success resets the
    // threshold shared by the process.
    setINTERVAL(0);
}

QELJOYSTICKCTRL::~QELJOYSTICKCTRL() {
    CLOSE();
}

quint32 QELJOYSTICKCTRL::setIDENTIFIER(quint32 id) {
    if (m_captured || id > 1 || id == m_joyId) return m_joyId;
    // The threshold is read before the switch because INTERVAL looks it up by the current
    // identifier. Dropping the device makes the following setINTERVAL open the new joystick's
    // file.
    const quint32 threshold = INTERVAL();
    m_device.reset();
    m_joyId = id;
    setINTERVAL(threshold);
    return m_joyId;
}

quint32 QELJOYSTICKCTRL::INTERVAL() {
    return ISPLUGGED() ? gThresholds[m_joyId] : 0;
}

quint32 QELJOYSTICKCTRL::setINTERVAL(quint32 threshold) {
    if (!ISPLUGGED()) return 0;
    gThresholds[m_joyId] = threshold;
    return threshold;
}

bool QELJOYSTICKCTRL::readPosition() {
    if (!m_device) {
        const QByteArray path = QFile::encodeName(joystickDevicePath(int(m_joyId)));
        // O_NONBLOCK is what lets deviceReadable stop once the queue is empty; a blocking read
        // would hang the caller until the joystick moved.
        const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return false;
        m_device = std::make_unique<Device>(fd);
    }
    // While captured the notifier keeps the state current.
    if (m_captured) return true;
    // Takes in everything queued since the last poll. It drops the device when the stream has
    // ended, hence the test on the next line.
    deviceReadable();
    return m_device != nullptr;
}

bool QELJOYSTICKCTRL::ISPLUGGED() {
    // A true answer means m_device is set, which the callers rely on when they use it. Outside a
    // capture the call also brings the state up to date.
    return ISDRIVER() && readPosition();
}

bool QELJOYSTICKCTRL::buttonDown(int index) {
    if (!ISPLUGGED() || !readPosition()) return false;
    return m_device->buttons & (1u << index);
}

qint32 QELJOYSTICKCTRL::position(int axis) {
    if (!ISPLUGGED() || !readPosition()) return 0;
    const RANGE r = axis == 0 ? m_xRange : (axis == 1 ? m_yRange : m_zRange);
    return qelScaleJoystickPosition(m_device->axes[axis], r);
}

bool QELJOYSTICKCTRL::__GETDEVCAPS(JOYCAPS& caps) {
    // Each failure that returns false leaves caps untouched, as the fields are filled only after
    // both counts have been read.
    if (!ISPLUGGED()) return false;
    char axes = 0, buttons = 0;
    char name[128] = {};
    if (::ioctl(m_device->fd, JSIOCGAXES, &axes) < 0 || ::ioctl(m_device->fd, JSIOCGBUTTONS, &buttons) < 0)
        return false;
    // A missing name is no failure and gives an empty string. The size passed is one less than the
    // buffer's, so a zero byte remains at the end.
    if (::ioctl(m_device->fd, JSIOCGNAME(sizeof(name) - 1), name) < 0) name[0] = 0;
    // The driver writes each count as one byte. Going through quint8 keeps a count above 127 from
    // turning negative where char is signed.
    caps.wNumAxes = quint8(axes);
    caps.wNumButtons = quint8(buttons);
    // These two limits come from the kernel's input headers and not from the device.
    caps.wMaxAxes = ABS_CNT;
    caps.wMaxButtons = KEY_MAX - BTN_MISC + 1;
    caps.szPname = QString::fromUtf8(name, qsizetype(strnlen(name, sizeof(name))));
    return true;
}

quint32 QELJOYSTICKCTRL::AXESCOUNT() {
    JOYCAPS c;
    return __GETDEVCAPS(c) ? c.wNumAxes : 0;
}

quint32 QELJOYSTICKCTRL::BUTTONSCOUNT() {
    JOYCAPS c;
    return __GETDEVCAPS(c) ? c.wNumButtons : 0;
}

quint32 QELJOYSTICKCTRL::MAXAXES() {
    JOYCAPS c;
    return __GETDEVCAPS(c) ? c.wMaxAxes : 0;
}

quint32 QELJOYSTICKCTRL::MAXBUTTONS() {
    JOYCAPS c;
    return __GETDEVCAPS(c) ? c.wMaxButtons : 0;
}

QString QELJOYSTICKCTRL::PRODUCTNAME() {
    JOYCAPS c;
    return __GETDEVCAPS(c) ? c.szPname : QString();
}

bool QELJOYSTICKCTRL::OPEN(int id) {
    if (id < 0) id = int(m_joyId);
    if (quint32(id) != m_joyId) {
        CLOSE();
        setIDENTIFIER(quint32(id));
    }
    // ISPLUGGED drains the queue while m_captured is still false, so older records update the
    // state without producing messages.
    if (!m_captured && ISPLUGGED()) {
        m_device->notifier = std::make_unique<QSocketNotifier>(m_device->fd, QSocketNotifier::Read);
        connect(m_device->notifier.get(), &QSocketNotifier::activated, this, [this] { deviceReadable(); });
        // Makes the present position the baseline, so that the first move is measured from where
        // the stick stands at capture.
        m_device->reported = m_device->axes;
        m_captured = true;
    }
    return m_captured;
}

void QELJOYSTICKCTRL::CLOSE() {
    if (!m_captured) return;
    // Only the notifier goes. The device stays open, so polling goes on with the same state.
    if (m_device) m_device->notifier.reset();
    m_captured = false;
}

void QELJOYSTICKCTRL::DESTROY() {
    CLOSE();
    hide();
    deleteLater();
}

void QELJOYSTICKCTRL::deviceReadable() {
    if (!m_device) return;
    // A call-back may delete this control, so the guard is checked after a dispatch before any
    // member is touched again.
    QPointer<QELJOYSTICKCTRL> self(this);
    const bool second = m_joyId == 1;
    for (;;) {
        char buffer[sizeof(js_event) * 16];
        const ssize_t n = ::read(m_device->fd, buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR) continue;
        // The queue is empty, which is the normal way out of the loop.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        if (n <= 0) {
            // The joystick was unplugged (or its stream ended).
            m_device.reset();
            m_captured = false;
            return;
        }
        m_device->pending.append(buffer, n);
        // A read may end inside a record. With 8-byte records, 20 bytes yield two records and
        // leave 4 bytes in pending for the next read.
        while (m_device && m_device->pending.size() >= qsizetype(sizeof(js_event))) {
            js_event e;
            std::memcpy(&e, m_device->pending.constData(), sizeof(e));
            // The record is removed before it is handled, because a call-back can enter this
            // method again, for instance by calling CLOSE and then POSX.
            m_device->pending.remove(0, sizeof(e));
            // The driver marks the records that describe the state at opening with JS_EVENT_INIT.
            // They set the state but are not reported as changes.
            const bool initial = e.type & JS_EVENT_INIT;
            const quint8 type = e.type & ~JS_EVENT_INIT;
            Device& d = *m_device;
            if (type == JS_EVENT_BUTTON && e.number < 32) {
                const quint32 bit = 1u << e.number;
                d.buttons = e.value ? (d.buttons | bit) : (d.buttons & ~bit);
                // Buttons beyond the fourth are remembered but never reported, since the messages
                // have bits for four only.
                if (initial || !m_captured || e.number > 3) continue;
                // Pressing button number 1 while number 0 is down gives 0x3 | 0x200 = 0x203;
                // releasing it again gives 0x201.
                const quint32 wParam = (d.buttons & 0xF) | (JOY_BUTTON1CHG << e.number);
                const quint32 msg = e.value ? (second ? MM_JOY2BUTTONDOWN : MM_JOY1BUTTONDOWN)
                                            : (second ? MM_JOY2BUTTONUP : MM_JOY1BUTTONUP);
                DISPATCH(msg, wParam, 0);
            } else if (type == JS_EVENT_AXIS && e.number < 3) {
                d.axes[e.number] = rawFromAxis(e.value);
                if (initial || !m_captured) continue;
                const quint32 threshold = gThresholds[m_joyId];
                const qint64 moved = qint64(d.axes[e.number]) - qint64(d.reported[e.number]);
                // The movement must exceed the threshold: with 100 and a last report of 32768,
                // 32868 stays silent and 32869 is sent.
                if (std::abs(moved) <= qint64(threshold)) continue;
                d.reported[e.number] = d.axes[e.number];
                if (e.number == 2) {
                    DISPATCH(second ? MM_JOY2ZMOVE : MM_JOY1ZMOVE, d.buttons & 0xF, d.axes[2]);
                } else {
                    // Both axes are sent even if one moved: X 32768 with Y 65535 packs to
                    // 0xFFFF8000.
                    DISPATCH(second ? MM_JOY2MOVE : MM_JOY1MOVE, d.buttons & 0xF,
                             d.axes[0] | (d.axes[1] << 16));
                }
            }
            if (!self) return; // a call-back closed the window
        }
    }
}

int QELJOYSTICKCTRL::DISPATCH(quint32 message, quint32 wParam, quint32 lParam) {
    const char* callBack = nullptr;
    switch (message) {
    case MM_JOY1BUTTONDOWN:
    case MM_JOY2BUTTONDOWN:
        callBack = "ONQELJOYBUTTONDOWN";
        break;
    case MM_JOY1BUTTONUP:
    case MM_JOY2BUTTONUP:
        callBack = "ONQELJOYBUTTONUP";
        break;
    case MM_JOY1MOVE:
    case MM_JOY2MOVE:
        callBack = "ONQELJOYMOVE";
        break;
    case MM_JOY1ZMOVE:
    case MM_JOY2ZMOVE:
        callBack = "ONQELJOYZMOVE";
        break;
    default:
        return 0;
    }
    QWidget* owner = OWNER();
    const QString name = QString::fromLatin1(callBack);
    if (hasHandler(owner, name)) {
        // The event lives on the stack and the call is direct, so the owner must not keep the
        // pointer after its method returns.
        QELJOYSTICKEVENT event(message, wParam, lParam, this);
        callByName(owner, name, {QVariant::fromValue<QObject*>(&event)});
    }
    return 0;
}
