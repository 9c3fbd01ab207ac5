/*
 * Checks the sections that judge an investment: net present value, profitability, internal rate of
 * return, benefit-cost ratio, break-even point, annual values and payback. A test fills the item
 * rows, rate and currency in the shared talvor::state(), and runSections() builds the year tables
 * and returns just the text of the chosen sections, without header or settings block. The state
 * keeps computed totals between sections, so the tables have to be prepared again after each
 * change of input. Other tests call the discounting and rounding helpers directly.
 */
#include "analysis/economicreport.h"
#include "analysis/measures.h"
#include "analysis/reportlines.h"
#include "analysis/yeartables.h"
#include "analysisfixture.h"

#include <gtest/gtest.h>

using namespace analysistest;

namespace {

// Builds and fills the year tables as a run does, then writes the sections.
QStringList runSections(const QList<int>& sections) {
    auto& s = talvor::state();
    s.aSecim = sections;
    talvor::analysis::prepareYearTables(); // as a run does
    // Emptied so that a second run in the same test returns only its own lines.
    s.cRapor.clear();
    for (int section : sections)
        talvor::analysis::writeSection(section);
    return reportLines();
}

QStringList lines(std::initializer_list<const char*> texts) {
    QStringList out;
    for (const char* t : texts)
        out.append(QString::fromUtf8(t));
    return out;
}

// The last check is a plain text search. A formula that subtracts zero, such as (50.00-0.00),
// would match it too, so this helper suits only reports without such a formula.
void expectNoBadNumbers() {
    const QString& r = talvor::state().cRapor;
    EXPECT_FALSE(r.contains(QLatin1String("inf"), Qt::CaseInsensitive)) << r.toStdString();
    EXPECT_FALSE(r.contains(QLatin1String("nan"), Qt::CaseInsensitive)) << r.toStdString();
    EXPECT_FALSE(r.contains(QLatin1String("-0.00"))) << r.toStdString();
}

} // namespace

TEST(Discounting, Helpers) {
    // The arguments are amount, rate in percent and years: 121 / 1.1² = 100.
    EXPECT_NEAR(PVAL(121, 10, 2), 100.0, 1e-9);
    EXPECT_EQ(PVAL(500, 10, 0), 500.0);
    EXPECT_EQ(PVAL(0, 10, 3), 0.0);
    // The annuity factor is the sum of 1 / 1.1^n for n = 1 to 5. It is 0 for no years, which makes
    // it a possible zero divisor in the sections.
    EXPECT_NEAR(FAKESGEL(10, 5), 3.7907867, 1e-7);
    EXPECT_EQ(FAKESGEL(10, 0), 0.0);
    EXPECT_NEAR(FVALTEK(10, 2), 1.21, 1e-12);
    EXPECT_EQ(FVALTEK(10, 0), 1.0);
}

TEST(Measures, WorkedExampleNetPresentValue) {
    workedExample();
    // The factor 3.7908 turns 300 a year into 1137.24 and 50 a year into 189.54. After the
    // investment of 1000 this leaves -52.30.
    EXPECT_EQ(runSections({3}),
              lines({"", " NET BUGÜNKİ DEĞER, NBD:", " ~~~~~~~~~~~~~~~~~~~~~~~",
                     " NBD = TBD Gelir-(TBD Yatırım Mas.+", "       TBD Değişen Mas.+TBD Amortismanlar)",
                     " NBD = 1137.24-(1000.00+189.54+0.00)", " NBD = -52.30 TL",
                     " **** Yatırım Karlı Değil ****"}));
    EXPECT_TRUE(talvor::state().lNbdHazir);
    EXPECT_EQ(talvor::state().nMaxGelYil, 5);
}

TEST(Measures, WorkedExampleRatiosBreakEvenAnnualValues) {
    workedExample();
    // RO is (300 - 50) / 1000. FMO lies below 1, hence its not-profitable line. KGN is 1137.236 *
    // 1000 / 947.70 = 1200. The last difference equals that of the two printed figures, 300.00 -
    // 313.80, while the unrounded one is about -13.797.
    EXPECT_EQ(
        runSections({4, 6, 7, 8}),
        lines({"", " RANTABİLİTE ORANI, RO:", " ~~~~~~~~~~~~~~~~~~~~~~",
               " RO = Yıllık Eşdeğer Gelir/TBD Yatırım Mas.", " RO = 250.00/1000.00", " RO = 0.25",
               //
               "", " FAYDA MASRAF ORANI, FMO:", " ~~~~~~~~~~~~~~~~~~~~~~~~",
               " FMO = TBD Gelir/(TBD Yatırım Mas.+TBD Değişen Mas.)", " FMO = 1137.24/(1000.00+189.54)",
               " FMO = 0.96", " Yatırım Karlı değil...",
               //
               "",
               " BAŞABAŞ NOKTASI (Kara Geçiş Noktası, KGN):", " ~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~",
               " KGN = TBD Gelir x TBD Yatırım Mas./(TBD Gelir-TBD Değişen Mas.)",
               " KGN = 1137.236 x 1000.00/(1137.24-189.54)", " KGN = 1200.00",
               " KGN 1200.00 TL Değerinde üretim Yapıldığı noktadır.",
               //
               "", " YILLIK DEĞERLER (BD, TL):", " ~~~~~~~~~~~~~~~~~~~~~~~~~~~",
               " YO Gelir = TBD Gelir/Faktör = 1137.24/3.79", " YO Gider = TBD Gider/Faktör = 1189.54/3.79",
               " YO Gelir = 300.00", " YO Gider = 313.80", " Fark = -13.80", " Yatırım Karlı değil..."}));
    // Section 3 was not chosen: its totals were computed, its text not written.
    EXPECT_TRUE(talvor::state().lNbdHazir);
}

TEST(Measures, WorkedExampleInternalRateOfReturn) {
    workedExample();
    // The net value is still positive at 6 % and negative at 11 %, so the rate is interpolated
    // between them: 6 + 5 * 53.09 / 129.11 = 8.06. The 76.02 is -76.0257 cut toward zero; a
    // positive figure would have rounded to 76.03.
    EXPECT_EQ(runSections({5}), lines({"", " İÇ KARLILIK ORANI, İKO:", " ~~~~~~~~~~~~~~~~~~~~~~~",
                                       " İKO (%) = DÜŞÜK İO+İki İO Farkı x (NBD1/(NBD1+Mutlak(NBD2))",
                                       " İKO (%) = 6+(11-6) x (53.09/(53.09+76.02))", " İKO (%) = 8.06"}));
}

TEST(Measures, WorkedExamplePaybackNeverReached) {
    workedExample();
    // The discounted income alone, 1137.24, would cover the 1000. Less the discounted costs it
    // comes to 947.70, which does not within the 5 income years.
    EXPECT_EQ(runSections({9}), lines({"", " AMORTİSMAN SÜRESİ, AS:", " ~~~~~~~~~~~~~~~~~~~~~~",
                                       " AS = n Yıl (BD Gelir-Yatırım Masrafı) = 0", " AS = > 5",
                                       " Yatırım 5 Yıl İçinde Amorti Edilememektedir. "}));
}

TEST(Measures, PaybackWithinTheIncomeYears) {
    resetState();
    auto& s = talvor::state();
    s.aYatMas = {investment("0", "100")};
    // A cost of 0 still puts a row into the list, which matters to sections that write nothing
    // without cost rows.
    s.aIsMas = {operating("1", "0")};
    s.aIsGel = {operating("1", "100"), operating("3", "100")};
    s.nFaiz = 10;
    s.nIlkYatSure = 1;
    const QStringList out = runSections({9});
    ASSERT_EQ(out.size(), 6);
    EXPECT_EQ(out.at(4), " AS = 2");
    EXPECT_EQ(out.at(5), QStringLiteral(" Yatırım 2 Yılda Amorti Edilmektedir. "));
}

TEST(Measures, PaybackLowersALongInitialPeriod) {
    resetState();
    auto& s = talvor::state();
    s.aYatMas = {investment("0", "100"), investment("3", "100")};
    s.aIsMas = {operating("1", "1")};
    s.aIsGel = {operating("1", "10")};
    s.nFaiz = 10;
    s.nIlkYatSure = 5;
    runSections({9});
    // The investments lie in years 0 to 3, which is four years, and the shorter period is written
    // back to the state.
    EXPECT_EQ(s.nIlkYatSure, 4.0);
}

TEST(Measures, InternalRateNegativeAtOnePercent) {
    resetState();
    auto& s = talvor::state();
    s.aYatMas = {investment("0", "1000")};
    s.aIsMas = {operating("1", "0")};
    s.aIsGel = {operating("1", "10")};
    s.nFaiz = 10;
    s.nIlkYatSure = 1;
    // Income of 10 against 1000 is negative at the first rate tried, so there is no pair of rates
    // to interpolate between and the formula lines are left out.
    EXPECT_EQ(runSections({5}),
              lines({"", " İÇ KARLILIK ORANI, İKO:", " ~~~~~~~~~~~~~~~~~~~~~~~", " İKO (%) = < 1"}));
}

TEST(Measures, InternalRateSearchStopsAtItsHighestRate) {
    resetState();
    auto& s = talvor::state();
    // Nothing is spent in year 0, so the net value never turns negative.
    s.aIsMas = {operating("1", "10")};
    s.aIsGel = {operating("1", "100")};
    s.nFaiz = 10;
    s.nIlkYatSure = 1;
    // The rates go up from 1 in steps of 5, and 1 + 199 * 5 = 996 is the last one. The 90 left in
    // year 1 stays positive at whatever rate it is discounted.
    EXPECT_EQ(runSections({5}),
              lines({"", " İÇ KARLILIK ORANI, İKO:", " ~~~~~~~~~~~~~~~~~~~~~~~", " İKO (%) = > 996"}));
}

TEST(Measures, InternalRateNeedsCostsAndIncome) {
    resetState();
    auto& s = talvor::state();
    s.aYatMas = {investment("0", "1000")};
    s.aIsGel = {operating("1", "10")};
    s.nFaiz = 10;
    s.nIlkYatSure = 1;
    // Without operating cost rows the section writes nothing, not even its title. A missing
    // investment does not have this effect, as the search up to 996 shows.
    EXPECT_TRUE(runSections({5}).isEmpty());
}

TEST(Measures, ZeroDivisorsAreWrittenAsNotComputable) {
    // Income only in year 0: the annuity factor is 0 (sections 4 and 8); no
    // investment: section 4 divides by 0; income equal to costs: section 7.
    resetState();
    auto& s = talvor::state();
    s.aIsMas = {operating("0", "50")};
    s.aIsGel = {operating("0", "50")};
    s.nFaiz = 10;
    s.nIlkYatSure = 1;
    // With no currency set, the texts keep the gap where it would stand. Where the result cannot
    // be computed, no verdict on the profit follows.
    EXPECT_EQ(
        runSections({4, 7, 8}),
        lines({"", " RANTABİLİTE ORANI, RO:", " ~~~~~~~~~~~~~~~~~~~~~~",
               " RO = Yıllık Eşdeğer Gelir/TBD Yatırım Mas.", " RO = Hesaplanamaz/0.00", " RO = Hesaplanamaz",
               //
               "",
               " BAŞABAŞ NOKTASI (Kara Geçiş Noktası, KGN):", " ~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~",
               " KGN = TBD Gelir x TBD Yatırım Mas./(TBD Gelir-TBD Değişen Mas.)",
               " KGN = 50.000 x 0.00/(50.00-50.00)", " KGN = Hesaplanamaz",
               " KGN Hesaplanamaz  Değerinde üretim Yapıldığı noktadır.",
               //
               "", " YILLIK DEĞERLER (BD, ):", " ~~~~~~~~~~~~~~~~~~~~~~~~~~~",
               " YO Gelir = TBD Gelir/Faktör = 50.00/0.00", " YO Gider = TBD Gider/Faktör = 50.00/0.00",
               " YO Gelir = Hesaplanamaz", " YO Gider = Hesaplanamaz", " Fark = Hesaplanamaz"}));
    expectNoBadNumbers();
}

TEST(Measures, DivisorLeftAsFloatingPointResidueIsZero) {
    // Income 121 in year 2 is worth 100 at 10 %, as much as the cost of 100 in
    // year 0; the difference of the two present values is 1.4e-14, not 0.
    resetState();
    auto& s = talvor::state();
    s.aYatMas = {investment("0", "50")};
    s.aIsMas = {operating("0", "100")};
    s.aIsGel = {operating("2", "121")};
    s.nFaiz = 10;
    s.nIlkYatSure = 1;
    s.cParaBirimi = QStringLiteral("   TL");
    // The slice skips the empty line, title, underline and formula. Dividing by the residue would
    // have printed a break-even point of about 3.5e17.
    EXPECT_EQ(runSections({7}).mid(4), lines({" KGN = 100.000 x 50.00/(100.00-100.00)", " KGN = Hesaplanamaz",
                                              " KGN Hesaplanamaz TL Değerinde üretim Yapıldığı noktadır."}));
}

TEST(Measures, ZeroDivisorOfProfitabilityAndBenefitCost) {
    resetState();
    auto& s = talvor::state();
    s.aIsMas = {operating("1", "0")};
    s.aIsGel = {operating("1", "-110")};
    s.nFaiz = 10;
    s.nIlkYatSure = 1;
    s.cParaBirimi = QStringLiteral("    $");
    const QStringList out = runSections({4, 6});
    // The ratio of a negative income to no investment cannot be computed: no
    // not-profitable line for it.
    EXPECT_EQ(out.mid(4, 2), lines({" RO = -110.00/0.00", " RO = Hesaplanamaz"}));
    EXPECT_EQ(out.mid(10), lines({" FMO = -100.00/(0.00+0.00)", " FMO = Hesaplanamaz"}));
    expectNoBadNumbers();
}

TEST(Measures, EachRunUsesItsOwnRate) {
    workedExample();
    const QStringList first = runSections({8});
    // Only the rate changes. Totals kept from the first run would print 1137.24 again instead of
    // 300 * 4.3295 = 1298.84.
    talvor::state().nFaiz = 5;
    const QStringList second = runSections({8});
    EXPECT_EQ(first.at(3), QStringLiteral(" YO Gelir = TBD Gelir/Faktör = 1137.24/3.79"));
    EXPECT_EQ(second.at(3), QStringLiteral(" YO Gelir = TBD Gelir/Faktör = 1298.84/4.33"));
}

TEST(Measures, WorkedExampleNetValuesOfTheRateSearch) {
    workedExample();
    // No section is written; the call is needed only to fill the year tables that net() reads.
    runSections({});
    const auto& s = talvor::state();
    const auto net = [&](double rate) {
        using talvor::analysis::presentValue;
        return presentValue(s.aYilGel, rate) -
               (presentValue(s.aYilYat, rate) + presentValue(s.aYilMas, rate));
    };
    // 250 a year times the factor for 1 %, 4.8534, less 1000. The next two values are the pair
    // that section 5 interpolates between.
    EXPECT_NEAR(net(1), 213.357, 1e-3);
    EXPECT_NEAR(net(6), 53.090, 1e-3);
    EXPECT_NEAR(net(11), -76.025, 1e-3);
}

TEST(Measures, NegativeProfitabilityRatioIsNotProfitable) {
    // Costs and depreciation above income: the annual equivalent is negative.
    resetState();
    auto& s = talvor::state();
    // 50 % of 1000 is 500 of depreciation a year, far above the 100 that income leaves after
    // costs.
    s.aYatMas = {investment("0", "1000", "50")};
    s.aIsMas = {operating("1", "100")};
    s.aIsGel = {operating("1", "200")};
    s.nFaiz = 10;
    s.nIlkYatSure = 1;
    const QStringList out = runSections({4});
    // The verdict adds a seventh line to the six that the section has without it.
    ASSERT_EQ(out.size(), 7);
    EXPECT_TRUE(out.at(5).startsWith(" RO = -"));
    EXPECT_EQ(out.at(6), QStringLiteral(" Yatırım Karlı değil..."));
}

TEST(Measures, NegativeFiguresAreCutTowardZero) {
    using talvor::analysis::rr;
    // Negative figures are cut while positive ones round at the half, so -2.756 gives -2.75 but
    // 2.755 gives 2.76. A figure cut to zero loses its minus sign.
    EXPECT_EQ(rr(-2.756, 2), "-2.75");
    EXPECT_EQ(rr(2.755, 2), "2.76");
    EXPECT_EQ(rr(-0.004, 2), "0.00");
    EXPECT_EQ(rr(-76.0257, 2), "-76.02");
    // The difference of two money figures is that figure, not the cent below
    // it that its floating-point residue would be cut to.
    EXPECT_EQ(rr(2575427.04 - 2672740.30, 2), "-97313.26");
    EXPECT_EQ(rr(12345.67 - 23456.78, 2), "-11111.11");
    EXPECT_EQ(rr(0.1 - 0.3, 2), "-0.20");
    // Only a tiny residue counts as the full cent. This value is 0.0000001 short of -2.75, too far
    // for that, and is cut to -2.74.
    EXPECT_EQ(rr(-2.7499999, 2), "-2.74");
    // A positive figure at the half rounds up, also a large one.
    EXPECT_EQ(rr(123456.70 * 0.15, 2), "18518.51");
    EXPECT_EQ(rr(2.675, 2), "2.68");
    // Just below the half a positive figure stays down, so the allowance that lifts 2.675 has to
    // remain small.
    EXPECT_EQ(rr(18518.5049, 2), "18518.50");
}
