/*
 * Checks the two tests that decide whether enough data is present for the analyses. Both read the
 * tables in the global talvor::state(), so a case is set up by assigning tables there and then
 * calling the function. ISALLOKAY is content with one usable row in each of three tables, while
 * SALLOKAY wants four rows and is failed by a blank field in one of them.
 */
#include "frame/readiness.h"
#include "frame/talvorstate.h"

#include <gtest/gtest.h>

using talvor::ItemRow;
using talvor::ItemTable;

namespace {

// year, item, quantity, unit price, amount
ItemRow costRow(const QString& year, const QString& amount) {
    return {year, "Kalem", "1", "100", amount};
}

// Empties the global tables on entry and again on leaving, so a test that stops early passes no
// rows on to the next.
struct StateReset {
    StateReset() { talvor::state().resetDataModel(); }
    ~StateReset() { talvor::state().resetDataModel(); }
};

} // namespace

TEST(Readiness, IsAllOkayNeedsAYearAndAmountInEachOfTheThreeTables) {
    StateReset reset;
    auto& s = talvor::state();
    struct Case {
        const char* name;
        ItemTable yat, mas, gel;
        bool expected;
    };
    // The year "0" counts as filled in; blankness is what matters, not the value.
    const ItemRow full = costRow("0", "1000.00");
    const Case cases[] = {
        {"all empty", {}, {}, {}, false},
        {"complete", {full}, {full}, {full}, true},
        {"income empty", {full}, {full}, {}, false},
        {"costs empty", {}, {full}, {full}, false},
        {"operating costs empty", {full}, {}, {full}, false},
        {"blank year does not count", {full}, {full}, {costRow("  ", "5")}, false},
        {"blank amount does not count", {full}, {costRow("1", "     ")}, {full}, false},
        {"one good row among bad ones", {costRow("", "1"), full}, {full}, {costRow("2", ""), full}, true},
        {"other fields play no part", {{"1", "", "", "", "9"}}, {{"1", " ", " ", " ", "9"}}, {full}, true},
        {"short row is blank", {{"1"}}, {full}, {full}, false},
    };
    for (const Case& c : cases) {
        // All three tables are replaced for each case, so nothing carries over from the one
        // before.
        s.aYatMas = c.yat;
        s.aIsMas = c.mas;
        s.aIsGel = c.gel;
        EXPECT_EQ(ISALLOKAY(), c.expected) << c.name;
    }
}

TEST(Readiness, SallOkayNeedsFourCompleteTimeSeriesRows) {
    StateReset reset;
    auto& s = talvor::state();
    const ItemRow row = {" 1", "2001    ", "      1000.0"};
    struct Case {
        const char* name;
        ItemTable seri;
        bool expected;
    };
    // The three cases with a blank field still have four rows, so it is the blank and not the
    // count that fails them.
    const Case cases[] = {
        {"empty", {}, false},
        {"three rows", {row, row, row}, false},
        {"four rows", {row, row, row, row}, true},
        {"five rows", {row, row, row, row, row}, true},
        {"blank production", {row, row, row, {" 4", "2004", "    "}}, false},
        {"blank number", {row, {"  ", "2002", "5"}, row, row}, false},
        {"blank year label", {row, row, {"3", "        ", "5"}, row}, false},
    };
    for (const Case& c : cases) {
        s.aSeri = c.seri;
        EXPECT_EQ(SALLOKAY(), c.expected) << c.name;
    }
}
