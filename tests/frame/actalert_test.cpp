/*
 * Checks the life of the ACTALERT message window from opening to destruction. AALERT opens one and
 * puts it in talvor::state().oIslemMesaji, CLOSEALERT closes the one found there, and an
 * AlertGuard closes its own dialog when its scope ends. These ways of closing can overlap, so the
 * tests compare the shared reference with a count of the alerts that still exist. Each test must
 * leave no alert behind, since the counts cover the whole application.
 */
#include "frame/actalert.h"
#include "frame/talvorstate.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Searches all widgets of the application rather than one owner's children, so alerts opened with
// a null owner are counted too.
int visibleAlerts() {
    int count = 0;
    for (QWidget* w : QApplication::allWidgets())
        if (qobject_cast<ACTALERT*>(w) && w->isVisible()) ++count;
    return count;
}

// Hidden alerts count here as well; a result of 0 therefore means the dialog was destroyed and not
// just hidden.
int liveAlerts() {
    int count = 0;
    for (QWidget* w : QApplication::allWidgets())
        if (qobject_cast<ACTALERT*>(w)) ++count;
    return count;
}

TEST(ActAlert, ShowsItsCaptionAndMessageBeforeTheCommandGoesOn) {
    QWidget owner;
    owner.resize(800, 600);
    owner.show();
    ACTALERT* dialog = AALERT(&owner);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(talvor::state().oIslemMesaji.data(), dialog);
    EXPECT_TRUE(dialog->isVisible());
    // A modeless dialog lets AALERT return at once, so the calling command can do its work while
    // the message stays up.
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("İşlem Mesajı"));
    ASSERT_NE(dialog->FIXEDTEXT1(), nullptr);
    EXPECT_EQ(dialog->FIXEDTEXT1()->text(), QStringLiteral("İşlemler yürütülüyor. Lütfen bekleyiniz!"));
    EXPECT_TRUE(dialog->FIXEDTEXT1()->font().bold());
    EXPECT_EQ(dialog->FIXEDTEXT1()->font().pointSize(), 10);
    EXPECT_EQ(dialog->parentWidget(), &owner);
    EXPECT_FALSE(dialog->windowIcon().isNull());
    // No close box; the whole message fits.
    EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::WindowSystemMenuHint));
    // Compares the width of the text in its own font with the width of the label; a longer message
    // or a larger font would be cut off.
    EXPECT_LE(dialog->FIXEDTEXT1()->fontMetrics().horizontalAdvance(dialog->FIXEDTEXT1()->text()),
              dialog->FIXEDTEXT1()->width());
    EXPECT_TRUE(dialog->rect().contains(dialog->FIXEDTEXT1()->geometry()));
    // The dialog has painted: its contents can be grabbed.
    EXPECT_FALSE(dialog->grab().isNull());
    CLOSEALERT();
    EXPECT_TRUE(talvor::state().oIslemMesaji.isNull());
    EXPECT_EQ(liveAlerts(), 0);
}

TEST(ActAlert, TheUserCannotCloseIt) {
    AlertGuard guard(nullptr);
    ACTALERT* dialog = guard.dialog();
    // close() returns false when the close event is refused. The call to reject, made by name,
    // covers the other way out of a QDialog, the one the Escape key takes.
    EXPECT_FALSE(dialog->close());
    QMetaObject::invokeMethod(dialog, "reject");
    EXPECT_TRUE(dialog->isVisible());
}

// A command that opens the dialog and fails half-way, by returning early or
// by throwing.
bool failingCommand(bool throwIt) {
    // The guard is a local object, so its destructor runs on the early return as well as while the
    // exception unwinds the stack.
    AlertGuard alert(nullptr);
    if (throwIt) throw std::runtime_error("broken");
    return false;
}

TEST(ActAlert, GoneAfterACommandThatFailsHalfWay) {
    EXPECT_FALSE(failingCommand(false));
    EXPECT_EQ(liveAlerts(), 0);
    EXPECT_TRUE(talvor::state().oIslemMesaji.isNull());

    EXPECT_THROW(failingCommand(true), std::runtime_error);
    EXPECT_EQ(liveAlerts(), 0);
    EXPECT_TRUE(talvor::state().oIslemMesaji.isNull());
}

TEST(ActAlert, ClosedThroughTheReferenceBeforeTheGuardEnds) {
    {
        AlertGuard alert(nullptr);
        EXPECT_EQ(visibleAlerts(), 1);
        CLOSEALERT(); // as the report writer does after writing its file
        EXPECT_EQ(liveAlerts(), 0);
        // The guard's pointer has to empty along with the shared one; otherwise its destructor
        // would work on a dialog that no longer exists.
        EXPECT_EQ(alert.dialog(), nullptr);
    }
    EXPECT_EQ(liveAlerts(), 0);
    CLOSEALERT(); // nothing left to close
}

TEST(ActAlert, EachCallReplacesTheReferenceAndAGuardOnlyClosesItsOwn) {
    AlertGuard first(nullptr);
    {
        AlertGuard second(nullptr);
        // The second call takes over the shared reference, so from here the first dialog can be
        // reached only through its own guard.
        EXPECT_EQ(talvor::state().oIslemMesaji.data(), second.dialog());
    }
    // The second is gone; the reference does not point at it any more, and
    // the first is still open.
    EXPECT_TRUE(talvor::state().oIslemMesaji.isNull());
    EXPECT_NE(first.dialog(), nullptr);
    EXPECT_EQ(liveAlerts(), 1);
    first.close();
    EXPECT_EQ(liveAlerts(), 0);
}

TEST(ActAlert, ReferenceEmptiesWhenTheOwnerTakesTheDialogAlong) {
    // Created on the heap so that it can be deleted in mid-test, which destroys the alert as its
    // child without passing through CLOSEALERT.
    auto* owner = new QWidget;
    owner->show();
    AALERT(owner);
    delete owner;
    EXPECT_TRUE(talvor::state().oIslemMesaji.isNull());
    CLOSEALERT();
    EXPECT_EQ(liveAlerts(), 0);
}

} // namespace
