#pragma once
// The mouse-tracking window bases: a dialog, a data window and a data dialog
// that follow which control is under the mouse and tell a control when the
// mouse enters or leaves it, by calling its MOUSEENTER or MOUSEEXIT when it has
// a method of that name. They live in the platform layer so that the program's
// windows and the control libraries share one copy.
#include <QDialog>
#include <QObject>
#include <QPoint>
#include <QPointer>

class QEvent;

namespace talvor {

// The tracking the three bases share. It watches the window and every control
// inside it for the mouse events that say the cursor moved (move, hover, enter,
// leave), and on each one, unless it is already at work, looks up the control
// under the cursor; when that differs from the one found last it calls the old
// one's MOUSEEXIT and the new one's MOUSEENTER, each only where it exists.
class MouseTracker : public QObject {
    Q_OBJECT
  public:
    explicit MouseTracker(QWidget* window);

    // One tracked event with the cursor at the given global position.
    void track(const QPoint& globalPos);
    // The control found last (none at creation).
    QObject* current() const { return last_; }
    // The object that stands for what lies under the given global position:
    // the widget there, or the control that owns it when it is one of Qt's
    // inner parts (a scroll area's viewport, a spin box's edit); none outside
    // every window of the program.
    static QObject* objectAt(const QPoint& globalPos);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void watch(QObject* object);

    QWidget* window_;
    QPointer<QObject> last_;
    bool busy_ = false;
};

// The dialog base with mouse tracking.
class NEWDIALOGWINDOW : public QDialog {
    Q_OBJECT
  public:
    explicit NEWDIALOGWINDOW(QWidget* owner = nullptr, Qt::WindowFlags flags = {});
    MouseTracker* mouseTracker() const { return tracker_; }

  private:
    MouseTracker* tracker_;
};

} // namespace talvor

using talvor::NEWDIALOGWINDOW;
