/*
 * Checks the calculations behind an owner-drawn menu item: accelerator spelling, caption
 * splitting, widths, colours, the layout of image, text and accelerator, and the small bitmaps.
 * Captions are first split or measured as text, and the widths that result feed layoutItem, which
 * places everything relative to the item's rectangle. Most tests are tables of input and expected
 * result, with positions in pixels. The image tests build tiny pictures and read single pixels
 * back.
 */
#include "frame/menupaint.h"

#include <gtest/gtest.h>

using namespace talvor::menupaint;

namespace {

// Names are replaced wherever they occur in the text, not key by key, which is why "SHIFTALT"
// changes without any plus sign.
TEST(MenuPaint, Conv) {
    const std::pair<QString, QString> cases[] = {
        {"Ctrl+D", "Ctrl + D"},
        {"CTRL+SHIFT+F1", "Ctrl + Shift + F1"},
        {"ALT+F4", "Alt + F4"},
        {"F1", "F1"},
        {"", ""},
        {"ctrl+d", "ctrl + d"},   // case matters: only the upper-case names change
        {"Ctrl++", "Ctrl +  + "}, // every plus sign
        {"SHIFTALT", "ShiftAlt"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(CONV(in), out) << in.toStdString();
}

// Every ampersand is dropped, so "&&" leaves no character and "A && B" keeps just its two blanks.
// The tab stays, and the accelerator gets its spaced spelling.
TEST(MenuPaint, MeasuredCaption) {
    EXPECT_EQ(measuredCaption("Kay&det\tCtrl+D"), QStringLiteral("Kaydet\tCtrl + D"));
    EXPECT_EQ(measuredCaption("&Zaman Serisi Girişi"), QStringLiteral("Zaman Serisi Girişi"));
    EXPECT_EQ(measuredCaption("A && B"), QStringLiteral("A  B"));
}

// The first tab divides the caption; a later one stays in the accelerator. Blanks around the left
// part go but its ampersand stays, and the right part is spelled as CONV does it.
TEST(MenuPaint, SplitCaption) {
    const std::pair<QString, CaptionParts> cases[] = {
        {"Kay&det\tCtrl+D", {"Kay&det", "Ctrl + D"}},
        {"  &Aç \tCTRL+O", {"&Aç", "Ctrl + O"}},
        {"&Zaman Serisi Girişi", {"&Zaman Serisi Girişi", ""}},
        {" Boş ", {"Boş", ""}},
        {"A\tB\tC", {"A", "B\tC"}},
        {"\tF1", {"", "F1"}},
        {"", {"", ""}},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(splitCaption(in), out) << in.toStdString();
}

// Rounds towards minus infinity, unlike the division of C++, which cuts towards zero: -3 / 2 would
// give -1 there, but -2 here.
TEST(MenuPaint, FloorDiv) {
    EXPECT_EQ(floorDiv(16, 2), 8);
    EXPECT_EQ(floorDiv(17, 2), 8);
    EXPECT_EQ(floorDiv(-1, 2), -1);
    EXPECT_EQ(floorDiv(-3, 2), -2);
    EXPECT_EQ(floorDiv(-4, 2), -2);
}

// The plain case adds 5 and the second argument to the text width: 100 + 13 + 5 = 118. The third
// argument switches that addition off, and the fourth adds 15 more, giving 133.
TEST(MenuPaint, ItemWidth) {
    EXPECT_EQ(itemWidth(100, 13), 118);
    EXPECT_EQ(itemWidth(100, 15), 120);
    EXPECT_EQ(itemWidth(100, 13, true), 100);
    EXPECT_EQ(itemWidth(100, 13, false, true), 133);
    EXPECT_EQ(itemWidth(0, 13), 18); // a caption found nowhere
}

TEST(MenuPaint, ClearAcceleratorWidthKeepsTheColumnRightOfTheText) {
    // Text from 21, 60 wide, a gap of 8, the bar's widest accelerator 50:
    // the column starts at width - 51, which must be 89 or more.
    EXPECT_EQ(clearAcceleratorWidth(21, 60, 8, 50), 140);
    const int width = clearAcceleratorWidth(21, 60, 8, 50);
    // Feeding the width back into the layout ties the two functions together: 140 - 50 - 1 = 89 is
    // exactly where text and gap end.
    EXPECT_EQ(layoutItem(QRect(0, 0, width, 20), 13, false, true, 14, 50, {}).acceleratorLeft, 21 + 60 + 8);
    EXPECT_EQ(clearAcceleratorWidth(19, 0, 0, 0), 20);
}

TEST(MenuPaint, ColoursAndFrames) {
    struct Case {
        ItemState s;
        ItemColours colours;
        ImageFrame frame;
    };
    // The first flag gives the highlight colours even when the second, which greys an item, is set
    // too. The third flag makes the frame sunken whatever the others say. Without it the frame is
    // raised for the first flag alone, absent for the first two together, and wiped otherwise.
    const Case cases[] = {
        {{false, false, false}, ItemColours::Normal, ImageFrame::Wipe},
        {{true, false, false}, ItemColours::Highlight, ImageFrame::Raised},
        {{false, true, false}, ItemColours::Grayed, ImageFrame::Wipe},
        {{true, true, false}, ItemColours::Highlight, ImageFrame::None},
        {{false, false, true}, ItemColours::Normal, ImageFrame::Sunken},
        {{true, false, true}, ItemColours::Highlight, ImageFrame::Sunken},
        {{true, true, true}, ItemColours::Highlight, ImageFrame::Sunken},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(itemColours(c.s), c.colours);
        EXPECT_EQ(imageFrame(c.s), c.frame);
    }
}

TEST(MenuPaint, LayoutWithImage) {
    // rect: x 0, y 40, 200 wide, 20 high (bottom 60, exclusive).
    struct Case {
        int c;
        bool toolbar;
        int imageX, boxLeft, boxRight, background, text;
    };
    // The background starts 6 past the second argument, so 13 gives 19 and 16 gives 22. Text
    // begins 2 further right with the toolbar flag and right at the background without it, hence
    // 21 against 19. The box leaves one pixel on each side of the 16-pixel image: an image at 1
    // has its box from 0 to 18.
    const Case cases[] = {
        {13, true, 1, 0, 18, 19, 21},
        {15, true, 2, 1, 19, 21, 23},
        {13, false, 1, 0, 18, 19, 19},
        {16, true, 2, 1, 19, 22, 24},
    };
    for (const Case& c : cases) {
        const ItemLayout l = layoutItem(QRect(0, 40, 200, 20), c.c, true, c.toolbar, 14, 60, {});
        EXPECT_TRUE(l.hasImage);
        EXPECT_EQ(l.image, QPoint(c.imageX, 42)); // (40 + 60) div 2 - 8
        EXPECT_EQ(l.frameBox.x(), c.boxLeft);
        // The edge is computed as x plus width because QRect's own right() is one pixel less, and
        // the expected values are exclusive.
        EXPECT_EQ(l.frameBox.x() + l.frameBox.width(), c.boxRight);
        EXPECT_EQ(l.frameBox.y(), 41);
        EXPECT_EQ(l.frameBox.y() + l.frameBox.height(), 59);
        EXPECT_EQ(l.background, QRect(c.background, 40, 200 - c.background, 20));
        EXPECT_EQ(l.textLeft, c.text);
        EXPECT_EQ(l.textTop, 41 + 2); // box top + (18 - 14) div 2
        EXPECT_EQ(l.acceleratorLeft, 200 - 60 - 1);
        EXPECT_EQ(l.frame, ImageFrame::Wipe);
    }
}

TEST(MenuPaint, LayoutWithoutImageFillsTheWholeWidth) {
    const ItemLayout l = layoutItem(QRect(0, 0, 150, 19), 13, false, true, 14, 0, {true, false, false});
    EXPECT_FALSE(l.hasImage);
    EXPECT_EQ(l.background, QRect(0, 0, 150, 19));
    // The text keeps the place it has beside an image, so captions line up down the menu. The
    // frame is None although the first flag is set, since there is no image to frame.
    EXPECT_EQ(l.textLeft, 21);
    EXPECT_EQ(l.textTop, 2); // 0 + (19 - 14) div 2
    EXPECT_EQ(l.frame, ImageFrame::None);
    // No accelerator in the whole menu: the column starts at the right edge.
    EXPECT_EQ(l.acceleratorLeft, 149);
}

TEST(MenuPaint, LayoutOfAnItemInsetInTheMenu) {
    // Qt's items start after the menu's border: everything moves with the item.
    const ItemLayout l = layoutItem(QRect(3, 3, 100, 20), 13, true, true, 16, 20, {});
    // Vertically the image is centred on the item: (3 + 23) div 2 - 8 = 5. Horizontally it is the
    // item's 3 plus the usual 1.
    EXPECT_EQ(l.image, QPoint(4, 5));
    EXPECT_EQ(l.background.x(), 22);
    EXPECT_EQ(l.textLeft, 24);
    EXPECT_EQ(l.textTop, 4 + 1);
    EXPECT_EQ(l.acceleratorLeft, 103 - 20 - 1);
}

TEST(MenuPaint, CheckMarkPixels) {
    const QImage check = CHECKBMP1();
    ASSERT_EQ(check.size(), QSize(16, 16));
    const QRgb black = qRgb(0, 0, 0), grey = qRgb(192, 192, 192), dark = qRgb(128, 128, 128),
               white = qRgb(255, 255, 255);
    EXPECT_EQ(check.pixel(0, 0), dark);
    EXPECT_EQ(check.pixel(15, 0), white);
    EXPECT_EQ(check.pixel(0, 15), white);
    EXPECT_EQ(check.pixel(1, 1), grey);
    // The tick: row 9 is 87777F000F77777F.
    const char* row9 = "87777F000F77777F";
    for (int x = 0; x < 16; ++x) {
        const QRgb expected = row9[x] == '0' ? black : row9[x] == 'F' ? white : row9[x] == '8' ? dark : grey;
        EXPECT_EQ(check.pixel(x, 9), expected) << x;
    }
    EXPECT_EQ(check.pixel(11, 5), black);
    EXPECT_EQ(check.pixel(12, 5), white);
    EXPECT_EQ(check.pixel(7, 11), white);
    // Counting black over the whole picture catches stray pixels that the single checks above
    // would miss.
    int blacks = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            blacks += check.pixel(x, y) == black;
    EXPECT_EQ(blacks, 14);
    // The unused variant: same frame and tick, checkered background.
    const QImage zero = CHECKBMP0();
    EXPECT_EQ(zero.pixel(0, 0), dark);
    EXPECT_EQ(zero.pixel(7, 9), black);
    EXPECT_NE(zero.pixel(1, 1), zero.pixel(2, 1));
}

TEST(MenuPaint, CellOfTheStrip) {
    QPixmap strip(16 * 4, 16);
    strip.fill(Qt::white);
    QImage img = strip.toImage();
    // The red line stands in column 35 of the strip, which is column 3 of cell 2. A QPixmap has no
    // access to single pixels, hence the way through a QImage.
    for (int y = 0; y < 16; ++y)
        img.setPixel(16 * 2 + 3, y, qRgb(255, 0, 0));
    strip = QPixmap::fromImage(img);
    const QPixmap cell = BMPMENUBUTTON(strip, 2);
    ASSERT_EQ(cell.size(), QSize(16, 16));
    EXPECT_EQ(cell.toImage().pixel(3, 5), qRgb(255, 0, 0));
    EXPECT_EQ(cell.toImage().pixel(4, 5), qRgb(255, 255, 255));
    // Cells count from 0, so index 4 would start at 64, just past the strip; it and a negative
    // index give a null pixmap.
    EXPECT_TRUE(BMPMENUBUTTON(strip, 4).isNull());
    EXPECT_TRUE(BMPMENUBUTTON(strip, -1).isNull());
}

TEST(MenuPaint, TransparentLeavesOutTheKeyColour) {
    // The source format carries no alpha, so the result must bring its own: 0 for the key colour
    // and 255 for the rest.
    QImage img(2, 1, QImage::Format_RGB32);
    img.setPixel(0, 0, qRgb(192, 192, 192));
    img.setPixel(1, 0, qRgb(10, 20, 30));
    const QImage out = TRANSPARENTBLT(img, QColor(192, 192, 192));
    EXPECT_EQ(qAlpha(out.pixel(0, 0)), 0);
    EXPECT_EQ(out.pixel(1, 0), qRgba(10, 20, 30, 255));
}

TEST(MenuPaint, EmbossedShape) {
    QImage img(3, 3, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    img.setPixel(0, 0, qRgb(0, 0, 0));
    img.setPixel(2, 0, qRgb(255, 255, 255)); // white is not part of the shape
    const QImage out = embossed(img, Qt::white, Qt::gray);
    // One dark pixel gives two: the last colour at its own place and the other one pixel right and
    // down. Where neither falls, the result stays transparent.
    EXPECT_EQ(out.pixel(0, 0), QColor(Qt::gray).rgb());
    EXPECT_EQ(out.pixel(1, 1), QColor(Qt::white).rgb());
    EXPECT_EQ(qAlpha(out.pixel(2, 0)), 0);
    EXPECT_EQ(qAlpha(out.pixel(2, 2)), 0);
}

} // namespace
