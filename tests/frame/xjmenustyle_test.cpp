/*
 * Paints popups into images and compares their pixels and item rectangles with the layout and
 * colours expected of the menu style. Each test builds its own Bar, which registers the items,
 * attaches a toolbar, sets a known palette and sizes the popup, so that geometry can be asked for
 * before anything is shown. rectOf() and grab() use the same popup coordinates, so a test finds an
 * item's rectangle and reads the image at offsets from it. Tests of the highlight open the popup
 * first, then make an item active, then grab.
 */
#include "frame/menupaint.h"
#include "frame/xjmenu.h"
#include "frame/xjmenustyle.h"

#include "testmain.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

using talvor::XjMenuStyle;

// Width of the check column, from which the horizontal positions below are derived: the item's
// fill begins at c + 6 and its text at c + 8, counted from the item's left edge.
constexpr int c = XjMenuStyle::checkWidth;

// A menu bar with one popup: an item with a toolbar image and an accelerator,
// a checked item, an item with neither image nor accelerator, a grayed item
// with an image, a separator and a nested popup.
struct Bar {
    // Owns the popups; the pointer below is valid only as long as this member lives.
    XJMENU bar;
    QMenu* popup = nullptr;
    // Kept beside the popup so that the tests compare pixels with the very colours it was given.
    QPalette palette;

    Bar() {
        // The last argument of item 14 makes it grayed.
        MenuTable table{MenuItemSpec::popup(
            10, "&Dosya",
            {MenuItemSpec::command(11, "Kay&det\tCtrl+D", "FILESAVE", "Kaydet"),
             MenuItemSpec::command(12, "&İşaretli\tCTRL+SHIFT+F2", "CHECKED", "İşaretli"),
             MenuItemSpec::command(13, "&Zaman Serisi Girişi", "SERIGIR", "Seri"),
             MenuItemSpec::command(14, "&Kapat", "FILECLOSE", "Kapat", {}, {}, true),
             MenuItemSpec::separator(),
             MenuItemSpec::popup(20, "&Alt Menü", {MenuItemSpec::command(21, "İç\tF5", "INNER", "İç")})})};
        bar.registerTable(table);
        // APPENDITEM takes the image, then the item's id. Item 13 gets no button and so has an
        // empty image column, while item 12 has both an image and a check mark.
        auto* tools = new XJTOOLBAR;
        tools->APPENDITEM(4, 11);
        tools->APPENDITEM(0);
        tools->APPENDITEM(3, 14);
        tools->APPENDITEM(5, 12);
        bar.TOOLBAR(tools);
        bar.setChecked(12, true);
        popup = bar.popupMenu(10);

        // Fixed colours make the pixel checks independent of the desktop theme. Window, Button and
        // Midlight share one value, as do Light and HighlightedText, so a pixel alone does not
        // tell those roles apart.
        palette = QApplication::palette();
        palette.setColor(QPalette::Window, QColor(212, 208, 200));
        palette.setColor(QPalette::Button, QColor(212, 208, 200));
        palette.setColor(QPalette::WindowText, Qt::black);
        palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(128, 128, 128));
        palette.setColor(QPalette::Highlight, QColor(10, 36, 106));
        palette.setColor(QPalette::HighlightedText, Qt::white);
        palette.setColor(QPalette::Light, Qt::white);
        palette.setColor(QPalette::Midlight, QColor(212, 208, 200));
        palette.setColor(QPalette::Dark, QColor(128, 128, 128));
        palette.setColor(QPalette::Shadow, QColor(64, 64, 64));
        popup->setPalette(palette);
        // The popup has not been shown, so it is polished and sized by hand; otherwise
        // actionGeometry() would not rest on the style and size that the tests measure.
        popup->ensurePolished();
        popup->adjustSize();
    }
    // In the popup's own coordinates, which are also those of the image from grab().
    QRect rectOf(int id) const { return popup->actionGeometry(bar.action(id)); }
    // RGB32 has no transparency, so pixels can be compared as plain colours.
    QImage grab() const { return popup->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

TEST(XjMenuStyle, EveryPopupOfTheBarGetsTheStyle) {
    Bar b;
    ASSERT_NE(xjMenuStyle(), nullptr);
    EXPECT_EQ(b.popup->style(), xjMenuStyle());
    // A nested popup must get the style as well, not just those directly on the bar.
    EXPECT_EQ(b.bar.popupMenu(20)->style(), xjMenuStyle());
    EXPECT_NE(b.bar.style(), xjMenuStyle()); // the bar's titles keep the default drawing
}

TEST(XjMenuStyle, CommandItemsAreMeasuredAsTheirCaption) {
    Bar b;
    const QFontMetrics fm(b.popup->font());
    const QRect save = b.rectOf(11);
    EXPECT_EQ(save.height(), XjMenuStyle::menuItemHeight(fm));
    EXPECT_EQ(b.rectOf(13).height(), XjMenuStyle::menuItemHeight(fm));
    // All items share the width of the widest one, whose caption is measured
    // without "&", with CONV's blanks, and the tab as one character.
    int widest = 0;
    // The entry of the nested popup is not in this list and could be the widest, which is why the
    // width is checked as a lower bound.
    for (const QString& caption :
         {QStringLiteral("Kay&det\tCtrl+D"), QStringLiteral("&İşaretli\tCTRL+SHIFT+F2"),
          QStringLiteral("&Zaman Serisi Girişi"), QStringLiteral("&Kapat")}) {
        QString measured = talvor::menupaint::measuredCaption(caption);
        measured.replace('\t', ' ');
        widest = qMax(widest, talvor::menupaint::itemWidth(fm.horizontalAdvance(measured), c));
    }
    EXPECT_GE(save.width(), widest);
    // Item 13 has another caption, yet must be as wide as item 11.
    EXPECT_EQ(save.width(), b.rectOf(13).width());
}

TEST(XjMenuStyle, ImageColumnShowsTheToolbarPicture) {
    Bar b;
    const QImage menu = b.grab();
    const QRect item = b.rectOf(11);
    // Top left corner of the 16 by 16 picture, centred in the item's height. An item at y = 20
    // with height 19 gives 59 / 2 rounded down to 29, minus 8 = 21, so the picture covers rows 21
    // to 36. Across, a c of 13 would give 16 / 2 - 7 = 1.
    const QPoint origin(item.x() + talvor::menupaint::floorDiv(c + 3, 2) - 7,
                        talvor::menupaint::floorDiv(2 * item.y() + item.height(), 2) - 8);
    const QImage picture =
        b.bar.action(11)->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    int compared = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const QRgb p = picture.pixel(x, y);
            // Pixels that are not fully opaque, or that have the button colour, are left out: what
            // they show depends on the background behind the picture.
            if (qAlpha(p) != 255 || (p & 0xFFFFFF) == (b.palette.color(QPalette::Button).rgb() & 0xFFFFFF))
                continue;
            EXPECT_EQ(menu.pixel(origin + QPoint(x, y)) & 0xFFFFFF, p & 0xFFFFFF) << x << "," << y;
            ++compared;
        }
    // Guards against a picture whose pixels were all skipped, which would pass the loop without
    // comparing anything.
    EXPECT_GT(compared, 20);
    // Right of the image column the item is filled with the menu colour.
    EXPECT_EQ(QColor(menu.pixel(item.x() + c + 6, item.y() + 1)), b.palette.color(QPalette::Window));
}

TEST(XjMenuStyle, CheckedItemShowsTheCheckMarkInASunkenFrame) {
    Bar b;
    const QImage menu = b.grab();
    const QRect item = b.rectOf(12);
    // The same box as for a toolbar picture. Item 12 also has a toolbar image, so this shows that
    // the check mark takes its place.
    const QPoint origin(item.x() + talvor::menupaint::floorDiv(c + 3, 2) - 7,
                        talvor::menupaint::floorDiv(2 * item.y() + item.height(), 2) - 8);
    // All 256 pixels are compared, background included; the mask only drops the alpha byte.
    const QImage check = talvor::menupaint::CHECKBMP1();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(menu.pixel(origin + QPoint(x, y)) & 0xFFFFFF, check.pixel(x, y) & 0xFFFFFF)
                << x << "," << y;
    // Sunken frame: shadow along the top and left, light along the bottom and right.
    EXPECT_EQ(QColor(menu.pixel(origin + QPoint(5, -1))), b.palette.color(QPalette::Shadow));
    // The frame lies one pixel outside the picture, at -1 on the top and left and at 16 on the
    // bottom and right.
    EXPECT_EQ(QColor(menu.pixel(origin + QPoint(-1, 5))), b.palette.color(QPalette::Shadow));
    EXPECT_EQ(QColor(menu.pixel(origin + QPoint(5, 16))), b.palette.color(QPalette::Midlight));
}

TEST(XjMenuStyle, HighlightedItemWithoutImageSpansTheImageColumn) {
    Bar b;
    // Opened before the item is made active, so that the grab shows the popup in its highlighted
    // state.
    b.popup->popup(QPoint(10, 10));
    b.popup->setActiveAction(b.bar.action(13));
    const QImage menu = b.grab();
    const QRect item = b.rectOf(13);
    const QColor highlight = b.palette.color(QPalette::Highlight);
    // Two opposite corners, one pixel inside the item, show that the fill reaches across its whole
    // area.
    EXPECT_EQ(QColor(menu.pixel(item.x() + 1, item.y() + 1)), highlight);
    EXPECT_EQ(QColor(menu.pixel(item.right() - 1, item.bottom() - 1)), highlight);
    // Highlighted text is drawn in the highlight text colour from c + 6 + 2.
    bool textFound = false;
    // Smoothed glyph edges have mixed colours, so a single pixel of the exact text colour is
    // enough.
    for (int y = item.y(); y <= item.bottom(); ++y)
        for (int x = item.x() + c + 8; x < item.x() + c + 40; ++x)
            textFound |= QColor(menu.pixel(x, y)) == b.palette.color(QPalette::HighlightedText);
    EXPECT_TRUE(textFound);
    // Everything left of the text must be plain highlight: no picture, no frame and no uncovered
    // strip. The assertion stops at the first wrong pixel instead of reporting hundreds.
    for (int y = item.y(); y <= item.bottom(); ++y)
        for (int x = item.x(); x < item.x() + c + 8; ++x)
            ASSERT_EQ(QColor(menu.pixel(x, y)), highlight) << x << "," << y;
    b.popup->hide();
}

TEST(XjMenuStyle, HighlightedItemWithImageLeavesTheImageColumnAndRaisesTheFrame) {
    Bar b;
    b.popup->popup(QPoint(10, 10));
    b.popup->setActiveAction(b.bar.action(11));
    const QImage menu = b.grab();
    const QRect item = b.rectOf(11);
    // x and y are the picture's top left corner, as in the tests above.
    const int x = item.x() + talvor::menupaint::floorDiv(c + 3, 2) - 7;
    const int y = talvor::menupaint::floorDiv(2 * item.y() + item.height(), 2) - 8;
    // With an image the fill starts at column c + 6; column c + 5 still belongs to the image
    // column and must not have the highlight colour.
    EXPECT_EQ(QColor(menu.pixel(item.x() + c + 6, item.y() + 1)), b.palette.color(QPalette::Highlight));
    EXPECT_NE(QColor(menu.pixel(item.x() + c + 5, item.y())), b.palette.color(QPalette::Highlight));
    // Raised frame: its bottom and right edges in the shadow colour.
    EXPECT_EQ(QColor(menu.pixel(x + 5, y + 16)), b.palette.color(QPalette::Shadow));
    // Offset 16 is the first column past the picture, where the frame's right edge runs.
    EXPECT_EQ(QColor(menu.pixel(x + 16, y + 5)), b.palette.color(QPalette::Shadow));
    b.popup->hide();
}

TEST(XjMenuStyle, GrayedItemIsEmbossedWithGreyText) {
    Bar b;
    const QImage menu = b.grab();
    const QRect item = b.rectOf(14);
    const QColor grey = b.palette.color(QPalette::Disabled, QPalette::WindowText);
    bool greyText = false, blackText = false;
    // Looks only at the text area, starting at c + 8, so the colours of the picture cannot affect
    // the result.
    for (int y = item.y(); y <= item.bottom(); ++y)
        for (int x = item.x() + c + 8; x < item.x() + c + 60; ++x) {
            greyText |= QColor(menu.pixel(x, y)) == grey;
            // Black is the normal text colour of this palette; a single such pixel would mean that
            // the item was drawn as enabled.
            blackText |= QColor(menu.pixel(x, y)) == QColor(Qt::black);
        }
    EXPECT_TRUE(greyText);
    EXPECT_FALSE(blackText);
    // The embossed picture uses only the light and dark shades and the background.
    const int x0 = item.x() + talvor::menupaint::floorDiv(c + 3, 2) - 7;
    // Found as for a normal picture: graying changes the colours, not the position.
    const int y0 = talvor::menupaint::floorDiv(2 * item.y() + item.height(), 2) - 8;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const QColor p(menu.pixel(x0 + x, y0 + y));
            // The toolbar picture's own colours must be gone, so each of the 256 pixels has to be
            // one of these three.
            EXPECT_TRUE(p == b.palette.color(QPalette::Light) || p == b.palette.color(QPalette::Dark) ||
                        p == b.palette.color(QPalette::Window))
                << x << "," << y;
        }
}

TEST(XjMenuStyle, GrayedItemUnderTheHighlightHasHighlightColoursAndNoFrame) {
    Bar b;
    b.popup->popup(QPoint(10, 10));
    b.popup->setActiveAction(b.bar.action(14));
    // Checks that the grayed item really became the active one; otherwise the highlight checks
    // below would look at an item in its normal state.
    ASSERT_EQ(b.popup->activeAction(), b.bar.action(14));
    const QImage menu = b.grab();
    const QRect item = b.rectOf(14);
    const QColor highlight = b.palette.color(QPalette::Highlight);
    // The fill starts right of the image column here too, because item 14 has an image.
    EXPECT_EQ(QColor(menu.pixel(item.x() + c + 6, item.y() + 1)), highlight);
    bool highlightText = false;
    // White on the highlight instead of grey: the highlight's text colour wins over the grayed
    // one.
    for (int y = item.y(); y <= item.bottom(); ++y)
        for (int x = item.x() + c + 8; x < item.x() + c + 60; ++x)
            highlightText |= QColor(menu.pixel(x, y)) == b.palette.color(QPalette::HighlightedText);
    EXPECT_TRUE(highlightText);
    // No frame: the box's corners keep the panel's colour.
    const int x0 = item.x() + talvor::menupaint::floorDiv(c + 3, 2) - 7;
    const int y0 = talvor::menupaint::floorDiv(2 * item.y() + item.height(), 2) - 8;
    // The two corners lie just outside the picture, at 16 and -1, where a frame would run.
    EXPECT_EQ(QColor(menu.pixel(x0 + 16, y0 + 16)), b.palette.color(QPalette::Window));
    EXPECT_EQ(QColor(menu.pixel(x0 - 1, y0 - 1)), b.palette.color(QPalette::Window));
    b.popup->hide();
}

TEST(XjMenuStyle, AcceleratorsBeginInOneColumnOfTheWholeBar) {
    Bar b;
    const QFontMetrics fm(b.popup->font());
    // The widths are those of the accelerators as drawn: "CTRL+SHIFT+F2" in the table is shown as
    // "Ctrl + Shift + F2". F5 comes from the nested popup and counts as well.
    const int widest = qMax(qMax(fm.horizontalAdvance("Ctrl + D"), fm.horizontalAdvance("Ctrl + Shift + F2")),
                            fm.horizontalAdvance("F5"));
    EXPECT_EQ(XjMenuStyle::acceleratorColumn(b.popup, fm), widest);
    // The nested popup holds only F5, yet gets the same column width, because the column is shared
    // by the whole bar.
    EXPECT_EQ(XjMenuStyle::acceleratorColumn(b.bar.popupMenu(20), fm), widest);
    EXPECT_TRUE(XjMenuStyle::menuHasToolbar(b.popup));
}

TEST(XjMenuStyle, AShortAcceleratorInANarrowPopupStaysClearOfTheText) {
    // The nested popup holds only "İç\tF5", while the bar's accelerator
    // column is as wide as "Ctrl + Shift + F2": the popup grows so that the
    // column begins after the text.
    Bar b;
    QMenu* inner = b.bar.popupMenu(20);
    // Bar prepares only its outer popup, so the nested one needs the palette, polishing and sizing
    // here before it is measured.
    inner->setPalette(b.palette);
    inner->ensurePolished();
    inner->adjustSize();
    const QFontMetrics fm(inner->font());
    const QRect item = inner->actionGeometry(b.bar.action(21));
    // Where the text ends: its start at c + 6 + 2 plus its width in the menu font.
    const int textRight = item.x() + c + 6 + 2 + fm.size(Qt::TextShowMnemonic, QStringLiteral("İç")).width();
    // Counted back from the item's right edge by the room the accelerators take, which does not
    // depend on how short this one is.
    const int acceleratorLeft = item.x() + item.width() - XjMenuStyle::acceleratorRoom(inner, fm) - 1;
    EXPECT_GT(acceleratorLeft, textRight);

    // Painted: between the text and the accelerator there is only the menu colour.
    const QImage menu = inner->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QColor menuColour = b.palette.color(QPalette::Window);
    // The bounding columns are left out, as are two rows at the top and bottom, so only the gap
    // itself is examined.
    for (int x = textRight + 1; x < acceleratorLeft; ++x)
        for (int y = item.y() + 2; y < item.y() + item.height() - 2; ++y)
            ASSERT_EQ(QColor(menu.pixel(x, y)), menuColour) << x << "," << y;
}

TEST(XjMenuStyle, UnregisteredItemsKeepTheDefaultDrawing) {
    Bar b;
    // Added straight to the QMenu and not through the table, so the bar has no command for it.
    QAction* extra = b.popup->addAction(QStringLiteral("1 Pencere"));
    EXPECT_EQ(XjMenuStyle::commandAction(b.popup, extra->text()), nullptr);
    // The lookup goes by the full item text, with its "&", tab and accelerator, and gives back the
    // bar's own action.
    EXPECT_EQ(XjMenuStyle::commandAction(b.popup, QStringLiteral("Kay&det\tCtrl+D")), b.bar.action(11));
    // An entry that opens a popup is not a command, so it gives null although it came from the
    // table.
    EXPECT_EQ(XjMenuStyle::commandAction(b.popup, QStringLiteral("&Alt Menü")), nullptr);
}

} // namespace
