/*
 * Builds small QELTREEVIEW trees under a local owner widget and checks what ADDITEM and INSERTITEM
 * return and leave behind. Items are found by the first text of their pair, while the second is
 * what column 0 shows. A trailing true gives an item its expand button before it has children.
 * TreeView in KitPictures checks nothing of the tree itself and draws one for the eye.
 */
#include "controls/kit/qeltreeview.h"
#include "kittest.h"

#include <QWidget>
#include <gtest/gtest.h>

TEST(TreeView, TheFlagGivesAChildlessItemAnExpandButton) {
    QWidget owner;
    QELTREEVIEW tree(&owner, 1, {0, 0}, {200, 150});
    EXPECT_TRUE(tree.ADDITEM("", {"ROOT", "Kök"}));
    EXPECT_TRUE(tree.ADDITEM("ROOT", {"PLAIN", "Düz"}));
    // The parent is written "root" here and the item is fetched as "lazy" below, so names must
    // match whatever their case.
    EXPECT_TRUE(tree.ADDITEM("root", {"LAZY", "Sonra doldurulur"}, true));
    EXPECT_TRUE(tree.INSERTITEM("ROOT", "FIRST", {"FIRSTLAZY", "İlk"}, true));
    QTreeWidgetItem* plain = tree.GETITEM("PLAIN");
    QTreeWidgetItem* lazy = tree.GETITEM("lazy");
    ASSERT_TRUE(plain && lazy);
    EXPECT_EQ(plain->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicatorWhenChildless);
    EXPECT_EQ(lazy->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    EXPECT_EQ(lazy->childCount(), 0);
    QTreeWidgetItem* root = tree.GETITEM("ROOT");
    ASSERT_EQ(root->childCount(), 3);
    EXPECT_EQ(root->child(0)->text(0), "İlk");
    EXPECT_EQ(root->child(0)->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    EXPECT_EQ(root->child(2), lazy);
    // After a named sibling.
    EXPECT_TRUE(tree.INSERTITEM("ROOT", "PLAIN", {"MIDDLE", "Orta"}));
    // The children are now FIRSTLAZY, PLAIN, MIDDLE, LAZY: the new item takes index 2 and LAZY
    // moves on to 3.
    EXPECT_EQ(root->child(2)->text(0), "Orta");
}

TEST(TreeView, AFailedInsertReturnsFalseAndChangesNothing) {
    QWidget owner;
    QELTREEVIEW tree(&owner);
    ASSERT_TRUE(tree.ADDITEM("", {"ROOT", "Kök"}));
    ASSERT_TRUE(tree.ADDITEM("", {"OTHER", "Öteki"}));
    // Four refusals: an unknown parent, a name already used elsewhere in the tree, an empty name,
    // and a sibling that is not a child of the given parent.
    EXPECT_FALSE(tree.ADDITEM("NOPARENT", {"X", "x"}, true));
    EXPECT_FALSE(tree.ADDITEM("ROOT", {"OTHER", "aynı ad"}, true));
    EXPECT_FALSE(tree.ADDITEM("ROOT", {"", "adsız"}, true));
    EXPECT_FALSE(tree.INSERTITEM("ROOT", "OTHER", {"Y", "kardeşi değil"}, true));
    EXPECT_FALSE(tree.GETITEM("X"));
    EXPECT_FALSE(tree.GETITEM("Y"));
    EXPECT_EQ(tree.GETITEM("ROOT")->childCount(), 0);
    EXPECT_EQ(tree.GETITEM("OTHER")->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

TEST(KitPictures, TreeView) {
    QWidget owner;
    owner.resize(240, 160);
    QELTREEVIEW tree(&owner, 1, {0, 0}, {240, 160});
    tree.ADDITEM("", {"ROOT", "Yatırım kalemleri"});
    tree.ADDITEM("ROOT", {"LAND", "Arazi"});
    tree.ADDITEM("ROOT", {"BUILDINGS", "Binalar (sonra doldurulur)"}, true);
    tree.ADDITEM("ROOT", {"MACHINES", "Makineler (sonra doldurulur)"}, true);
    tree.ADDITEM("", {"COSTS", "Giderler"}, true);
    tree.expandItem(tree.GETITEM("ROOT"));
    owner.show();
    kittest::savePicture(kittest::picture(&owner), "qeltreeview");
}
