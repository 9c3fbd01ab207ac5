/*
 * Drives the mouse tracker of three window classes and checks which controls it tells that the
 * pointer came or went. A test hands global points to track(), or sends Qt events to a control,
 * and the labels below answer by appending their object name to one shared log. The order of the
 * log is the result, so a leave has to come before the enter that follows it. Because the log
 * outlives a test, it must be cleared before the first tracked move; Fixture does this, and tests
 * without it do it themselves.
 */
#include "frame/actalert.h"
#include "platform/newdatadialog.h"
#include "platform/newdatawindow.h"
#include "platform/newdialogwindow.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Both label classes append here as "name:enter" or "name:exit".
QStringList gCalls;

// A control that wants to know when the mouse comes and goes.
class HoverLabel : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;
    // Q_INVOKABLE puts the method in the meta-object, which is what makes a call by name possible.
    // The two names differ in letter case on purpose of the check: both spellings have to be
    // found.
    Q_INVOKABLE void MOUSEENTER() { gCalls << objectName() + ":enter"; }
    Q_INVOKABLE void MouseExit() { gCalls << objectName() + ":exit"; }
};

// One that calls back into the tracking from its MOUSEENTER.
class ReentrantLabel : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;
    // Must be set, along with elsewhere, before the pointer first enters, since MOUSEENTER uses it
    // without a test for null.
    talvor::MouseTracker* tracker = nullptr;
    QPoint elsewhere;
    Q_INVOKABLE void MOUSEENTER() {
        gCalls << objectName() + ":enter";
        tracker->track(elsewhere);
    }
};

template <class Window> struct Fixture {
    Window window;
    HoverLabel* a;
    HoverLabel* b;
    QLabel* plain;
    Fixture() {
        // The labels are 80 wide and start at x 10, 110 and 210, so 20 pixels of bare window lie
        // between neighbours. They are children of the window and are deleted with it.
        window.setGeometry(100, 100, 300, 100);
        a = new HoverLabel(QStringLiteral("a"), &window);
        a->setObjectName(QStringLiteral("a"));
        a->setGeometry(10, 10, 80, 30);
        b = new HoverLabel(QStringLiteral("b"), &window);
        b->setObjectName(QStringLiteral("b"));
        b->setGeometry(110, 10, 80, 30);
        plain = new QLabel(QStringLiteral("plain"), &window);
        plain->setGeometry(210, 10, 80, 30);
        window.show();
        // Cleared after show(), so that nothing logged while the window came up is counted.
        gCalls.clear();
    }
    QPoint at(QWidget* w) const { return w->mapToGlobal(w->rect().center()); }
};

template <class Window> void checkTracking() {
    Fixture<Window> f;
    talvor::MouseTracker* tracker = f.window.mouseTracker();
    // The remaining steps rest on this hit test, so a miss ends the check here.
    ASSERT_EQ(talvor::MouseTracker::objectAt(f.at(f.a)), f.a);
    EXPECT_EQ(tracker->current(), nullptr);
    // The first tracked move only enters.
    tracker->track(f.at(f.a));
    // The label's centre is (39, 14), and the next offset of (3, 2) gives (42, 16), still well
    // inside 80 by 30.
    EXPECT_EQ(gCalls, QStringList({"a:enter"}));
    // Moving within the same control calls nothing.
    tracker->track(f.at(f.a) + QPoint(3, 2));
    EXPECT_EQ(gCalls, QStringList({"a:enter"}));
    tracker->track(f.at(f.b));
    EXPECT_EQ(gCalls, QStringList({"a:enter", "a:exit", "b:enter"}));
    // A control without the methods is remembered but told nothing, and the
    // one it replaces is told it was left.
    tracker->track(f.at(f.plain));
    EXPECT_EQ(tracker->current(), f.plain);
    EXPECT_EQ(gCalls, QStringList({"a:enter", "a:exit", "b:enter", "b:exit"}));
    tracker->track(f.at(f.a));
    EXPECT_EQ(gCalls.last(), QStringLiteral("a:enter"));
}

TEST(MouseTracking, DialogWindowCallsEnterAndExitByName) {
    checkTracking<talvor::NEWDIALOGWINDOW>();
}
TEST(MouseTracking, DataWindowCallsEnterAndExitByName) {
    checkTracking<talvor::NEWDATAWINDOW>();
}
TEST(MouseTracking, DataDialogCallsEnterAndExitByName) {
    checkTracking<talvor::NEWDATADIALOG>();
}

TEST(MouseTracking, MouseMovesOverAControlAreTracked) {
    Fixture<talvor::NEWDIALOGWINDOW> f;
    // The cursor comes into a control: Qt tells the control.
    const QPoint local = f.b->rect().center();
    // The local point also serves as the scene position. sendEvent delivers at once, so the log
    // can be read on the next line.
    QEnterEvent enter(local, local, f.b->mapToGlobal(local));
    QApplication::sendEvent(f.b, &enter);
    EXPECT_EQ(gCalls, QStringList({"b:enter"}));
    // Moves over the window itself reach the tracking too.
    const QPoint windowLocal(5, 95);
    // The labels end above y 40, so (5, 95) hits the window itself. It becomes current, and b is
    // told it was left.
    QMouseEvent move(QEvent::MouseMove, windowLocal, f.window.mapToGlobal(windowLocal), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&f.window, &move);
    EXPECT_EQ(f.window.mouseTracker()->current(), &f.window);
    EXPECT_EQ(gCalls, QStringList({"b:enter", "b:exit"}));
    // Controls added later are watched too.
    auto* late = new HoverLabel(QStringLiteral("late"), &f.window);
    late->setObjectName(QStringLiteral("late"));
    late->setGeometry(10, 50, 80, 30);
    // A child made after its parent was shown stays hidden until it is shown itself.
    late->show();
    const QPoint lateLocal = late->rect().center();
    QEnterEvent enterLate(lateLocal, lateLocal, late->mapToGlobal(lateLocal));
    QApplication::sendEvent(late, &enterLate);
    EXPECT_EQ(gCalls, QStringList({"b:enter", "b:exit", "late:enter"}));
}

TEST(MouseTracking, CallsFromAnEnterDoNotTrackAgain) {
    talvor::NEWDIALOGWINDOW window;
    window.setGeometry(100, 100, 300, 100);
    auto* r = new ReentrantLabel(QStringLiteral("r"), &window);
    r->setObjectName(QStringLiteral("r"));
    r->setGeometry(10, 10, 80, 30);
    auto* other = new HoverLabel(QStringLiteral("o"), &window);
    other->setObjectName(QStringLiteral("o"));
    other->setGeometry(110, 10, 80, 30);
    window.show();
    gCalls.clear();
    r->tracker = window.mouseTracker();
    r->elsewhere = other->mapToGlobal(other->rect().center());
    // Entering r makes its MOUSEENTER track a point over the other label while this call is still
    // running. That inner call has to be ignored: no "r:exit" or "o:enter" appears, and r stays
    // current.
    window.mouseTracker()->track(r->mapToGlobal(r->rect().center()));
    EXPECT_EQ(gCalls, QStringList({"r:enter"}));
    EXPECT_EQ(window.mouseTracker()->current(), r);
}

TEST(MouseTracking, NothingIsCalledOverThePleaseWaitDialog) {
    gCalls.clear();
    talvor::AlertGuard alert(nullptr);
    ACTALERT* dialog = alert.dialog();
    QWidget* text = dialog->FIXEDTEXT1();
    dialog->mouseTracker()->track(text->mapToGlobal(text->rect().center()));
    EXPECT_EQ(dialog->mouseTracker()->current(), text);
    // The point (2, 2) lies near the dialog's corner, off the text, so the dialog itself becomes
    // current.
    dialog->mouseTracker()->track(dialog->mapToGlobal(QPoint(2, 2)));
    EXPECT_EQ(dialog->mouseTracker()->current(), dialog);
    EXPECT_TRUE(gCalls.isEmpty());
}

} // namespace

#include "newdialogwindow_test.moc"
