/*
 * Checks a push button that shows a caption and a picture from an image list, together with its
 * variant that has a drop-down arrow. The tests create a button on an Owner, whose calls list
 * records the callbacks it receives, bring the button into a state through its methods or
 * hand-sent events, and then read flags, computed rectangles or single painted pixels. Visual
 * styles are a setting shared by all buttons, so tests that depend on it switch it through a scope
 * object. An Owner on the stack must be declared before its buttons, because it would otherwise
 * delete them as its children first.
 */
#include "controls/kit/qelbitmapbutton.h"
#include "controls/kit/qeldropdownbitmapbutton.h"
#include "controls/kit/qelxpthemes.h"
#include "kittest.h"

#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using kittest::Owner;
using kittest::picture;
using kittest::sendMouse;
using CaptionPos = QELBITMAPBUTTON::CaptionPos;

namespace {

// One clearly different colour per picture, so that a single painted pixel tells which index was
// drawn.
const QColor kImageColours[5] = {QColor(220, 0, 0), QColor(0, 160, 0), QColor(0, 0, 220), QColor(230, 200, 0),
                                 QColor(0, 200, 200)};

// count may be 0 but not more than the five entries of kImageColours, which the loop indexes
// without a check.
IMAGELIST imageList(int count, int size = 16) {
    IMAGELIST list(QSize(size, size));
    for (int i = 0; i < count; ++i)
        list.add(kittest::sampleImage(kImageColours[i], size));
    return list;
}

// Sets visual styles on or off for one test and puts them back afterwards.
class StylesSwitch {
  public:
    // The old setting is saved in the initializer, before the body changes it. QELINITXPTHEMES has
    // to run after each change so that the loaded state follows the new setting.
    explicit StylesSwitch(bool available) : m_before(qelVisualStylesAvailable()) {
        qelSetVisualStylesAvailable(available);
        QELINITXPTHEMES();
    }
    // Being a destructor, this also runs when a failed ASSERT leaves the test early, so the
    // following tests find the setting they expect.
    ~StylesSwitch() {
        qelSetVisualStylesAvailable(m_before);
        QELINITXPTHEMES();
    }

  private:
    bool m_before;
};

enum class State { Normal, Pressed, Hot, Disabled };
const char* stateName(State s) {
    switch (s) {
    case State::Normal:
        return "normal";
    case State::Pressed:
        return "pressed";
    case State::Hot:
        return "hot";
    case State::Disabled:
        return "disabled";
    }
    // Reached only by a value outside the enumeration; each named state returns above.
    return "";
}

// Expects a new button in its normal state and undoes nothing, so callers build one button per
// state.
void putInState(QELBITMAPBUTTON& button, State state) {
    switch (state) {
    case State::Normal:
        break;
    case State::Pressed:
        button.SETSTATE(true);
        break;
    case State::Hot:
        // Hot is reached the way a user would reach it, by a move inside the button with no mouse
        // button held.
        sendMouse(&button, QEvent::MouseMove, {3, 3}, Qt::NoButton, Qt::NoButton);
        break;
    case State::Disabled:
        button.setEnabled(false);
        break;
    }
}

// The caller owns the button although it also has a parent. That works as long as the button goes
// first: its destructor takes it off the owner's list of children.
std::unique_ptr<QELBITMAPBUTTON> makeButton(QWidget* owner, bool dropDown, const QSize& size = {100, 60}) {
    if (dropDown) return std::make_unique<QELDROPDOWNBITMAPBUTTON>(owner, 1, QPoint(0, 0), size, "btnOk");
    return std::make_unique<QELBITMAPBUTTON>(owner, 1, QPoint(0, 0), size, "btnOk");
}

} // namespace

TEST(BitmapButton, StartsCentredWithItsOwnFontAndNoImages) {
    Owner owner;
    // The owner gets a font of its own first, so that the check below can tell whether creating
    // the button altered it.
    QFont ownerFont("Liberation Serif", 15);
    owner.setFont(ownerFont);
    QELBITMAPBUTTON button(&owner, 1, {0, 0}, {80, 30}, "btnOk");
    EXPECT_EQ(button.CAPTIONPOS(), CaptionPos::Center);
    EXPECT_FALSE(button.IMAGELIST());
    EXPECT_FALSE(button.isPressed());
    EXPECT_FALSE(button.isHot());
    EXPECT_FALSE(button.isFocused());
    EXPECT_TRUE(button.isVisibleTo(&owner));
    ASSERT_TRUE(button.ownFont());
    EXPECT_EQ(owner.font(), ownerFont);
    // Names are accepted in lower case too, and the return value is the position now in force,
    // which is how a rejected name can be noticed.
    EXPECT_EQ(button.setCAPTIONPOS(QString("bottom")), CaptionPos::Bottom);
    EXPECT_EQ(button.setCAPTIONPOS(QString("ORTA")), CaptionPos::Bottom); // unknown: unchanged
}

TEST(BitmapButton, ImageAndCaptionRectanglesForEveryPositionStateAndKind) {
    Owner owner;
    const QString caption = "&Tamam";
    struct Position {
        CaptionPos pos;
        const char* name;
    };
    const Position positions[] = {{CaptionPos::Left, "LEFT"},
                                  {CaptionPos::Right, "RIGHT"},
                                  {CaptionPos::Top, "TOP"},
                                  {CaptionPos::Bottom, "BOTTOM"},
                                  {CaptionPos::Center, "CENTER"}};
    // Image rectangles of a 16-pixel list in a 100 x 60 button; the drop-down
    // button lays out in the 86 pixels left of its arrow area.
    auto imageRect = [](CaptionPos pos, bool dropDown) {
        const int w = dropDown ? 86 : 100;
        switch (pos) {
        case CaptionPos::Left:
            // A caption on the left sends the image to the right edge with a margin of 8: x is 100
            // - 8 - 16 = 76, or 62 with a drop-down. Vertically it is centred, (60 - 16) / 2 = 22.
            return QRect(w - 8 - 16, 22, 16, 16);
        case CaptionPos::Right:
            return QRect(8, 22, 16, 16);
        case CaptionPos::Top:
            // With the caption on top the image goes to the bottom: 60 - 8 - 16 = 36.
            return QRect((w - 16) >> 1, 36, 16, 16);
        case CaptionPos::Bottom:
            return QRect((w - 16) >> 1, 8, 16, 16);
        case CaptionPos::Center:
            break;
        }
        return QRect((w - 16) >> 1, 22, 16, 16);
    };
    for (bool dropDown : {false, true}) {
        auto button = makeButton(&owner, dropDown);
        button->setCAPTION(caption);
        button->setIMAGELIST(imageList(4));
        // TextShowMnemonic keeps the & out of the measured width, as it is drawn as an underline
        // and not as a character.
        const QSize t = QFontMetrics(button->buttonFont()).size(Qt::TextShowMnemonic, caption);
        // Without a measurable font the expected rectangles would have no width and the comparison
        // would say little.
        ASSERT_GT(t.width(), 0);
        const int w = dropDown ? 86 : 100;
        for (const Position& p : positions) {
            button->setCAPTIONPOS(p.pos);
            QRect text;
            switch (p.pos) {
            case CaptionPos::Left:
                // The caption takes the side opposite the image, with the same margin of 8. The
                // shift by one halves and rounds down, also for a negative difference, where / 2
                // would round towards zero.
                text = QRect(8, (60 - t.height()) >> 1, t.width(), t.height());
                break;
            case CaptionPos::Right:
                text = QRect(w - 8 - t.width(), (60 - t.height()) >> 1, t.width(), t.height());
                break;
            case CaptionPos::Top:
                text = QRect((w - t.width()) >> 1, 8, t.width(), t.height());
                break;
            case CaptionPos::Bottom:
                text = QRect((w - t.width()) >> 1, 60 - 8 - t.height(), t.width(), t.height());
                break;
            case CaptionPos::Center:
                text = QRect((w - t.width()) >> 1, (60 - t.height()) >> 1, t.width(), t.height());
                break;
            }
            for (State s : {State::Normal, State::Pressed, State::Hot, State::Disabled}) {
                // Each state gets a new button, since putInState does not return a button to
                // normal.
                auto b = makeButton(&owner, dropDown);
                b->setCAPTION(caption);
                b->setIMAGELIST(imageList(4));
                b->setCAPTIONPOS(p.pos);
                putInState(*b, s);
                // Pressed and disabled both move image and caption down by 2 pixels and leave x
                // and size alone: a centred image goes from y 22 to 24.
                const int shift = (s == State::Pressed || s == State::Disabled) ? 2 : 0;
                QRect image, label;
                b->_CALCIMAGERECT(image);
                b->_CALCTEXTRECT(label);
                const std::string where =
                    std::string(p.name) + " " + stateName(s) + (dropDown ? " drop-down" : "");
                EXPECT_EQ(image, imageRect(p.pos, dropDown).translated(0, shift)) << where;
                EXPECT_EQ(label, text.translated(0, shift)) << where;
            }
        }
    }
}

TEST(BitmapButton, EmptyCaptionTakesTheClientAreaLessSixPixels) {
    Owner owner;
    for (bool dropDown : {false, true}) {
        auto button = makeButton(&owner, dropDown);
        // Pressed on purpose: the 2-pixel shift that captions get does not apply here, so the top
        // stays at 6.
        button->SETSTATE(true);
        QRect r;
        button->_CALCTEXTRECT(r);
        // Six pixels go on every side: 100 - 12 = 88 wide, or 86 - 12 = 74 with a drop-down, and
        // 60 - 12 = 48 high.
        EXPECT_EQ(r, QRect(6, 6, (dropDown ? 86 : 100) - 12, 48));
    }
}

TEST(BitmapButton, DropDownCaptionOnTheRightSitsEightPixelsLeftOfTheArrowArea) {
    Owner owner;
    QELDROPDOWNBITMAPBUTTON button(&owner, 1, {0, 0}, {120, 40});
    button.setCAPTION(QString("Seçenekler"));
    button.setCAPTIONPOS(CaptionPos::Right);
    QRect r;
    button._CALCTEXTRECT(r);
    // x + width is the edge just behind the text, whereas QRect::right() would be one less. Here
    // it has to be 120 - 14 - 8 = 98.
    EXPECT_EQ(r.x() + r.width(), 120 - 14 - 8);
}

TEST(BitmapButton, ImageIndexByImageCountAndState) {
    Owner owner;
    // Expected index for 0 to 5 images, per state; -1 draws nothing.
    struct Row {
        State state;
        int expected[6];
    };
    // Pressed wants the second picture, hot the third and disabled the fourth. With too few, hot
    // falls back to the second and then the first, pressed and disabled straight to the first. A
    // fifth picture is never used.
    const Row rows[] = {
        {State::Normal, {-1, 0, 0, 0, 0, 0}},
        {State::Pressed, {-1, 0, 1, 1, 1, 1}},
        {State::Hot, {-1, 0, 1, 2, 2, 2}},
        {State::Disabled, {-1, 0, 0, 0, 3, 3}},
    };
    for (const Row& row : rows) {
        for (int count = 0; count <= 5; ++count) {
            QELBITMAPBUTTON button(&owner, 1, {0, 0}, {60, 40});
            // For a count of 0 no list is set at all, which covers the button without images.
            if (count > 0) button.setIMAGELIST(imageList(count));
            putInState(button, row.state);
            const std::string where = std::string(stateName(row.state)) + " " + std::to_string(count);
            EXPECT_EQ(button.imageIndex(), row.expected[count]) << where;
            // And that picture is what is painted (a pixel off the dark cross).
            QRect r;
            button._CALCIMAGERECT(r);
            const QColor seen = picture(&button).pixelColor(r.topLeft() + QPoint(3, 3));
            // The button has been painted by now even without images, so that path runs too; there
            // is just no colour to compare.
            if (row.expected[count] < 0) continue;
            // A disabled button without a fourth picture draws the first one embossed, so the
            // pixel has the palette's dark colour and not the picture's own.
            if (row.state == State::Disabled && count <= 3)
                EXPECT_EQ(seen.rgb(), button.palette().color(QPalette::Dark).rgb()) << where << " embossed";
            else
                EXPECT_EQ(seen.rgb(), kImageColours[row.expected[count]].rgb()) << where;
        }
    }
}

TEST(BitmapButton, MouseSequencesReportClicksOnlyWhenReleasedOverTheButton) {
    Owner owner;
    QELBITMAPBUTTON button(&owner, 1, {0, 0}, {80, 30}, "btnOk");
    int signals_ = 0;
    QObject::connect(&button, &QELBITMAPBUTTON::clicked, [&] { ++signals_; });
    // out lies to the right of the 80-pixel button. Events are sent straight to the button, as it
    // would get them while it holds the mouse.
    const QPoint in(10, 10), out(200, 10);

    // Press, drag off, release: no click.
    sendMouse(&button, QEvent::MouseButtonPress, in, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(button.isPressed());
    EXPECT_TRUE(button.isCaptured());
    // For a move the changed button is NoButton, and the one still held is in the last argument.
    sendMouse(&button, QEvent::MouseMove, out, Qt::NoButton, Qt::LeftButton);
    // Off the button the pressed look goes, but the press is still pending: coming back shows it
    // again, as the next sequence checks.
    EXPECT_FALSE(button.isPressed());
    sendMouse(&button, QEvent::MouseButtonRelease, out, Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(owner.calls.isEmpty());
    EXPECT_FALSE(button.isCaptured());

    // Press, drag off, back on, release: one click.
    sendMouse(&button, QEvent::MouseButtonPress, in, Qt::LeftButton, Qt::LeftButton);
    sendMouse(&button, QEvent::MouseMove, out, Qt::NoButton, Qt::LeftButton);
    sendMouse(&button, QEvent::MouseMove, in, Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(button.isPressed());
    sendMouse(&button, QEvent::MouseButtonRelease, in, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(owner.calls, QStringList{"btnOk"});
    EXPECT_FALSE(button.isPressed());

    // A plain click, and a right-button click (no click).
    QTest::mouseClick(&button, Qt::LeftButton, {}, in);
    QTest::mouseClick(&button, Qt::RightButton, {}, in);
    // One call from the sequence above and one from the left click; the right click adds none. The
    // signal count has to agree with the owner's.
    EXPECT_EQ(owner.calls.size(), 2);
    EXPECT_EQ(signals_, 2);
    EXPECT_FALSE(button.isPressed());

    // Hot follows the pointer without buttons and ends when it leaves.
    sendMouse(&button, QEvent::MouseMove, in, Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(button.isHot());
    // The button captures the mouse while hot as well, so that it also hears of the move that
    // leaves it.
    EXPECT_TRUE(button.isCaptured());
    sendMouse(&button, QEvent::MouseMove, out, Qt::NoButton, Qt::NoButton);
    EXPECT_FALSE(button.isHot());
    // Made hot again, because the pointer can also go without a move outside, by a Leave event
    // alone.
    sendMouse(&button, QEvent::MouseMove, in, Qt::NoButton, Qt::NoButton);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&button, &leave);
    EXPECT_FALSE(button.isHot());
}

TEST(BitmapButton, EnterPressAndSpaceReleaseAreOneClickEach) {
    Owner owner;
    owner.show();
    QELBITMAPBUTTON button(&owner, 1, {0, 0}, {80, 30}, "btnOk");
    // Return clicks on the press and Space only on the release. Key_Enter below is the key on the
    // numeric pad and counts the same.
    QTest::keyClick(&button, Qt::Key_Return);
    EXPECT_EQ(owner.calls.size(), 1);
    QTest::keyClick(&button, Qt::Key_Enter);
    EXPECT_EQ(owner.calls.size(), 2);
    QTest::keyPress(&button, Qt::Key_Space);
    EXPECT_EQ(owner.calls.size(), 2); // the press alone is no click
    QTest::keyRelease(&button, Qt::Key_Space);
    EXPECT_EQ(owner.calls.size(), 3);
    // Auto-repeated keys add nothing.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r", true);
    // The last argument of the event's constructor marks it as auto-repeat. Without that check a
    // held Return would click again and again.
    QCoreApplication::sendEvent(&button, &repeat);
    // Space clicks on its release, so the repeated release is the event that could add a click.
    QKeyEvent repeatUp(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ", true);
    QCoreApplication::sendEvent(&button, &repeatUp);
    EXPECT_EQ(owner.calls.size(), 3);
    // Other keys are no clicks.
    QTest::keyClick(&button, Qt::Key_A);
    EXPECT_EQ(owner.calls.size(), 3);
}

TEST(BitmapButton, SetStateShowsPressedWithoutClickAndClickReportsWithoutDisplay) {
    Owner owner;
    QELBITMAPBUTTON button(&owner, 1, {0, 0}, {80, 30}, "btnOk");
    sendMouse(&button, QEvent::MouseMove, {3, 3}, Qt::NoButton, Qt::NoButton);
    ASSERT_TRUE(button.isHot());
    button.SETSTATE(true);
    EXPECT_TRUE(button.isPressed());
    // Setting the pressed state ends the hot state, so the two are never shown together here.
    EXPECT_FALSE(button.isHot());
    EXPECT_TRUE(owner.calls.isEmpty());
    button.SETSTATE(false);
    // CLICK reports at once and leaves the pressed flag alone, so nothing flashes on the screen.
    button.CLICK();
    EXPECT_EQ(owner.calls, QStringList{"btnOk"});
    EXPECT_FALSE(button.isPressed());
    // A button whose owner lacks the method reports to nobody, but still signals.
    QELBITMAPBUTTON other(&owner, 2, {0, 0}, {80, 30}, "btnYok");
    int signals_ = 0;
    QObject::connect(&other, &QELBITMAPBUTTON::clicked, [&] { ++signals_; });
    other.CLICK();
    // The owner's list still has only the earlier btnOk, while the signal went out all the same.
    EXPECT_EQ(owner.calls.size(), 1);
    EXPECT_EQ(signals_, 1);
}

TEST(BitmapButton, FocusFollowsTheKeyboardFocus) {
    Owner owner;
    owner.show();
    QELBITMAPBUTTON button(&owner, 1, {0, 0}, {80, 30});
    // The focus events are sent by hand, so the result does not depend on the window being active.
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(&button, &in);
    EXPECT_TRUE(button.isFocused());
    EXPECT_EQ(button.themeState(), PBS_DEFAULTED);
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(&button, &out);
    EXPECT_FALSE(button.isFocused());
    EXPECT_EQ(button.themeState(), PBS_NORMAL);
    // Disabled decides the theme state whatever the focus; the value changes although no focus
    // event follows.
    button.setEnabled(false);
    EXPECT_EQ(button.themeState(), PBS_DISABLED);
}

TEST(BitmapButton, ClassicFrameIsRaisedAndSunkenWhenPressed) {
    // Declared first and therefore destroyed last, after the button that was painted under this
    // setting.
    StylesSwitch noStyles(false);
    Owner owner;
    QELBITMAPBUTTON button(&owner, 1, {0, 0}, {80, 30});
    EXPECT_FALSE(button.USEXPTHEME());
    const QPalette pal = button.palette();
    // If the palette had one colour for both, a raised and a sunken frame would look the same.
    ASSERT_NE(pal.color(QPalette::Light), pal.color(QPalette::Dark));
    QImage img = picture(&button);
    EXPECT_EQ(img.pixelColor(0, 0).rgb(), QColor(pal.color(QPalette::Light)).rgb());
    // In an 80 x 30 button the last pixel is (79, 29). The frame is two pixels wide, so the inner
    // ring runs through (1, 1) and (78, 28).
    EXPECT_EQ(img.pixelColor(79, 29).rgb(), QColor(pal.color(QPalette::Shadow)).rgb());
    EXPECT_EQ(img.pixelColor(1, 1).rgb(), QColor(pal.color(QPalette::Midlight)).rgb());
    EXPECT_EQ(img.pixelColor(78, 28).rgb(), QColor(pal.color(QPalette::Dark)).rgb());
    EXPECT_EQ(img.pixelColor(40, 5).rgb(), QColor(pal.color(QPalette::Button)).rgb());
    button.SETSTATE(true);
    img = picture(&button);
    EXPECT_EQ(img.pixelColor(0, 0).rgb(), QColor(pal.color(QPalette::Dark)).rgb());
    EXPECT_EQ(img.pixelColor(79, 29).rgb(), QColor(pal.color(QPalette::Light)).rgb());
    EXPECT_EQ(img.pixelColor(1, 1).rgb(), QColor(pal.color(QPalette::Shadow)).rgb());
    button.SETSTATE(false);
    // Focused without styles: the frame shrinks by a pixel inside a black outline.
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(&button, &in);
    img = picture(&button);
    EXPECT_EQ(img.pixelColor(0, 0).rgb(), QColor(0, 0, 0).rgb());
    EXPECT_EQ(img.pixelColor(79, 29).rgb(), QColor(0, 0, 0).rgb());
    // The outer light edge has moved from (0, 0) to (1, 1), and the shadow corner from (79, 29) to
    // (78, 28).
    EXPECT_EQ(img.pixelColor(1, 1).rgb(), QColor(pal.color(QPalette::Light)).rgb());
    EXPECT_EQ(img.pixelColor(78, 28).rgb(), QColor(pal.color(QPalette::Shadow)).rgb());
    // Switching styles on for the button changes nothing while none are loaded.
    button.setUSEXPTHEME(true);
    // Compares the whole picture with the focused classic one taken just before, since the
    // button's own switch has no effect without loaded styles.
    EXPECT_EQ(picture(&button), img);
}

TEST(BitmapButton, StylesLoadedButNotUsedGiveTheShrunkClassicFrameWithoutOutline) {
    StylesSwitch styles(true);
    // Guards the rest: if the styles were not loaded, the focused corner would be black as in the
    // classic test.
    ASSERT_TRUE(QELXPTHEMESLOADED());
    Owner owner;
    QELBITMAPBUTTON button(&owner, 1, {0, 0}, {80, 30});
    EXPECT_TRUE(button.USEXPTHEME());
    button.setUSEXPTHEME(false);
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(&button, &in);
    const QImage img = picture(&button);
    const QPalette pal = button.palette();
    // The focused frame is shrunk here too, but the ring around it keeps the face colour instead
    // of the black outline.
    EXPECT_EQ(img.pixelColor(0, 0).rgb(), QColor(pal.color(QPalette::Button)).rgb());
    EXPECT_EQ(img.pixelColor(1, 1).rgb(), QColor(pal.color(QPalette::Light)).rgb());
}

TEST(BitmapButton, ThemedButtonsAlwaysShowAFrameAndCaption) {
    StylesSwitch styles(true);
    Owner owner;
    QELBITMAPBUTTON button(&owner, 1, {0, 0}, {80, 30});
    button.setCAPTION(QString("Tamam"));
    ASSERT_TRUE(button.USEXPTHEME());
    const QImage themed = picture(&button);
    // Something other than the plain face is drawn: frame and caption.
    const QColor face = themed.pixelColor(40, 2);
    int differing = 0;
    for (int y = 0; y < themed.height(); ++y)
        for (int x = 0; x < themed.width(); ++x)
            if (themed.pixelColor(x, y) != face) ++differing;
    EXPECT_GT(differing, 50);
    button.setUSEXPTHEME(false);
    // The same button painted without the theme must differ, which shows that the switch reaches
    // the painting.
    EXPECT_NE(picture(&button), themed);
}

TEST(BitmapButton, DropDownArrowAndSeparator) {
    StylesSwitch noStyles(false);
    Owner owner;
    for (bool focused : {false, true}) {
        for (bool pressed : {false, true}) {
            // Each combination gets its own button, so neither focus nor pressed state carries
            // over from the last round.
            QELDROPDOWNBITMAPBUTTON button(&owner, 1, {0, 0}, {90, 31});
            if (focused) {
                QFocusEvent in(QEvent::FocusIn);
                QCoreApplication::sendEvent(&button, &in);
            }
            button.SETSTATE(pressed);
            const QImage img = picture(&button);
            const QColor black(0, 0, 0);
            const int right = focused ? 89 : 90; // the arrow's right edge
            // Plain, the tip row starts at 15 - 2 = 13; pressed, the arrow moves down by one
            // pixel, not by the two that captions move.
            const int top = (31 >> 1) - 2 + (pressed ? 1 : 0);
            const int left = 90 - 11 - (focused ? 1 : 0);
            const std::string where =
                std::string(focused ? "focused" : "plain") + (pressed ? " pressed" : "");
            // The arrow is three rows of 5, 3 and 1 black pixels. Plain, they cover x 79 to 83, 80
            // to 82 and 81; with focus everything is one pixel further left. The loop starts
            // before the arrow and ends behind it, so an arrow drawn too wide fails as well.
            for (int x = left - 1; x <= right - 5; ++x) {
                EXPECT_EQ(img.pixelColor(x, top) == black, x >= left && x <= right - 7)
                    << where << " row 0 x " << x;
                EXPECT_EQ(img.pixelColor(x, top + 1) == black, x >= left + 1 && x <= right - 8)
                    << where << " row 1 x " << x;
                EXPECT_EQ(img.pixelColor(x, top + 2) == black, x == left + 2) << where << " row 2 x " << x;
            }
            const int sepRight = focused ? 89 : 90;
            // The separator is a dark line with a light one to its right, at x 75 and 76 when
            // plain. It leaves four pixels free above and below, so it spans 4 to 26 of the 31
            // rows.
            for (int y = 4; y <= 26; ++y) {
                // Focused without styles, the outline around the layout area (which
                // ends at the arrow area) covers the white line.
                const QColor white = focused ? QColor(0, 0, 0) : QColor(255, 255, 255);
                EXPECT_EQ(img.pixelColor(sepRight - 14, y).rgb(), white.rgb()) << where << " y " << y;
                EXPECT_EQ(img.pixelColor(sepRight - 15, y).rgb(),
                          button.palette().color(QPalette::Dark).rgb())
                    << where << " y " << y;
            }
            // One row above the start there must be no white yet, which pins down the upper end of
            // the line.
            EXPECT_NE(img.pixelColor(sepRight - 14, 3).rgb(), QColor(255, 255, 255).rgb());
        }
    }
}

TEST(BitmapButton, ACallBackThatDestroysTheOwnerEndsTheClickQuietly) {
    auto* owner = new Owner;
    // A QPointer turns null when its object is destroyed, which makes the deletion visible. The
    // button is on the heap because the owner deletes it as its child.
    QPointer<QELBITMAPBUTTON> button = new QELBITMAPBUTTON(owner, 1, {0, 0}, {80, 30}, "btnOk");
    int signals_ = 0;
    QObject::connect(button, &QELBITMAPBUTTON::clicked, [&] { ++signals_; });
    // Runs in the middle of CLICK, so the button is gone when the callback returns and CLICK may
    // not touch its members after that.
    owner->onCall = [owner] { delete owner; };
    button->CLICK();
    EXPECT_TRUE(button.isNull());
    // The owner is told before the signal is emitted, so a button destroyed in the callback sends
    // no signal any more.
    EXPECT_EQ(signals_, 0);
}
