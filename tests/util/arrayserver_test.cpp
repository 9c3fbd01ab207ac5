/*
 * Tests ARRAYSERVER, which keeps a current record, a field buffer, deletion marks and a filter
 * over a list of rows shared with the caller. Most tests build a server from the field list and a
 * few rows, move or edit through it, then check position, flags, values and the caller's list. A
 * registered Recorder logs the notification codes and can refuse a move by answering false to code
 * 2. The global rt settings affect the server, so the fixture resets them before each test.
 */
#include "util/arrayserver.h"

#include "platform/core/rt.h"

#include <gtest/gtest.h>

namespace {

// Records every notification; answers code 2 with `answer` (null: no answer).
struct Recorder : DataServerClient {
    // Entry i here belongs to entry i of descriptions, but only until a test clears codes alone to
    // drop the notifications of its setup steps.
    QList<int> codes;
    QVariantList descriptions;
    // Left invalid it counts as no answer and lets the move go on; false refuses it.
    QVariant answer;
    QVariant notify(int code, const QVariant& d) override {
        codes.append(code);
        descriptions.append(d);
        return code == dataserver::IntentToMove ? answer : QVariant();
    }
};

// Rows must hold their values in this order, as fields are also addressed by position: 1 is NAME,
// 4 is OK.
QList<FieldSpec> cndl() {
    return {{"NAME", "C", 5, 0}, {"AMOUNT", "N", 8, 2}, {"DAY", "D", 8, 0}, {"OK", "L", 1, 0}};
}

// Each row gets its own shared object, so a test holding the list sees what the server writes into
// a row.
RowsPtr makeRows(std::initializer_list<RowData> rows) {
    auto list = std::make_shared<RowList>();
    for (const RowData& r : rows)
        list->append(std::make_shared<RowData>(r));
    return list;
}

// Five rows whose first value is "r1" .. "r5" and second 1 .. 5.
RowsPtr five() {
    // AMOUNT equals the record number and OK is true on odd rows, so the place where a seek or
    // filter lands can be read off the values.
    return makeRows({{"r1", 1.0, QDate(2024, 1, 1), true},
                     {"r2", 2.0, QDate(2024, 1, 2), false},
                     {"r3", 3.0, QDate(2024, 1, 3), true},
                     {"r4", 4.0, QDate(2024, 1, 4), false},
                     {"r5", 5.0, QDate(2024, 1, 5), true}});
}

struct Fixture : ::testing::Test {
    // These settings outlive a test, and some tests change them.
    void SetUp() override {
        rt::settings().exact = false;
        rt::settings().deleted = false;
    }
};

using ArrayServerCore = Fixture;
using ArrayServerMoves = Fixture;

TEST_F(ArrayServerCore, EmptyTable) {
    ARRAYSERVER s(cndl(), std::make_shared<RowList>());
    // Record 1 is one past the row count of 0, which is the end-of-file position; BOF is set as
    // well.
    EXPECT_EQ(s.RECNO(), 1u);
    EXPECT_EQ(s.RECCOUNT(), 0u);
    EXPECT_TRUE(s.EOF_());
    EXPECT_TRUE(s.BOF());
    EXPECT_EQ(s.FIELDGET("NAME"), QVariant(QString()));
    EXPECT_EQ(s.FIELDGET("AMOUNT"), QVariant(0.0));
    EXPECT_EQ(s.FIELDGET("DAY"), QVariant(QDate()));
    EXPECT_EQ(s.FIELDGET("OK"), QVariant(false));
    // Put at end of file gives the default and changes nothing.
    EXPECT_EQ(s.FIELDPUT("NAME", "x"), QVariant(QString()));
    // With no rows these calls succeed without telling the client anything, not even the question
    // of code 2.
    Recorder r;
    s.registerClient(&r);
    EXPECT_TRUE(s.DELETE());
    EXPECT_TRUE(s.PACK());
    EXPECT_TRUE(s.GOTOP());
    EXPECT_TRUE(s.SKIP(1));
    EXPECT_TRUE(r.codes.isEmpty());
}

TEST_F(ArrayServerCore, FieldPosByNumberSymbolAndText) {
    ARRAYSERVER s({{"Name", "C", 5, 0}, {"AMOUNT", "N", 8, 2}}, nullptr);
    // Positions start at 1 and 0 means not found. A Symbol matches whatever its case, so
    // Symbol("name") finds "Name" while the text "NAME" does not.
    const struct {
        FieldRef ref;
        int pos;
    } cases[] = {
        {0, 0},
        {1, 1},
        {2, 2},
        {3, 0},
        {-1, 0},
        {"Name", 1},
        {"NAME", 0},  // text compares exactly: case counts
        {"Name ", 0}, // and trailing blanks count
        {Symbol("name"), 1},
        {Symbol("Amount"), 2},
        {"AMOUNT", 2},
        {"amount", 0},
        {"", 0},
        {Symbol("NOPE"), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s.FIELDPOS(c.ref), c.pos) << c.ref.name().toStdString() << " " << c.ref.position();
    EXPECT_EQ(s.FIELDNAME(1), "Name");
    EXPECT_EQ(s.FIELDNAME(9), "");
    EXPECT_EQ(s.FIELDLEN("AMOUNT"), 8);
    EXPECT_EQ(s.FIELDLEN("X"), 0);
}

TEST_F(ArrayServerCore, DefaultsAndEmptyRowByTypeLetter) {
    ARRAYSERVER s({{"C", "C", 3, 0},
                   {"N", "N", 5, 0},
                   {"D", "D", 8, 0},
                   {"L", "L", 1, 0},
                   {"M", "M", 10, 0},
                   {"X", "c", 4, 0}},
                  nullptr);
    EXPECT_EQ(s.DEFAULTVALUE(1), QVariant(QString()));
    EXPECT_EQ(s.DEFAULTVALUE(2), QVariant(0.0));
    EXPECT_EQ(s.DEFAULTVALUE(3), QVariant(QDate()));
    EXPECT_EQ(s.DEFAULTVALUE(4), QVariant(false));
    EXPECT_EQ(s.DEFAULTVALUE(5), QVariant(QString()));
    EXPECT_FALSE(s.DEFAULTVALUE(6).isValid()); // type letters compare exactly
    EXPECT_FALSE(s.DEFAULTVALUE(7).isValid()); // no such field
    // Unlike DEFAULTVALUE, an empty row fills a C field with blanks to its length, three here. The
    // unknown type letter leaves an invalid value.
    const RowData empty = *s.EMPTYROW();
    EXPECT_EQ(empty, (RowData{QString("   "), 0.0, QDate(), false, QString(), QVariant()}));
}

TEST_F(ArrayServerCore, BufferIsACopyUntilCommit) {
    RowsPtr rows = five();
    ARRAYSERVER s(cndl(), rows);
    EXPECT_EQ(s.DATA(), rows); // the caller's list itself
    // The put changes the server's buffer only; the caller's row keeps "r1" until COMMIT writes
    // the buffer back.
    EXPECT_EQ(s.FIELDPUT("NAME", "xx"), QVariant("xx"));
    EXPECT_EQ(s.FIELDGET("NAME"), QVariant("xx"));
    EXPECT_EQ(rows->at(0)->at(0), QVariant("r1"));
    s.COMMIT();
    EXPECT_EQ(rows->at(0)->at(0), QVariant("xx"));
    // The caller's own changes show after the server next arrives on the row.
    (*rows->at(1))[0] = QString("caller");
    s.SKIP(1);
    EXPECT_EQ(s.FIELDGET(1), QVariant("caller"));
}

TEST_F(ArrayServerCore, AppendedAndRefreshedRowsAreTheBuffer) {
    RowsPtr rows = five();
    ARRAYSERVER s(cndl(), rows);
    ASSERT_TRUE(s.APPEND());
    // An appended row holds the type defaults, not the blanks that EMPTYROW gives a C field.
    EXPECT_EQ(*rows->last(), (RowData{QString(), 0.0, QDate(), false}));
    s.FIELDPUT("AMOUNT", 9.5);
    EXPECT_EQ(rows->last()->at(1), QVariant(9.5)); // shows at once
    s.GOTO(2);
    // After a plain GOTO the buffer is a copy; REFRESH makes the list's row itself the buffer, so
    // the next put shows without COMMIT.
    s.REFRESH();
    s.FIELDPUT("NAME", "now");
    EXPECT_EQ(rows->at(1)->at(0), QVariant("now"));
}

TEST_F(ArrayServerCore, FieldPutValidatesAndNotifies) {
    ARRAYSERVER s(cndl(), five());
    Recorder r;
    s.registerClient(&r);
    EXPECT_FALSE(s.FIELDPUT("NOPE", "x").isValid());
    EXPECT_EQ(s.FIELDPUT("AMOUNT", "text"), QVariant(0.0)); // refused: the default
    EXPECT_EQ(s.FIELDGET("AMOUNT"), QVariant(1.0));
    // A number is not taken for a logical field, not even 1.
    EXPECT_EQ(s.FIELDPUT("OK", 1), QVariant(false));
    EXPECT_TRUE(r.codes.isEmpty());
    EXPECT_EQ(s.FIELDPUT(Symbol("amount"), 7), QVariant(7));
    // Only the accepted put notifies, with code -1 and the field's name as declared, although it
    // was asked for as "amount".
    EXPECT_EQ(r.codes, QList<int>{-1});
    EXPECT_EQ(r.descriptions.first(), QVariant("AMOUNT"));
    // Width 8 with 2 decimals: "7.00" takes four places and four blanks go before it.
    EXPECT_EQ(s.FIELDGETFORMATTED("AMOUNT"), QVariant("    7.00"));
}

TEST_F(ArrayServerCore, AppendStopsAt65535Rows) {
    auto rows = std::make_shared<RowList>();
    // One row short of the limit, so the first APPEND below succeeds and the second is refused.
    for (int i = 0; i < 65534; ++i)
        rows->append(std::make_shared<RowData>(RowData{"a", 1.0, QDate(), false}));
    ARRAYSERVER s(cndl(), rows);
    Recorder r;
    s.registerClient(&r);
    EXPECT_TRUE(s.APPEND());
    EXPECT_EQ(s.RECCOUNT(), 65535u);
    r.codes.clear();
    EXPECT_FALSE(s.APPEND());
    // The client is still asked with code 2, but code 7, which follows a completed append, does
    // not come.
    EXPECT_EQ(r.codes, QList<int>{2});
    EXPECT_EQ(s.RECCOUNT(), 65535u);
}

TEST_F(ArrayServerCore, RefusedAppendChangesNothing) {
    ARRAYSERVER s(cndl(), five());
    Recorder r;
    r.answer = false;
    s.registerClient(&r);
    EXPECT_FALSE(s.APPEND());
    EXPECT_EQ(s.RECCOUNT(), 5u);
    EXPECT_EQ(r.codes, QList<int>{2});
}

TEST_F(ArrayServerCore, DeleteRecallAndRecallAll) {
    ARRAYSERVER s(cndl(), five());
    Recorder r;
    s.registerClient(&r);
    s.GOTO(2);
    r.codes.clear();
    s.DELETE();
    EXPECT_TRUE(s.DELETED());
    EXPECT_EQ(s.RECNO(), 2u);
    // DELETE only marks the row: the position stays and code 6 is sent without asking first.
    EXPECT_EQ(r.codes, QList<int>{6});
    s.RECALL();
    EXPECT_FALSE(s.DELETED());
    s.DELETE();
    s.GOTO(4);
    s.DELETE();
    s.RECALLALL();
    // Rows 2 and 4 were both marked, so RECALLALL has to reach beyond the current row.
    EXPECT_EQ(s.ADELETED(), QList<bool>(5, false));
}

TEST_F(ArrayServerCore, PackRemovesTheCurrentRow) {
    RowsPtr rows =
        makeRows({{"a", 1.0, QDate(), false}, {"b", 2.0, QDate(), false}, {"c", 3.0, QDate(), false}});
    ARRAYSERVER s(cndl(), rows);
    Recorder r;
    s.registerClient(&r);
    s.GOTO(2);
    s.FIELDPUT("NAME", "lost"); // unsaved values go with the row
    r.codes.clear();
    s.PACK();
    // The removal is not asked for with code 2. Row "c" slides into place 2, so the record number
    // stays while the values change.
    EXPECT_EQ(r.codes, (QList<int>{3, 10}));
    EXPECT_EQ(s.RECCOUNT(), 2u);
    EXPECT_EQ(s.RECNO(), 2u);
    EXPECT_EQ(s.FIELDGET("NAME"), QVariant("c"));
    EXPECT_EQ(rows->size(), 2);
    // The last row: position goes to the new last row.
    s.PACK();
    EXPECT_EQ(s.RECNO(), 1u);
    EXPECT_FALSE(s.EOF_());
    EXPECT_EQ(s.FIELDGET("NAME"), QVariant("a"));
    // The last remaining row: empty table, only code 10.
    r.codes.clear();
    s.PACK();
    // Emptying the table by PACK leaves record 0, whereas a server created without rows starts at
    // 1.
    EXPECT_EQ(s.RECNO(), 0u);
    EXPECT_TRUE(s.EOF_());
    EXPECT_TRUE(s.BOF());
    EXPECT_EQ(r.codes, QList<int>{10});
    EXPECT_TRUE(s.APPEND());
    EXPECT_EQ(s.RECNO(), 1u);
}

TEST_F(ArrayServerCore, SuspensionCloseAndNotify) {
    ARRAYSERVER s(cndl(), five());
    Recorder r;
    s.registerClient(&r);
    s.SUSPENDNOTIFICATION();
    EXPECT_TRUE(s.APPEND());
    EXPECT_EQ(s.RECCOUNT(), 6u);
    // While suspended, the question of code 2 is answered true without reaching the client, which
    // is why the APPEND above goes through.
    EXPECT_EQ(s.NOTIFY(2), QVariant(true));
    EXPECT_TRUE(r.codes.isEmpty());
    s.RESETNOTIFICATION();
    s.RESETNOTIFICATION(); // never below 0
    EXPECT_EQ(s.NSUSPEND(), 0);
    s.FIELDPUT("NAME", "kept");
    r.codes.clear();
    s.CLOSE();
    // Closing sends code 0, and the list and the current values can still be read afterwards.
    EXPECT_EQ(r.codes, QList<int>{0});
    EXPECT_EQ(s.DATA()->last()->at(0), QVariant("kept"));
    EXPECT_EQ(s.FIELDGET("NAME"), QVariant("kept"));
    // A client with no answer does not refuse a move.
    r.answer = QVariant();
    EXPECT_EQ(s.NOTIFY(2), QVariant(true));
    r.answer = false;
    EXPECT_EQ(s.NOTIFY(2), QVariant(false));
}

// ---------------------------------------------------------------- moves

TEST_F(ArrayServerMoves, NotificationSequences) {
    struct Case {
        const char* name;
        std::function<void(ARRAYSERVER&)> op;
        QList<int> codes;
    };
    // Code 2 asks before a move and another code reports the outcome: 5 for the top, 4 for the
    // bottom, 3 for a given record. SKIP(0) on a row reports 3 twice, at end of file once. Sorting
    // by an unknown field stops after the question.
    const Case cases[] = {
        {"GOTOP", [](ARRAYSERVER& s) { s.GOTOP(); }, {2, 5}},
        {"GOBOTTOM", [](ARRAYSERVER& s) { s.GOBOTTOM(); }, {2, 4}},
        {"GOTO", [](ARRAYSERVER& s) { s.GOTO(3); }, {2, 3}},
        {"RECNO", [](ARRAYSERVER& s) { s.SETRECNO(3); }, {2, 3}},
        {"SKIP", [](ARRAYSERVER& s) { s.SKIP(2); }, {2, 3}},
        {"SKIP(0)", [](ARRAYSERVER& s) { s.SKIP(0); }, {2, 3, 3}},
        {"SKIP(0) at eof",
         [](ARRAYSERVER& s) {
             // Suspending hides the codes of GOTO(99), so the list holds only those of SKIP(0).
             s.SUSPENDNOTIFICATION();
             s.GOTO(99);
             s.RESETNOTIFICATION();
             s.SKIP(0);
         },
         {2, 3}},
        {"SEEK", [](ARRAYSERVER& s) { s.SEEK(QVariant("r4")); }, {2, 3}},
        {"SETFILTER", [](ARRAYSERVER& s) { s.SETFILTER(QStringLiteral("OK")); }, {2, 5}},
        {"CLEARFILTER", [](ARRAYSERVER& s) { s.CLEARFILTER(); }, {2, 5}},
        {"SETDELETED", [](ARRAYSERVER& s) { s.SETDELETED(true); }, {2, 5, 10}},
        {"SETDELETED non-logical", [](ARRAYSERVER& s) { s.SETDELETED(1); }, {}},
        {"SORT", [](ARRAYSERVER& s) { s.SORT("AMOUNT"); }, {2, 5}},
        {"SORT unknown field", [](ARRAYSERVER& s) { s.SORT("NOPE"); }, {2}},
        {"APPEND", [](ARRAYSERVER& s) { s.APPEND(); }, {2, 7}},
        {"DELETE", [](ARRAYSERVER& s) { s.DELETE(); }, {6}},
        {"REFRESH", [](ARRAYSERVER& s) { s.REFRESH(); }, {3}},
        {"COMMIT", [](ARRAYSERVER& s) { s.COMMIT(); }, {}},
    };
    for (const Case& c : cases) {
        // A new server for each case keeps the position, marks and filter of one from reaching the
        // next.
        ARRAYSERVER s(cndl(), five());
        Recorder r;
        s.registerClient(&r);
        c.op(s);
        EXPECT_EQ(r.codes, c.codes) << c.name;
        // A suspension left open by an operation would silence later notifications.
        EXPECT_EQ(s.NSUSPEND(), 0) << c.name;
    }
}

TEST_F(ArrayServerMoves, RefusedMoveKeepsPositionAndUnsavedValues) {
    const std::function<void(ARRAYSERVER&)> ops[] = {
        [](ARRAYSERVER& s) { s.GOTOP(); },         [](ARRAYSERVER& s) { s.GOBOTTOM(); },
        [](ARRAYSERVER& s) { s.GOTO(4); },         [](ARRAYSERVER& s) { s.SKIP(1); },
        [](ARRAYSERVER& s) { s.SKIP(0); },         [](ARRAYSERVER& s) { s.SEEK(QVariant("r5")); },
        [](ARRAYSERVER& s) { s.SETFILTER("OK"); }, [](ARRAYSERVER& s) { s.SORT(2); },
    };
    for (const auto& op : ops) {
        RowsPtr rows = five();
        ARRAYSERVER s(cndl(), rows);
        s.GOTO(2);
        // The move and the put come before the client is registered, so they are not refused and
        // their codes are not in the list.
        s.FIELDPUT("NAME", "new");
        Recorder r;
        r.answer = false;
        s.registerClient(&r);
        op(s);
        EXPECT_EQ(r.codes, QList<int>{2});
        EXPECT_EQ(s.RECNO(), 2u);
        EXPECT_EQ(s.FIELDGET("NAME"), QVariant("new"));
        // The buffer may be written back only after the client has agreed, so the list still has
        // "r2".
        EXPECT_EQ(rows->at(1)->at(0), QVariant("r2"));
        // For the SETFILTER case, a refused move must also leave the new filter unset.
        EXPECT_FALSE(s.LFILTER());
    }
}

TEST_F(ArrayServerMoves, SkipWithoutHiddenRows) {
    ARRAYSERVER s(cndl(), five());
    s.GOTO(2);
    // Steps past either end are cut off: 2 - 5 stops at record 1 with BOF, and 1 + 10 stops at 6,
    // one past the five rows.
    s.SKIP(-5);
    EXPECT_EQ(s.RECNO(), 1u);
    EXPECT_TRUE(s.BOF());
    s.SKIP(10);
    EXPECT_TRUE(s.EOF_());
    EXPECT_EQ(s.RECNO(), 6u);
    s.SKIP(0);
    EXPECT_TRUE(s.EOF_());
    EXPECT_EQ(s.RECNO(), 6u);
    s.SKIP(-1);
    EXPECT_EQ(s.RECNO(), 5u);
    EXPECT_FALSE(s.EOF_());
    EXPECT_EQ(s.FIELDGET(1), QVariant("r5"));
}

TEST_F(ArrayServerMoves, SkipZeroWritesBack) {
    RowsPtr rows = five();
    ARRAYSERVER s(cndl(), rows);
    s.FIELDPUT(1, "w");
    // SKIP(0) stays on the row but still stores the buffer, without a COMMIT.
    s.SKIP(0);
    EXPECT_EQ(rows->at(0)->at(0), QVariant("w"));
}

TEST_F(ArrayServerMoves, GotoZeroAndMarkedRows) {
    ARRAYSERVER s(cndl(), five());
    s.GOTO(3);
    // Record 0 leads to row 1 with BOF set, while a negative number, as below, leads to end of
    // file.
    s.GOTO(0);
    EXPECT_EQ(s.RECNO(), 1u);
    EXPECT_TRUE(s.BOF());
    EXPECT_FALSE(s.EOF_());
    s.GOTO(4);
    s.DELETE();
    s.SETDELETED(true);
    // GOTO by number reaches a marked row even while marked rows are hidden; moves such as SKIP
    // pass over them.
    s.GOTO(4);
    EXPECT_EQ(s.RECNO(), 4u);
    EXPECT_TRUE(s.DELETED());
    s.GOTO(-3);
    EXPECT_TRUE(s.EOF_());
    EXPECT_EQ(s.RECNO(), 6u);
}

TEST_F(ArrayServerMoves, HiddenMarkedRows) {
    RowsPtr rows = five();
    ARRAYSERVER s(cndl(), rows);
    s.GOTO(1);
    s.DELETE();
    s.GOTO(2);
    s.DELETE();
    s.SETDELETED(true);
    // SETDELETED(true) goes to the first visible row, and rows 1 and 2 are marked.
    EXPECT_EQ(s.RECNO(), 3u);
    // Passing over hidden rows must not write the buffer into them.
    EXPECT_EQ(rows->at(0)->at(0), QVariant("r1"));
    EXPECT_EQ(rows->at(1)->at(0), QVariant("r2"));
    EXPECT_EQ(s.FIELDGET(1), QVariant("r3"));
    s.GOBOTTOM();
    EXPECT_EQ(s.RECNO(), 5u);
    // On the first visible row a step back stays and sets BOF.
    s.GOTOP();
    s.SKIP(-1);
    EXPECT_EQ(s.RECNO(), 3u);
    EXPECT_TRUE(s.BOF());
    // Marked last row: GOBOTTOM steps back to the last visible row.
    s.GOTO(5);
    s.DELETE();
    s.GOBOTTOM();
    EXPECT_EQ(s.RECNO(), 4u);
    // Row 5 is now hidden, so one step goes from 4 to end of file at 6, and one step back returns
    // to 4.
    s.SKIP(1);
    EXPECT_TRUE(s.EOF_());
    EXPECT_EQ(s.RECNO(), 6u);
    s.SKIP(-1);
    EXPECT_EQ(s.RECNO(), 4u);
}

TEST_F(ArrayServerMoves, EveryRowHidden) {
    ARRAYSERVER s(cndl(), five());
    for (int i = 1; i <= 5; ++i) {
        s.GOTO(i);
        s.DELETE();
    }
    s.SETDELETED(true);
    // The search for a first visible row runs off the end, giving EOF without BOF. GOBOTTOM finds
    // none either and sets both flags.
    EXPECT_TRUE(s.EOF_());
    EXPECT_FALSE(s.BOF());
    EXPECT_EQ(s.RECNO(), 6u);
    s.GOBOTTOM();
    EXPECT_TRUE(s.EOF_());
    EXPECT_TRUE(s.BOF());
    EXPECT_EQ(s.RECNO(), 6u);
}

TEST_F(ArrayServerMoves, GlobalDeletedSettingIsReadAtConstruction) {
    rt::settings().deleted = true;
    ARRAYSERVER s(cndl(), five());
    // The global is switched back before the check, so true can only be the value the server took
    // when it was built.
    rt::settings().deleted = false;
    EXPECT_TRUE(s.SETDELETED());
}

TEST_F(ArrayServerMoves, Seek) {
    ARRAYSERVER s(cndl(), makeRows({{"ABC", 1.0, QDate(), false},
                                    {"XY", 2.0, QDate(), false},
                                    {"XZ", 3.0, QDate(), false},
                                    {"Q", 4.0, QDate(), false}}));
    // With exact off, a text matches by its beginning, so "AB" finds "ABC".
    EXPECT_TRUE(s.SEEK(QVariant("AB")));
    EXPECT_EQ(s.RECNO(), 1u);
    EXPECT_TRUE(s.SEEK(QVariant("")));
    EXPECT_EQ(s.RECNO(), 1u);
    // With exact on, "AB" no longer matches and the miss ends at 4 + 1 = 5. The next seek still
    // finds row 1 from there, so a search starts at the top.
    rt::settings().exact = true;
    EXPECT_FALSE(s.SEEK(QVariant("AB")));
    EXPECT_TRUE(s.EOF_());
    EXPECT_EQ(s.RECNO(), 5u);
    EXPECT_TRUE(s.SEEK(QVariant("ABC  "))); // trailing blanks do not count
    rt::settings().exact = false;
    EXPECT_FALSE(s.SEEK(QVariant("NONE")));
    // Row 1 has 1.0 in AMOUNT; a seek by value looks at the first column only.
    EXPECT_FALSE(s.SEEK(QVariant(1.0))); // a number against texts: no match
    // The first match marked: found even so while marked rows are shown.
    s.GOTO(2);
    s.DELETE();
    EXPECT_TRUE(s.SEEK(QVariant("XY")));
    EXPECT_EQ(s.RECNO(), 2u);
    // Hidden: stops on the next visible row, whether it matches or not.
    s.SETDELETED(true);
    // The match is hidden row 2, so the server stops on "XZ" in row 3 and SEEK still returns true.
    EXPECT_TRUE(s.SEEK(QVariant("XY")));
    EXPECT_EQ(s.RECNO(), 3u);
    EXPECT_FALSE(s.BOF());
    // A block gets each row.
    EXPECT_TRUE(s.SEEK(ARRAYSERVER::SeekBlock([](const RowData& r) { return r.at(1).toDouble() > 3; })));
    EXPECT_EQ(s.RECNO(), 4u);
}

TEST_F(ArrayServerMoves, FilterBlockSeesTheCandidateThroughRecno) {
    ARRAYSERVER s(cndl(), five());
    QList<quint32> seen;
    // RECNO is set to the row being tested while the block runs. Record numbers start at 1 and
    // list places at 0, hence the - 1.
    s.SETFILTER([&seen](ARRAYSERVER& srv, const RowsPtr& rows) {
        seen.append(srv.RECNO());
        return QVariant(rows->at(srv.RECNO() - 1)->at(1).toDouble() >= 4);
    });
    EXPECT_EQ(s.RECNO(), 4u);
    // Testing stops at the first accepted row, so row 5 is not tried. This is checked before SKIP,
    // which can run the block again.
    EXPECT_EQ(seen, (QList<quint32>{1, 2, 3, 4}));
    EXPECT_TRUE(s.LFILTER());
    EXPECT_EQ(s.FILTER(), "");
    // Rows 3 to 1 fail the filter, so the step back stays on 4 and sets BOF.
    s.SKIP(-1);
    EXPECT_EQ(s.RECNO(), 4u);
    EXPECT_TRUE(s.BOF());
}

TEST_F(ArrayServerMoves, FailingFilterHidesTheRowAndRecords) {
    ARRAYSERVER s(cndl(), five());
    Recorder r;
    s.registerClient(&r);
    // Row 1 throws and row 2 returns a number; both count as hidden, the exception does not
    // escape, and the position becomes 3.
    s.SETFILTER([](ARRAYSERVER& srv, const RowsPtr&) -> QVariant {
        if (srv.RECNO() == 1) throw std::runtime_error("boom");
        if (srv.RECNO() == 2) return QVariant(7); // not a logical
        return QVariant(true);
    });
    EXPECT_EQ(s.RECNO(), 3u);
    EXPECT_FALSE(s.FILTERERROR().isEmpty());
    // The throw must not leave notifications suspended.
    EXPECT_EQ(s.NSUSPEND(), 0);
    EXPECT_EQ(r.codes, (QList<int>{2, 5}));
}

TEST_F(ArrayServerMoves, FilterOnEmptyTableIsNotSet) {
    ARRAYSERVER s(cndl(), nullptr);
    // There is no row to try the filter on, so it is refused and LFILTER stays false.
    EXPECT_FALSE(s.SETFILTER(QStringLiteral("OK")));
    EXPECT_FALSE(s.LFILTER());
    EXPECT_EQ(s.SETFILTERTEXT("OK"), "");
}

TEST_F(ArrayServerMoves, ClearFilterShowsEveryRow) {
    ARRAYSERVER s(cndl(), five());
    s.SETFILTER(QStringLiteral("AMOUNT > 3"));
    EXPECT_EQ(s.RECNO(), 4u);
    EXPECT_TRUE(s.CLEARFILTER());
    EXPECT_EQ(s.FILTER(), "");
    EXPECT_EQ(s.RECNO(), 1u);
}

TEST_F(ArrayServerMoves, SortIsStableAndKeepsMarks) {
    RowsPtr rows = makeRows({{"c", 2.0, QDate(), false},
                             {"a", 1.0, QDate(), true},
                             {"b", 2.0, QDate(), false},
                             {"d", 1.0, QDate(), false}});
    ARRAYSERVER s(cndl(), rows);
    s.GOTO(2);
    s.DELETE();
    ASSERT_TRUE(s.SORT(Symbol("amount")));
    QStringList order;
    QList<bool> marks;
    for (s.GOTOP(); !s.EOF_(); s.SKIP(1)) {
        order << s.FIELDGET(1).toString();
        marks << s.DELETED();
    }
    // The amounts are 2, 1, 2, 1: "a" and "d" come first, then "c" and "b", each pair in its old
    // order. The mark moves with "a" from record 2 to 1.
    EXPECT_EQ(order, (QStringList{"a", "d", "c", "b"}));
    EXPECT_EQ(marks, (QList<bool>{true, false, false, false}));
    // The sort reorders the caller's own list.
    EXPECT_EQ(rows->at(0)->at(0), QVariant("a"));
    ASSERT_TRUE(s.SORT("DAY")); // every date empty: the order stays
    EXPECT_EQ(rows->at(1)->at(0), QVariant("d"));
}

TEST_F(ArrayServerMoves, SortOfMixedColumnMovesNothing) {
    RowsPtr rows =
        makeRows({{"c", 2.0, QDate(), false}, {"a", "x", QDate(), false}, {"b", 1.0, QDate(), false}});
    ARRAYSERVER s(cndl(), rows);
    // Row 3 is reached before the client is registered, so the codes are those of SORT alone, and
    // a jump to the top would show.
    s.GOTO(3);
    Recorder r;
    s.registerClient(&r);
    // The second column holds numbers and the text "x", which cannot be ordered together. SORT
    // fails after asking with code 2 and leaves list and position alone.
    EXPECT_FALSE(s.SORT(2));
    EXPECT_EQ(r.codes, QList<int>{2});
    EXPECT_EQ(s.RECNO(), 3u);
    EXPECT_EQ(rows->at(0)->at(0), QVariant("c"));
    EXPECT_EQ(s.NSUSPEND(), 0);
}

} // namespace
