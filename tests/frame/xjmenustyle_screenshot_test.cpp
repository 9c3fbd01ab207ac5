// The shell's main menu opened, offscreen: saved as a picture in the build
// folder (main-menu-screenshot.png) and checked for the owner-drawn layout.
#include "frame/emptyshellmenu.h"
#include "frame/menupaint.h"
#include "frame/standardshellwindow.h"
#include "frame/talvorstate.h"
#include "frame/xjmenustyle.h"
#include "platform/uiservices.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <gtest/gtest.h>
#include <memory>

namespace {

using E = EMPTYSHELLMENU;
using talvor::XjMenuStyle;

// The leftmost column at or right of `from` in the item's rows holding the colour.
int firstColumnOf(const QImage& image, const QRect& item, int from, const QColor& colour) {
    for (int x = from; x <= item.right(); ++x)
        for (int y = item.top(); y <= item.bottom(); ++y)
            if (QColor(image.pixel(x, y)) == colour) return x;
    return -1;
}

// The leftmost column at or right of `from` in the item's rows with any ink
// on the background colour.
int firstInkColumn(const QImage& image, const QRect& item, int from, const QColor& background) {
    for (int x = from; x <= item.right(); ++x)
        for (int y = item.top(); y <= item.bottom(); ++y)
            if (QColor(image.pixel(x, y)) != background) return x;
    return -1;
}

TEST(MainMenuScreenshot, FileMenuOpenedLooksLikeTheLayout) {
    ui::ScriptedUiGuard ui;
    talvor::state().oVeriDosyasi.reset();
    talvor::state().resetDataModel();
    auto shell = std::make_unique<STANDARDSHELLWINDOW>();
    shell->resize(640, 400);
    shell->show();

    CommandMenuBar* bar = shell->shellMenu();
    ASSERT_NE(bar, nullptr);
    QMenu* file = bar->popupMenu(E::FileMenu);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->style(), xjMenuStyle());

    const QRect title = bar->actionGeometry(file->menuAction());
    file->popup(bar->mapToGlobal(title.bottomLeft() + QPoint(0, 1)));
    file->setActiveAction(bar->action(E::FileOpen));

    const QImage menu = file->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QPixmap shot = shell->grab();
    {
        QPainter painter(&shot);
        painter.drawPixmap(shell->mapFromGlobal(file->pos()), file->grab());
    }
    ASSERT_TRUE(shot.save(QStringLiteral(TALVOR_BINARY_DIR) + "/main-menu-screenshot.png"));

    const int c = XjMenuStyle::checkWidth;
    const QPalette pal = file->palette();

    // The new-file item shows its toolbar picture in the image column.
    const QRect save = file->actionGeometry(bar->action(E::FileNew));
    const QPoint origin(save.x() + talvor::menupaint::floorDiv(c + 3, 2) - 7,
                        talvor::menupaint::floorDiv(2 * save.y() + save.height(), 2) - 8);
    const QImage picture =
        bar->action(E::FileNew)->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    int same = 0, opaque = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const QRgb p = picture.pixel(x, y);
            if (qAlpha(p) != 255 || QColor(p) == pal.color(QPalette::Button)) continue;
            ++opaque;
            same += (menu.pixel(origin + QPoint(x, y)) & 0xFFFFFF) == (p & 0xFFFFFF);
        }
    EXPECT_GT(opaque, 0);
    EXPECT_EQ(same, opaque);

    // The highlighted item is filled from the image column's right edge.
    const QRect open = file->actionGeometry(bar->action(E::FileOpen));
    EXPECT_EQ(QColor(menu.pixel(open.x() + c + 6, open.y() + 1)),
              pal.color(QPalette::Active, QPalette::Highlight));

    // The "Ctrl + ..." accelerators, grayed or not, begin in one column.
    const QColor text = pal.color(QPalette::Active, QPalette::WindowText);
    const QColor background = pal.color(QPalette::Active, QPalette::Window);
    const int middle = save.x() + save.width() / 2;
    const int saveColumn = firstInkColumn(menu, save, middle, background);
    ASSERT_GT(saveColumn, 0);
    const QFontMetrics fm(file->font());
    const int column = save.x() + save.width() - XjMenuStyle::acceleratorRoom(file, fm) - 1;
    EXPECT_GE(saveColumn, column);
    EXPECT_LE(saveColumn, column + 2);
    for (int id : {E::FileClose, E::FileSave, E::FileSaveAs}) {
        const QRect item = file->actionGeometry(bar->action(id));
        EXPECT_EQ(firstInkColumn(menu, item, saveColumn - 3, background), saveColumn) << id;
    }
    // No accelerator runs up to the popup's right edge: a gap of two blanks
    // of the menu font stays clear.
    const int gap = fm.horizontalAdvance(QStringLiteral("  "));
    ASSERT_GT(gap, 2);
    for (QAction* a : file->actions()) {
        if (a->isSeparator() || !a->text().contains(QLatin1Char('\t'))) continue;
        const QRect item = file->actionGeometry(a);
        const QRect margin(item.right() - gap + 2, item.top() + 1, gap - 2, item.height() - 2);
        for (int x = margin.left(); x <= margin.right(); ++x)
            for (int y = margin.top(); y <= margin.bottom(); ++y) {
                const QColor pixel(menu.pixel(x, y));
                ASSERT_TRUE(pixel == background || pixel == pal.color(QPalette::Active, QPalette::Highlight))
                    << a->text().toStdString() << " at " << x << "," << y;
            }
    }
    // The item text begins at c + 6 + 2 (the menu has a toolbar).
    EXPECT_GE(firstColumnOf(menu, save, save.x(), text), save.x() + c + 8);
    EXPECT_LE(firstColumnOf(menu, save, save.x(), text), save.x() + c + 8 + 3);

    // With no data file open, Close is grayed.
    const QRect close = file->actionGeometry(bar->action(E::FileClose));
    EXPECT_GT(
        firstColumnOf(menu, close, close.x() + c + 8, pal.color(QPalette::Disabled, QPalette::WindowText)),
        0);
    file->hide();
    shell.reset();
}

} // namespace
