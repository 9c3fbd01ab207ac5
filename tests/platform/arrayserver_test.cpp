/*
 * Tests a table server that keeps its rows of text in memory. The tests build a server from
 * structure() and rows(), move or change it, and compare its position and its rows; a registered
 * Recorder shows which notifications went out and in what order. Records and fields count from 1,
 * while the lists returned by data() count from 0. The position one past the last record is the
 * end of data. Moving, appending, deleting and packing first ask the clients, who can refuse; a
 * field change is reported without asking.
 */
#include "platform/arrayserver.h"

#include <gtest/gtest.h>

namespace {

// Stores kind and description side by side, so the same index in both lists belongs to one
// notification.
struct Recorder : DataServerClient {
    QList<int> kinds;
    QVariantList descriptions;
    bool refuse = false;
    QVariant notify(int kind, const QVariant& d) override {
        kinds.append(kind);
        descriptions.append(d);
        // Returning false is the veto. The invalid QVariant returned otherwise raises no
        // objection.
        if (kind == dataserver::IntentToMove && refuse) return false;
        return {};
    }
};

QList<FieldSpec> structure() {
    return {{"YIL", "C", 2, 0}, {"KALEM", "C", 5, 0}};
}

QList<QStringList> rows(int n) {
    QList<QStringList> r;
    // Values are padded to the widths in structure(): row 1 is " 1" and "k1   ". That holds for n
    // up to 9; "k10   " would be six characters long.
    for (int i = 1; i <= n; ++i)
        r.append({QString::number(i).rightJustified(2), QString("k%1   ").arg(i)});
    return r;
}

// With no rows, record 1 is already one past the last, so both ends are reported at once. Reading
// there gives blanks of the field's width, and writing or deleting is refused.
TEST(ArrayServer, EmptyTableIsAtEndOfData) {
    ArrayServer s(structure(), {});
    EXPECT_TRUE(s.used());
    EXPECT_EQ(s.recCount(), 0);
    EXPECT_EQ(s.recNo(), 1);
    EXPECT_TRUE(s.eof());
    EXPECT_TRUE(s.bof());
    EXPECT_EQ(s.fieldGet("KALEM"), "     ");
    EXPECT_FALSE(s.fieldPut("KALEM", "x"));
    EXPECT_FALSE(s.deleteRecord());
}

// Rows alone do not put a server in use; it needs fields.
TEST(ArrayServer, WithoutStructureItIsNotInUse) {
    ArrayServer s({}, rows(2));
    EXPECT_FALSE(s.used());
}

TEST(ArrayServer, WorksOnItsOwnCopy) {
    QList<QStringList> table = rows(2);
    ArrayServer s(structure(), table);
    ASSERT_TRUE(s.fieldPut(2, "yeni"));
    // Field 2 is index 1 of the row. The caller's list keeps its old value, while the server's
    // copy holds the new one padded to five characters.
    EXPECT_EQ(table[0][1], "k1   ");
    EXPECT_EQ(s.data()[0][1], "yeni ");
}

TEST(ArrayServer, TextFieldsHoldExactlyTheirLength) {
    ArrayServer s(structure(), rows(1));
    s.fieldPut("KALEM", "uzun kalem");
    // A longer text is cut to the five characters of the field, which here keeps the blank after
    // "uzun".
    EXPECT_EQ(s.fieldGet("KALEM"), "uzun ");
    s.fieldPut("YIL", "7");
    EXPECT_EQ(s.fieldGet(1), "7 ");
    // Position 0 means that no field has the name; letter case and trailing blanks both count.
    EXPECT_EQ(s.fieldPos("kalem"), 0); // names compare exactly
    EXPECT_EQ(s.fieldPos("KALEM "), 0);
}

// The first row lacks KALEM and gets five blanks. The third value of the second row has no field
// but is kept.
TEST(ArrayServer, ShortRowsGetBlankFieldsAndLongRowsKeepTheirExtras) {
    ArrayServer s(structure(), {{"1 "}, {"2 ", "ab   ", "extra"}});
    EXPECT_EQ(s.data()[0], (QStringList{"1 ", "     "}));
    EXPECT_EQ(s.data()[1], (QStringList{"2 ", "ab   ", "extra"}));
}

TEST(ArrayServer, AppendAddsABlankCurrentRowAndNotifies) {
    ArrayServer s(structure(), rows(2));
    Recorder r;
    s.registerClient(&r);
    ASSERT_TRUE(s.append());
    EXPECT_EQ(s.recNo(), 3);
    EXPECT_EQ(s.data()[2], (QStringList{"  ", "     "}));
    // Permission is asked before the row is added; the report follows once it exists.
    EXPECT_EQ(r.kinds, (QList<int>{dataserver::IntentToMove, dataserver::Append}));
}

// The refusal must stop the operation before anything is touched, so the deletion mark, the row
// count and the position are all checked afterwards.
TEST(ArrayServer, ARefusedMoveChangesNothing) {
    ArrayServer s(structure(), rows(3));
    Recorder r;
    r.refuse = true;
    s.registerClient(&r);
    EXPECT_FALSE(s.append());
    EXPECT_FALSE(s.goTo(3));
    EXPECT_FALSE(s.skip(1));
    EXPECT_FALSE(s.deleteRecord());
    EXPECT_FALSE(s.deleted());
    EXPECT_FALSE(s.pack());
    EXPECT_EQ(s.recCount(), 3);
    EXPECT_EQ(s.recNo(), 1);
}

TEST(ArrayServer, FieldPutReportsTheFieldName) {
    ArrayServer s(structure(), rows(1));
    Recorder r;
    s.registerClient(&r);
    s.fieldPut(2, "a");
    // One notification only: writing a field asks no permission to move. The field was addressed
    // by number, yet the description carries its name.
    EXPECT_EQ(r.kinds, QList<int>{dataserver::FieldChange});
    EXPECT_EQ(r.descriptions[0].toString(), "KALEM");
}

TEST(ArrayServer, MovesAndEndOfData) {
    ArrayServer s(structure(), rows(3));
    struct Case {
        std::function<bool()> move;
        int recNo;
        bool eof;
        bool bof;
    };
    // The moves run in order on one server, each starting where the last one ended. From record 3
    // a skip leads to 4, the end of data, and a further skip stays there. Skipping back by 5 from
    // record 3 stops at 1 and sets bof, which goTop() does not. Record numbers 0 and 9 both lead
    // to the end of data.
    const QList<Case> cases = {
        {[&] { return s.goBottom(); }, 3, false, false}, {[&] { return s.skip(1); }, 4, true, false},
        {[&] { return s.skip(1); }, 4, true, false},     {[&] { return s.skip(-1); }, 3, false, false},
        {[&] { return s.skip(-5); }, 1, false, true},    {[&] { return s.goTo(2); }, 2, false, false},
        {[&] { return s.skip(0); }, 2, false, false},    {[&] { return s.goTo(0); }, 4, true, false},
        {[&] { return s.goTo(9); }, 4, true, false},     {[&] { return s.goTop(); }, 1, false, false},
    };
    for (int i = 0; i < cases.size(); ++i) {
        // A failed move would falsify every later step, so the test stops here.
        ASSERT_TRUE(cases[i].move()) << i;
        EXPECT_EQ(s.recNo(), cases[i].recNo) << i;
        EXPECT_EQ(s.eof(), cases[i].eof) << i;
        EXPECT_EQ(s.bof(), cases[i].bof) << i;
    }
}

TEST(ArrayServer, DeleteMarksAndPackRemoves) {
    ArrayServer s(structure(), rows(3));
    Recorder r;
    s.registerClient(&r);
    s.goTo(2);
    // Drops what goTo() reported, so that the list below starts with the deletion.
    r.kinds.clear();
    ASSERT_TRUE(s.deleteRecord());
    EXPECT_TRUE(s.deleted());
    EXPECT_EQ(s.recCount(), 3);
    s.pack();
    EXPECT_EQ(s.recCount(), 2);
    // The record number stays at 2 while the rows close up, so the current record is now the
    // former third.
    EXPECT_EQ(s.recNo(), 2);
    EXPECT_EQ(s.fieldGet(2), "k3   "); // the row that followed
    EXPECT_EQ(r.kinds, (QList<int>{dataserver::IntentToMove, dataserver::Delete, dataserver::IntentToMove,
                                   dataserver::FileChange}));
}

TEST(ArrayServer, PackingTheLastRowLeavesEndOfData) {
    ArrayServer s(structure(), rows(2));
    s.goBottom();
    s.deleteRecord();
    // Record 2 no longer exists, and staying at number 2 with one row left is the end of data.
    s.pack();
    EXPECT_EQ(s.recCount(), 1);
    EXPECT_TRUE(s.eof());
    s.goTop();
    s.deleteRecord();
    s.pack();
    EXPECT_EQ(s.recCount(), 0);
    EXPECT_TRUE(s.eof());
}

// The second close() finds the server already closed and sends nothing. The rows remain readable
// through data().
TEST(ArrayServer, CloseNotifiesOnceAndKeepsTheRows) {
    ArrayServer s(structure(), rows(2));
    Recorder r;
    s.registerClient(&r);
    s.close();
    s.close();
    EXPECT_EQ(r.kinds, QList<int>{dataserver::Close});
    EXPECT_FALSE(s.used());
    EXPECT_EQ(s.data().size(), 2);
}

TEST(ArrayServer, SuspendedServerStillWorks) {
    ArrayServer s(structure(), rows(1));
    Recorder r;
    s.registerClient(&r);
    {
        NotificationSuspender quiet(&s);
        EXPECT_TRUE(s.append());
        s.fieldPut(1, "5");
    }
    // Checked after the suspender has gone: notifications held off in the block are dropped, not
    // delivered late.
    EXPECT_TRUE(r.kinds.isEmpty());
    // append() made the new row current, so the value went into index 1.
    EXPECT_EQ(s.data()[1][0], "5 ");
}

} // namespace
