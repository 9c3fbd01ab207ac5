#pragma once
// QELJOYSTICKCTRL: an invisible control that gives its owner window joystick
// input from the Linux joystick interface (/dev/input/js0 for identifier 0,
// /dev/input/js1 for 1). It can be polled (capabilities, position, buttons, each
// axis scaled to a range of the caller's choice) and it can capture the joystick:
// then every change becomes a joystick message, turned into a QELJOYSTICKEVENT
// and handed to the owner's ONQELJOYBUTTONDOWN, ONQELJOYBUTTONUP, ONQELJOYMOVE or
// ONQELJOYZMOVE, if the owner has it.
//
// Raw positions run from 0 to 65535. Scaling: raw / 65535 * (max - min - 1) + min,
// in floating point, cut toward zero to a signed 32-bit number (so a negative
// minimum gives negative positions and wide ranges cannot overflow).
// The movement threshold (INTERVAL) is kept per joystick for the process: a
// captured joystick reports a move only when an axis moved by more than it.
#include "platform/customcontrol.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

// The joystick messages.
enum : quint32 {
    MM_JOY1MOVE = 0x3A0,
    MM_JOY2MOVE = 0x3A1,
    MM_JOY1ZMOVE = 0x3A2,
    MM_JOY2ZMOVE = 0x3A3,
    MM_JOY1BUTTONDOWN = 0x3B5,
    MM_JOY2BUTTONDOWN = 0x3B6,
    MM_JOY1BUTTONUP = 0x3B7,
    MM_JOY2BUTTONUP = 0x3B8,
};
// Which buttons changed, in the button messages' wParam beside the buttons down.
enum : quint32 {
    JOY_BUTTON1CHG = 0x100,
    JOY_BUTTON2CHG = 0x200,
    JOY_BUTTON3CHG = 0x400,
    JOY_BUTTON4CHG = 0x800
};

// A target range of an axis.
struct RANGE {
    qint32 MIN = 0;
    qint32 MAX = 65535;
    bool operator==(const RANGE& o) const { return MIN == o.MIN && MAX == o.MAX; }
};

// The one scaling formula of every axis.
qint32 qelScaleJoystickPosition(quint32 raw, const RANGE& range);

// The capabilities of a joystick.
struct JOYCAPS {
    quint32 wNumAxes = 0;
    quint32 wNumButtons = 0;
    quint32 wMaxAxes = 0;
    quint32 wMaxButtons = 0;
    QString szPname;
};

// The device file of joystick 0 or 1; tests point it elsewhere (a FIFO), an empty
// path puts the default back.
QString joystickDevicePath(int id);
void setJoystickDevicePath(int id, const QString& path);

class QELJOYSTICKCTRL;

// QELJOYSTICKEVENT: one joystick message with its positions scaled by the
// control's ranges; -1 for an axis the message does not carry.
class QELJOYSTICKEVENT : public QObject {
    Q_OBJECT
  public:
    QELJOYSTICKEVENT(quint32 message, quint32 wParam, quint32 lParam, const QELJOYSTICKCTRL* window);

    quint32 message() const { return m_message; }
    quint32 wParam() const { return m_wParam; }
    quint32 lParam() const { return m_lParam; }
    qint32 POSX() const { return m_posX; }
    qint32 POSY() const { return m_posY; }
    qint32 POSZ() const { return m_posZ; }
    quint32 buttons() const { return m_buttons; }
    bool ISBUTTON1DOWN() const { return m_buttons & 1; }
    bool ISBUTTON2DOWN() const { return m_buttons & 2; }
    bool ISBUTTON3DOWN() const { return m_buttons & 4; }
    bool ISBUTTON4DOWN() const { return m_buttons & 8; }

  private:
    quint32 m_message, m_wParam, m_lParam;
    qint32 m_posX = -1, m_posY = -1, m_posZ = -1;
    quint32 m_buttons = 0;
};

class QELJOYSTICKCTRL : public CUSTOMCONTROL {
    Q_OBJECT
  public:
    explicit QELJOYSTICKCTRL(QWidget* owner, int id = 0, const QPoint& position = {}, const QSize& size = {},
                             const QString& name = {});
    ~QELJOYSTICKCTRL() override;

    quint32 IDENTIFIER() const { return m_joyId; }
    // Takes 0 or 1, and only while not captured; the threshold goes along.
    quint32 setIDENTIFIER(quint32 id);
    // The movement threshold in raw units; 0 when not plugged.
    quint32 INTERVAL();
    // Sets it when plugged; returns it, or 0 when not plugged.
    quint32 setINTERVAL(quint32 threshold);

    bool ISDRIVER() const { return m_joyDevs != 0; }
    bool ISPLUGGED();
    bool ISOPEN() const { return m_captured; }
    bool ISBUTTON1DOWN() { return buttonDown(0); }
    bool ISBUTTON2DOWN() { return buttonDown(1); }
    bool ISBUTTON3DOWN() { return buttonDown(2); }
    bool ISBUTTON4DOWN() { return buttonDown(3); }
    qint32 POSX() { return position(0); }
    qint32 POSY() { return position(1); }
    qint32 POSZ() { return position(2); }
    quint32 AXESCOUNT();
    quint32 BUTTONSCOUNT();
    quint32 MAXAXES();
    quint32 MAXBUTTONS();
    QString PRODUCTNAME();

    RANGE XRANGE() const { return m_xRange; }
    RANGE YRANGE() const { return m_yRange; }
    RANGE ZRANGE() const { return m_zRange; }
    RANGE setXRANGE(const RANGE& range) { return m_xRange = range; }
    RANGE setYRANGE(const RANGE& range) { return m_yRange = range; }
    RANGE setZRANGE(const RANGE& range) { return m_zRange = range; }

    // Captures the joystick (by default the current one); true while captured.
    bool OPEN(int id = -1);
    void CLOSE();
    void DESTROY();
    // The capabilities; false when they cannot be read.
    bool __GETDEVCAPS(JOYCAPS& caps);

    // Handles one joystick message: the event to the owner's call-back, if any.
    int DISPATCH(quint32 message, quint32 wParam, quint32 lParam);

  private:
    class Device;
    bool buttonDown(int index);
    qint32 position(int axis);
    // Reads the device's state now (joyGetPos); false when it cannot.
    bool readPosition();
    void deviceReadable();

    quint32 m_joyDevs = 0;
    quint32 m_joyId = 0;
    bool m_captured = false;
    RANGE m_xRange, m_yRange, m_zRange;
    std::unique_ptr<Device> m_device;
};
