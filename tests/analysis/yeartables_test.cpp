/*
 * Checks how the item rows kept in the shared state become tables of one amount per year, and how
 * the gaps in those tables are filled. DYATMAS, DISMAS, DISGEL and DISAMORT read the item tables
 * of talvor::state() and return a year table. ACOMPANSATE takes no argument and changes the year
 * tables held in the state, so a result must be stored there before it runs. Because the state is
 * shared, resetState() comes before the rows of a test or loop pass are set up.
 */
#include "analysis/reportlines.h"
#include "analysis/yeartables.h"
#include "analysisfixture.h"
#include "frame/fonksgenel.h"

#include <gtest/gtest.h>
#include <tuple>

using namespace analysistest;
using talvor::YearTable;

namespace {

// The rows keep the order in which they are written, so a comparison with this table also checks
// the sorting.
YearTable years(std::initializer_list<std::pair<int, double>> rows) {
    YearTable t;
    for (const auto& [y, a] : rows)
        t.append({y, a});
    return t;
}

} // namespace

// The rows come in the order 2, 0, 0. Year 0 adds up to 1000 + 500 = 1500 and moves to the front.
// DYATMAS leaves the missing year 1 out; only the gap filling adds it, with 0.
TEST(YearTables, TotalsPerYearSortedAndGapFilled) {
    resetState();
    auto& s = talvor::state();
    s.aYatMas = {investment("2", "300"), investment("0", "1000"), investment("0", "500")};
    EXPECT_EQ(DYATMAS(), years({{0, 1500}, {2, 300}}));
    s.aYilYat = DYATMAS();
    ACOMPANSATE();
    EXPECT_EQ(s.aYilYat, years({{0, 1500}, {1, 0}, {2, 300}}));
}

// An empty year or an empty amount drops the row. "0.00" is an amount, and "abc" reads as 0, so
// years 4 and 1 both stay with a zero.
TEST(YearTables, RowsWithoutYearOrAmountAreLeftOutAndZeroCounts) {
    resetState();
    auto& s = talvor::state();
    s.aIsMas = {operating("", "100"), operating("3", ""), operating("4", "0.00"), operating("1", "abc")};
    EXPECT_EQ(DISMAS(), years({{1, 0}, {4, 0}}));
    s.aIsMas.clear();
    EXPECT_TRUE(DISMAS().isEmpty());
}

// Besides its table, DISGEL writes nMaxGelYil: the highest income year, here 7 although that row
// comes first, or 0 without income.
TEST(YearTables, IncomeSetsLastIncomeYearOnEveryRun) {
    resetState();
    auto& s = talvor::state();
    s.aIsGel = {operating("7", "10"), operating("3", "10")};
    DISGEL();
    EXPECT_EQ(s.nMaxGelYil, 7);
    // A later run without income does not keep the earlier life.
    s.aIsGel.clear();
    EXPECT_TRUE(DISGEL().isEmpty());
    EXPECT_EQ(s.nMaxGelYil, 0);
}

// 10 % of 1000 is 100 a year for 100 / 10 = 10 years. The first charge falls in the year after the
// investment, so the table runs from 1 to 10.
TEST(YearTables, DepreciationOneItem) {
    resetState();
    talvor::state().aYatMas = {investment("0", "1000", "10")};
    const YearTable t = DISAMORT();
    ASSERT_EQ(t.size(), 10);
    for (int k = 1; k <= 10; ++k)
        EXPECT_EQ(t.at(k - 1), (talvor::YearAmount{k, 100.0})) << k;
    // The gap filling puts year 0 in front with nothing charged, which makes 11 rows.
    talvor::state().aYilAmort = t;
    ACOMPANSATE();
    ASSERT_EQ(talvor::state().aYilAmort.size(), 11);
    EXPECT_EQ(talvor::state().aYilAmort.first(), (talvor::YearAmount{0, 0.0}));
}

// The first item charges 100 in years 1 to 10. The second, 2 % of 500, charges 10 for 50 years
// from year 2, up to year 51. They overlap in years 2 to 10, giving 110. Swapping the items must
// not change the sums.
TEST(YearTables, DepreciationOverlappingItemsInEitherOrder) {
    for (bool reversed : {false, true}) {
        resetState();
        talvor::ItemTable items = {investment("0", "1000", "10"), investment("1", "500", "2")};
        if (reversed) std::swap(items[0], items[1]);
        talvor::state().aYatMas = items;
        const YearTable t = DISAMORT();
        ASSERT_EQ(t.size(), 51);
        EXPECT_DOUBLE_EQ(t.at(0).amount, 100.0);
        for (int y = 2; y <= 10; ++y)
            EXPECT_DOUBLE_EQ(t.at(y - 1).amount, 110.0) << y;
        for (int y = 11; y <= 51; ++y)
            EXPECT_DOUBLE_EQ(t.at(y - 1).amount, 10.0) << y;
        for (int k = 1; k <= 51; ++k)
            EXPECT_EQ(t.at(k - 1).year, k);
    }
}

// The life is 100 divided by the rate, rounded to the nearest year: 100 / 15 = 6.67 gives 7, and
// 100 / 30 = 3.33 gives 3.
TEST(YearTables, DepreciationLivesAndSkippedRates) {
    struct Case {
        const char* rate;
        int life;
    };
    for (const Case& c : {Case{"10", 10}, Case{"3", 33}, Case{"15", 7}, Case{"30", 3}}) {
        resetState();
        talvor::state().aYatMas = {investment("0", "100", c.rate)};
        const YearTable t = DISAMORT();
        ASSERT_EQ(t.size(), c.life) << c.rate;
        // The charge is the amount times the rate, whatever the rounded life.
        EXPECT_DOUBLE_EQ(t.first().amount, talvor::numberOf(c.rate)) << c.rate;
    }
    // A rate of zero or an empty one gives no life, so these items add no rows.
    resetState();
    talvor::state().aYatMas = {investment("0", "100", "0"), investment("1", "100", ""),
                               investment("1", "100")};
    EXPECT_TRUE(DISAMORT().isEmpty());
}

TEST(YearTables, DepreciationChargeAtTheHalfCentRoundsUp) {
    // 15 % of 123456.70 is 18518.505, held as 18518.504999999997; 25 % of
    // 8994746.78 is 2248686.695.
    for (const auto& [amount, rate, charge] :
         {std::tuple{"123456.70", "15", 18518.51}, std::tuple{"8994746.78", "25", 2248686.70}}) {
        resetState();
        talvor::state().aYatMas = {investment("0", amount, rate)};
        const YearTable t = DISAMORT();
        ASSERT_FALSE(t.isEmpty()) << amount;
        // This passes for an unrounded charge that rounds to the right cent; the next check needs
        // the table itself to hold the rounded charge.
        EXPECT_EQ(talvor::analysis::rr(t.first().amount, 2), talvor::analysis::rr(charge, 2)) << amount;
        EXPECT_DOUBLE_EQ(t.first().amount, charge) << amount;
    }
}

// DISAMORT itself writes the zero rows for years 1 and 2, without the gap filling. At 50 % the
// life is two years, 3 and 4.
TEST(YearTables, DepreciationOfALaterItemStartsAfterItsYear) {
    resetState();
    talvor::state().aYatMas = {investment("2", "1000", "50")};
    EXPECT_EQ(DISAMORT(), years({{1, 0}, {2, 0}, {3, 500}, {4, 500}}));
}

// A missing year repeats the amount of the row before it, as years 4 and 5 repeat 100. Years
// before the first row have nothing to repeat and get 0.
TEST(YearTables, GapFillingRepeatsOnlyAfterTheInitialPeriod) {
    resetState();
    auto& s = talvor::state();
    s.nIlkYatSure = 2;
    s.aYilGel = years({{3, 100}, {6, 200}});
    ACOMPANSATE();
    EXPECT_EQ(s.aYilGel, years({{0, 0}, {1, 0}, {2, 0}, {3, 100}, {4, 100}, {5, 100}, {6, 200}}));

    // The three tables get the same rows, so that only the kind of table can make their fillers
    // differ.
    s.nIlkYatSure = 1;
    s.aYilGel = years({{2, 40}, {4, 80}});
    s.aYilMas = years({{2, 40}, {4, 80}});
    s.aYilYat = years({{2, 40}, {4, 80}});
    ACOMPANSATE();
    EXPECT_EQ(s.aYilGel, years({{0, 0}, {1, 0}, {2, 40}, {3, 40}, {4, 80}}));
    EXPECT_EQ(s.aYilMas, s.aYilGel);
    // Investment fillers are always 0.
    EXPECT_EQ(s.aYilYat, years({{0, 0}, {1, 0}, {2, 40}, {3, 0}, {4, 80}}));
}

TEST(YearTables, GapFillingLeavesContiguousAndEmptyTablesAlone) {
    resetState();
    auto& s = talvor::state();
    s.nIlkYatSure = 1;
    s.aYilMas = years({{0, 5}, {1, 6}, {2, 7}});
    ACOMPANSATE();
    EXPECT_EQ(s.aYilMas, years({{0, 5}, {1, 6}, {2, 7}}));
    EXPECT_TRUE(s.aYilGel.isEmpty());
    // A period below 1 has nothing to repeat before the first row.
    s.nIlkYatSure = 0;
    // Year 1 lies past a period of 0, yet it still gets 0 because no row comes before it.
    s.aYilGel = years({{2, 9}});
    ACOMPANSATE();
    EXPECT_EQ(s.aYilGel, years({{0, 0}, {1, 0}, {2, 9}}));
}

// An empty message means that the years in use are valid. A leading blank and a leading zero are
// accepted; a sign, a letter or a decimal point is not.
TEST(YearTables, InvalidYearsAreNamedWithTheirTable) {
    struct Case {
        talvor::ItemTable talvor::TalvorState::*table;
        // Chooses the shape of the row: true builds the five-field row, with the year first and
        // the amount last, for aIsMas as well as aIsGel.
        bool income;
        const char* year;
        const char* expected;
    };
    const Case cases[] = {
        {&talvor::TalvorState::aYatMas, false, "-1",
         "Yatırım Masrafları tablosunda geçersiz yıl: \"-1\"\nYıl 0 ile 99 arasında bir tam sayı olmalıdır."},
        {&talvor::TalvorState::aIsMas, true, "1a",
         "İşletme Masrafları tablosunda geçersiz yıl: \"1a\"\nYıl 0 ile 99 arasında bir tam sayı olmalıdır."},
        {&talvor::TalvorState::aIsGel, true, "1.",
         "İşletme Gelirleri tablosunda geçersiz yıl: \"1.\"\nYıl 0 ile 99 arasında bir tam sayı olmalıdır."},
        {&talvor::TalvorState::aIsGel, true, " 7", ""},
        {&talvor::TalvorState::aIsGel, true, "07", ""},
    };
    for (const Case& c : cases) {
        resetState();
        auto& s = talvor::state();
        const QString year = QString::fromLatin1(c.year);
        (s.*c.table) = {c.income ? talvor::ItemRow{year, "x", "1", "1", "5"} : investment(year, "5")};
        EXPECT_EQ(talvor::analysis::invalidYearMessage(), QString::fromUtf8(c.expected)) << c.year;
    }
    // A row the year tables do not use (no amount) is not checked.
    resetState();
    // The amount is two blanks, which counts as no amount, just as an empty text does.
    talvor::state().aIsGel = {talvor::ItemRow{"zz", "x", "1", "1", "  "}};
    EXPECT_TRUE(talvor::analysis::invalidYearMessage().isEmpty());
}
