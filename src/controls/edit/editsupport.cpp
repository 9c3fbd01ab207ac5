#include "editsupport.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QMenu>

namespace edit {

namespace {

BeepHook& beepHook() {
    static BeepHook hook;
    return hook;
}
MenuHook& menuHook() {
    static MenuHook hook;
    return hook;
}
UrlHook& urlHook() {
    static UrlHook hook;
    return hook;
}
std::function<QDate()>& todayHook() {
    static std::function<QDate()> hook;
    return hook;
}
std::function<qint64()>& clockHook() {
    static std::function<qint64()> hook;
    return hook;
}

} // namespace

QEvent::Type CommandEvent::eventType() {
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

bool sendCommand(QObject* control, int id) {
    if (!control) return false;
    CommandEvent event(id);
    return QCoreApplication::sendEvent(control, &event);
}

void beep() {
    if (beepHook())
        beepHook()();
    else
        QApplication::beep();
}
void setBeepHook(BeepHook hook) {
    beepHook() = std::move(hook);
}

QAction* popUpMenu(QMenu* menu, const QPoint& globalPos) {
    if (menuHook()) return menuHook()(menu, globalPos);
    return menu->exec(globalPos);
}
void setMenuHook(MenuHook hook) {
    menuHook() = std::move(hook);
}

bool openUrl(const QUrl& url) {
    if (urlHook()) return urlHook()(url);
    return QDesktopServices::openUrl(url);
}
void setUrlHook(UrlHook hook) {
    urlHook() = std::move(hook);
}

QDate today() {
    return todayHook() ? todayHook()() : QDate::currentDate();
}
qint64 monotonicMs() {
    if (clockHook()) return clockHook()();
    static QElapsedTimer timer;
    if (!timer.isValid()) timer.start();
    return timer.elapsed();
}
void setTodayHook(std::function<QDate()> hook) {
    todayHook() = std::move(hook);
}
void setClockHook(std::function<qint64()> hook) {
    clockHook() = std::move(hook);
}

QList<QWidget*> AXCONTROLS(const QWidget* window) {
    QList<QWidget*> controls;
    if (!window) return controls;
    for (QObject* child : window->children())
        if (child->isWidgetType() && !static_cast<QWidget*>(child)->isWindow())
            controls << static_cast<QWidget*>(child);
    return controls;
}

} // namespace edit
