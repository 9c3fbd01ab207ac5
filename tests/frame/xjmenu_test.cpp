/*
 * Checks how a toolbar's buttons give menu items their pictures and how a menu registers and marks
 * its items. The toolbar tests append buttons before and after attaching the bar, since menu and
 * bar must go on sharing one list. The later tests build a whole shell menu or a small nested one
 * and look at the properties on its actions. POPUPCAPTIONS() outlives a single menu, so tests
 * compare its size with the size they found at their start.
 */
#include "frame/emptyshellmenu.h"
#include "frame/windowbases.h"
#include "frame/xjmenu.h"

#include <QMenu>

#include <QToolButton>
#include <gtest/gtest.h>

namespace {
using M = MenuItemSpec;
// The smallest table with two commands: popup 1 holds 11 and 12 with a separator between them. The
// tab divides a caption from its accelerator.
MenuTable table() {
    return {M::popup(1, "&Dosya",
                     {M::command(11, "&Aç\tCtrl+A", "FILEOPEN", "Aç"), M::separator(),
                      M::command(12, "&Kapat\tCtrl+K", "FILECLOSE", "Kapat")})};
}
} // namespace

TEST(XjToolbar, RecordsEveryAppendedItemSeparatorsIncluded) {
    XJTOOLBAR bar;
    bar.APPENDITEM(2, 11);
    bar.APPENDITEM(0);
    bar.APPENDITEM(3, 12);
    // The call takes the image first, the record holds the id first: APPENDITEM(2, 11) becomes
    // {11, 2, {}}. A separator is recorded as zeros.
    const MenuBitmapList expected{{11, 2, {}}, {0, 0, {}}, {12, 3, {}}};
    EXPECT_EQ(*bar.BITMAPS(), expected);
    // Handed out as itself.
    EXPECT_EQ(bar.BITMAPS().get(), bar.BITMAPS().get());
}

TEST(XjMenu, ToolbarAssignmentSharesTheListAndGivesItemsTheirImages) {
    XJMENU menu(table());
    auto* bar = new XJTOOLBAR;
    bar->APPENDITEM(2, 11);
    bar->ADDTIPTEXT(2, 11, "Veri dosyası aç");
    bar->APPENDITEM(0);
    menu.TOOLBAR(bar);
    // The same pointer, not an equal copy; this is what lets the later append reach the menu.
    EXPECT_EQ(menu.MENUBITMAPS().get(), bar->BITMAPS().get());
    EXPECT_EQ(menu.xjToolBar(), bar);
    EXPECT_EQ(menu.imageOf(11), 2);
    // Item 12 has no button yet, so its image is 0 and its icon stays null.
    EXPECT_EQ(menu.imageOf(12), 0);
    EXPECT_EQ(menu.imageOf(0), 0); // a separator never matches an item
    EXPECT_FALSE(menu.action(11)->icon().isNull());
    EXPECT_TRUE(menu.action(12)->icon().isNull());
    EXPECT_EQ(menu.action(11)->toolTip(), "Veri dosyası aç");
    // The separator counts as an action too: one button and one separator make two.
    ASSERT_EQ(bar->actions().size(), 2);
    // The button is the menu's own QAction, so both show the same state.
    EXPECT_EQ(bar->actions().at(0), menu.action(11));

    // A button appended after the assignment still reaches the menu.
    bar->APPENDITEM(3, 12);
    EXPECT_EQ(menu.imageOf(12), 3);
    EXPECT_EQ(bar->actions().size(), 3);
    EXPECT_EQ(bar->actions().at(2), menu.action(12));
}

TEST(XjMenu, OwnerAndActionsCarryThePaintersData) {
    QWidget owner;
    EMPTYSHELLMENU menu(&owner);
    EXPECT_EQ(menu.owner(), &owner);
    QAction* save = menu.action(EMPTYSHELLMENU::FileSave);
    // The caption keeps its "&" and comes without the accelerator, which has a property of its
    // own.
    EXPECT_EQ(save->property(menuprops::caption).toString(), "Kay&det");
    EXPECT_EQ(save->property(menuprops::accelerator).toString(), "Ctrl+D");
    EXPECT_EQ(save->property(menuprops::image).toInt(), 4);
    EXPECT_FALSE(save->icon().isNull());
    // Items without a toolbar button have no picture.
    EXPECT_TRUE(menu.action(EMPTYSHELLMENU::FileExit)->icon().isNull());
    EXPECT_EQ(menu.imageOf(EMPTYSHELLMENU::HelpIndex), 120);
    EXPECT_EQ(menu.imageOf(EMPTYSHELLMENU::ReportEditor), 112);
}

TEST(XjMenu, ItemsAreRegisteredPopupsFirstAndOnlyCommandsAreOwnerDrawn) {
    // Other tests in the same process may already have added captions, so only the difference
    // counts.
    const qsizetype captionsBefore = POPUPCAPTIONS().size();
    EMPTYSHELLMENU menu;
    QList<int> ids;
    for (const XJMENU::RegisteredItem& item : menu.ITEMS())
        ids << item.id;
    // Order matters here: seven ids up to 28396 come first, then a second ascending run begins
    // with 28371, which is the entry at position 7 checked below.
    EXPECT_EQ(ids,
              (QList<int>{28370, 28380, 28381, 28388, 28390, 28394, 28396, 28371, 28373, 28374, 28376, 28377,
                          28379, 28382, 28384, 28386, 28389, 28391, 28393, 28395, 28397, 28398, 28404}));
    EXPECT_EQ(menu.ITEMS().first().label.helpContext, "File");
    EXPECT_EQ(menu.ITEMS().at(7).label.handler, "FILENEW");
    EXPECT_TRUE(menu.CHILDREN().isEmpty());
    for (int id : menu.commandIds())
        EXPECT_TRUE(menu.action(id)->property(ownerDrawnProperty).toBool()) << id;
    // The entries that open popups, and the separators inside them, must stay without the
    // owner-drawn mark.
    for (QMenu* popup : menu.popupMenus()) {
        EXPECT_FALSE(popup->menuAction()->property(ownerDrawnProperty).toBool());
        for (QAction* a : popup->actions()) {
            if (a->isSeparator()) {
                EXPECT_FALSE(a->property(ownerDrawnProperty).toBool());
            }
        }
    }
    // Building the menu must not record a popup caption by itself.
    EXPECT_EQ(POPUPCAPTIONS().size(), captionsBefore);
}

TEST(WindowBases, OwnerDrawOnASubmenuRecordsItsCaptionOnce) {
    // Popup 2 is nested in popup 1, so its menuAction() is an entry that opens a submenu.
    XJMENU menu({MenuItemSpec::popup(
        1, "&Dosya", {MenuItemSpec::popup(2, "&Alt", {MenuItemSpec::command(3, "&Üç", "UC", "")})})});
    QAction* entry = menu.popupMenu(2)->menuAction();
    const qsizetype before = POPUPCAPTIONS().size();
    SETMENUITEMOWNERDRAW(entry);
    SETMENUITEMOWNERDRAW(entry); // already owner-drawn: stays so, recorded once
    // An assertion, because last() below needs a list that is not empty.
    ASSERT_EQ(POPUPCAPTIONS().size(), before + 1);
    EXPECT_EQ(POPUPCAPTIONS().last().menu, menu.popupMenu(2));
    EXPECT_EQ(POPUPCAPTIONS().last().caption, "&Alt");
    EXPECT_TRUE(entry->property(ownerDrawnProperty).toBool());
    EXPECT_TRUE(menu.action(3)->property(ownerDrawnProperty).toBool());
    // A null action must be accepted; the test passes by not crashing.
    SETMENUITEMOWNERDRAW(nullptr);
}
