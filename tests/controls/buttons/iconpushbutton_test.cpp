/*
 * Checks a push button with an icon from its geometry to its painted face. layoutFor works out the
 * rectangles from the size and state alone, so it is tested without a widget. The widget tests
 * then follow the pressed, focused and disabled states through the choice of icon, the counted
 * repaint requests and the pixels. Painting matters to the order of calls: until the first paint,
 * a new icon requests no repaint. The last tests build the predefined button classes and compare
 * the icons they assign.
 */
#include "controls/buttons/iconclasses.h"
#include "controls/buttons/iconpushbutton.h"
#include "controls/buttons/predefinediconbuttons.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace buttons;

namespace {

using Layout = ICONPUSHBUTTON::Layout;

// The flags on the first line are the input and the rest is the expected layout. Rectangles are
// left, top, right, bottom, not width and height: {0, 0, 101, 25} belongs to a button of 100 x 24.
struct LayoutCase {
    const char* name;
    bool pressed, focused, disabled, hasIcon;
    WinRect frame;
    bool pushed, edgeLine;
    WinRect caption;
    bool etched, focusRect;
};

// W = 100, H = 24: s = 20 with an icon.
TEST(IconPushButtonLayout, RectanglesPerState) {
    // The caption starts after the border of 4 and the icon of 20, at 24, or at 4 without an icon.
    // Focus or a press pulls the frame in to {1, 1, 100, 24} and each caption edge in by 1. A
    // press moves the caption's left and top one further, from 25, 3 to 26, 4, but not when the
    // button is disabled. Pressed and focused together do not add up.
    const LayoutCase cases[] = {
        {"normal", false, false, false, true, {0, 0, 101, 25}, false, false, {24, 2, 97, 22}, false, false},
        {"focused", false, true, false, true, {1, 1, 100, 24}, false, true, {25, 3, 96, 21}, false, true},
        {"pressed", true, false, false, true, {1, 1, 100, 24}, true, true, {26, 4, 96, 21}, false, false},
        {"pressed focused",
         true,
         true,
         false,
         true,
         {1, 1, 100, 24},
         true,
         true,
         {26, 4, 96, 21},
         false,
         true},
        {"disabled", false, false, true, true, {0, 0, 101, 25}, false, false, {24, 2, 97, 22}, true, false},
        {"disabled pressed",
         true,
         false,
         true,
         true,
         {1, 1, 100, 24},
         true,
         true,
         {25, 3, 96, 21},
         true,
         false},
        {"no icon normal",
         false,
         false,
         false,
         false,
         {0, 0, 101, 25},
         false,
         false,
         {4, 2, 97, 22},
         false,
         false},
        {"no icon focused",
         false,
         true,
         false,
         false,
         {1, 1, 100, 24},
         false,
         true,
         {5, 3, 96, 21},
         false,
         true},
        {"no icon pressed",
         true,
         false,
         false,
         false,
         {1, 1, 100, 24},
         true,
         true,
         {6, 4, 96, 21},
         false,
         false},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Layout l = ICONPUSHBUTTON::layoutFor(100, 24, c.pressed, c.focused, c.disabled, c.hasIcon);
        EXPECT_EQ(l.frame, c.frame);
        EXPECT_EQ(l.pushed, c.pushed);
        EXPECT_EQ(l.edgeLine, c.edgeLine);
        EXPECT_EQ(l.caption, c.caption);
        EXPECT_EQ(l.etched, c.etched);
        EXPECT_EQ(l.focusRect, c.focusRect);
        EXPECT_EQ(l.iconSize, c.hasIcon ? 20 : 0);
        // The icon keeps its place in all these states; only the caption moves with a press.
        EXPECT_EQ(l.icon, c.hasIcon ? QRect(4, 2, 20, 20) : QRect());
    }
}

// The icon is as high as the button less 4, so heights up to 4 leave nothing, and a smaller height
// must not turn negative.
TEST(IconPushButtonLayout, IconSizeNeverNegativeAndBorderMovesIcon) {
    for (int h : {0, 1, 3, 4})
        EXPECT_EQ(ICONPUSHBUTTON::layoutFor(50, h, false, false, false, true).iconSize, 0);
    // The last argument is the left border: it moves the icon from x = 4 to 9 and leaves its size
    // and top alone.
    EXPECT_EQ(ICONPUSHBUTTON::layoutFor(50, 24, false, false, false, true, 9).icon, QRect(9, 2, 20, 20));
}

// Buttons are made as children of the owner, which deletes those a test leaves alive.
struct ButtonFixture : ::testing::Test {
    QWidget owner;
    ButtonFixture() { owner.resize(300, 120); }
    ICONPUSHBUTTON* button(const QString& text = QStringLiteral("Tamam")) {
        return new ICONPUSHBUTTON(&owner, 7, QPoint(10, 10), QSize(100, 24), text);
    }
    // grab() paints the widget even when it is not shown, and the button counts this as painted.
    static QImage paint(QWidget* w) { return w->grab().toImage(); }
};

TEST_F(ButtonFixture, InitialState) {
    auto* b = button();
    EXPECT_EQ(b->controlId(), 7);
    EXPECT_EQ(b->geometry(), QRect(10, 10, 100, 24));
    EXPECT_EQ(b->text(), "Tamam");
    EXPECT_EQ(b->iconUp(), nullptr);
    EXPECT_FALSE(b->LPRESSED());
    EXPECT_FALSE(b->LFOCUSED());
    EXPECT_FALSE(b->LDISABLED());
    EXPECT_TRUE(b->LNOTPAINTED());
    EXPECT_EQ(b->leftIconBorder(), 4u);
    EXPECT_EQ(b->buttonTextColor(), 0u);
    // The first paint clears LNOTPAINTED, and from then on changes can request repaints.
    paint(b);
    EXPECT_FALSE(b->LNOTPAINTED());
}

// The first icon, up or down, fills both places. The other kind then replaces only its own place,
// so both orders end with the same pair. The disabled icon is never filled in this way.
TEST_F(ButtonFixture, IconAssignmentRule) {
    ICOOKUP up;
    ICOOKDOWN down;
    struct Step {
        const char* name;
        std::function<void(ICONPUSHBUTTON*)> assign;
        ICON* expectUp;
        ICON* expectDown;
    } steps[] = {
        {"up only", [&](ICONPUSHBUTTON* b) { b->ICONUP(&up); }, &up, &up},
        {"down only", [&](ICONPUSHBUTTON* b) { b->ICONDOWN(&down); }, &down, &down},
        {"up then down", [&](ICONPUSHBUTTON* b) { b->ICONUP(&up), b->ICONDOWN(&down); }, &up, &down},
        {"down then up", [&](ICONPUSHBUTTON* b) { b->ICONDOWN(&down), b->ICONUP(&up); }, &up, &down},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // Deleting the button here also takes it out of the owner's children, so it is not deleted
        // twice.
        std::unique_ptr<ICONPUSHBUTTON> b(button());
        s.assign(b.get());
        EXPECT_EQ(b->iconUp(), s.expectUp);
        EXPECT_EQ(b->iconDown(), s.expectDown);
        EXPECT_EQ(b->iconDisabled(), nullptr);
    }
}

// The setters take a QVariant and return false for anything but an icon: a text that names an icon
// class, a number, an empty variant or some other object. A refusal must leave the icons already
// assigned in place.
TEST_F(ButtonFixture, WronglyTypedIconIsRefusedBeforeItIsStored) {
    auto* b = button();
    ICOOKUP up;
    b->ICONUP(&up);
    QObject notAnIcon;
    for (const QVariant& v :
         {QVariant(QStringLiteral("ICOOKUP")), QVariant(5), QVariant(), QVariant::fromValue(&notAnIcon)}) {
        EXPECT_FALSE(b->ICONUP(v));
        EXPECT_FALSE(b->ICONDOWN(v));
        EXPECT_FALSE(b->ICONDISABLED(v));
    }
    EXPECT_EQ(b->iconUp(), &up);
    EXPECT_EQ(b->iconDown(), &up);
    EXPECT_EQ(b->iconDisabled(), nullptr);
    ICOOKDISABLED dis;
    // A plain QObject pointer is accepted when the object behind it is an icon, so the check looks
    // at the object and not at the pointer's declared type.
    EXPECT_TRUE(b->ICONDISABLED(QVariant::fromValue(static_cast<QObject*>(&dis))));
    EXPECT_EQ(b->iconDisabled(), &dis);
}

// The counter shows the rule: an icon setter requests a repaint only after the first paint and
// only if its icon is the one now shown. State changes count once, and repeating the same state
// adds nothing.
TEST_F(ButtonFixture, RepaintsOnlyWhenTheVisiblePictureChanges) {
    auto* b = button();
    ICOOKUP up;
    ICOOKDOWN down;
    ICOOKDISABLED dis;
    b->ICONUP(&up); // not painted yet: no repaint
    b->ICONDISABLED(&dis);
    EXPECT_EQ(b->repaintRequests(), 0);
    paint(b);

    // The same icon is assigned again and still counts; the setter does not compare it with the
    // one it replaces.
    b->ICONUP(&up); // normal state shows the up icon
    EXPECT_EQ(b->repaintRequests(), 1);
    b->ICONDOWN(&down); // not pressed: down icon not visible
    b->ICONDISABLED(&dis);
    // The border and the text colour do not request a repaint themselves; they take effect the
    // next time the button is painted.
    b->LEFTICONBORDER(6);
    b->BUTTONTEXTCOLOR(0xFF);
    EXPECT_EQ(b->repaintRequests(), 1);

    b->BM_SETSTATE(1);
    EXPECT_EQ(b->repaintRequests(), 2);
    b->BM_SETSTATE(1); // same state again
    EXPECT_EQ(b->repaintRequests(), 2);
    b->ICONUP(&up); // pressed: up icon not visible
    EXPECT_EQ(b->repaintRequests(), 2);
    // Pressed, the button shows the down icon, so this assignment counts while the one before it
    // did not.
    b->ICONDOWN(&down);
    EXPECT_EQ(b->repaintRequests(), 3);
    b->BM_SETSTATE(0);
    b->BM_SETSTATE(0);
    EXPECT_EQ(b->repaintRequests(), 4);

    b->DISABLE();
    b->DISABLE();
    EXPECT_EQ(b->repaintRequests(), 5);
    b->ICONUP(&up); // disabled: up icon not visible
    EXPECT_EQ(b->repaintRequests(), 5);
    // The same call added nothing while the button was enabled; now its icon is the visible one.
    b->ICONDISABLED(&dis);
    EXPECT_EQ(b->repaintRequests(), 6);
    b->ENABLE();
    b->ENABLE();
    EXPECT_EQ(b->repaintRequests(), 7);
    EXPECT_TRUE(b->isEnabled());
}

// The choice goes by pressed first, then disabled, then up. Without a disabled icon, a disabled
// button falls back to the up icon.
TEST_F(ButtonFixture, ShownIconByState) {
    auto* b = button();
    ICOOKUP up;
    ICOOKDOWN down;
    ICOOKDISABLED dis;
    EXPECT_EQ(b->shownIcon(), nullptr);
    b->ICONUP(&up);
    b->ICONDOWN(&down);
    EXPECT_EQ(b->shownIcon(), &up);
    b->DISABLE();
    EXPECT_EQ(b->shownIcon(), &up); // no disabled icon: the up icon
    b->ICONDISABLED(&dis);
    EXPECT_EQ(b->shownIcon(), &dis);
    b->BM_SETSTATE(1);
    EXPECT_EQ(b->shownIcon(), &down); // pressed wins over disabled for the icon
}

TEST_F(ButtonFixture, MouseAndSpaceDriveThePressedState) {
    owner.show();
    auto* b = button();
    b->show();
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(50, 12));
    EXPECT_TRUE(b->LPRESSED());
    // The pressed flag and the layout used for painting must agree, or the button would react
    // without looking pushed.
    EXPECT_TRUE(b->currentLayout().pushed);
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(50, 12));
    EXPECT_FALSE(b->LPRESSED());
    QTest::keyPress(b, Qt::Key_Space);
    EXPECT_TRUE(b->LPRESSED());
    QTest::keyRelease(b, Qt::Key_Space);
    EXPECT_FALSE(b->LPRESSED());
}

TEST_F(ButtonFixture, FocusRepaintsOnGainAndLoss) {
    owner.show();
    // A widget receives keyboard focus only in the active window, so the owner is made active
    // before setFocus.
    QApplication::setActiveWindow(&owner);
    auto* b = button();
    auto* other = button(QStringLiteral("Diğer"));
    b->show();
    other->show();
    // Showing the buttons may already have requested repaints, so the test counts from here and
    // not from zero.
    const int before = b->repaintRequests();
    b->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(b->LFOCUSED());
    EXPECT_EQ(b->repaintRequests(), before + 1);
    // A second button takes the focus over, which is how the first one loses it.
    other->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(b->LFOCUSED());
    EXPECT_EQ(b->repaintRequests(), before + 2);
}

// Pixel probes of painted faces: the pen line of the pressed and focused
// states, the icon at (4, 2) and the etched caption of a disabled button.
TEST_F(ButtonFixture, PaintedFaces) {
    // The block character paints the caption as a solid area, so its colours can be probed without
    // knowing the shapes of letters.
    auto* b = button(QStringLiteral("█"));
    ICOOKUP up;
    b->ICONUP(&up);
    const QColor text = b->palette().color(QPalette::Active, QPalette::ButtonText);
    const QColor light = b->palette().color(QPalette::Active, QPalette::Light);
    const QColor face = b->palette().color(QPalette::Active, QPalette::Button);

    QImage normal = paint(b);
    EXPECT_EQ(normal.pixel(0, 0), light.rgb());
    // The frame reaches one pixel past the button, so its outermost line at x = 100 is cut off and
    // column 99 shows the dark line inside it.
    EXPECT_EQ(normal.pixel(99, 12), b->palette().color(QPalette::Active, QPalette::Dark).rgb())
        << "the outer right line falls outside";
    // The icon's check mark fills part of the 20 x 20 square at (4, 2).
    int iconPixels = 0;
    // Counts the pixels that differ from the face colour. The low limit of 40 asks only for a
    // visible icon and does not depend on its exact drawing.
    for (int y = 2; y < 22; ++y)
        for (int x = 4; x < 24; ++x)
            iconPixels += normal.pixel(x, y) != face.rgb();
    EXPECT_GT(iconPixels, 40);

    b->BM_SETSTATE(1);
    QImage pressed = paint(b);
    // The pen line has the text colour and runs along the outer edge; the corner, the top and the
    // left side are probed.
    EXPECT_EQ(pressed.pixel(0, 0), text.rgb());
    EXPECT_EQ(pressed.pixel(50, 0), text.rgb());
    EXPECT_EQ(pressed.pixel(0, 12), text.rgb());
    // Released before disabling, since a pressed button would show its down icon and a shifted
    // caption in the next picture.
    b->BM_SETSTATE(0);

    b->DISABLE();
    QImage disabled = paint(b);
    const QColor dark = b->palette().color(QPalette::Active, QPalette::Dark);
    // The block glyph: shadow copy in place, highlight copy one pixel lower right.
    bool shadowSeen = false, lightSeen = false;
    // The scan covers the caption rectangle of a disabled button with an icon, {24, 2, 97, 22}. It
    // leaves out the frame, whose light and dark lines would satisfy both checks.
    for (int y = 2; y < 22; ++y)
        for (int x = 24; x < 97; ++x) {
            shadowSeen |= disabled.pixel(x, y) == dark.rgb();
            lightSeen |= disabled.pixel(x, y) == light.rgb();
        }
    EXPECT_TRUE(shadowSeen);
    EXPECT_TRUE(lightSeen);
}

// Zero is also the COLORREF for black, so black cannot be asked for by that value: it gives
// whatever the palette holds.
TEST_F(ButtonFixture, ZeroTextColourMeansTheSystemColour) {
    auto* b = button(QStringLiteral("█"));
    const QColor text = b->palette().color(QPalette::Active, QPalette::ButtonText);
    QPalette pal = b->palette();
    // Blue tells the palette's colour apart from a zero painted literally as black.
    pal.setColor(QPalette::ButtonText, QColor(0, 0, 200));
    b->setPalette(pal);
    b->BUTTONTEXTCOLOR(0);
    QImage img = paint(b);
    EXPECT_EQ(img.pixel(50, 12), qRgb(0, 0, 200));
    // A COLORREF keeps red in its lowest byte; read as an RGB number, the same value would come
    // out blue.
    b->BUTTONTEXTCOLOR(0x0000FF); // COLORREF red
    img = paint(b);
    EXPECT_EQ(img.pixel(50, 12), qRgb(255, 0, 0));
    Q_UNUSED(text);
}

// The whole table of predefined buttons: class, then the resource of each
// assigned icon ("" where none is assigned).
TEST(PredefinedIconButtons, TableWhole) {
    // The rows stand in the order of predefinedIconButtons(), because both are walked with one
    // index. A new or moved class needs its row at the same place here. Some classes share icons:
    // SILPUSHBUTTON and COPKUTPUSHBUTTON differ only in the up icon.
    const struct {
        const char* cls;
        const char* up;
        const char* down;
        const char* disabled;
    } expected[] = {
        {"OKPUSHBUTTON", "ICOOKUP", "ICOOKDOWN", "ICOOKDISABLED"},
        {"CANCELPUSHBUTTON", "ICOCANCELUP", "ICOCANCELDOWN", ""},
        {"NOPUSHBUTTON", "ICONOUP", "ICONODOWN", "ICONODISABLED"},
        {"HELPPUSHBUTTON", "ICOHELPUP", "ICOHELPDOWN", "ICOHELPDISABLED"},
        {"COLORPBUTTON", "YMEkle", "YMEkleDown", ""},
        {"BMCPBUTTON", "BmMuht", "BmMuhtDown", ""},
        {"URTDETAYPBUTTON", "UrtDetay", "UrtDetayDown", ""},
        {"RUNPUSHBUTTON", "RunRun", "RunRunDown", "RunRunDisable"},
        {"SILPUSHBUTTON", "COPKUTUBMP", "COPKUTUDOWN", "COPKUTUDISABLE"},
        {"NRCPUSHBUTTON", "COWCOW", "COWCOWDOWN", "COWCOWDISABLE"},
        {"CKTLPUSHBUTTON", "CKATILIM", "CKATILIMDOWN", "CKATILIMDISABLE"},
        {"STKPUSHBUTTON", "STKUP", "STKDOWN", ""},
        {"HTANIPUSHBUTTON", "HTANIUP", "HTANIDOWN", "HTANIDISABLE"},
        {"FORMPBUTTON", "FORMUP", "FORMDOWN", ""},
        {"COARITMEPBUTTON", "COARITMEUP", "COARITMEDOWN", ""},
        {"INTERPOLPBUTTON", "INTERPOLUP", "INTERPOLDOWN", ""},
        {"ARGIRPBUTTON", "ARGIRUP", "ARGIRDOWN", ""},
        {"KAPIPBUTTON", "KAPIUP", "KAPIDOWN", ""},
        {"COPKUTPUSHBUTTON", "COPKUTUUP", "COPKUTUDOWN", "COPKUTUDISABLE"},
        {"PRINTERPBUTTON", "PRINTERUP", "PRINTERDOWN", "PRINTERDISABLE"},
        {"NOTEPADPUSHBUTTON", "greenNotepad", "greenNotepadDown", "greenNotepadDisable"},
        {"HMAKPUSHBUTTON", "HESMAK", "HESMAKDOWN", ""},
        {"HSECPUSHBUTTON", "HepSecUp", "HepSecDown", "HepSecDisable"},
        {"HKALPUSHBUTTON", "HepKalUp", "HepKalDown", "HepKalDisable"},
        {"SEARCHPBUTTON", "Search", "Search", ""},
        {"EKLEPBUTTON", "YMEkle", "YMEkleDown", ""},
        {"MEKOANALPBUTTON", "MEkoAnal", "MEkoAnalDown", ""},
        {"BHAMMADPBUTTON", "BENZHMOUP", "BENZHMODOWN", ""},
        {"RAPORALPBUTTON", "RAPORALUP", "RAPORALDOWN", ""},
        {"AMDONPBUTTON", "AMDonUp", "AMDonDown", ""},
    };
    const auto& infos = predefinedIconButtons();
    // Stops the test on a different count, since the loop below would otherwise read past the
    // expected rows.
    ASSERT_EQ(infos.size(), qsizetype(std::size(expected)));
    QWidget owner;
    // A missing icon becomes an empty name, which matches the "" entries of the table.
    const auto resource = [](ICON* icon) { return icon ? icon->resourceName() : QString(); };
    for (qsizetype i = 0; i < infos.size(); ++i) {
        SCOPED_TRACE(expected[i].cls);
        EXPECT_EQ(infos[i].className, expected[i].cls);
        // The button comes from the create function in the table, so the test also proves that
        // each entry builds the class with the icons listed beside its name.
        std::unique_ptr<ICONPUSHBUTTON> b(
            infos[i].create(&owner, 1, QPoint(0, 0), QSize(120, 28), QStringLiteral("Düğme")));
        EXPECT_EQ(resource(b->iconUp()), expected[i].up);
        EXPECT_EQ(resource(b->iconDown()), expected[i].down);
        EXPECT_EQ(resource(b->iconDisabled()), expected[i].disabled);
        // A matching name alone would not show that the icon has a picture, so the up icon must
        // not be null either.
        EXPECT_FALSE(b->iconUp()->isNull());
        EXPECT_EQ(b->text(), "Düğme");
        EXPECT_EQ(b->buttonTextColor(), 0u);
    }
}

TEST(PredefinedIconButtons, DisabledCancelShowsItsUpIconAndOkItsDisabledIcon) {
    // The owner is declared before its two buttons, so they are destroyed first and leave its list
    // of children. In the opposite order the owner would delete objects that live on the stack.
    QWidget owner;
    CANCELPUSHBUTTON cancel(&owner, 2, QPoint(0, 0), QSize(90, 24), QStringLiteral("Vazgeç"));
    cancel.DISABLE();
    // CANCELPUSHBUTTON assigns no disabled icon and so falls back to the up icon, while
    // OKPUSHBUTTON below has one of its own.
    EXPECT_EQ(cancel.shownIcon()->resourceName(), "ICOCANCELUP");
    OKPUSHBUTTON ok(&owner, 1, QPoint(0, 0), QSize(90, 24), QStringLiteral("Tamam"));
    ok.DISABLE();
    EXPECT_EQ(ok.shownIcon()->resourceName(), "ICOOKDISABLED");
}

} // namespace
