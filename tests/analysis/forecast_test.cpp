/*
 * Checks two trend fits, the forecast report built from them and some small list services.
 * series() puts a time series into the shared talvor::state().aSeri; YORTALAMALAR and EKKARELER
 * read it from there, fit Y = a + bX and return the value for the wanted year. X counts from 1 at
 * the first year, so in a series from 2001 the year 2006 is X = 6. A series that cannot be fitted
 * gives NaN, which the report writes as Hesaplanamaz. The state has to be filled before a fit is
 * called, since the series is not an argument.
 */
#include "analysis/forecast.h"
#include "analysis/ftarray.h"
#include "analysisfixture.h"

#include <gtest/gtest.h>

#include <QDate>
#include <cmath>

using namespace analysistest;

namespace {

// Resets the state first, so a second call within a test replaces the series instead of adding to
// it. Rows are numbered from 1 and the years follow without gaps.
void series(int firstYear, std::initializer_list<const char*> values) {
    resetState();
    int no = 1;
    for (const char* v : values) {
        talvor::state().aSeri.append(seriesRow(no, firstYear + no - 1, QString::fromLatin1(v)));
        ++no;
    }
}

// The year is passed as text padded to 8 characters, and the result hands the same text back.
const QString kYear2006 = QStringLiteral("    2006");

} // namespace

TEST(Forecast, SemiAveragesEvenCount) {
    series(2001, {"10", "20", "30", "40"});
    const ForecastResult r = YORTALAMALAR(kYear2006);
    // The halves average 15 at X = 1.5 and 35 at X = 3.5. The slope is 20 / 2 = 10, the intercept
    // 15 - 10 * 1.5 = 0, and X = 6 gives 60.
    EXPECT_DOUBLE_EQ(r.b, 10.0);
    EXPECT_DOUBLE_EQ(r.a, 0.0);
    EXPECT_DOUBLE_EQ(r.y, 60.0);
    EXPECT_EQ(r.year, kYear2006);
}

TEST(Forecast, SemiAveragesOddCountLeavesTheMiddleOut) {
    series(2001, {"10", "20", "30", "40", "50"});
    ForecastResult r = YORTALAMALAR(QStringLiteral("    2007"));
    // Without the 30 the halves average 15 and 45, and their centres lie 3 apart, so the slope is
    // 30 / 3 = 10. The year 2007 is X = 7.
    EXPECT_DOUBLE_EQ(r.b, 10.0);
    EXPECT_DOUBLE_EQ(r.a, 0.0);
    EXPECT_DOUBLE_EQ(r.y, 70.0);
    // The middle value does not enter the averages.
    talvor::state().aSeri[2].set(2, QStringLiteral("        9999"));
    r = YORTALAMALAR(QStringLiteral("    2007"));
    EXPECT_DOUBLE_EQ(r.y, 70.0);
}

TEST(Forecast, SemiAveragesFollowExactlyLinearData) {
    // Runs through even and odd counts, down to halves of a single value (n = 2 and 3). The year
    // 2000 is X = 10, so 7 + 3 * 10 = 37 whatever the length.
    for (int n = 2; n <= 9; ++n) {
        resetState();
        for (int i = 1; i <= n; ++i)
            talvor::state().aSeri.append(seriesRow(i, 1990 + i, QString::number(7 + 3 * i)));
        // The line through the data: value 7 + 3 * (year - 1990).
        const ForecastResult r = YORTALAMALAR(QStringLiteral("    2000"));
        EXPECT_NEAR(r.y, 37.0, 1e-9) << n;
        EXPECT_NEAR(r.b, 3.0, 1e-9) << n;
    }
}

TEST(Forecast, LeastSquares) {
    series(2001, {"10", "20", "30", "40"});
    ForecastResult r = EKKARELER(kYear2006);
    EXPECT_DOUBLE_EQ(r.b, 10.0);
    EXPECT_NEAR(r.a, 0.0, 1e-12);
    EXPECT_DOUBLE_EQ(r.y, 60.0);
    // A forecast year before the first year gives a negative X.
    r = EKKARELER(QStringLiteral("    1998"));
    // 1998 - 2001 + 1 = -2, and 10 * -2 = -20.
    EXPECT_DOUBLE_EQ(r.y, -20.0);
}

TEST(Forecast, NotComputableFits) {
    series(2001, {"10", "20", "30", "40"});
    // Column 0 holds the row number, which is the X of the fit. With 3 in each of the four rows
    // the divisor 4 * 36 - 12 * 12 is 0, although the years still differ.
    for (auto& row : talvor::state().aSeri)
        row.set(0, QStringLiteral(" 3"));
    const ForecastResult ls = EKKARELER(kYear2006);
    EXPECT_TRUE(std::isnan(ls.a) && std::isnan(ls.b) && std::isnan(ls.y));
    // A single value is the middle of an odd count, so both halves are empty and have no average.
    series(2001, {"10"});
    const ForecastResult sa = YORTALAMALAR(kYear2006);
    EXPECT_TRUE(std::isnan(sa.y));
    resetState();
    EXPECT_TRUE(std::isnan(EKKARELER(kYear2006).y));
}

TEST(Forecast, ReportBlocksInTheirFixedOrder) {
    series(2001, {"10", "20", "30", "40"});
    // The first flag asks for the listing of the series, the other two for the method blocks after
    // it.
    talvor::analysis::buildForecastReport(kYear2006, true, true, true);
    QStringList out = reportLines();
    // Everything after the header (its 7 lines are the economic report's).
    out = out.mid(7);
    const QString blank(80, QLatin1Char(' '));
    const QStringList expected = {blank,
                                  "     ZAMAN SERİSİ VERİLERİ",
                                  blank,
                                  "     NO      YIL     DEĞERLER",
                                  "      1      2001           10",
                                  "      2      2002           20",
                                  "      3      2003           30",
                                  "      4      2004           40",
                                  blank,
                                  blank,
                                  "     YARI ORTALAMAR YÖNTEMİ TAHMİN DEĞERLERİ",
                                  blank,
                                  "     Yıl:     2006",
                                  blank,
                                  "     Trend Fonksiyonu: Y = 0.00 + 10.00X",
                                  blank,
                                  "     Tahmini Talep/Arz Değeri = 60.00",
                                  blank,
                                  blank,
                                  "     EN KÜÇÜK KARELER YÖNTEMİ TAHMİN DEĞERLERİ",
                                  blank,
                                  "     Yıl:     2006",
                                  blank,
                                  "     Trend Fonksiyonu: Y = 0.00 + 10.00X",
                                  blank,
                                  "     Tahmini Talep/Arz Değeri = 60.00",
                                  "",
                                  QString(40, QLatin1Char(' ')) + "<>"};
    EXPECT_EQ(out, expected);
    // Looks at the raw text, to make sure that the closing mark also ends with CR LF.
    EXPECT_TRUE(talvor::state().cRapor.endsWith(QStringLiteral("<>\r\n")));
}

TEST(Forecast, OnlyTheListingAndNegativeSlopes) {
    series(2001, {"40", "30", "20", "10"});
    talvor::analysis::buildForecastReport(kYear2006, true, false, false);
    QStringList out = reportLines().mid(7);
    // The listing takes 8 lines with its 4 rows; the empty line and the closing mark make 10.
    ASSERT_EQ(out.size(), 10);
    EXPECT_EQ(out.at(8), "");
    talvor::analysis::buildForecastReport(kYear2006, false, false, true);
    out = reportLines().mid(7);
    // One method block has 9 lines, plus the 2 closing ones. The earlier listing is gone, so each
    // build starts the report afresh.
    ASSERT_EQ(out.size(), 11);
    // The plus sign is fixed text and a negative slope keeps its own sign behind it. For X = 6 the
    // value is 50 - 60 = -10.
    EXPECT_EQ(out.at(6), "     Trend Fonksiyonu: Y = 50.00 + -10.00X");
    EXPECT_EQ(out.at(8), "     Tahmini Talep/Arz Değeri = -10.00");
}

TEST(Forecast, NotComputableIsWrittenAsSuch) {
    series(2001, {"10", "20", "30", "40"});
    for (auto& row : talvor::state().aSeri)
        row.set(0, QStringLiteral(" 1"));
    talvor::analysis::buildForecastReport(kYear2006, false, false, true);
    const QStringList out = reportLines().mid(7);
    EXPECT_EQ(out.at(6), "     Trend Fonksiyonu: Y = Hesaplanamaz + HesaplanamazX");
    EXPECT_EQ(out.at(8), "     Tahmini Talep/Arz Değeri = Hesaplanamaz");
}

TEST(Forecast, DefaultNumberTextRoundsToTwoPlaces) {
    struct Case {
        double value;
        const char* text;
    };
    // Halves round away from zero on both sides, even where the binary value lies just below the
    // half: 2.675 is stored as slightly less and still gives 2.68. A result that rounds to zero
    // carries no minus sign.
    for (const Case& c :
         {Case{2.675, "2.68"}, Case{-2.675, "-2.68"}, Case{-0.001, "0.00"}, Case{1e6 / 3, "333333.33"},
          Case{0.0, "0.00"}, Case{123456.70 * 0.15, "18518.51"}, Case{-123456.70 * 0.15, "-18518.51"}})
        EXPECT_EQ(talvor::analysis::defaultNumberText(c.value), QString::fromLatin1(c.text)) << c.value;
}

TEST(ArrayServices, SumAndAverage) {
    const QVariant list = QVariantList{1, QStringLiteral("abc"), 5};
    // A string counts with its length, so the sum is 1 + 3 + 5.
    EXPECT_EQ(FT_ASUM(list), 9.0);
    EXPECT_EQ(FT_AAVG(list), 3.0);
    // A start after the end is reset to 1; an end beyond the list to its length.
    EXPECT_EQ(FT_ASUM(list, 3, 2), 4.0);
    // Positions count from 1: the second and third elements give 3 + 5 = 8.
    EXPECT_EQ(FT_ASUM(list, 2, 10), 8.0);
    EXPECT_EQ(FT_AAVG(list, 2, 3), 4.0);
    // Other kinds add nothing but still count in the average.
    EXPECT_EQ(FT_AAVG(QVariantList{4, QVariant(), QDate(2000, 1, 1)}), 4.0 / 3.0);
    EXPECT_EQ(FT_ASUM(QVariantList{}), 0.0);
    EXPECT_EQ(FT_AAVG(QVariantList{}), 0.0);
    // A value that is not a list gives 0, as an empty list does, and not a division by zero.
    EXPECT_EQ(FT_AAVG(QVariant(5)), 0.0);
}

TEST(ArrayServices, NearestPosition) {
    // The result is a position counted from 1, which leaves 0 free to mean an empty list.
    EXPECT_EQ(ORTAYAKIN({10, 20, 30}, 19), 2);
    EXPECT_EQ(ORTAYAKIN({10, 20, 30}, 15), 1); // a tie keeps the earlier position
    EXPECT_EQ(ORTAYAKIN({}, 1), 0);
}
