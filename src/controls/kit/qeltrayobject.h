#pragma once
// QELTRAYOBJECT: one icon with a tip in the desktop's notification area (the
// tray) on behalf of a window. Mouse activity on the icon reaches the window as a
// posted QELTrayEvent carrying MESSAGE (0x8002 unless set), the icon's id and the
// mouse message. While the icon is shown every change of window, icon, tip or
// message is passed on at once. The icon counts as shown only while a
// notification area holds it: when the desktop refused it, or the area went
// away after taking it, ISVISIBLE is false and the next SHOW adds it again.
#include <QEvent>
#include <QHash>
#include <QIcon>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>

enum : quint32 { NIM_ADD = 0, NIM_MODIFY = 1, NIM_DELETE = 2 };
enum : quint32 { NIF_MESSAGE = 1, NIF_ICON = 2, NIF_TIP = 4 };
// The default call-back message (the application's second private message).
constexpr quint32 kQelTrayDefaultMessage = 0x8002;
// Longest tip the desktop is given, in UTF-16 units.
constexpr int kQelTrayTipLength = 63;
// Mouse messages in lParam of the call-back message.
enum : quint32 {
    WM_LBUTTONUP_ = 0x202,
    WM_LBUTTONDBLCLK_ = 0x203,
    WM_RBUTTONUP_ = 0x205,
    WM_MBUTTONUP_ = 0x208
};

// The record handed to the desktop.
struct NOTIFYICONDATA {
    quint32 cbSize = 504;
    QPointer<QWidget> hWnd;
    quint32 uID = 0;
    quint32 uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    quint32 uCallbackMessage = 0;
    QIcon hIcon;
    QString szTip;
};

// The call-back message, posted to the window.
class QELTrayEvent : public QEvent {
  public:
    QELTrayEvent(quint32 message, quint32 wParam, quint32 lParam)
        : QEvent(type()), m_message(message), m_wParam(wParam), m_lParam(lParam) {}
    static QEvent::Type type();
    quint32 message() const { return m_message; }
    quint32 wParam() const { return m_wParam; }
    quint32 lParam() const { return m_lParam; }

  private:
    quint32 m_message, m_wParam, m_lParam;
};

// The desktop's notification area: add, modify or delete an icon by its record.
class TrayDesktop {
  public:
    virtual ~TrayDesktop() = default;
    // True when the desktop did it.
    virtual bool notifyIcon(quint32 command, const NOTIFYICONDATA& data) = 0;
    // True while a notification area holds the icon of that record.
    virtual bool holdsIcon(const NOTIFYICONDATA& data) const = 0;
};

// The real one, on QSystemTrayIcon (which an offscreen desktop does not have).
// It holds an icon only while there is a notification area: once the area is
// gone it refuses to modify the icon and forgets it, so that it can be added
// again when an area comes back.
class QtTrayDesktop : public TrayDesktop {
  public:
    // areaPresent tells whether there is a notification area; by default
    // QSystemTrayIcon::isSystemTrayAvailable().
    explicit QtTrayDesktop(std::function<bool()> areaPresent = {});
    ~QtTrayDesktop() override;
    QtTrayDesktop(const QtTrayDesktop&) = delete;
    QtTrayDesktop& operator=(const QtTrayDesktop&) = delete;

    bool notifyIcon(quint32 command, const NOTIFYICONDATA& data) override;
    bool holdsIcon(const NOTIFYICONDATA& data) const override;
    // The mouse message for an activation of the icon.
    static quint32 mouseMessage(int qtActivationReason);

  private:
    struct Entry;
    using Key = QPair<const QWidget*, quint32>;
    bool areaPresent() const;
    // Deletes the icon of that key, if there is one.
    void forget(const Key& key);

    std::function<bool()> m_areaPresent;
    QHash<Key, std::shared_ptr<Entry>> m_icons;
};

// The desktop in force; setTrayDesktop(nullptr) puts the real one back.
TrayDesktop& trayDesktop();
TrayDesktop* setTrayDesktop(TrayDesktop* desktop);

class QELTRAYOBJECT {
  public:
    // The window (none when not a widget); the icon (a QIcon), the tip (a text) and
    // the message (a number) fall back to the window's icon, its title and 0x8002.
    explicit QELTRAYOBJECT(QWidget* window, const QVariant& icon = {}, const QVariant& tip = {},
                           const QVariant& message = {});
    ~QELTRAYOBJECT();
    QELTRAYOBJECT(const QELTRAYOBJECT&) = delete;
    QELTRAYOBJECT& operator=(const QELTRAYOBJECT&) = delete;

    // Adds the icon, or passes the record on when shown; returns ISVISIBLE.
    bool SHOW();
    void HIDE();
    void REFRESH();
    // Removes the icon and lets the record go; the object is not used afterwards.
    void DESTROY();

    QWidget* WINDOW() const { return m_window; }
    QWidget* OWNER() const { return m_window; }
    // A widget becomes the window; anything else hides the icon and clears it.
    QWidget* setWINDOW(const QVariant& window);
    QWidget* setWINDOW(QWidget* window);
    QWidget* setOWNER(QWidget* window) { return setWINDOW(window); }
    QIcon ICON() const { return m_icon; }
    // A non-null QIcon is shown; anything else clears the icon flag.
    QIcon setICON(const QVariant& icon);
    QString TOOLTIP() const { return m_tip; }
    // A text becomes the tip (its first 63 UTF-16 units reach the desktop, never
    // half a character); anything else empties it and clears the tip flag.
    QString setTOOLTIP(const QVariant& tip);
    quint32 MESSAGE() const { return m_message; }
    // A number becomes the message; anything else sets 0x8002.
    quint32 setMESSAGE(const QVariant& message);
    // Shown, and still held by a notification area.
    bool ISVISIBLE() const;

    // The record as it stands; null after DESTROY.
    const NOTIFYICONDATA* record() const { return m_record.get(); }

  private:
    QPointer<QWidget> m_window;
    QIcon m_icon;
    QString m_tip;
    std::unique_ptr<NOTIFYICONDATA> m_record;
    bool m_visible = false;
    quint32 m_message = kQelTrayDefaultMessage;
};
