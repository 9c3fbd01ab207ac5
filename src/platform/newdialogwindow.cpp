#include "newdialogwindow.h"

#include "platform/callbyname.h"

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

namespace talvor {

namespace {

// Calls a method without arguments when the object has one of that name.
void callIfPresent(QObject* object, const char* name) {
    const QString method = QString::fromLatin1(name);
    if (object && hasMethod(object, method)) callByName(object, method);
}

bool isTrackedEvent(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseMove:
    case QEvent::HoverMove:
    case QEvent::HoverEnter:
    case QEvent::Enter:
    case QEvent::Leave:
        return true;
    default:
        return false;
    }
}

} // namespace

MouseTracker::MouseTracker(QWidget* window) : QObject(window), window_(window) {
    window_->setMouseTracking(true);
    watch(window_);
}

void MouseTracker::watch(QObject* object) {
    object->installEventFilter(this);
    for (QObject* child : object->children())
        if (child->isWidgetType()) watch(child);
}

QObject* MouseTracker::objectAt(const QPoint& globalPos) {
    QWidget* widget = QApplication::widgetAt(globalPos);
    // Qt's inner parts of a control are named "qt_..."; the control is what counts.
    while (widget && widget->objectName().startsWith(QLatin1String("qt_")) && widget->parentWidget())
        widget = widget->parentWidget();
    return widget;
}

void MouseTracker::track(const QPoint& globalPos) {
    if (busy_) return;
    busy_ = true;
    QObject* found = objectAt(globalPos);
    if (found != last_.data()) {
        QPointer<QObject> previous = last_;
        if (previous) callIfPresent(previous, "MOUSEEXIT");
        last_ = found;
        if (found) callIfPresent(found, "MOUSEENTER");
    }
    busy_ = false;
}

bool MouseTracker::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ChildAdded) {
        auto* added = static_cast<QChildEvent*>(event)->child();
        if (added && added->isWidgetType()) watch(added);
    } else if (isTrackedEvent(event->type())) {
        // Mouse, hover and enter events carry the cursor's position; a leave
        // does not, so the cursor itself is asked.
        const auto* pointEvent = dynamic_cast<const QSinglePointEvent*>(event);
        track(pointEvent ? pointEvent->globalPosition().toPoint() : QCursor::pos());
    }
    return QObject::eventFilter(watched, event);
}

NEWDIALOGWINDOW::NEWDIALOGWINDOW(QWidget* owner, Qt::WindowFlags flags)
    : QDialog(owner, flags), tracker_(new MouseTracker(this)) {}

} // namespace talvor
