#include "frame/itemrow.h"

#include <gtest/gtest.h>

using talvor::ItemRecords;
using talvor::ItemRow;
using talvor::ItemTable;

namespace {

// Two records of 1 + 2 + 6 bytes (deletion mark, year, item) for a group of
// year, item and a field the file lacks (width 4).
QExplicitlySharedDataPointer<const ItemRecords> twoRecords() {
    auto records = new ItemRecords;
    records->bytes = QByteArray("  3\xDE"
                                "eker "
                                "  4\xDD\xFE\xE7i  ");
    records->fields = {{1, 2, 2}, {3, 6, 6}, {-1, 0, 4}};
    return QExplicitlySharedDataPointer<const ItemRecords>(records);
}

} // namespace

TEST(ItemRow, AStoredRowDecodesItsFieldsAndBlanksTheFieldsItsFileLacks) {
    const auto records = twoRecords();
    const ItemRow first(records, 0), second(records, 9);
    ASSERT_EQ(first.size(), 3);
    EXPECT_EQ(first.at(0), " 3");
    EXPECT_EQ(first[1], QString::fromUtf8("Şeker "));
    EXPECT_EQ(second[1], QString::fromUtf8("İşçi  "));
    EXPECT_EQ(second[2], "    ");
    EXPECT_EQ(second.toStringList(), (QStringList{" 4", QString::fromUtf8("İşçi  "), "    "}));
    EXPECT_EQ(first, (QStringList{" 3", QString::fromUtf8("Şeker "), "    "}));
    EXPECT_FALSE(first == second);
    EXPECT_EQ(ItemRow(records, 9), second);
}

TEST(ItemRow, AChangeGivesTheRowTextsOfItsOwnAndTouchesNothingElse) {
    const auto records = twoRecords();
    ItemTable table{ItemRow(records, 0), ItemRow(records, 9)};
    const ItemTable before = table;
    table[0].set(1, QStringLiteral("Un"));
    table[1] << QStringLiteral("ek");
    EXPECT_EQ(table[0], (QStringList{" 3", "Un", "    "}));
    EXPECT_EQ(table[1], (QStringList{" 4", QString::fromUtf8("İşçi  "), "    ", "ek"}));
    EXPECT_EQ(before[0][1], QString::fromUtf8("Şeker "));
    EXPECT_EQ(before[1].size(), 3);
    EXPECT_EQ(records->bytes.mid(3, 6), QByteArray("\xDE"
                                                   "eker "));
}

TEST(ItemRow, TablesGoToTextListsAndBackUnchanged) {
    const auto records = twoRecords();
    const ItemTable table{ItemRow(records, 9), ItemRow{"12", "Elle", ""}, ItemRow()};
    const QList<QStringList> texts = talvor::toStringLists(table);
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[0], (QStringList{" 4", QString::fromUtf8("İşçi  "), "    "}));
    EXPECT_EQ(texts[1], (QStringList{"12", "Elle", ""}));
    EXPECT_TRUE(texts[2].isEmpty());
    EXPECT_EQ(talvor::toItemTable(texts), table);
}
