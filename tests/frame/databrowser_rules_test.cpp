/*
 * Checks the rules that decide what happens to a cell edit when it ends, without any widget.
 * endEdit takes the grid, editor, column, typed text and ending key, and returns an action, the
 * text to store and two follow-up flags. A table of cases drives one parameterised test; separate
 * tests cover edits that are dropped, when the owner is asked for its count, and the column
 * formats behind the normalisation.
 */
#include "frame/databrowserrules.h"

#include <gtest/gtest.h>

using namespace talvor::databrowser;

namespace {

// One row of the table: the first fields feed endEdit, and the last four are the outcome expected
// from it.
struct Case {
    // Also becomes part of the test's name, so it must stay unique once blanks are turned into
    // underscores.
    const char* name;
    BrowserKind kind;
    EditorKind editor;
    int column;
    const char* text;
    int endChar;
    int otherFilled; // the owner's count of other filled fields
    EndEditAction action;
    // Compared only when the action is Store; the other rows leave it empty.
    const char* stored;
    bool recompute;
    bool renumber;
};

const BrowserKind YM = BrowserKind::InvestmentCosts;
const BrowserKind IM = BrowserKind::OperatingCosts;
const BrowserKind IG = BrowserKind::OperatingIncome;
const BrowserKind SG = BrowserKind::TimeSeries;
const EditorKind T = EditorKind::Text;
const EditorKind C = EditorKind::Choice;
const EndEditAction Store = EndEditAction::Store;
const EndEditAction Discard = EndEditAction::Discard;
const EndEditAction Delete = EndEditAction::DeleteRow;
const EndEditAction Refuse = EndEditAction::Refuse;

// Numbers are padded on the left to the width of their column, and a comma counts as the decimal
// sign: "1,5" in column 3 becomes 1.50 in 11 characters. When the text is too long, decimals go
// first: "123456789.99" has 12 characters and loses its last one, and "1000" in the rate column, 5
// wide, becomes "1000.". If integer digits would go too, as with "100000" there, the edit is
// refused and nothing is stored.
const Case kCases[] = {
    // Normalisation per column and browser, recomputation after columns 3 and 4.
    {"ym year", YM, T, 1, "7", kEndEnter, 3, Store, " 7", false, false},
    {"ym item as typed", YM, T, 2, "Çimento, 50 kg", kEndEnter, 3, Store, "Çimento, 50 kg", false, false},
    {"ym quantity comma", YM, T, 3, "1,5", kEndEnter, 3, Store, "       1.50", true, false},
    {"ym unit price", YM, T, 4, "2.5", kEndTab, 3, Store, "              2.50", true, false},
    {"ym amount", YM, T, 5, "10", kEndNone, 3, Store, "               10.00", false, false},
    {"ym rate", YM, T, 6, "12,345", kEndEnter, 3, Store, "12.34", false, false},
    {"im quantity", IM, T, 3, "-3", kEndEnter, 3, Store, "       3.00", true, false},
    {"im has no column 6", IM, T, 6, "abc", kEndEnter, 3, Store, "abc", false, false},
    {"ig unit price", IG, T, 4, "0.5", kEndEnter, 3, Store, "              0.50", true, false},
    {"sg row number", SG, T, 1, "4", kEndEnter, 2, Store, " 4", false, false},
    {"sg year label", SG, T, 2, "2024", kEndEnter, 2, Store, "    2024", false, false},
    {"sg year label dot closes up", SG, T, 2, "12.5", kEndEnter, 2, Store, "     125", false, false},
    {"sg production no recompute", SG, T, 3, "1500,5", kEndEnter, 2, Store, "    1500.50", false, false},
    {"letters only give blanks", YM, T, 3, "abc", kEndEnter, 3, Store, "           ", true, false},
    // Losing decimals to the width is the helper's own cut; losing integer digits is refused.
    {"decimals cut by width", YM, T, 3, "123456789.99", kEndEnter, 3, Store, "123456789.9", true, false},
    {"integer digits lost", YM, T, 3, "123456789012", kEndEnter, 3, Refuse, "", false, false},
    {"row number of 3 digits", SG, T, 1, "100", kEndEnter, 2, Refuse, "", false, false},
    {"year label of 9 digits", SG, T, 2, "123456789", kEndEnter, 2, Refuse, "", false, false},
    {"rate of 6 integer digits", YM, T, 6, "100000", kEndEnter, 3, Refuse, "", false, false},
    {"rate of 4 integer digits keeps the dot", YM, T, 6, "1000", kEndEnter, 3, Store, "1000.", false, false},
    // What ends an edit.
    {"esc discards", YM, T, 3, "1,5", kEndEsc, 3, Discard, "", false, false},
    {"esc discards an emptied cell", SG, T, 3, "", kEndEsc, 0, Discard, "", false, false},
    {"esc discards a refused text", SG, T, 1, "100", kEndEsc, 2, Discard, "", false, false},
    // Emptied cells.
    {"emptied last cell deletes row", YM, T, 3, "", kEndEnter, 0, Delete, "", false, false},
    {"emptied last cell of series renumbers", SG, T, 2, "", kEndEnter, 0, Delete, "", false, true},
    {"emptied cell of a row in use", YM, T, 2, "", kEndEnter, 1, Store, "", false, false},
    {"emptied quantity recomputes", YM, T, 3, "", kEndEnter, 2, Store, "", true, false},
    {"blanks are not empty", SG, T, 3, "   ", kEndEnter, 0, Store, "           ", false, false},
    // Combo and check-box values count as column 0: as they are.
    {"combo value as is", YM, C, 0, "1,5", kEndEnter, 3, Store, "1,5", false, false},
    {"check box value", SG, C, 0, "true", kEndNone, 3, Store, "true", false, false},
};

class EndEditRules : public ::testing::TestWithParam<Case> {};

TEST_P(EndEditRules, TypedTextColumnAndKey) {
    const Case& c = GetParam();
    EndEditInput in;
    in.kind = c.kind;
    in.editor = c.editor;
    in.column = c.column;
    in.text = QString::fromUtf8(c.text);
    in.endChar = c.endChar;
    // Plays the owner's answer: 0 means that no other field of the row is filled, so emptying this
    // one deletes the row.
    in.otherFilled = [&c] { return c.otherFilled; };
    const EndEditOutcome out = endEdit(in);
    EXPECT_EQ(out.action, c.action);
    // A refused, discarded or deleting edit stores nothing, so its value is not checked.
    if (c.action == Store) {
        EXPECT_EQ(out.value, QString::fromUtf8(c.stored));
    }
    EXPECT_EQ(out.recompute, c.recompute);
    EXPECT_EQ(out.renumber, c.renumber);
}

// Names each case after its text, since test names may hold only letters, digits and underscores:
// "ym year" becomes "ym_year".
INSTANTIATE_TEST_SUITE_P(Table, EndEditRules, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string n = info.param.name;
    // The cast matters where char is signed, because std::isalnum is undefined for negative values
    // other than EOF.
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

// Starts from an input that would be stored and changes one property in each copy, so each Discard
// has a single cause.
TEST(EndEditRules, UnchangedMovedOrObjectEditsAreDiscarded) {
    EndEditInput in;
    in.kind = BrowserKind::InvestmentCosts;
    in.column = 3;
    in.text = QStringLiteral("5");
    in.endChar = kEndEnter;

    EndEditInput unchanged = in;
    unchanged.changed = false;
    EXPECT_EQ(endEdit(unchanged).action, EndEditAction::Discard);

    EndEditInput moved = in;
    moved.sameRecord = false;
    EXPECT_EQ(endEdit(moved).action, EndEditAction::Discard);

    EndEditInput object = in;
    object.editor = EditorKind::Object;
    EXPECT_EQ(endEdit(object).action, EndEditAction::Discard);
}

// Counts the calls of otherFilled. The owner has to look through its current row to answer, so the
// rules ask only when the answer can decide between storing and deleting.
TEST(EndEditRules, OwnerIsAskedOnlyForAnEmptiedTextCell) {
    int asked = 0;
    EndEditInput in;
    in.kind = BrowserKind::TimeSeries;
    in.column = 3;
    in.endChar = kEndEnter;
    in.otherFilled = [&asked] {
        ++asked;
        return 0;
    };
    in.text = QStringLiteral("12");
    endEdit(in);
    EXPECT_EQ(asked, 0);
    in.text.clear();
    // The 0 returned here would delete the row; the test looks only at the number of calls.
    endEdit(in);
    EXPECT_EQ(asked, 1);
    in.editor = EditorKind::Choice; // an empty combo value is stored, never deletes
    EXPECT_EQ(endEdit(in).action, EndEditAction::Store);
    EXPECT_EQ(asked, 1);
}

TEST(EndEditRules, ColumnFormatsOfTheFourGrids) {
    // Width 5 with 2 decimals, which is why the table expects "12,345" to be stored as "12.34".
    EXPECT_EQ(columnFormat(BrowserKind::InvestmentCosts, 6), (ColumnFormat{true, 5, 2}));
    // Column 6 has a format in the investment grid only. A default ColumnFormat leaves the text as
    // typed, as the "im has no column 6" case shows with "abc".
    EXPECT_EQ(columnFormat(BrowserKind::OperatingIncome, 6), ColumnFormat{});
    EXPECT_EQ(columnFormat(BrowserKind::OperatingCosts, 2), ColumnFormat{});
    EXPECT_EQ(columnFormat(BrowserKind::TimeSeries, 4), ColumnFormat{});
    EXPECT_EQ(columnFormat(BrowserKind::TimeSeries, 0), ColumnFormat{});
    // Four digits cannot fit a width of 2 without losing some of the number.
    EXPECT_TRUE(losesIntegerDigits(QStringLiteral("1234"), 2, 0));
    EXPECT_TRUE(losesIntegerDigits(QStringLiteral("12,999"), 2, 0)); // 12999 closes up: 5 digits
    // Text without digits has no number to lose, so it is not refused; the table shows it stored
    // as blanks.
    EXPECT_FALSE(losesIntegerDigits(QStringLiteral("abc"), 2, 0));
}

} // namespace
