#include "frame/itemrow.h"

#include "platform/core/codepage.h"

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

TEST(ItemRow, ChangedFieldsHoldTheirTextsAndTheOthersStillReadTheRecord) {
    const auto records = twoRecords();
    const QStringList stored{" 3", QString::fromUtf8("Şeker "), "    "};
    // Every order of changing the three fields, one field changed twice.
    const QList<QList<int>> orders = {{1}, {2, 0}, {0, 2, 1}, {1, 0, 1, 2}, {2, 1, 0}};
    for (const QList<int>& order : orders) {
        ItemRow row(records, 0);
        QStringList expected = stored;
        QList<ItemRow> copies;
        QList<QStringList> then;
        for (int i : order) {
            const QString text = QStringLiteral("t%1-%2").arg(i).arg(copies.size());
            row.set(i, text);
            expected[i] = text;
            copies.append(row);
            then.append(expected);
            EXPECT_EQ(row.toStringList(), expected);
        }
        // Each copy keeps the texts it had; moves and assignments carry them.
        for (qsizetype c = 0; c < copies.size(); ++c)
            EXPECT_EQ(copies[c].toStringList(), then[c]);
        ItemRow moved(std::move(copies.last()));
        EXPECT_EQ(moved.toStringList(), expected);
        ItemRow assigned;
        assigned = moved;
        EXPECT_EQ(assigned, expected);
        assigned = ItemRow(records, 9);
        EXPECT_EQ(assigned[1], QString::fromUtf8("İşçi  "));
        // The bytes of the fields left alone are offered as stored; those of
        // a changed field, where offered, are the code page's for its text.
        int length = 0;
        for (int i = 0; i < 2; ++i) {
            const char* bytes = row.storedField(i, &length);
            if (order.contains(i)) {
                if (bytes) {
                    EXPECT_EQ(QByteArray(bytes, length), cp1254::encode(expected[i]));
                }
            } else {
                ASSERT_NE(bytes, nullptr);
                EXPECT_EQ(QByteArray(bytes, length), records->bytes.mid(i == 0 ? 1 : 3, i == 0 ? 2 : 6));
            }
        }
        EXPECT_EQ(row.storedField(2, &length), nullptr); // the file lacks it
    }
    ItemRow own{"a", "b"};
    int length = 0;
    EXPECT_EQ(own.storedField(0, &length), nullptr);
    // Appending gives the row texts of its own, the changed ones included.
    ItemRow grown(records, 0);
    grown.set(1, QStringLiteral("x"));
    grown << QStringLiteral("ek");
    EXPECT_EQ(grown.toStringList(), (QStringList{" 3", "x", "    ", "ek"}));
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

TEST(ItemRow, OneChangedFieldIsKeptAsItsBytesWhereTheCodePageHoldsItsText) {
    const auto records = twoRecords();
    struct Case {
        QString text;
        bool bytes; // offered as code page bytes
    };
    const QList<Case> cases = {
        {QStringLiteral("Un"), true},
        {QString::fromUtf8("Şeker ve İçki ğüşıöç €"), true},
        {QStringLiteral("daha uzun bir metin, alanın genişliğinden uzun"), true},
        // Blanks that end a text are not stored with it, wherever it is kept.
        {QStringLiteral("Un    "), true},
        {QStringLiteral(" x "), true},
        {QStringLiteral("   "), true},
        {QStringLiteral("Yirmi iki karakter ğüş").leftJustified(30), true},
        {QStringLiteral("Yirmi üç karakter ğüşıö").leftJustified(30), true},
        {QStringLiteral("Un").leftJustified(258), true},
        {QString::fromUtf8("中文"), false},
        {QString::fromUtf8("Ürün 😀"), false},
        {QString(), false},
        {QStringLiteral(""), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        ItemRow row(records, 9);
        row.set(1, QStringLiteral("önce"));
        const ItemRow before = row;
        row.set(1, c.text);
        EXPECT_EQ(row[1], c.text);
        EXPECT_EQ(row[1].isNull(), c.text.isNull());
        EXPECT_EQ(row.toStringList(), (QStringList{" 4", c.text, "    "}));
        int length = 0;
        const char* bytes = row.storedField(1, &length);
        EXPECT_EQ(bytes != nullptr, c.bytes);
        if (bytes) {
            const QByteArray stored(bytes, length);
            EXPECT_EQ(stored + QByteArray(c.text.size() - length, ' '), cp1254::encode(c.text));
        }
        // The copy taken before keeps its own text, and so does the row
        // through copies, moves and a change of another field.
        EXPECT_EQ(before[1], QString::fromUtf8("önce"));
        ItemRow moved = std::move(row);
        ItemRow copy = moved;
        EXPECT_EQ(copy[1], c.text);
        copy.set(0, QStringLiteral("99"));
        EXPECT_EQ(copy.toStringList(), (QStringList{"99", c.text, "    "}));
        EXPECT_EQ(copy.storedField(1, &length), nullptr);
        EXPECT_EQ(moved.toStringList(), (QStringList{" 4", c.text, "    "}));
        moved << QStringLiteral("ek");
        EXPECT_EQ(moved.toStringList(), (QStringList{" 4", c.text, "    ", "ek"}));
    }
    // Many rows changed: their bytes fill several blocks and each row keeps its own.
    ItemTable table;
    for (int i = 0; i < 100000; ++i)
        table.append(ItemRow(records, i % 2 ? 9 : 0));
    for (int i = 0; i < table.size(); ++i)
        table[i].set(1, QStringLiteral("Kalem %1").arg(i).leftJustified(i % 300));
    for (int i = 0; i < table.size(); i += 997)
        EXPECT_EQ(table[i][1], QStringLiteral("Kalem %1").arg(i).leftJustified(i % 300));
    EXPECT_EQ(table.last()[0], " 4");
}
