/*
 * Holds the icon classes to a fixed table and then examines the pictures they load pixel by pixel.
 * The table drives the first two tests: each row names a class, createIcon builds it, and the
 * result is compared with the row. One shared pixel check serves both the loaded icons and the
 * output of artwork::reduceToIconColours. Further tests cover name lookup, missing resources,
 * derived down and disabled pictures and bitmaps read from disk. The last test draws everything
 * onto one sheet and saves it as a PNG to be judged by eye.
 */
#include "controls/buttons/iconartwork.h"
#include "controls/buttons/iconclasses.h"
#include "controls/buttons/predefinediconbuttons.h"

#include <QFile>
#include <QPainter>
#include <QSet>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace buttons;

namespace {

// cls is the name given to createIcon and compared with className; literal is compared letter for
// letter with resourceName(). They are kept apart because the spelling can differ: YMEKLE reports
// YMEkle.
struct IconRow {
    const char* cls;
    const char* literal;
    int size;
    int colours;
    // Expected IconClassInfo::passingForm. It is false for the first thirteen rows and true for
    // the rest.
    bool passing;
};

// Every icon class: the resource name its INIT passes, image size, colours
// and the INIT form.
const IconRow kIcons[] = {
    {"ICOOKUP", "ICOOKUP", 32, 16, false},
    {"ICOOKDOWN", "ICOOKDOWN", 32, 16, false},
    {"ICOOKDISABLED", "ICOOKDISABLED", 32, 16, false},
    {"ICOCANCELUP", "ICOCANCELUP", 32, 16, false},
    {"ICOCANCELDOWN", "ICOCANCELDOWN", 32, 16, false},
    {"ICOCANCELDISABLED", "ICOCANCELDISABLED", 32, 16, false},
    {"ICONOUP", "ICONOUP", 32, 16, false},
    {"ICONODOWN", "ICONODOWN", 32, 16, false},
    {"ICONODISABLED", "ICONODISABLED", 32, 16, false},
    {"ICOHELPUP", "ICOHELPUP", 32, 16, false},
    {"ICOHELPDOWN", "ICOHELPDOWN", 32, 16, false},
    {"ICOHELPDISABLED", "ICOHELPDISABLED", 32, 16, false},
    {"A1_FORUMLIB", "A1_FORUMLIB", 32, 16, false},
    {"UVRTOD", "UVRTOD", 32, 16, true},
    {"YMEKLE", "YMEkle", 16, 16, true},
    {"YMEKLEDOWN", "YMEkleDown", 16, 16, true},
    {"URTDETAY", "UrtDetay", 16, 16, true},
    {"URTDETAYDOWN", "UrtDetayDown", 16, 16, true},
    {"COPKUTUX", "COPKUTUX", 32, 16, true},
    {"COWCOW", "COWCOW", 16, 16, true},
    {"COWCOWDOWN", "COWCOWDOWN", 16, 16, true},
    {"COWCOWDISABLE", "COWCOWDISABLE", 16, 16, true},
    {"HTANIUP", "HTANIUP", 16, 16, true},
    {"HTANIDOWN", "HTANIDOWN", 16, 16, true},
    {"HTANIDISABLE", "HTANIDISABLE", 16, 16, true},
    {"CKATILIM", "CKATILIM", 16, 16, true},
    {"CKATILIMDOWN", "CKATILIMDOWN", 16, 16, true},
    {"CKATILIMDISABLE", "CKATILIMDISABLE", 16, 16, true},
    {"FORMUP", "FORMUP", 16, 16, true},
    {"FORMDOWN", "FORMDOWN", 16, 16, true},
    {"COARITMEUP", "COARITMEUP", 16, 256, true},
    {"COARITMEDOWN", "COARITMEDOWN", 16, 256, true},
    {"INTERPOLUP", "INTERPOLUP", 16, 256, true},
    {"INTERPOLDOWN", "INTERPOLDOWN", 16, 256, true},
    {"ARGIRUP", "ARGIRUP", 16, 256, true},
    {"ARGIRDOWN", "ARGIRDOWN", 16, 256, true},
    {"KAPIUP", "KAPIUP", 16, 256, true},
    {"KAPIDOWN", "KAPIDOWN", 16, 256, true},
    {"COPKUTUBMP", "COPKUTUBMP", 16, 16, true},
    {"COPKUTUUP", "COPKUTUUP", 16, 16, true},
    {"COPKUTUDOWN", "COPKUTUDOWN", 16, 16, true},
    {"COPKUTUDISABLE", "COPKUTUDISABLE", 16, 16, true},
    {"GREENNOTEPAD", "greenNotepad", 32, 16, true},
    {"GREENNOTEPADDOWN", "greenNotepadDown", 32, 16, true},
    {"GREENNOTEPADDISABLE", "greenNotepadDisable", 32, 16, true},
    {"PRINTERUP", "PRINTERUP", 16, 16, true},
    {"PRINTERDOWN", "PRINTERDOWN", 16, 16, true},
    {"PRINTERDISABLE", "PRINTERDISABLE", 16, 16, true},
    {"HEPKALUP", "HepKalUp", 32, 256, true},
    {"HEPKALDOWN", "HepKalDown", 32, 256, true},
    {"HEPKALDISABLE", "HepKalDisable", 32, 256, true},
    {"HEPSECUP", "HepSecUp", 32, 256, true},
    {"HEPSECDOWN", "HepSecDown", 32, 256, true},
    {"HEPSECDISABLE", "HepSecDisable", 32, 256, true},
    {"BMMUHT", "BmMuht", 16, 16, true},
    {"BMMUHTDOWN", "BmMuhtDown", 16, 16, true},
    {"SEARCH", "Search", 16, 16, true},
    {"HESMAK", "HESMAK", 16, 16, true},
    {"HESMAKDOWN", "HESMAKDOWN", 16, 16, true},
    {"RAPORALUP", "RAPORALUP", 32, 16, true},
    {"RAPORALDOWN", "RAPORALDOWN", 32, 16, true},
    {"RUNRUN", "RunRun", 32, 16, true},
    {"RUNRUNDOWN", "RunRunDown", 32, 16, true},
    {"RUNRUNDISABLE", "RunRunDisable", 32, 16, true},
    {"MEKOANAL", "MEkoAnal", 32, 16, true},
    {"MEKOANALDOWN", "MEkoAnalDown", 32, 16, true},
    {"BENZHMOUP", "BENZHMOUP", 32, 16, true},
    {"BENZHMODOWN", "BENZHMODOWN", 32, 16, true},
    {"AMDONUP", "AMDonUp", 32, 16, true},
    {"AMDONDOWN", "AMDonDown", 32, 16, true},
    {"STKUP", "STKUP", 16, 16, true},
    {"STKDOWN", "STKDOWN", 16, 16, true},
};

TEST(IconClasses, EveryClassLoadsItsResource) {
    const auto& classes = iconClasses();
    ASSERT_EQ(classes.size(), 72);
    // The loop below walks kIcons, so a class without a row would never be looked at. Comparing
    // the two sizes catches that; a new class needs a row here and a new count in the line above.
    ASSERT_EQ(classes.size(), qsizetype(std::size(kIcons)));
    for (const IconRow& row : kIcons) {
        SCOPED_TRACE(row.cls);
        std::unique_ptr<ICON> icon(createIcon(QString::fromLatin1(row.cls)));
        // Fatal on purpose: the lines below dereference the pointer, and createIcon returns null
        // for a name it does not know.
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->resourceName(), row.literal);
        EXPECT_EQ(icon->size(), QSize(row.size, row.size));
        EXPECT_EQ(icon->colours(), row.colours);
        // The entry is found by name, so the order of iconClasses() need not match the order of
        // the table.
        const auto it = std::find_if(classes.begin(), classes.end(),
                                     [&](const IconClassInfo& i) { return i.className == row.cls; });
        ASSERT_NE(it, classes.end());
        EXPECT_EQ(it->passingForm, row.passing);
        // Something is drawn, and not over the whole square.
        int opaque = 0;
        for (int y = 0; y < row.size; ++y)
            for (int x = 0; x < row.size; ++x)
                opaque += qAlpha(icon->image().pixel(x, y)) > 128;
        // For a 32 x 32 icon this asks for 103 to 1023 opaque pixels, for a 16 x 16 one for 26 to
        // 255. An empty picture fails the first bound, a picture that lost its transparency the
        // second.
        EXPECT_GT(opaque, row.size * row.size / 10);
        EXPECT_LT(opaque, row.size * row.size);
    }
}

// The sixteen colours a 16-colour icon may use.
const QSet<QRgb> kStandardColours = {0xff000000, 0xff800000, 0xff008000, 0xff808000, 0xff000080, 0xff800080,
                                     0xff008080, 0xffc0c0c0, 0xff808080, 0xffff0000, 0xff00ff00, 0xffffff00,
                                     0xff0000ff, 0xffff00ff, 0xff00ffff, 0xffffffff};

// What an icon of that colour count can hold: a one-bit mask, at most that many
// colours, and the standard colours only for 16-colour icons.
void expectIconColours(const QImage& image, int colours) {
    QSet<QRgb> used;
    int partlyTransparent = 0, offPalette = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            // The colour stored in a fully transparent pixel is irrelevant, so it counts neither
            // towards the palette nor as off-palette.
            if (qAlpha(c) == 0) continue;
            if (qAlpha(c) != 255) {
                ++partlyTransparent;
                continue;
            }
            used.insert(c);
            // The lookup compares whole ARGB values and the set holds them with alpha 255. It
            // therefore works only after the two alpha tests above have removed everything not
            // fully opaque.
            if (colours == 16 && !kStandardColours.contains(c)) ++offPalette;
        }
    // The counts are checked once per picture, so a bad icon gives one failure with a total
    // instead of one per pixel.
    EXPECT_EQ(partlyTransparent, 0);
    EXPECT_LE(used.size(), colours);
    EXPECT_EQ(offPalette, 0);
}

TEST(IconClasses, EveryPictureFitsItsColourCountWithAOneBitMask) {
    for (const IconRow& row : kIcons) {
        SCOPED_TRACE(row.cls);
        std::unique_ptr<ICON> icon(createIcon(QString::fromLatin1(row.cls)));
        ASSERT_TRUE(icon);
        expectIconColours(icon->image(), row.colours);
    }
}

TEST(IconClasses, ColourReductionOfASmoothPicture) {
    // A rainbow with a fading edge: far more than 256 colours, alpha of every level.
    QImage rainbow(64, 64, QImage::Format_ARGB32);
    // The colour channels stay within 0..255 without clamping: at (63, 63) red and green are 252
    // and blue is 3. Alpha grows by 4 per step of x + y and is held at 255 from x + y = 64 on.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            rainbow.setPixel(x, y, qRgba(x * 4, y * 4, 255 - (x + y) * 2, std::min(255, (x + y) * 4)));
    for (int colours : {16, 256}) {
        SCOPED_TRACE(colours);
        const QImage reduced = artwork::reduceToIconColours(rainbow, colours);
        expectIconColours(reduced, colours);
        // The mask keeps what was at least half covered.
        EXPECT_EQ(qAlpha(reduced.pixel(16, 16)), 255);
        // The two pixels sit on either side of the cut: x + y = 32 gives alpha 128 and becomes
        // opaque, x + y = 31 gives 124 and becomes transparent.
        EXPECT_EQ(qAlpha(reduced.pixel(15, 16)), 0);
        // Colours stay near the original: each channel within reach of the palette.
        const QRgb c = reduced.pixel(60, 10);
        // The source red is 60 * 4 = 240. With 16 colours the nearest standard level is 255 and
        // must be hit exactly; with 256 colours a distance of up to 16 is accepted.
        EXPECT_NEAR(qRed(c), colours == 16 ? 255 : 240, colours == 16 ? 0 : 16);
    }
    // 256 colours keep a picture of few colours exactly.
    QImage few(8, 8, QImage::Format_ARGB32);
    // Neither of the two colours is in kStandardColours, so equality below shows that the
    // 256-colour path does not snap to the sixteen.
    few.fill(qRgb(12, 34, 56));
    few.setPixel(3, 3, qRgb(200, 100, 50));
    EXPECT_EQ(artwork::reduceToIconColours(few, 256), few);
}

TEST(IconClasses, ResourceNamesMatchInAnyCase) {
    ICON lower, upper;
    lower.INIT(QStringLiteral("ymekledown"));
    upper.INIT(QStringLiteral("YMEKLEDOWN"));
    // Without this check two icons that both failed to load would compare equal and the test would
    // pass for nothing.
    ASSERT_FALSE(lower.isNull());
    EXPECT_EQ(lower.image(), upper.image());
    // The name is kept as the caller spelled it, although the lookup ignores case.
    EXPECT_EQ(lower.resourceName(), "ymekledown");
}

TEST(IconClasses, PassingFormHandsOnLoadOptionAndSize) {
    // Width and height differ from each other and from the class's own 16 x 16, so swapped or
    // ignored arguments show up.
    YMEKLE big(0x10, 24, 20);
    EXPECT_EQ(big.loadOption(), 0x10);
    EXPECT_EQ(big.size(), QSize(24, 20));
    HEPSECUP own;
    EXPECT_EQ(own.size(), QSize(32, 32));
}

TEST(IconClasses, MissingResourceGivesAnIconWithoutImage) {
    // An unknown resource leaves a usable ICON object whose isNull() is true, whereas an unknown
    // class name gives no object at all. Callers have to test for each case separately.
    ICON icon;
    icon.INIT(QStringLiteral("NOSUCHICON"));
    EXPECT_TRUE(icon.isNull());
    EXPECT_EQ(createIcon(QStringLiteral("NOSUCHCLASS")), nullptr);
}

// Down repeats the up picture with a changed shadow; disabled is in greys.
TEST(IconClasses, DownAndDisabledFollowTheUpPicture) {
    ICOOKUP up;
    ICOOKDOWN down;
    ICOOKDISABLED disabled;
    EXPECT_NE(up.image(), down.image());
    int differing = 0, total = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QRgb u = up.image().pixel(x, y);
            const QRgb d = disabled.image().pixel(x, y);
            // The disabled picture must have the same outline as the up picture, so alpha is
            // compared at each pixel, including the transparent ones.
            EXPECT_EQ(qAlpha(u), qAlpha(d));
            if (qAlpha(d) == 255) {
                EXPECT_TRUE(qRed(d) == qGreen(d) && qGreen(d) == qBlue(d));
            }
            // Up pixel (5, 7) is compared with down pixel (6, 8). At the right and bottom edges
            // the index is held at 31 to stay inside the image.
            const QRgb dn = down.image().pixel(qMin(31, x + 1), qMin(31, y + 1));
            total += qAlpha(u) == 255;
            // A pixel counts as differing only where both pictures are opaque, and the green
            // channel alone decides.
            differing += qAlpha(u) == 255 && qAlpha(dn) == 255 && qGreen(u) != qGreen(dn);
        }
    // The limit is relative to the opaque pixels of the up picture: with 300 of them, at most 99
    // may differ. That leaves room for the changed shadow but not for another drawing.
    EXPECT_LT(differing, total / 3) << "the down picture is the up one moved by a pixel";
}

TEST(Bitmaps, LightBulbAndBitmapFromDisk) {
    LIGHTBULB bulb;
    EXPECT_EQ(bulb.size(), QSize(48, 48));
    EXPECT_EQ(bulb.image().pixelColor(0, 0), QColor(Qt::white));
    // Bounds instead of an exact colour: the glass must be light and yellowish here, but its
    // shading may vary.
    const QColor glass = bulb.image().pixelColor(18, 12);
    EXPECT_GT(glass.red(), 200);
    EXPECT_GT(glass.green(), 180);
    EXPECT_LT(glass.blue(), 200);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bulb.bmp"));
    ASSERT_TRUE(bulb.image().save(path, "BMP"));
    QKBITMAPFROMDISK disk(QVariant(), path);
    EXPECT_EQ(disk.size(), QSize(48, 48));
    QKBITMAPFROMDISK missing(QVariant(42), dir.filePath(QStringLiteral("nothing.bmp")));
    EXPECT_TRUE(missing.isNull());
    QFile junk(dir.filePath(QStringLiteral("junk.bmp")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a bitmap");
    // Closing writes out the buffered bytes, so the bitmap class below reads the text and not an
    // empty file.
    junk.close();
    EXPECT_TRUE(QKBITMAPFROMDISK(QVariant(), junk.fileName()).isNull());
}

// The contact sheet: every icon class, each set on one row as up, down and
// disabled at their own size and enlarged; then the light bulb and every
// predefined icon button plain, pressed and disabled.
TEST(ContactSheet, IconsAndPredefinedButtons) {
    const int zoom = 2;
    const auto& classes = iconClasses();
    const auto& predefined = predefinedIconButtons();
    // Rounds up to whole rows of three: 72 classes give 74 / 3 = 24.
    const int iconRows = int(classes.size() + 2) / 3;
    const int buttonRows = int(predefined.size());
    // The height repeats the steps y takes below: a top margin of 8, the icon rows plus 8, 104 for
    // the bulb, 34 per button and 16 to spare. Change a step there and this sum must change too,
    // or the last rows are cut off.
    QImage sheet(1100, 8 + iconRows * 72 + 8 + 104 + buttonRows * 34 + 16, QImage::Format_RGB32);
    sheet.fill(QColor(236, 236, 236));
    QPainter p(&sheet);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    p.setFont(font);

    // Icons: three columns of classes, each cell a name, the icon and the icon enlarged.
    int y = 8;
    const int cellW = 360, cellH = 72;
    for (qsizetype i = 0; i < classes.size(); ++i) {
        // Class 7 lands in column 1, row 2, which puts its cell at x = 368, y = 152.
        const int col = int(i % 3), row = int(i / 3);
        const int x = 8 + col * cellW, cy = y + row * cellH;
        std::unique_ptr<ICON> icon(classes[i].create(nullptr));
        p.setPen(Qt::black);
        p.drawText(QRect(x, cy, 170, 16), Qt::AlignLeft, classes[i].className);
        p.drawImage(QPoint(x, cy + 20), icon->image());
        // The white ground makes the transparent parts of the enlarged icon stand out from the
        // grey sheet.
        p.fillRect(QRect(x + 40, cy + 16, icon->size().width() * zoom, icon->size().height() * zoom),
                   Qt::white);
        p.drawImage(QRect(QPoint(x + 40, cy + 16), icon->size() * zoom), icon->image());
    }
    y += int((classes.size() + 2) / 3) * cellH + 8;
    LIGHTBULB bulb;
    p.drawText(QRect(8, y, 200, 16), Qt::AlignLeft, QStringLiteral("LIGHTBULB"));
    p.drawImage(QPoint(110, y), bulb.image());
    p.drawImage(QRect(QPoint(170, y), QSize(96, 96)), bulb.image());
    y += 104;

    QWidget owner;
    owner.resize(600, 40);
    for (const PredefinedIconButtonInfo& info : predefined) {
        p.setPen(Qt::black);
        p.drawText(QRect(8, y + 8, 180, 16), Qt::AlignLeft, info.className);
        for (int state = 0; state < 3; ++state) {
            // A fresh button for each state keeps a pressed or disabled state from carrying over
            // to the next picture.
            std::unique_ptr<ICONPUSHBUTTON> b(
                info.create(&owner, 1, QPoint(0, 0), QSize(150, 28), QStringLiteral("&Düğme")));
            if (state == 1) b->BM_SETSTATE(1);
            if (state == 2) b->DISABLE();
            p.drawImage(QPoint(200 + state * 170, y), b->grab().toImage());
        }
        y += 34;
    }
    p.end();
    // By now y lies just below the last button row, so the copy keeps 8 of the 16 spare pixel rows
    // as a bottom margin.
    const QImage used = sheet.copy(0, 0, sheet.width(), y + 8);
    const QString path = QStringLiteral(TALVOR_BINARY_DIR) + "/buttons-contact-sheet.png";
    ASSERT_TRUE(used.save(path));
}

} // namespace
