/*
 * Tests the caption, font, colour and error handling of the text control base, then the hyperlink
 * built on it. Typically a test makes an Owner window with a control as its child, calls the
 * control or sends it mouse clicks, and reads back its state or the window's picture. Tests that
 * click a link first install an OpenerRecorder, so a target bound for the desktop lands in a list
 * instead. Qt delivers deferred deletes and paints later, so tests that depend on them push the
 * events through before they check.
 */
#include "controls/kit/qelbitmapbutton.h"
#include "controls/kit/qelcustomtextcntrl.h"
#include "controls/kit/qelhyperlink.h"
#include "controls/kit/qkaddon.h"
#include "kittest.h"
#include "linkclicks.h"
#include "testmain.h"

#include <QFile>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

using kittest::GuiErrorRecorder;
using kittest::Owner;

namespace {

// Records what the hyperlinks ask the desktop to open, for the life of the guard.
class OpenerRecorder {
  public:
    QList<QUrl> opened;
    OpenerRecorder() {
        // The lambda holds this, so the recorder must stay alive and in place while installed.
        // Returning true tells the caller that the target was opened.
        m_previous = setUrlOpener([this](const QUrl& url) {
            opened << url;
            return true;
        });
    }
    // Puts the earlier opener back, since the installed one would point at a dead recorder from
    // here on.
    ~OpenerRecorder() { setUrlOpener(m_previous); }

  private:
    UrlOpener m_previous;
};

// Sets the permissions after the file is written and closed, so the requested mode has no bearing
// on the write itself. Returns the full path, ready to be used as a link target.
QString fileWithMode(const QString& name, QFileDevice::Permissions permissions) {
    const QString path = talvortest::tempDir() + "/" + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    f.setPermissions(permissions);
    return path;
}

} // namespace

TEST(CustomTextControl, CaptionComesFromTheWindowTextUntilAssigned) {
    Owner owner;
    QELCUSTOMTEXTCNTRL control(&owner, 1, {0, 0}, {50, 20});
    control.setWindowTitle("Kaynak metni");
    EXPECT_EQ(control.CAPTION(), "Kaynak metni");
    // The assignment gives back the value as a QVariant; after it the window title no longer
    // decides the caption, and the three getters agree.
    EXPECT_EQ(control.setCAPTION(QString("Yeni")), QVariant(QString("Yeni")));
    EXPECT_EQ(control.CAPTION(), "Yeni");
    EXPECT_EQ(control.__GETTEXT(), "Yeni");
    EXPECT_EQ(control.TEXTVALUE(), "Yeni");
}

TEST(CustomTextControl, WrongArgumentTypesRaiseTheGuiError) {
    // The checks belong to the base class: every control built on it names it,
    // whatever the control's own class.
    Owner owner;
    QELCUSTOMTEXTCNTRL base(&owner);
    QELHYPERLINK link(&owner);
    QELBITMAPBUTTON button(&owner);
    for (QELCUSTOMTEXTCNTRL* control :
         {&base, static_cast<QELCUSTOMTEXTCNTRL*>(&link), static_cast<QELCUSTOMTEXTCNTRL*>(&button)}) {
        // The class name goes into the failure messages only, to tell which of the three controls
        // failed; the error itself must name the base class.
        const std::string kind = control->metaObject()->className();
        // Known starting values, compared again after the loop to show that a refused call leaves
        // the state alone.
        control->setCAPTION(QString("Eski"));
        control->setTEXTCOLOR(QColor(Qt::red));
        struct Case {
            QString method;
            std::function<void()> call;
            QVariant argument;
        };
        // The lambdas capture the loop's control by reference, which holds because the list lives
        // no longer than this pass. The text "red" must be refused although Qt can turn a colour
        // name into a QColor: the type counts, not whether a conversion exists.
        const QList<Case> cases = {
            {"CAPTION", [&] { control->setCAPTION(42); }, 42},
            {"__SETTEXT", [&] { control->__SETTEXT(QVariant()); }, QVariant()},
            {"FONT", [&] { control->FONT(QString("Arial")); }, QString("Arial")},
            {"TEXTCOLOR", [&] { control->setTEXTCOLOR(QVariant()); }, QVariant()},
            {"TEXTCOLOR", [&] { control->setTEXTCOLOR(QString("red")); }, QString("red")},
        };
        for (const Case& c : cases) {
            {
                // The recorder lives in its own block so that it is gone before the same call is
                // made a second time below, where the error has to be thrown.
                GuiErrorRecorder recorder;
                c.call();
                // Stops the test here if nothing was recorded, because first() on an empty list is
                // not allowed.
                ASSERT_EQ(recorder.errors.size(), 1) << kind << " " << c.method.toStdString();
                const WCError& e = recorder.errors.first();
                EXPECT_EQ(e.method, c.method) << kind;
                EXPECT_EQ(e.className, "QELCUSTOMTEXTCNTRL") << kind;
                EXPECT_EQ(e.description, "Invalid argument type.") << kind;
                EXPECT_EQ(e.argument, c.argument) << kind;
                EXPECT_EQ(e.argumentNumber, 1) << kind;
            }
            // Without a handler the error is thrown.
            EXPECT_THROW(c.call(), GuiError) << kind << " " << c.method.toStdString();
        }
        // Nothing was changed by the refused calls.
        EXPECT_EQ(control->CAPTION(), "Eski") << kind;
        EXPECT_EQ(control->TEXTCOLOR(), QVariant(QColor(Qt::red))) << kind;
    }
}

// Walks one control through its font states in order: none, made on reading, assigned, cleared in
// two ways, and borrowed from the owner. Each step starts from the state the previous one left.
TEST(CustomTextControl, FontMethodAssignmentAndReadFallbacks) {
    Owner owner;
    QELCUSTOMTEXTCNTRL control(&owner);
    // Read without a font of its own and an owner without one: made from the
    // window's font and kept.
    EXPECT_FALSE(control.ownFont());
    const QFont made = control.FONT();
    ASSERT_TRUE(control.ownFont());
    EXPECT_EQ(made.family(), control.font().family());

    QFont big("Liberation Serif", 20);
    EXPECT_EQ(control.FONT(QVariant::fromValue(big)), std::optional<QFont>(made)); // returns the previous
    EXPECT_EQ(control.font().family(), big.family());
    // An empty variant counts as "no font" here, not as a wrong type: the own font is dropped and
    // the window falls back to the AnsiVar stock font, whereas setFONT with nullopt below falls
    // back to DefaultGui.
    EXPECT_EQ(control.FONT(QVariant()), std::optional<QFont>(big));
    EXPECT_FALSE(control.ownFont());
    EXPECT_EQ(control.font(), stockFont(StockFont::AnsiVar));
    EXPECT_FALSE(control.setFONT(std::nullopt));
    EXPECT_EQ(control.font(), stockFont(StockFont::DefaultGui));

    // An owner with a font of its own lends a copy; the control keeps none.
    QFont ownerFont("Liberation Sans", 13);
    owner.setFont(ownerFont);
    // The control has no font of its own since the nullopt assignment, so this read falls through
    // to the owner's font instead of making one as the first read did.
    QFont lent = control.FONT();
    EXPECT_EQ(lent.family(), ownerFont.family());
    EXPECT_FALSE(control.ownFont());
    // Underlining the lent font must not show in the owner, which proves that it is a copy.
    lent.setUnderline(true);
    EXPECT_FALSE(owner.font().underline());
}

TEST(CustomTextControl, DestroyLetsGoOfTheFontAndTheControl) {
    Owner owner;
    // Made with new because DESTROY ends in the control's deletion; the QPointer turns null when
    // that happens.
    QPointer<QELCUSTOMTEXTCNTRL> control = new QELCUSTOMTEXTCNTRL(&owner);
    control->FONT(QVariant::fromValue(QFont("Liberation Serif", 12)));
    control->DESTROY();
    // The font goes at once, while the object still exists until its deferred delete is delivered.
    // This check therefore has to come before the next line.
    EXPECT_FALSE(control->ownFont());
    // No event loop runs in the test, so the pending delete is delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(control.isNull());
}

// The image is there just to give the painter a device; the checks read the painter's pen and
// background and the returned brush, not pixels. Without assigned colours they come from the
// palette.
TEST(CustomTextControl, ColoursForDrawing) {
    Owner owner;
    QELCUSTOMTEXTCNTRL control(&owner);
    QImage image(4, 4, QImage::Format_RGB32);
    {
        // This painter has to end with its block, as a device takes one active painter at a time
        // and a second one is opened on the same image below.
        QPainter p(&image);
        const QBrush face = control.__SETCOLORS(p);
        EXPECT_EQ(p.pen().color(), control.palette().color(QPalette::WindowText));
        EXPECT_EQ(face.color(), control.palette().color(QPalette::Button));
        EXPECT_EQ(p.background().color(), face.color());
    }
    control.setTEXTCOLOR(QColor(10, 20, 30));
    control.setBACKGROUND(QBrush(QColor(200, 100, 50)));
    QPainter p(&image);
    const QBrush brush = control.__SETCOLORS(p);
    EXPECT_EQ(p.pen().color(), QColor(10, 20, 30));
    EXPECT_EQ(brush.color(), QColor(200, 100, 50));
    EXPECT_EQ(p.background().color(), QColor(200, 100, 50));
}

TEST(QkAddOn, CanvasAreaAndFontCopy) {
    QWidget w;
    w.resize(37, 19);
    EXPECT_EQ(CANVASAREA(&w), QRect(0, 0, 37, 19));
    // A null window gives an empty rectangle rather than a crash.
    EXPECT_EQ(CANVASAREA(nullptr), QRect());
    QFont f("Liberation Serif", 17);
    f.setItalic(true);
    f.setUnderline(true);
    f.setWeight(QFont::Bold);
    const QFont copy = fontFromHandle(f);
    EXPECT_EQ(copy.family(), f.family());
    EXPECT_EQ(copy.pointSize(), 17);
    EXPECT_TRUE(copy.italic());
    EXPECT_TRUE(copy.underline());
    EXPECT_EQ(copy.weight(), QFont::Bold);
}

TEST(Hyperlink, StartsBlueUnderlinedAutoSizedAndLeavesTheOwnersFontAlone) {
    Owner owner;
    QFont ownerFont("Liberation Sans", 11);
    owner.setFont(ownerFont);
    QELHYPERLINK link(&owner, 5, {10, 20}, {5, 5}, "lnkHome");
    EXPECT_TRUE(link.isVisibleTo(&owner));
    // Asserted because the next lines dereference the own font. It is the owner's family with
    // underline added, held apart so that the owner's text stays plain.
    ASSERT_TRUE(link.ownFont());
    EXPECT_TRUE(link.ownFont()->underline());
    EXPECT_EQ(link.ownFont()->family(), ownerFont.family());
    EXPECT_FALSE(owner.font().underline());
    EXPECT_EQ(link.TEXTCOLOR(), QVariant(QColor(0, 0, 255)));
    EXPECT_TRUE(link.AUTOSIZE());
    EXPECT_FALSE(link.TRANSPARENT());
    EXPECT_TRUE(link.ACTION().isEmpty());
}

TEST(Hyperlink, AutoSizeFollowsTheCaptionAndKeepsTheTopLeftCorner) {
    Owner owner;
    owner.resize(300, 100);
    QELHYPERLINK link(&owner, 5, {10, 20}, {5, 5});
    // Measured with the link's own underlined font, the one the expected sizes must be based on.
    const QFontMetrics fm(*link.ownFont());
    // A caption change resizes the control at once, before any paint.
    for (const QString& caption :
         {QString("Ana sayfa"), QString("Daha uzun bir bağlantı metni"), QString(), QString("Ana sayfa")}) {
        link.setCAPTION(caption);
        // The 5 by 5 size from the constructor gives way to the text width and line height. An
        // empty caption gives width 0 but still a full line of height, and the corner stays at 10,
        // 20.
        EXPECT_EQ(link.geometry(), QRect(10, 20, fm.horizontalAdvance(caption), fm.height()))
            << caption.toStdString();
        // Forces a paint, after which the size must be unchanged: painting and assigning the
        // caption have to agree on the fit.
        link.grab();
        EXPECT_EQ(link.geometry(), QRect(10, 20, fm.horizontalAdvance(caption), fm.height()))
            << caption.toStdString();
    }
    // With auto-size off, neither the new caption nor the paint may touch the 40 by 30 set by
    // hand.
    link.setAUTOSIZE(false);
    link.resize(40, 30);
    link.setCAPTION(QString("Başka"));
    link.grab();
    EXPECT_EQ(link.size(), QSize(40, 30));
    // Switched back on, it fits again at the next paint.
    link.setAUTOSIZE(true);
    link.grab();
    EXPECT_EQ(link.geometry(), QRect(10, 20, fm.horizontalAdvance("Başka"), fm.height()));
}

TEST(Hyperlink, ALinkAddedToAShownWindowAndCaptionedLaterAppears) {
    // The blue of the caption, counted inside a rectangle of the window's picture.
    const auto bluePixels = [](const QImage& image, const QRect& area) {
        // Counts exact blue matches only, so smoothed glyph edges are left out; the checks ask for
        // more than 20 pixels instead of an exact number, which would depend on the font.
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += image.pixelColor(x, y) == QColor(0, 0, 255);
        return n;
    };
    Owner owner;
    owner.resize(300, 80);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    // Made while the window is shown: the constructor paints it with no caption yet.
    auto* link = new QELHYPERLINK(&owner, 5, {20, 30}, {5, 5});
    // Lets the window deal with the still empty link before the caption arrives, the order this
    // test is about.
    QCoreApplication::processEvents();
    // An empty auto-sized link has width 0, and Qt sends no paint to a widget without area. The
    // caption change itself must resize it; a fit left to the next paint would never come.
    link->setCAPTION(QString("www.example.org"));
    QCoreApplication::processEvents();
    const QFontMetrics fm(*link->ownFont());
    const QRect wanted(20, 30, fm.horizontalAdvance("www.example.org"), fm.height());
    EXPECT_EQ(link->geometry(), wanted);
    const QImage first = kittest::picture(&owner);
    kittest::savePicture(first, "hyperlink-captioned-after-show");
    EXPECT_GT(bluePixels(first, wanted), 20);
    // The caption emptied and set again while shown.
    link->setCAPTION(QString());
    QCoreApplication::processEvents();
    EXPECT_EQ(link->width(), 0);
    // Searches the whole window, so blue left behind at the old place would be found too.
    EXPECT_EQ(bluePixels(kittest::picture(&owner), owner.rect()), 0);
    link->setCAPTION(QString("Ana sayfa"));
    QCoreApplication::processEvents();
    EXPECT_EQ(link->geometry(), QRect(20, 30, fm.horizontalAdvance("Ana sayfa"), fm.height()));
    EXPECT_GT(bluePixels(kittest::picture(&owner), link->geometry()), 20);
}

TEST(Hyperlink, TransparentLeavesTheBackgroundUnfilled) {
    Owner owner;
    owner.resize(200, 60);
    QPalette pal = owner.palette();
    // Magenta stands out from the button colour, so the probed pixel tells whether the link filled
    // its area or let the window show through.
    pal.setColor(QPalette::Window, QColor(255, 0, 255));
    owner.setPalette(pal);
    owner.setAutoFillBackground(true);
    QELHYPERLINK link(&owner, 5, {10, 10}, {5, 5});
    link.setCAPTION(QString("...."));
    // Auto-size would shrink the link to its four dots and leave no empty area to probe. At 60 by
    // 30 the point 55, 2 lies clear of the text, which is 65, 12 in the window.
    link.setAUTOSIZE(false);
    link.resize(60, 30);
    const QPoint probe(10 + 55, 10 + 2); // right of the text, in the control
    EXPECT_EQ(kittest::picture(&owner).pixelColor(probe).rgb(),
              QColor(link.palette().color(QPalette::Button)).rgb());
    link.setTRANSPARENT(true);
    EXPECT_EQ(kittest::picture(&owner).pixelColor(probe).rgb(), QColor(255, 0, 255).rgb());
}

TEST(Hyperlink, HandCursorIsOurOwnPictureWithItsHotSpot) {
    Owner owner;
    QELHYPERLINK link(&owner);
    EXPECT_EQ(link.cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(link.cursor().hotSpot(), QPoint(12, 1));
    const QImage hand = CURSOR_HAND::picture().toImage();
    EXPECT_EQ(hand.size(), QSize(32, 32));
    // The hot spot must sit on the first drawn pixel of the tip: row 0 above it is transparent,
    // row 1 is the black outline, and row 5 is already the white inside.
    EXPECT_EQ(hand.pixelColor(12, 1), QColor(0, 0, 0)); // the finger tip
    EXPECT_EQ(qAlpha(hand.pixel(12, 0)), 0);
    EXPECT_EQ(hand.pixelColor(12, 5).rgb(), QColor(255, 255, 255).rgb());
    kittest::savePicture(hand.scaled(128, 128), "cursor_hand");
}

TEST(Hyperlink, ClickCallsTheOwnerOrOpensTheTarget) {
    OpenerRecorder opener;
    Owner owner;
    QELHYPERLINK named(&owner, 1, {0, 0}, {50, 20}, "lnkHome");
    // The caption is a valid target as well, so the empty opener list shows that the owner's
    // method named after the control takes precedence over it.
    named.setCAPTION(QString("https://example.org/"));
    QTest::mouseClick(&named, Qt::LeftButton, {}, {2, 2});
    EXPECT_EQ(owner.calls, QStringList{"lnkHome"});
    EXPECT_TRUE(opener.opened.isEmpty());

    // With an action the owner's method is never called.
    named.setACTION("https://example.org/kitap");
    QTest::mouseClick(&named, Qt::LeftButton, {}, {2, 2});
    EXPECT_EQ(owner.calls.size(), 1);
    // Asserted before last() is called, which needs a non-empty list.
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(opener.opened.last(), QUrl("https://example.org/kitap"));

    // No method of that name: the caption is opened.
    QELHYPERLINK unnamed(&owner, 2, {0, 30}, {50, 20}, "lnkNone");
    unnamed.setCAPTION(QString("mailto:bilgi@example.org"));
    QTest::mouseClick(&unnamed, Qt::LeftButton, {}, {2, 2});
    ASSERT_EQ(opener.opened.size(), 2);
    EXPECT_EQ(opener.opened.last(), QUrl("mailto:bilgi@example.org"));
    // The right button opens nothing.
    QTest::mouseClick(&unnamed, Qt::RightButton, {}, {2, 2});
    EXPECT_EQ(opener.opened.size(), 2);
}

TEST(Hyperlink, OnlyAllowedTargetsAreOpened) {
    // The kit's names for the libraries' link rule give the rule's answers (the
    // rule's own cases are tested with the platform).
    const QString plain = fileWithMode("belge.txt", QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The same kind of local file as the one above but with the execute bit, which alone makes the
    // rule refuse it.
    const QString program = fileWithMode("calistir.sh", QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // An empty QUrl as the expected value means that the target is refused.
    struct Case {
        QString target;
        QUrl expected;
    };
    const QList<Case> cases = {
        {"www.example.org", QUrl("http://www.example.org")},
        {"mailto:bilgi@example.org", QUrl("mailto:bilgi@example.org")},
        {plain, QUrl::fromLocalFile(plain)},
        {program, QUrl()},
        {"calc.exe", QUrl()},
        {"javascript:alert(1)", QUrl()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hyperlinkUrl(c.target), c.expected) << c.target.toStdString();
    OpenerRecorder opener;
    EXPECT_FALSE(openHyperlinkTarget("calc.exe"));
    EXPECT_TRUE(openHyperlinkTarget("www.example.org"));
    EXPECT_EQ(opener.opened, QList<QUrl>{QUrl("http://www.example.org")});
}

TEST(Hyperlink, ClicksOpenOnlyWhatTheLinkRuleAllows) {
    OpenerRecorder opener;
    Owner owner;
    QELHYPERLINK link(&owner, 5, {0, 0}, {5, 5});
    link.setCAPTION(QString("Bağlantı"));
    // The shared helper supplies the targets and judges the answers; the lambda only turns a
    // target into a click and reports what was opened.
    talvortest::expectClicksFollowTheLinkRule([&](const QString& target) {
        // Emptied per target, so the returned list holds the result of this click alone.
        opener.opened.clear();
        link.setACTION(target);
        QTest::mouseClick(&link, Qt::LeftButton);
        return opener.opened;
    });
}

TEST(Hyperlink, AnOwnerThatClosesItselfInTheCallBackIsSafe) {
    OpenerRecorder opener;
    // On the heap because WA_DeleteOnClose makes Qt delete the window; a local Owner would be
    // destroyed twice.
    auto* owner = new Owner;
    owner->setAttribute(Qt::WA_DeleteOnClose);
    owner->show();
    QPointer<QELHYPERLINK> link = new QELHYPERLINK(owner, 1, {0, 0}, {50, 20}, "lnkHome");
    // Closes the window while the link is still inside its own click handling, so the link must
    // get through the rest of that click with its parent on the way out.
    owner->onCall = [owner] { owner->close(); };
    QTest::mouseClick(link, Qt::LeftButton, {}, {2, 2});
    // Delivers the window's deferred delete, which takes the child link with it and clears the
    // QPointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(link.isNull());
    EXPECT_TRUE(opener.opened.isEmpty());
}
