/*
 * Shows a window's icon in the notification area and returns its clicks to the window.
 * QELTRAYOBJECT collects picture, tip and message number in one record and hands it to the desktop
 * in force with add, modify or delete commands. QtTrayDesktop carries these out with a
 * QSystemTrayIcon for each window and id, and posts clicks as QELTrayEvents. Setters reach the
 * desktop only while the icon is visible, and after DESTROY they change nothing.
 */
#include "qeltrayobject.h"

#include <QCoreApplication>
#include <QHash>
#include <QSystemTrayIcon>
#include <cmath>
#include <limits>

namespace {

// Null means that the built-in desktop is used. The pointer is not owned, so an installed desktop
// must outlive its use.
TrayDesktop* gDesktop = nullptr;

} // namespace

QEvent::Type QELTrayEvent::type() {
    static const QEvent::Type t = QEvent::Type(QEvent::registerEventType());
    return t;
}

quint32 QtTrayDesktop::mouseMessage(int reason) {
    switch (QSystemTrayIcon::ActivationReason(reason)) {
    case QSystemTrayIcon::DoubleClick:
        return WM_LBUTTONDBLCLK_;
    case QSystemTrayIcon::Context:
        return WM_RBUTTONUP_;
    case QSystemTrayIcon::MiddleClick:
        return WM_MBUTTONUP_;
    case QSystemTrayIcon::Trigger:
    case QSystemTrayIcon::Unknown:
        break;
    }
    // A plain click, an unknown reason and any value not listed all count as a left-button
    // release.
    return WM_LBUTTONUP_;
}

// One icon in the area, with what its clicks are to carry.
struct QtTrayDesktop::Entry {
    // The icon is a child of its window and can disappear with it, so this pointer may turn null
    // while the entry remains.
    QPointer<QSystemTrayIcon> icon;
    quint32 message = 0;
    // Stays false until a record with NIF_MESSAGE is applied; until then clicks post nothing.
    bool notify = false;

    // Only flagged fields are taken over. A field whose flag is clear keeps what an earlier record
    // gave it.
    void apply(const NOTIFYICONDATA& data) {
        if (data.uFlags & NIF_ICON) icon->setIcon(data.hIcon);
        if (data.uFlags & NIF_TIP) icon->setToolTip(data.szTip);
        if (data.uFlags & NIF_MESSAGE) {
            message = data.uCallbackMessage;
            notify = true;
        }
    }
};

QtTrayDesktop::QtTrayDesktop(std::function<bool()> areaPresent) : m_areaPresent(std::move(areaPresent)) {}

QtTrayDesktop::~QtTrayDesktop() {
    // The desktop in force outlives the application object; its icons went with
    // their windows or go with the process.
    if (!QCoreApplication::instance()) return;
    for (const auto& entry : std::as_const(m_icons))
        delete entry->icon.data();
}

bool QtTrayDesktop::areaPresent() const {
    // A function given to the constructor replaces the system's own check.
    return m_areaPresent ? m_areaPresent() : QSystemTrayIcon::isSystemTrayAvailable();
}

void QtTrayDesktop::forget(const Key& key) {
    const auto it = m_icons.find(key);
    if (it == m_icons.end()) return;
    // Deleting null does nothing, so this also clears an entry whose icon went with its window.
    delete it.value()->icon.data();
    m_icons.erase(it);
}

bool QtTrayDesktop::holdsIcon(const NOTIFYICONDATA& data) const {
    // An unknown key yields a null entry. A remembered icon does not count while the notification
    // area is absent.
    const auto entry = m_icons.value(Key(data.hWnd.data(), data.uID));
    return entry && entry->icon && areaPresent();
}

bool QtTrayDesktop::notifyIcon(quint32 command, const NOTIFYICONDATA& data) {
    const Key key(data.hWnd.data(), data.uID);
    const auto found = m_icons.constFind(key);
    const bool known = found != m_icons.constEnd() && found.value()->icon;
    switch (command) {
    case NIM_ADD: {
        if (known && areaPresent()) return false; // there already
        forget(key);                              // gone with its window or its area
        if (!areaPresent()) return false;
        auto entry = std::make_shared<Entry>();
        entry->icon = new QSystemTrayIcon(data.hWnd.data());
        // Applied before show, so that the icon appears with its picture and tip already set.
        entry->apply(data);
        QPointer<QWidget> window = data.hWnd;
        const quint32 id = data.uID;
        // The map alone keeps the entry alive. The click handler reads the entry at click time, so
        // a message number changed by NIM_MODIFY is used from the next click on.
        std::weak_ptr<Entry> weak = entry;
        QObject::connect(entry->icon, &QSystemTrayIcon::activated, entry->icon,
                         [weak, window, id](auto reason) {
                             const auto current = weak.lock();
                             if (!window || !current || !current->notify) return;
                             // Posted, not sent: the window handles the click later from the event
                             // loop, outside the icon's own signal. The event queue takes
                             // ownership of the event.
                             QCoreApplication::postEvent(
                                 window, new QELTrayEvent(current->message, id, mouseMessage(int(reason))));
                         });
        entry->icon->show();
        m_icons.insert(key, entry);
        return true;
    }
    case NIM_MODIFY:
        if (!known || !areaPresent()) {
            // Drops the stale entry, so that a later NIM_ADD builds a new icon.
            forget(key);
            return false;
        }
        found.value()->apply(data);
        return true;
    case NIM_DELETE:
        forget(key);
        // Worked out before the entry was removed, so it tells whether there was an icon to
        // delete.
        return known;
    default:
        return false;
    }
}

TrayDesktop& trayDesktop() {
    static QtTrayDesktop real;
    return gDesktop ? *gDesktop : real;
}

TrayDesktop* setTrayDesktop(TrayDesktop* desktop) {
    TrayDesktop* previous = gDesktop;
    gDesktop = desktop;
    return previous;
}

QELTRAYOBJECT::QELTRAYOBJECT(QWidget* window, const QVariant& icon, const QVariant& tip,
                             const QVariant& message)
    : m_record(std::make_unique<NOTIFYICONDATA>()) {
    m_visible = false;
    if (window) {
        setWINDOW(window);
        // An argument of the wrong type falls back to the window's own icon, and likewise to its
        // title for the tip. Nothing is shown yet, because REFRESH does nothing until SHOW has
        // succeeded.
        setICON(icon.typeId() == QMetaType::QIcon ? icon : QVariant(window->windowIcon()));
        setTOOLTIP(tip.typeId() == QMetaType::QString ? tip : QVariant(window->windowTitle()));
        setMESSAGE(message);
    }
}

QELTRAYOBJECT::~QELTRAYOBJECT() {
    DESTROY();
}

bool QELTRAYOBJECT::SHOW() {
    if (!m_record) return false;
    if (m_visible) {
        // A desktop that lost the icon (its notification area went away)
        // refuses the modify; the icon is added again by the next SHOW.
        m_visible = trayDesktop().notifyIcon(NIM_MODIFY, *m_record);
    } else {
        m_visible = trayDesktop().notifyIcon(NIM_ADD, *m_record);
    }
    // Asks the desktop again, so the answer reflects whether it really holds the icon.
    return ISVISIBLE();
}

void QELTRAYOBJECT::HIDE() {
    if (!m_visible || !m_record) return;
    trayDesktop().notifyIcon(NIM_DELETE, *m_record);
    m_visible = false;
}

bool QELTRAYOBJECT::ISVISIBLE() const {
    return m_visible && m_record && trayDesktop().holdsIcon(*m_record);
}

void QELTRAYOBJECT::REFRESH() {
    if (m_visible) SHOW();
}

void QELTRAYOBJECT::DESTROY() {
    if (!m_record) return;
    // The delete command needs the record, so the icon is hidden before the record goes.
    HIDE();
    m_record.reset();
}

QWidget* QELTRAYOBJECT::setWINDOW(QWidget* window) {
    if (!m_record) return m_window;
    if (window) {
        m_window = window;
        m_record->hWnd = window;
    } else {
        // The desktop finds the icon by window and id, so it must be removed while the record
        // still names the window.
        HIDE();
        m_window = nullptr;
        m_record->hWnd = nullptr;
    }
    REFRESH();
    return m_window;
}

QWidget* QELTRAYOBJECT::setWINDOW(const QVariant& window) {
    QWidget* widget = nullptr;
    if (window.metaType().flags() & QMetaType::PointerToQObject)
        widget = qobject_cast<QWidget*>(window.value<QObject*>());
    // A value that is no widget arrives as null, and so hides the icon and detaches the window.
    return setWINDOW(widget);
}

QIcon QELTRAYOBJECT::setICON(const QVariant& icon) {
    if (!m_record) return m_icon;
    // A null QIcon is treated like a wrong type: the stored icon is cleared and NIF_ICON removed.
    if (icon.typeId() == QMetaType::QIcon && !icon.value<QIcon>().isNull()) {
        m_icon = icon.value<QIcon>();
        m_record->uFlags |= NIF_ICON;
        m_record->hIcon = m_icon;
    } else {
        m_icon = QIcon();
        m_record->uFlags &= ~quint32(NIF_ICON);
    }
    REFRESH();
    return m_icon;
}

QString QELTRAYOBJECT::setTOOLTIP(const QVariant& tip) {
    if (!m_record) return m_tip;
    if (tip.typeId() == QMetaType::QString) {
        m_tip = tip.toString();
        m_record->uFlags |= NIF_TIP;
        qsizetype n = std::min<qsizetype>(kQelTrayTipLength, m_tip.size());
        // If the cut would fall between the two halves of a surrogate pair, one more unit is
        // dropped, so no half character is left. m_tip keeps the full text; only the record's copy
        // is shortened.
        if (n > 0 && n < m_tip.size() && m_tip.at(n - 1).isHighSurrogate()) --n;
        m_record->szTip = m_tip.left(n);
    } else {
        m_tip.clear();
        m_record->szTip.clear();
        m_record->uFlags &= ~quint32(NIF_TIP);
    }
    REFRESH();
    return m_tip;
}

quint32 QELTRAYOBJECT::setMESSAGE(const QVariant& message) {
    if (!m_record) return m_message;
    bool ok = false;
    double value = 0;
    switch (message.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        value = message.toDouble(&ok);
        break;
    default:
        break;
    }
    // Fractions are cut, so 1025.9 gives 1025. Negative, non-finite or too large numbers, and
    // values of types not listed above, select the default message.
    if (ok && std::isfinite(value) && value >= 0 && value <= double(std::numeric_limits<quint32>::max()))
        m_message = quint32(value);
    else
        m_message = kQelTrayDefaultMessage;
    m_record->uCallbackMessage = m_message;
    REFRESH();
    return m_message;
}
