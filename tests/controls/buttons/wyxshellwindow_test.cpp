/*
 * Tests the decorated MDI shell at two levels: the plain calculations for gradient rows, title
 * font sizes, bitmap rectangles and footers run against tables of worked values, then a live shell
 * is driven through its properties and judged by the pixels it paints. The pixel tests share a
 * fixture that shows the shell and grabs the MDI viewport, and they take gradientRow, tested by
 * itself first, as the expected background. The toolbar tests follow one toolbar place: OLDTOOLBAR
 * tells which bar holds it and layoutPasses what a change costs. The closing test only saves a
 * picture for the eye.
 */
#include "controls/buttons/iconclasses.h"
#include "controls/buttons/wyxshellwindow.h"
#include "platform/menutable.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace buttons;
using namespace buttons::wyx;

namespace {

// Each channel moves from start towards end by its difference over the height, times the row, with
// the fraction dropped. Rows count from 1: at height 400 the step is 0.6375, so row 1 still gives
// 255 and row 2 (1.275) gives 254. The second colour pair has a rising, a constant and a falling
// channel, which covers both signs: 10 + 10 = 20 and 200 - 20 = 180.
TEST(WyxGradient, RowColours) {
    const QColor cyan(0, 255, 255), black(0, 0, 0);
    const struct {
        int y, h;
        QColor start, end, expected;
    } cases[] = {
        {1, 255, cyan, black, QColor(0, 254, 254)},
        {128, 255, cyan, black, QColor(0, 127, 127)},
        {255, 255, cyan, black, QColor(0, 0, 0)},
        {1, 400, cyan, black, QColor(0, 255, 255)},
        {2, 400, cyan, black, QColor(0, 254, 254)},
        {400, 400, cyan, black, QColor(0, 1, 1)}, // 400 x (255 / 400) truncates to 254
        {1, 10, QColor(10, 100, 200), QColor(110, 100, 0), QColor(20, 100, 180)},
        {10, 10, QColor(10, 100, 200), QColor(110, 100, 0), QColor(110, 100, 0)},
        {0, 0, cyan, black, cyan}, // a zero height divides by nothing
    };
    for (const auto& c : cases)
        EXPECT_EQ(gradientRow(c.y, c.h, c.start, c.end), c.expected) << c.y << " of " << c.h;
}

// The first argument is divided by a scale that starts at 250 and grows by a quarter per step,
// until the width reported by the call-back fits the limit, here 300.
TEST(WyxTitleFont, FittedSequence) {
    // Fits at once: 401 / 250 = 1.60, height -Integer(96 * 24 * 1.6 / 72) = -51.
    auto steps = titleFontSequence(401, 96, 300, [](int) { return 100; });
    ASSERT_EQ(steps.size(), 1);
    EXPECT_DOUBLE_EQ(steps[0].size, 1.60);
    EXPECT_EQ(steps[0].height, -51);

    // Never fits: seven sizes, the last at a scale of about 954 is kept.
    QList<int> asked;
    steps = titleFontSequence(401, 96, 300, [&](int h) {
        asked << h;
        return 1000;
    });
    // The search gives up after seven steps even when nothing fits, so a call-back that never
    // reports a fitting width cannot keep it looping.
    ASSERT_EQ(steps.size(), 7);
    const double scales[] = {250, 312.5, 390.625, 488.28125, 610.3515625, 762.939453125, 953.67431640625};
    const double sizes[] = {1.60, 1.28, 1.03, 0.82, 0.66, 0.53, 0.42};
    for (int i = 0; i < 7; ++i) {
        EXPECT_DOUBLE_EQ(steps[i].scale, scales[i]);
        EXPECT_DOUBLE_EQ(steps[i].size, sizes[i]);
        // The height comes from the size already rounded to hundredths, and this can change the
        // pixel: 401 / 312.5 = 1.2832 would give 41, but the rounded 1.28 gives 40.96 and so 40.
        // The call-back sees the same height without its minus sign.
        EXPECT_EQ(steps[i].height, -int(96 * 24.0 * sizes[i] / 72.0));
        EXPECT_EQ(asked[i], -steps[i].height);
    }
    // Fits at the fourth size (heights 51, 40, 32, 26).
    steps = titleFontSequence(401, 96, 300, [](int h) { return h * 10; });
    // At ten pixels of width per pixel of height the first three sizes measure 510, 400 and 320,
    // all above 300. The fourth measures 260 and ends the search.
    ASSERT_EQ(steps.size(), 4);
    EXPECT_EQ(steps.last().height, -26);

    EXPECT_DOUBLE_EQ(roundToHundredths(1.605), 1.61);
    EXPECT_DOUBLE_EQ(roundToHundredths(1.604), 1.60);
    // No width is asked for here, so the result is that of the first scale, 250. A zero extent
    // gives height 0.
    EXPECT_EQ(offsetTitleFontHeight(401, 96), -51);
    EXPECT_EQ(offsetTitleFontHeight(0, 96), 0);
}

// The position counts from the lower left corner, so y grows upwards: with a client 400 high, a
// bitmap 50 high and y = 20, the top is 400 - 50 - 20 = 330. Centring halves the spare room and
// drops the fraction: (600 - 101) / 2 = 249. A centred bitmap that exceeds the client in one
// direction takes the stretched placement, but one that fits exactly does not. A placed bitmap
// larger than the client is limited to the client without the flag.
TEST(WyxBitmapPlacement, EachStyle) {
    const ShellRect client{0, 0, 600, 400};
    const struct {
        const char* name;
        uint style;
        QSize bitmap;
        std::optional<QPoint> position;
        Placement expected;
    } cases[] = {
        {"centred", 2, {100, 50}, {}, {false, QRect(250, 175, 100, 50)}},
        {"centred, odd room", 2, {101, 51}, {}, {false, QRect(249, 174, 101, 51)}},
        {"centred, wider than the client", 2, {700, 50}, {}, {true, QRect(0, 0, 600, 400)}},
        {"centred, higher than the client", 2, {100, 500}, {}, {true, QRect(0, 0, 600, 400)}},
        {"centred, exactly as wide", 2, {600, 50}, {}, {false, QRect(0, 175, 600, 50)}},
        {"stretched", 3, {10, 10}, {}, {true, QRect(0, 0, 600, 400)}},
        {"placed without position", 4, {100, 50}, {}, {false, QRect(0, 350, 100, 50)}},
        {"lower left", 4, {100, 50}, QPoint(0, 0), {false, QRect(0, 350, 100, 50)}},
        {"placed", 4, {100, 50}, QPoint(30, 20), {false, QRect(30, 330, 100, 50)}},
        {"other style as placed", 9, {100, 50}, QPoint(30, 20), {false, QRect(30, 330, 100, 50)}},
        {"placed, larger", 4, {700, 500}, {}, {false, QRect(0, 0, 600, 400)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(placeBitmap(c.style, client, c.bitmap, c.position), c.expected);
    }
}

// The footer keeps 5 pixels free at either side and 2 below, and grows upwards with the text
// height: 400 - 2 = 398 is the bottom, and 398 - 14 = 384 or 398 - 28 = 370 the top. Item names
// match by exact case, and an unmatched name gives an empty text.
TEST(WyxFooter, RectanglesAndIndicatorTexts) {
    EXPECT_EQ(footerRect({0, 0, 600, 400}, 14), (ShellRect{5, 384, 595, 398}));
    EXPECT_EQ(footerRect({0, 0, 600, 400}, 28), (ShellRect{5, 370, 595, 398}));
    const struct {
        const char* item;
        const char* text;
    } cases[] = {{"INSAREA", "INS"},           {"CAPSLOCKAREA", "CAPS"}, {"NUMLOCKAREA", "NUM"},
                 {"SCROLLLOCKAREA", "SCROLL"}, {"MESSAGEAREA", ""},      {"insarea", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(indicatorText(c.item), c.text) << c.item;
}

QImage redImage(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
}

// Follows how the setters change the style behind the caller's back: a loaded file selects 2, a
// position or the lower left corner selects 4, and input that cannot be used leaves the style
// alone.
TEST(WyxShell, BitmapProperties) {
    QTemporaryDir dir;
    const QString red = dir.filePath("red.bmp"), blue = dir.filePath("blue.bmp");
    ASSERT_TRUE(redImage(8, 8).save(red));
    QImage b(4, 4, QImage::Format_RGB32);
    b.fill(Qt::blue);
    ASSERT_TRUE(b.save(blue));

    WYX_SHELLWINDOW shell;
    EXPECT_EQ(shell.bitmapStyle(), 0u);
    EXPECT_EQ(shell.colorIni(), QColor(0, 255, 255));
    EXPECT_EQ(shell.colorEnd(), QColor(0, 0, 0));
    EXPECT_EQ(shell.titleTextColor(), QColor(255, 255, 255));
    EXPECT_EQ(shell.titleShadowColor(), QColor(0, 0, 0));
    EXPECT_EQ(shell.copyTextColor(), QColor(220, 220, 192));
    EXPECT_FALSE(shell.statusLineEnabled());
    // Looked up with findChild because QMainWindow::statusBar() creates the bar when there is
    // none, which would defeat the check.
    const auto* bar = shell.findChild<QStatusBar*>();
    EXPECT_TRUE(!bar || bar->isHidden());

    shell.BITMAPSTYLE(1);
    LIGHTBULB bulb;
    shell.BITMAP(QVariant::fromValue(static_cast<QObject*>(&bulb)));
    EXPECT_EQ(shell.bitmapStyle(), 1u); // an object keeps the tiled style
    EXPECT_EQ(shell.currentBitmap().size(), QSize(48, 48));

    // A second shell, so that the object bitmap set above has no part in the file checks.
    WYX_SHELLWINDOW files;
    files.BITMAPSTYLE(1);
    // A file that cannot be loaded changes nothing: the tiled style set just before stays, and no
    // file bitmap is held.
    files.BITMAP(QVariant(dir.filePath("missing.bmp")));
    EXPECT_EQ(files.bitmapStyle(), 1u);
    EXPECT_FALSE(files.hasFileBitmap());
    files.BITMAP(QVariant(red));
    EXPECT_EQ(files.bitmapStyle(), 2u); // a loaded file switches to centred
    EXPECT_EQ(files.currentBitmap().size(), QSize(8, 8));
    files.BITMAP(QVariant(blue)); // replaces and releases the first
    EXPECT_EQ(files.currentBitmap().size(), QSize(4, 4));
    files.BITMAPSTYLE(3);
    // Values of the wrong type are ignored, not converted. QPointF is the telling case, since
    // QVariant could turn it into a QPoint, yet no position may be stored and style 3 must remain.
    for (const QVariant& ignored : {QVariant(), QVariant(12), QVariant(QPointF(1.5, 2))}) {
        files.BITMAP(ignored);
        files.BITMAPPOSITION(ignored);
        files.BITMAPTOLOWERLEFT(ignored);
    }
    files.BITMAPTOLOWERLEFT(QVariant(false));
    EXPECT_EQ(files.bitmapStyle(), 3u);
    EXPECT_FALSE(files.bitmapPosition());
    files.BITMAPPOSITION(QVariant(QPoint(5, 6)));
    EXPECT_EQ(files.bitmapStyle(), 4u);
    EXPECT_EQ(files.bitmapPosition(), QPoint(5, 6));
    // Leaves style 4 first, so that the 4 read below can only come from the lower left call. That
    // call also overwrites the position (5, 6) with (0, 0).
    files.BITMAPSTYLE(0);
    files.BITMAPTOLOWERLEFT(QVariant(true));
    EXPECT_EQ(files.bitmapStyle(), 4u);
    EXPECT_EQ(files.bitmapPosition(), QPoint(0, 0));
    files.show();
    // Closing releases the file bitmap, although the shell object itself lives on.
    files.close();
    EXPECT_FALSE(files.hasFileBitmap());
}

// Gives each test a fresh visible shell. Events are processed in the constructor so that showing
// and layout are done before a test grabs pixels or counts layout passes.
struct ShownShell : ::testing::Test {
    WYX_SHELLWINDOW shell;
    ShownShell() {
        shell.resize(640, 480);
        shell.show();
        QApplication::processEvents();
    }
    // The background is painted on the viewport of the MDI area, so the viewport is grabbed and
    // not the shell. Each call renders anew, and property changes made since the last call show
    // without a pass through the event loop.
    QImage client() { return shell.mdiClient()->viewport()->grab().toImage(); }
};

TEST_F(ShownShell, DefaultsPaintTheGradientOnly) {
    const QImage img = client();
    const int h = img.height();
    ASSERT_GT(h, 100);
    // Image rows start at 0 and gradient rows at 1, hence the row + 1 here and in the check at
    // half height.
    EXPECT_EQ(img.pixelColor(10, 0), gradientRow(1, h, QColor(0, 255, 255), Qt::black));
    EXPECT_EQ(img.pixelColor(300, h / 2), gradientRow(h / 2 + 1, h, QColor(0, 255, 255), Qt::black));
    EXPECT_EQ(img.pixelColor(600, h - 1), QColor(0, 0, 0));
}

// Styles 1 and 3 need a bitmap. With none set they must fall back to the gradient and not leave
// the client unpainted.
TEST_F(ShownShell, TiledOrStretchedStyleWithoutBitmapPaintsTheGradient) {
    for (uint style : {1u, 3u}) {
        shell.BITMAPSTYLE(style);
        const QImage img = client();
        EXPECT_EQ(img.pixelColor(10, 0), gradientRow(1, img.height(), QColor(0, 255, 255), Qt::black));
    }
}

TEST_F(ShownShell, BitmapStylesOnTheClient) {
    BITMAP bmp;
    QTemporaryDir dir;
    ASSERT_TRUE(redImage(40, 30).save(dir.filePath("r.bmp")));
    shell.BITMAP(QVariant(dir.filePath("r.bmp")));
    // Has to follow BITMAP, because loading a file selects the centred style and would undo the
    // placement.
    shell.BITMAPTOLOWERLEFT(QVariant(true));
    QImage img = client();
    const int h = img.height();
    EXPECT_EQ(img.pixel(0, h - 1), qRgb(255, 0, 0));
    // The bitmap is 40 x 30, so column 39 and row h - 30 are its last ones inside. The two checks
    // below look one pixel further, at column 40 and row h - 31, and so pin the size as well as
    // the corner.
    EXPECT_EQ(img.pixel(39, h - 30), qRgb(255, 0, 0));
    EXPECT_NE(img.pixel(40, h - 1), qRgb(255, 0, 0));
    EXPECT_NE(img.pixel(0, h - 31), qRgb(255, 0, 0));

    shell.BITMAPSTYLE(1); // tiled: everywhere
    img = client();
    EXPECT_EQ(img.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(img.width() - 1, h - 1), qRgb(255, 0, 0));

    shell.BITMAPSTYLE(2); // centred
    img = client();
    EXPECT_EQ(img.pixel(img.width() / 2, h / 2), qRgb(255, 0, 0));
    EXPECT_NE(img.pixel(0, 0), qRgb(255, 0, 0));
}

TEST_F(ShownShell, TitleAndFooters) {
    // Equal start and end colours make a flat dark blue ground with no pure white, no pure black
    // and no red. Any such pixel counted below then comes from the texts.
    shell.COLORINI(QColor(0, 0, 128));
    shell.COLOREND(QColor(0, 0, 128));
    shell.TITLE("Talvor");
    shell.COPYRIGHT1("Sol alt");
    shell.COPYRIGHT2("Sağ alt");
    const QImage img = client();
    const int w = img.width(), h = img.height();
    // The title is drawn in white over a black shadow, both by default, so both colours must turn
    // up in quantity in the middle of the client. The limit of 500 leaves room for differences
    // between fonts.
    int white = 0, black = 0;
    for (int y = h / 4; y < 3 * h / 4; ++y)
        for (int x = w / 8; x < 7 * w / 8; ++x) {
            white += img.pixel(x, y) == qRgb(255, 255, 255);
            black += img.pixel(x, y) == qRgb(0, 0, 0);
        }
    EXPECT_GT(white, 500);
    EXPECT_GT(black, 500);
    // Footers in the footer colour in the two lower corners only.
    const auto inkIn = [&](QRect r) {
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (qRed(img.pixel(x, y)) > 100) return true;
        return false;
    };
    EXPECT_TRUE(inkIn(QRect(5, h - 20, 80, 18)));
    EXPECT_TRUE(inkIn(QRect(w - 85, h - 20, 80, 18)));
    EXPECT_FALSE(inkIn(QRect(0, 0, w, 20)));
}

// A key state source that reads plain fields, so that a test sets the lock keys without touching
// the keyboard. It has no Insert state, because the shell tracks that key itself.
struct StandIn : KeyStateSource {
    bool caps = false, num = false, scroll = false;
    bool capsLock() const override { return caps; }
    bool numLock() const override { return num; }
    bool scrollLock() const override { return scroll; }
};

TEST_F(ShownShell, KeyIndicatorsFromAStandIn) {
    StandIn keys;
    keys.caps = true;
    shell.setKeyStateSource(&keys);
    shell.ENABLESTATUSBAR(true);
    QApplication::processEvents();
    EXPECT_TRUE(shell.keyActive("CAPSLOCKAREA"));
    EXPECT_FALSE(shell.keyActive("NUMLOCKAREA"));
    EXPECT_FALSE(shell.keyActive("SCROLLLOCKAREA"));
    // Insert starts inactive and is switched by the key press sent to the MDI client below,
    // independently of the source.
    EXPECT_FALSE(shell.keyActive("INSAREA"));
    QTest::keyClick(shell.mdiClient(), Qt::Key_Insert);
    EXPECT_TRUE(shell.keyActive("INSAREA"));

    // Drawn: active in the indicator colour, inactive in the disabled one.
    shell.KEYINDICATORCOLOR = QColor(200, 0, 0);
    shell.DISABLEDKEYINDICATORCOLOR = QColor(0, 0, 200);
    // Draws one indicator on a white image and returns the set of colours found. A set is enough
    // because the checks ask only whether a colour occurs, not where.
    const auto colours = [&](const QString& item) {
        QImage img(60, 20, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        shell.drawKeyIndicator(p, item, img.rect());
        // The painter has to finish before the image is read.
        p.end();
        QSet<QRgb> seen;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 60; ++x)
                seen.insert(img.pixel(x, y));
        return seen;
    };
    EXPECT_TRUE(colours("CAPSLOCKAREA").contains(qRgb(200, 0, 0)));
    EXPECT_TRUE(colours("NUMLOCKAREA").contains(qRgb(0, 0, 200)));
    EXPECT_EQ(colours("MESSAGEAREA").size(), 1); // nothing drawn
    // The colours were assigned to plain fields, but the grab renders the bar again and so picks
    // them up.
    const QImage bar = shell.statusBar()->grab().toImage();
    bool red = false;
    for (int y = 0; y < bar.height(); ++y)
        for (int x = 0; x < bar.width(); ++x)
            red |= bar.pixel(x, y) == qRgb(200, 0, 0);
    EXPECT_TRUE(red);
    // The shell belongs to the fixture and outlives the local source, so the pointer is taken back
    // before the test ends. Without a source the lock key reads as inactive.
    shell.setKeyStateSource(nullptr);
    EXPECT_FALSE(shell.keyActive("CAPSLOCKAREA")); // no X server here
}

// The call returns the toolbar that is in place afterwards, which is the new one after a swap and
// the old one when the swap was refused.
TEST_F(ShownShell, ChildToolbarSwapIsOneLayoutPass) {
    auto* own = new QToolBar("Kabuk");
    own->addAction("Aç");
    shell.WYX_TOOLBAR(own);
    QApplication::processEvents();
    EXPECT_EQ(shell.OLDTOOLBAR(), own);
    EXPECT_TRUE(own->isVisible());

    auto* child = new QToolBar("Pencere");
    child->addAction("Kaydet");
    // Hiding one bar and showing another could cost a layout each. Comparing with the count before
    // the call shows that the swap is held together as a single pass.
    const int before = shell.layoutPasses();
    EXPECT_EQ(shell.__SETCHILDTOOLBAR(child), child);
    EXPECT_EQ(shell.layoutPasses(), before + 1);
    EXPECT_FALSE(shell.LSWITCHINGTOOLBAR);
    EXPECT_TRUE(child->isVisible());
    EXPECT_FALSE(own->isVisible());
    EXPECT_EQ(shell.OLDTOOLBAR(), child);

    // Asking for the bar already shown must not cost a pass. After that, location 0 refuses the
    // swap and still returns child, and location 1 lets own back in.
    EXPECT_EQ(shell.__SETCHILDTOOLBAR(child), child); // already there
    EXPECT_EQ(shell.layoutPasses(), before + 1);
    shell.CHILDTOOLBARLOCATION = 0;
    EXPECT_EQ(shell.__SETCHILDTOOLBAR(own), child);
    shell.CHILDTOOLBARLOCATION = 1;
    EXPECT_EQ(shell.__SETCHILDTOOLBAR(own), own);
    EXPECT_TRUE(own->isVisible());

    // The guarded pointer shows that own is deleted within the WYX_TOOLBAR call, as no events are
    // processed before the check. The child bar survives, since only the shell's own toolbar is
    // replaced.
    QPointer<QToolBar> gone = own;
    auto* next = new QToolBar("Yeni");
    shell.WYX_TOOLBAR(next);
    EXPECT_TRUE(gone.isNull()); // the replaced toolbar is destroyed
    shell.OLDTOOLBAR(child);
    EXPECT_EQ(shell.OLDTOOLBAR(), child);
}

// An MDI child whose command menu carries a toolbar (or none, without buttons).
QMainWindow* childWithToolbar(const QString& button) {
    auto* child = new QMainWindow;
    auto* menu = new CommandMenuBar(MenuTable{
        MenuItemSpec::popup(1, "&Dosya", {MenuItemSpec::command(11, "&Kaydet", "FILESAVE", "Kaydeder")})});
    child->setMenuWidget(menu);
    // An empty name leaves the menu without a toolbar. Activating such a child has to bring the
    // shell's own bar back.
    if (!button.isEmpty()) {
        auto* bar = new QToolBar(button);
        bar->addAction(button);
        menu->setToolBar(bar);
    }
    child->setCentralWidget(new QTextEdit);
    return child;
}

TEST_F(ShownShell, AnActiveChildsToolbarTakesTheShellsPlace) {
    auto* own = new QToolBar("Kabuk");
    own->addAction("Aç");
    shell.WYX_TOOLBAR(own);
    QApplication::processEvents();

    QMainWindow* first = childWithToolbar("Kaydet");
    QToolBar* firstBar = windowToolBar(first);
    QMdiSubWindow* a = shell.mdiClient()->addSubWindow(first);
    QMdiSubWindow* plain = shell.mdiClient()->addSubWindow(childWithToolbar(QString()));
    QMdiSubWindow* b = shell.mdiClient()->addSubWindow(childWithToolbar("Yazdır"));
    QToolBar* secondBar = windowToolBar(b->widget());
    // Places the children at x = 10, 220 and 430 and y = 12, 65 and 117, side by side, so that
    // none covers another in the saved picture.
    int x = 10;
    for (QMdiSubWindow* sub : {a, plain, b}) {
        sub->setGeometry(x, 10 + x / 4, 200, 140);
        sub->show();
        x += 210;
    }

    struct Step {
        QMdiSubWindow* activate;
        QToolBar* shown;
    };
    // Neighbouring steps name different toolbars, so each activation is a real swap and must cost
    // exactly one pass. The null step deactivates all children, which also returns the place to
    // own.
    const Step steps[] = {{a, firstBar}, {b, secondBar}, {plain, own}, {a, firstBar}, {nullptr, own}};
    for (const Step& step : steps) {
        const int before = shell.layoutPasses();
        shell.mdiClient()->setActiveSubWindow(step.activate);
        QApplication::processEvents();
        EXPECT_EQ(shell.OLDTOOLBAR(), step.shown) << step.shown->windowTitle().toStdString();
        EXPECT_EQ(shell.layoutPasses(), before + 1) << step.shown->windowTitle().toStdString();
        for (QToolBar* bar : {own, firstBar, secondBar})
            EXPECT_EQ(bar->isVisible(), bar == step.shown) << bar->windowTitle().toStdString();
        if (step.activate == b) {
            ASSERT_TRUE(
                shell.grab().save(QStringLiteral(TALVOR_BINARY_DIR) + "/buttons-shell-child-toolbar.png"));
        }
    }

    // Elsewhere than location 1 the shell's toolbar stays.
    shell.CHILDTOOLBARLOCATION = 0;
    // The last step left own in place, so a swap to the second child's bar would show at once.
    shell.mdiClient()->setActiveSubWindow(b);
    QApplication::processEvents();
    EXPECT_EQ(shell.OLDTOOLBAR(), own);
    EXPECT_FALSE(secondBar->isVisible());
}

// A toolbar may belong to the menu and be the shell's at the same time. Handing the shell that
// same bar must not delete it, while handing over another must clear the menu's pointer, or the
// menu would keep a deleted toolbar.
TEST_F(ShownShell, ANewToolbarReplacesTheMenusOwn) {
    auto* menu = new CommandMenuBar(
        MenuTable{MenuItemSpec::popup(1, "&Dosya", {MenuItemSpec::command(11, "&Aç", "FILEOPEN", "Açar")})});
    shell.setMenuWidget(menu);
    QPointer<QToolBar> menuBar = new QToolBar("Menünün");
    menu->setToolBar(menuBar);
    // The menu's own toolbar as the shell's: the menu keeps it.
    shell.WYX_TOOLBAR(menuBar);
    EXPECT_EQ(menu->toolBar(), menuBar);
    EXPECT_EQ(shell.OLDTOOLBAR(), menuBar);
    // Another one: the menu lets go of its toolbar, which goes.
    auto* next = new QToolBar("Yeni");
    shell.WYX_TOOLBAR(next);
    EXPECT_EQ(menu->toolBar(), nullptr);
    EXPECT_TRUE(menuBar.isNull());
    EXPECT_EQ(shell.OLDTOOLBAR(), next);
    EXPECT_TRUE(next->isVisible());
}

// Passes as soon as the picture can be saved; its contents are not compared.
TEST(WyxShellScreenshot, Decorated) {
    WYX_SHELLWINDOW shell;
    shell.resize(720, 500);
    shell.TITLE("Talvor\rYatırım Analizi");
    shell.COPYRIGHT1("Sürüm 2.0");
    shell.COPYRIGHT2("Tüm hakları saklıdır");
    LIGHTBULB bulb;
    shell.BITMAP(&bulb);
    shell.BITMAPTOLOWERLEFT(QVariant(true));
    // Follows BITMAPTOLOWERLEFT because the later call decides the position: the bulb stands 12
    // pixels from the left and 30 above the bottom.
    shell.BITMAPPOSITION(QVariant(QPoint(12, 30)));
    StandIn keys;
    keys.num = true;
    shell.setKeyStateSource(&keys);
    shell.ENABLESTATUSBAR(true);
    auto* tb = new QToolBar("Araçlar");
    tb->addAction("Aç");
    tb->addAction("Kaydet");
    shell.WYX_TOOLBAR(tb);
    auto* sub = shell.mdiClient()->addSubWindow(new QTextEdit("Bir alt pencere"));
    sub->resize(260, 150);
    sub->move(380, 20);
    shell.show();
    QApplication::processEvents();
    ASSERT_TRUE(shell.grab().save(QStringLiteral(TALVOR_BINARY_DIR) + "/buttons-decorated-shell.png"));
}

} // namespace
