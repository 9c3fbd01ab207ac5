/*
 * Checks a menu bar built from a nested table, and the images its toolbar uses. Each test makes
 * its own CommandMenuBar from sampleTable() and then reaches popups and actions by their numeric
 * ids. One QAction stands behind both a menu item and its toolbar button, so state set by id shows
 * in both places. Triggering, highlighting and F1 come out as signals of the bar, which the tests
 * record with QSignalSpy.
 */
#include "platform/menutable.h"
#include "platform/toolbarimages.h"

#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {
using M = MenuItemSpec;

// A command's arguments run: id, text, handler, status tip, help context, shortcut, grayed. Item
// 12 starts grayed and has no help context; item 22 has neither accelerator nor shortcut and sits
// two popups deep. The tests rely on these differences, so a change here can empty a test of its
// point.
MenuTable sampleTable() {
    return {
        M::popup(10, "&Dosya",
                 {M::command(11, "&Aç...\tCtrl+A", "FILEOPEN", "Aç", "File_Open",
                             QKeySequence(Qt::CTRL | Qt::Key_A)),
                  M::separator(),
                  M::command(12, "&Kapat\tCtrl+K", "FILECLOSE", "Kapat", {},
                             QKeySequence(Qt::CTRL | Qt::Key_K), true)}),
        M::popup(20, "&Veri", {M::popup(21, "&Alt", {M::command(22, "&Seri", "SERIGIR", "Seri girişi")})}),
    };
}
} // namespace

TEST(CommandMenuBar, BuildsPopupsItemsAndSeparatorsInOrder) {
    CommandMenuBar bar(sampleTable());
    // Only commands are listed, depth first: the popup ids 10, 20 and 21 and the separator do not
    // appear.
    EXPECT_EQ(bar.commandIds(), (QList<int>{11, 12, 22}));
    QMenu* file = bar.popupMenu(10);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->title(), "&Dosya");
    ASSERT_EQ(file->actions().size(), 3);
    EXPECT_TRUE(file->actions().at(1)->isSeparator());
    EXPECT_EQ(file->actions().at(0), bar.action(11));
    ASSERT_NE(bar.popupMenu(21), nullptr);
    EXPECT_EQ(bar.popupMenu(21)->actions().first(), bar.action(22));
    // An unknown id gives null, so a caller must check before using the result.
    EXPECT_EQ(bar.action(99), nullptr);
}

TEST(CommandMenuBar, ActionsCarryCaptionAcceleratorAndLabel) {
    CommandMenuBar bar(sampleTable());
    QAction* open = bar.action(11);
    // The action keeps the whole text. The tab splits it for the properties: "&Aç..." before it is
    // the caption, "Ctrl+A" after it the accelerator.
    EXPECT_EQ(open->text(), "&Aç...\tCtrl+A");
    EXPECT_EQ(open->property(menuprops::caption).toString(), "&Aç...");
    EXPECT_EQ(open->property(menuprops::accelerator).toString(), "Ctrl+A");
    EXPECT_EQ(open->property(menuprops::handler).toString(), "FILEOPEN");
    EXPECT_EQ(open->property(menuprops::helpContext).toString(), "File_Open");
    EXPECT_EQ(open->property(menuprops::id).toInt(), 11);
    EXPECT_EQ(open->statusTip(), "Aç");
    EXPECT_EQ(open->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_A));
    // Item 22 has no tab in its text, so its accelerator reads as empty.
    EXPECT_EQ(bar.action(22)->property(menuprops::accelerator).toString(), "");
}

TEST(CommandMenuBar, GrayedAtBuildAndEnableByIdAndCheck) {
    CommandMenuBar bar(sampleTable());
    EXPECT_TRUE(bar.isItemEnabled(11));
    EXPECT_FALSE(bar.isItemEnabled(12));
    bar.enableItem(12);
    EXPECT_TRUE(bar.isItemEnabled(12));
    bar.disableItem(11);
    EXPECT_FALSE(bar.isItemEnabled(11));
    // An unknown id counts as disabled.
    EXPECT_FALSE(bar.isItemEnabled(99));
    // The table says nothing about a check mark for item 22, yet the mark can be set and removed
    // by id.
    EXPECT_FALSE(bar.isChecked(22));
    bar.setChecked(22, true);
    EXPECT_TRUE(bar.isChecked(22));
    bar.setChecked(22, false);
    EXPECT_FALSE(bar.isChecked(22));
}

TEST(CommandMenuBar, TriggerAndHighlightSignals) {
    CommandMenuBar bar(sampleTable());
    QSignalSpy triggered(&bar, &CommandMenuBar::commandTriggered);
    QSignalSpy highlighted(&bar, &CommandMenuBar::itemHighlighted);
    // Runs the action as a user's choice would; the signal carries the id first and the handler
    // name second.
    bar.action(22)->trigger();
    ASSERT_EQ(triggered.size(), 1);
    EXPECT_EQ(triggered.at(0).at(0).toInt(), 22);
    EXPECT_EQ(triggered.at(0).at(1).toString(), "SERIGIR");
    // No menu is open in this test, so the popup's own signal is emitted by hand. The bar answers
    // with the item's status tip.
    emit bar.popupMenu(10)->hovered(bar.action(11));
    ASSERT_EQ(highlighted.size(), 1);
    EXPECT_EQ(highlighted.at(0).at(0).toString(), "Aç");
}

TEST(CommandMenuBar, ToolbarButtonsShareTheItemsActions) {
    CommandMenuBar bar(sampleTable());
    // A button gives its image number, command id and tooltip. The empty entry becomes a
    // separator, and the callback turns the image number into an icon.
    QToolBar* tb = bar.buildToolBar({{2, 11, "Veri dosyası aç"}, {}, {3, 12, "Kapat"}, {5, 77, "Yok"}},
                                    [](int i) { return toolbarimages::icon(i); });
    ASSERT_EQ(bar.toolBar(), tb);
    const QList<QAction*> acts = tb->actions();
    ASSERT_EQ(acts.size(), 4);
    EXPECT_EQ(acts.at(0), bar.action(11));
    EXPECT_TRUE(acts.at(1)->isSeparator());
    EXPECT_EQ(acts.at(2), bar.action(12));
    // Because the action is shared, the button's tooltip, image number and icon land on the menu
    // item's action as well.
    EXPECT_EQ(bar.action(11)->toolTip(), "Veri dosyası aç");
    EXPECT_EQ(bar.action(11)->property(menuprops::image).toInt(), 2);
    EXPECT_FALSE(bar.action(11)->icon().isNull());
    // The button follows the item's state.
    auto* button = qobject_cast<QToolButton*>(tb->widgetForAction(bar.action(12)));
    ASSERT_NE(button, nullptr);
    // Disabled from the start, since the table grays item 12.
    EXPECT_FALSE(button->isEnabled());
    bar.enableItem(12);
    EXPECT_TRUE(button->isEnabled());
    // A button whose id no item has still sends its id.
    QSignalSpy triggered(&bar, &CommandMenuBar::commandTriggered);
    // Id 77 is in no menu, so this action exists for the toolbar alone.
    acts.at(3)->trigger();
    ASSERT_EQ(triggered.size(), 1);
    EXPECT_EQ(triggered.at(0).at(0).toInt(), 77);
}

TEST(CommandMenuBar, ShortcutsCanBeSwitchedOffAndBack) {
    CommandMenuBar bar(sampleTable());
    // Switching off empties the action's own shortcut, so the sequence has to be remembered
    // elsewhere for the second call to bring it back.
    bar.setShortcutsActive(false);
    EXPECT_TRUE(bar.action(11)->shortcut().isEmpty());
    bar.setShortcutsActive(true);
    EXPECT_EQ(bar.action(11)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_A));
}

TEST(CommandMenuBar, ShortcutRunsTheCommandInAWindow) {
    QMainWindow w;
    auto* bar = new CommandMenuBar(sampleTable());
    // The window takes ownership of the bar, which is why it is created with new and not deleted
    // here.
    w.setMenuBar(bar);
    w.show();
    w.activateWindow();
    // A window shortcut fires only in the active window, and activation needs its events processed
    // before any key is sent.
    QCoreApplication::processEvents();
    ASSERT_TRUE(w.isActiveWindow());
    QSignalSpy triggered(bar, &CommandMenuBar::commandTriggered);
    QTest::keyClick(&w, Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(triggered.size(), 1);
    EXPECT_EQ(triggered.at(0).at(1).toString(), "FILEOPEN");
    // A grayed item's key does nothing.
    QTest::keyClick(&w, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(triggered.size(), 1);
}

TEST(ToolbarImages, StripCellsAreSixteenPixelsAndDrawn) {
    const QPixmap& strip = toolbarimages::strip();
    EXPECT_EQ(strip.height(), 16);
    EXPECT_EQ(strip.width(), 16 * toolbarimages::cellCount);
    for (int index :
         {1, 2, 3, 4, 5, 7, 12, 21, 22, 23, 31, 48, 69, 89, 90, 91, 100, 101, 102, 112, 120, 121}) {
        const QImage img = toolbarimages::image(index).toImage();
        ASSERT_EQ(img.size(), QSize(16, 16)) << index;
        bool drawn = false;
        // Both loops stop at the first pixel that is not fully transparent, so a cell fails only
        // when nothing at all is drawn in it.
        for (int y = 0; y < 16 && !drawn; ++y)
            for (int x = 0; x < 16 && !drawn; ++x)
                drawn = qAlpha(img.pixel(x, y)) != 0;
        EXPECT_TRUE(drawn) << "image " << index << " is empty";
    }
    // Valid indexes run from 0 to cellCount - 1; the values just outside both ends give a null
    // pixmap.
    EXPECT_TRUE(toolbarimages::image(-1).isNull());
    EXPECT_TRUE(toolbarimages::image(toolbarimages::cellCount).isNull());
    EXPECT_FALSE(toolbarimages::appIcon().isNull());
}

TEST(CommandMenuBar, F1OnAHighlightedItemAsksForItsHelpContext) {
    CommandMenuBar bar(sampleTable());
    QSignalSpy help(&bar, &CommandMenuBar::helpRequested);
    QMenu* file = bar.popupMenu(10);
    // The popup's active action decides whose help context F1 asks for.
    file->setActiveAction(bar.action(11));
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // sendEvent delivers before it returns, so the spy can be read at once.
    QCoreApplication::sendEvent(file, &f1);
    ASSERT_EQ(help.size(), 1);
    EXPECT_EQ(help.at(0).at(0).toString(), "File_Open");
    // An item without a help context: the key goes on as usual.
    file->setActiveAction(bar.action(12));
    QKeyEvent again(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(file, &again);
    EXPECT_EQ(help.size(), 1);
}
