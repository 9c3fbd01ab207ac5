// The self-clearing edit, the blinking controls, the lockable tab control
// and the hyperlink text.
#include "controls/edit/blinking.h"
#include "controls/edit/fixedtexthyperlink.h"
#include "controls/edit/smartsle.h"
#include "controls/edit/xtabcontrol.h"
#include "edittesthelpers.h"
#include "platform/newdialogwindow.h"
#include "testmain.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTimerEvent>
#include <gtest/gtest.h>

namespace {

// Escape and Left leave LEMPTIED false. The first character then replaces "12345" as a whole and
// sets the flag, and while the flag is set later characters append: 7, 78, 789.
TEST(SmartSle, FirstCharacterReplacesTheTextOnce) {
    edittest::Recorder recorder;
    QWidget window;
    // The raw pointer needs no delete: window is the parent and destroys its children at the end
    // of the test.
    auto* sle = new SMARTSLE(&window, 1, {10, 10}, {100, 22});
    sle->setText(QStringLiteral("12345"));
    window.show();
    // Enter, Esc, Tab and the arrows never clear.
    QTest::keyClick(sle, Qt::Key_Escape);
    QTest::keyClick(sle, Qt::Key_Left);
    EXPECT_EQ(sle->text(), QStringLiteral("12345"));
    EXPECT_FALSE(sle->LEMPTIED);
    QTest::keyClick(sle, '7');
    EXPECT_TRUE(sle->LEMPTIED);
    EXPECT_EQ(sle->text(), QStringLiteral("7"));
    QTest::keyClick(sle, '8');
    // Giving up and regaining the focus must not arm the clearing again, otherwise the 9 would
    // leave "9" instead of "789".
    sle->clearFocus();
    sle->setFocus();
    QTest::keyClick(sle, '9');
    EXPECT_EQ(sle->text(), QStringLiteral("789"));
}

// Backspace counts as a first keystroke too. It empties the whole field, where a plain line edit
// would keep "1234".
TEST(SmartSle, BackspaceAlsoClears) {
    edittest::Recorder recorder;
    SMARTSLE sle;
    sle.setText(QStringLiteral("12345"));
    QTest::keyClick(&sle, Qt::Key_Backspace);
    EXPECT_EQ(sle.text(), QString());
    EXPECT_TRUE(sle.LEMPTIED);
}

// Enter goes to the next edit in creation order, wraps from the last to the first, and selects the
// text of the edit it reaches.
TEST(SmartSle, EnterMovesToTheNextSmartEditByIdentity) {
    edittest::Recorder recorder;
    QWidget window;
    auto* a = new SMARTSLE(&window, 1, {10, 10}, {100, 22});
    auto* b = new SMARTSLE(&window, 2, {10, 40}, {100, 22});
    auto* c = new SMARTSLE(&window, 3, {10, 70}, {100, 22});
    for (SMARTSLE* s : {a, b, c})
        s->setText(QStringLiteral("text"));
    // Two edits with one name: the next one is still found by identity.
    a->setObjectName(QStringLiteral("same"));
    // With both named "same", a lookup by name from b would hit a first and give b itself as the
    // successor, so the focus would not reach c.
    b->setObjectName(QStringLiteral("same"));
    window.show();
    window.activateWindow();
    // hasFocus() is true only for the focus widget of the active window, so the window has to be
    // active before any focus is checked.
    QApplication::setActiveWindow(&window);
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Return);
    EXPECT_TRUE(c->hasFocus());
    EXPECT_EQ(c->selectedText(), QStringLiteral("text"));
    QTest::keyClick(c, Qt::Key_Return);
    EXPECT_TRUE(a->hasFocus());
    EXPECT_EQ(a->selectedText(), QStringLiteral("text"));
    // The list holds the controls in creation order, which is also the order Enter follows above.
    EXPECT_EQ(edit::AXCONTROLS(&window), (QList<QWidget*>{a, b, c}));
}

// Only a directly following smart edit is a target. With another kind of control in between,
// NEXTSLE gives back the edit it was asked about, so the focus has nowhere to go.
TEST(SmartSle, AButtonBetweenStopsTheMove) {
    edittest::Recorder recorder;
    QWidget window;
    auto* a = new SMARTSLE(&window, 1, {10, 10}, {100, 22});
    new QPushButton(QStringLiteral("OK"), &window);
    auto* b = new SMARTSLE(&window, 2, {10, 70}, {100, 22});
    window.show();
    QApplication::setActiveWindow(&window);
    a->setFocus();
    QTest::keyClick(a, Qt::Key_Return);
    EXPECT_FALSE(b->hasFocus());
    EXPECT_EQ(a->NEXTSLE(a), a);
}

// Works for any control that offers blinker() and BLINKING(). It needs a freshly built one, as it
// starts from the default interval and a visible phase. Timer events are sent by hand, so no step
// waits for real time.
template <class Control> void checkBlinking(Control& control) {
    edit::Blinker& blink = control.blinker();
    EXPECT_EQ(blink.NBLINKINTERVAL, 333);
    // A failed ASSERT returns from this helper only; the calling test still goes on to its next
    // control.
    ASSERT_NE(blink.timerId(), 0); // blinking from construction
    EXPECT_FALSE(blink.LBLINKHIDDEN);
    QTimerEvent tick(blink.timerId());
    QCoreApplication::sendEvent(&control, &tick);
    EXPECT_TRUE(blink.LBLINKHIDDEN);
    EXPECT_TRUE(control.isHidden());
    QCoreApplication::sendEvent(&control, &tick);
    EXPECT_FALSE(control.isHidden());
    // The requested 100 is raised to 200, while the 500 passed further down is taken as it is.
    control.BLINKING(true, 100);
    EXPECT_EQ(blink.NBLINKINTERVAL, 200);
    // BLINKING may have started a new timer, so the event is built again from the current id; a
    // tick with an outdated id would be ignored.
    QTimerEvent next(blink.timerId());
    QCoreApplication::sendEvent(&control, &next);
    EXPECT_TRUE(control.isHidden());
    // Stopping in a hidden phase leaves the control hidden and keeps the interval.
    control.BLINKING(false, 500);
    EXPECT_EQ(blink.timerId(), 0);
    EXPECT_EQ(blink.NBLINKINTERVAL, 500);
    EXPECT_TRUE(control.isHidden());
    // Without an interval argument the 500 set while stopping stays in force, and the phase starts
    // again as visible.
    control.BLINKING(true);
    EXPECT_EQ(blink.NBLINKINTERVAL, 500);
    EXPECT_FALSE(blink.LBLINKHIDDEN);
    // A timer that is not the blink timer changes nothing.
    QTimerEvent other(blink.timerId() + 1000);
    QCoreApplication::sendEvent(&control, &other);
    EXPECT_FALSE(blink.LBLINKHIDDEN);
}

TEST(Blinking, FixedTextAndEditBlinkByTheIntervalRules) {
    QWidget window;
    auto* text = new BLINKINGFIXEDTEXT(&window, 1, {10, 10}, {100, 20}, QStringLiteral("Uyarı"));
    auto* sle = new BLINKINGSLE(&window, 2, {10, 40}, {100, 20});
    window.show();
    checkBlinking(*text);
    checkBlinking(*sle);
}

// A window with three pages, the first one current. The tab control is a child of window, so it
// lives exactly as long as the fixture.
struct Tabs {
    QWidget window;
    XTABCONTROL* tabs;
    Tabs() {
        window.resize(400, 200);
        tabs = new XTABCONTROL(&window, 1, {10, 10}, {380, 180});
        tabs->APPENDTAB(QStringLiteral("one"), QStringLiteral("Birinci"), new QLabel(QStringLiteral("1")));
        tabs->APPENDTAB(QStringLiteral("two"), QStringLiteral("İkinci"), new QLabel(QStringLiteral("2")));
        tabs->APPENDTAB(QStringLiteral("three"), QStringLiteral("Üçüncü"), new QLabel(QStringLiteral("3")));
        window.show();
    }
    // Clicks the middle of the tab on the tab bar itself, so the choice takes the same way as a
    // user's click instead of setCurrentIndex.
    void click(int index) {
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(index).center());
    }
};

TEST(XTabControl, LockedPagesRefuseTheClick) {
    Tabs t;
    EXPECT_EQ(t.tabs->ASELECTABLE, (QList<bool>{true, true, true}));
    // Indexes count from zero, so this locks the second page. The click on it leaves page 0
    // current, while page 2 can still be reached.
    t.tabs->PREVENTSELECTION(1);
    t.click(1);
    EXPECT_EQ(t.tabs->currentIndex(), 0);
    t.click(2);
    EXPECT_EQ(t.tabs->currentIndex(), 2);
    t.tabs->ALLOWSELECTION(1);
    t.click(1);
    EXPECT_EQ(t.tabs->currentIndex(), 1);
    // Out-of-range indexes are ignored.
    t.tabs->PREVENTSELECTION(7)->PREVENTSELECTION(-1)->ALLOWSELECTION(3);
    // Three pages use the indexes 0 to 2, so 3 is the first one outside. The list must not grow,
    // and the chained calls need the control back even from an ignored index.
    EXPECT_EQ(t.tabs->ASELECTABLE.size(), 3);
}

TEST(XTabControl, KeysNeverChangeThePage) {
    Tabs t;
    // The middle page makes a move in either direction visible: Left or Home would end on 0, Right
    // or End on 2.
    t.tabs->setCurrentIndex(1);
    for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End})
        QTest::keyClick(t.tabs->tabBar(), key);
    // These two go to the tab control and not to its bar, because a standard tab widget handles
    // Ctrl+Tab itself.
    QTest::keyClick(t.tabs, Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClick(t.tabs, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(t.tabs->currentIndex(), 1);
}

// An accepted text comes back as a URL, a refused one as an empty URL. A local path passes only as
// an existing file that is not a program, so a directory and a missing file are refused like an
// unlisted scheme.
TEST(Hyperlink, LinkUrlsAllowOnlySafeTargets) {
    const QString dir = talvortest::tempDir();
    const QString document = dir + QStringLiteral("/notes.txt");
    const QString program = dir + QStringLiteral("/run.sh");
    // Both files have to exist on disk, otherwise the accepted document would be refused just like
    // missing.txt.
    for (const QString& path : {document, program}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x\n");
    }
    QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
    struct Target {
        QString text;
        QString url;
    };
    const Target targets[] = {
        {"https://example.org/a?b=1", "https://example.org/a?b=1"},
        {"http://example.org", "http://example.org"},
        {"mailto:someone@example.org", "mailto:someone@example.org"},
        {document, QUrl::fromLocalFile(document).toString()},
        {"file://" + document, QUrl::fromLocalFile(document).toString()},
        {program, ""},
        {dir, ""},
        {dir + "/missing.txt", ""},
        {"javascript:alert(1)", ""},
        {"ftp://example.org", ""},
        {"", ""},
        {"   ", ""},
        {"https://", ""},
    };
    for (const Target& t : targets)
        EXPECT_EQ(edit::linkUrl(t.text).toString(), t.url) << t.text.toStdString();
}

TEST(Hyperlink, PressOpensTheLinkOnceOrTheCaption) {
    edittest::UrlRecorder recorder;
    QList<QUrl>& opened = recorder.opened;
    QWidget window;
    // LINK is not set here, so the caption doubles as the target.
    auto* link =
        new FIXEDTEXTHYPERLINK(&window, 1, {10, 10}, {200, 20}, QStringLiteral("https://example.org/"));
    window.show();
    QTest::mouseClick(link, Qt::LeftButton);
    EXPECT_EQ(opened, (QList<QUrl>{QUrl(QStringLiteral("https://example.org/"))}));
    QTest::mouseClick(link, Qt::RightButton);
    EXPECT_EQ(opened.size(), 1);
    // Once LINK is filled it wins over the caption, which still shows the first address.
    link->LINK = QStringLiteral("mailto:someone@example.org");
    QTest::mousePress(link, Qt::LeftButton);
    EXPECT_EQ(opened.size(), 2); // on the press, not the release
    EXPECT_EQ(opened.last(), QUrl(QStringLiteral("mailto:someone@example.org")));
    QTest::mouseRelease(link, Qt::LeftButton);
    // A refused target opens nothing, and neither does a label whose caption and LINK are both
    // empty, so the count stays at 2.
    link->LINK = QStringLiteral("/bin/sh");
    QTest::mouseClick(link, Qt::LeftButton);
    link->setText(QString());
    link->LINK.clear();
    QTest::mouseClick(link, Qt::LeftButton);
    EXPECT_EQ(opened.size(), 2);
}

TEST(Hyperlink, HandCursorOnTheLabelOnlyWhileTheMouseIsOverIt) {
    edittest::Recorder recorder;
    NEWDIALOGWINDOW window;
    window.setGeometry(100, 100, 300, 100);
    auto* link =
        new FIXEDTEXTHYPERLINK(&window, 1, {10, 10}, {120, 20}, QStringLiteral("https://example.org"));
    auto* other = new QLabel(QStringLiteral("plain"), &window);
    other->setGeometry(150, 10, 120, 20);
    window.show();
    // The tracker takes global positions, hence mapToGlobal. Moving it onto a label plays the part
    // of the mouse entering that label.
    window.mouseTracker()->track(link->mapToGlobal(link->rect().center()));
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    // WA_SetCursor tells whether a widget has a cursor of its own. Comparing shapes alone would
    // not do, as a widget without one shows its parent's.
    EXPECT_FALSE(other->testAttribute(Qt::WA_SetCursor));
    EXPECT_NE(window.cursor().shape(), Qt::PointingHandCursor);
    window.mouseTracker()->track(other->mapToGlobal(other->rect().center()));
    EXPECT_FALSE(link->testAttribute(Qt::WA_SetCursor));
    EXPECT_NE(link->cursor().shape(), Qt::PointingHandCursor);
    // A cursor of the label's own is put back on exit.
    link->setCursor(Qt::IBeamCursor);
    link->MOUSEENTER();
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    link->MOUSEEXIT();
    EXPECT_EQ(link->cursor().shape(), Qt::IBeamCursor);
    // With the cursor removed, a stray exit that restored the remembered I-beam would set
    // WA_SetCursor again and be noticed.
    link->unsetCursor();
    link->MOUSEEXIT(); // an exit without an enter changes nothing
    EXPECT_FALSE(link->testAttribute(Qt::WA_SetCursor));
}

} // namespace
