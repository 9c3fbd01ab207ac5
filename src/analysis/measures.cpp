/*
 * Discounts yearly amounts to year 0 and appends the resulting economic figures to the report.
 * NEBUDEG stores the present-value totals in the shared state and raises lNbdHazir; the ratio,
 * break-even and annual sections read them through ensureTotals(), while ICKAROR and AMORTSUR work
 * from the year tables. Nothing here lowers the flag, so changed tables or a changed rate need it
 * cleared or NEBUDEG called directly. A zero divisor becomes NaN, which prints as "Hesaplanamaz"
 * and fails the comparisons for the closing verdict lines.
 */
#include "measures.h"

#include "analysis/reportlines.h"
#include "frame/fonksgenel.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace talvor;
using namespace talvor::analysis;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A quotient, or "not a number" when the divisor is zero. A divisor that is
// the sum or difference of two present values is zero also when it is only
// floating-point residue of them (income 121 in year 2 and cost 100 in year 0
// at 10 % leave 1.4e-14, not 0): dividing by it gives a figure of 18 digits.
double divided(double numerator, double divisor, double termA = 0.0, double termB = 0.0) {
    // The limit grows with the terms but never falls below 1e-9: for terms of 100 it is 1e-7, far
    // above a residue of 1.4e-14.
    const double scale = std::max({1.0, std::fabs(termA), std::fabs(termB)});
    return std::fabs(divisor) <= 1e-9 * scale ? kNaN : numerator / divisor;
}

// The amount of a row, 0 beyond the table's end.
double amountAt(const YearTable& table, qsizetype row) {
    return row < table.size() ? table.at(row).amount : 0.0;
}

// The NEBUDEG run also appends section 3 when that is chosen, so callers must come here before
// writing their own heading, or the two sections would mix.
void ensureTotals() {
    if (!state().lNbdHazir) NEBUDEG();
}

QString num(qint64 value) {
    return QString::number(value);
}

} // namespace

// Multiplies by 1 / (1 + r)^years: 121 in year 2 at 10 % gives 121 / 1.21 = 100. A zero amount is
// answered before the power, because at -100 % the factor is infinite and 0 times infinity would
// be NaN.
double PVAL(double amount, double ratePercent, int years) {
    if (years == 0) return amount;
    if (amount == 0) return 0.0;
    const double r = ratePercent * 0.01;
    return amount * (1.0 / std::pow(1.0 + r, years));
}

// Closed form of the sum of the discount factors of years 1 to n: 10 % over 2 years gives (1 -
// 0.8264) / 0.1 = 1.736. Zero years give 0, which the callers must not divide by.
double FAKESGEL(double ratePercent, int years) {
    const double r = ratePercent * 0.01;
    // At 0 % an annuity of 1 is worth one per year.
    if (r == 0.0) return years;
    return (1.0 - std::pow(1.0 + r, -years)) / r;
}

double FVALTEK(double ratePercent, int years) {
    return std::pow(1.0 + ratePercent * 0.01, years);
}

namespace talvor::analysis {

// The row index is the number of years to discount, so the first row counts in full: 100 and 110
// at 10 % give 100 + 100 = 200.
double presentValue(const YearTable& table, double ratePercent) {
    double sum = 0.0;
    for (qsizetype i = 0; i < table.size(); ++i)
        sum += PVAL(table.at(i).amount, ratePercent, static_cast<int>(i));
    return sum;
}

} // namespace talvor::analysis

void NEBUDEG() {
    TalvorState& s = state();
    s.nTbdYat = presentValue(s.aYilYat, s.nFaiz);
    s.nTbdMas = presentValue(s.aYilMas, s.nFaiz);
    s.nTbdGel = presentValue(s.aYilGel, s.nFaiz);
    s.nTbdAmort = presentValue(s.aYilAmort, s.nFaiz);
    const double nbd = s.nTbdGel - ((s.nTbdYat + s.nTbdMas) + s.nTbdAmort);
    // Raised before the section check, so that the totals count as ready even when section 3 is
    // not chosen and its text is skipped.
    s.lNbdHazir = true;
    if (!s.aSecim.contains(3)) return;

    addEmptyLine();
    addLine(QStringLiteral("NET BUGÜNKİ DEĞER, NBD:"));
    addLine(repeated('~', 23));
    addLine(QStringLiteral("NBD = TBD Gelir-(TBD Yatırım Mas.+"));
    addLine(QStringLiteral("      TBD Değişen Mas.+TBD Amortismanlar)"));
    addLine(QStringLiteral("NBD = ") + rr(s.nTbdGel, 2) + "-(" + rr(s.nTbdYat, 2) + "+" + rr(s.nTbdMas, 2) +
            "+" + rr(s.nTbdAmort, 2) + ")");
    addLine(QStringLiteral("NBD = ") + rr(nbd, 2) + " " + currency());
    if (nbd < 0) addLine(QStringLiteral("**** Yatırım Karlı Değil ****"));
}

void RANORAN() {
    ensureTotals();
    const TalvorState& s = state();
    // Dividing by the annuity factor spreads the net present income evenly over nMaxGelYil years.
    // A factor of 0 makes eq NaN, and the NaN carries on into ro.
    const double eq = divided(s.nTbdGel - (s.nTbdMas + s.nTbdAmort), FAKESGEL(s.nFaiz, s.nMaxGelYil));
    const double ro = divided(eq, s.nTbdYat);
    addEmptyLine();
    addLine(QStringLiteral("RANTABİLİTE ORANI, RO:"));
    addLine(repeated('~', 22));
    addLine(QStringLiteral("RO = Yıllık Eşdeğer Gelir/TBD Yatırım Mas."));
    addLine(QStringLiteral("RO = ") + rr(eq, 2) + "/" + rr(s.nTbdYat, 2));
    addLine(QStringLiteral("RO = ") + rr(ro, 2));
    if (ro < 0) addLine(QStringLiteral("Yatırım Karlı değil..."));
}

// Tries 1, 6, 11 and so on up to 996 % until the net present value turns negative, then
// interpolates between the last two rates. The values come straight from the tables and leave
// aYilAmort out. Without cost or income rows nothing is written.
void ICKAROR() {
    const TalvorState& s = state();
    if (s.aYilMas.isEmpty() || s.aYilGel.isEmpty()) return;
    int k = 1;
    int io1 = 0;
    double nbd1 = 0.0;
    double nbdk = 0.0;
    bool found = false;
    for (; k <= kHighestRate; k += 5) {
        const double investment = presentValue(s.aYilYat, k);
        const double income = presentValue(s.aYilGel, k);
        const double cost = presentValue(s.aYilMas, k);
        nbdk = income - (investment + cost);
        if (nbdk < 0) {
            found = true;
            break;
        }
        // The last rate whose value is not negative becomes the lower end of the interpolation.
        nbd1 = nbdk;
        io1 = k;
    }
    addEmptyLine();
    addLine(QStringLiteral("İÇ KARLILIK ORANI, İKO:"));
    addLine(repeated('~', 23));
    if (!found) {
        addLine(QStringLiteral("İKO (%) = > ") + num(kHighestRate));
        return;
    }
    if (k == 1) {
        addLine(QStringLiteral("İKO (%) = < 1"));
        return;
    }
    // A straight line between the two rates: 300 at 11 % and -200 at 16 % give 11 + 5 x 300 / 500
    // = 14. As nbdk is negative here, the divisor is above 0.
    const double iko = io1 + (k - io1) * (nbd1 / (nbd1 + std::fabs(nbdk)));
    addLine(QStringLiteral("İKO (%) = DÜŞÜK İO+İki İO Farkı x (NBD1/(NBD1+Mutlak(NBD2))"));
    addLine(QStringLiteral("İKO (%) = ") + num(io1) + "+(" + num(k) + "-" + num(io1) + ") x (" + rr(nbd1, 2) +
            "/(" + rr(nbd1, 2) + "+" + rr(std::fabs(reportRound(nbdk, 2)), 2) + "))");
    addLine(QStringLiteral("İKO (%) = ") + rr(iko, 2));
}

void FAYMASOR() {
    ensureTotals();
    const TalvorState& s = state();
    const double fmo = divided(s.nTbdGel, s.nTbdYat + s.nTbdMas, s.nTbdYat, s.nTbdMas);
    addEmptyLine();
    addLine(QStringLiteral("FAYDA MASRAF ORANI, FMO:"));
    addLine(repeated('~', 24));
    addLine(QStringLiteral("FMO = TBD Gelir/(TBD Yatırım Mas.+TBD Değişen Mas.)"));
    addLine(QStringLiteral("FMO = ") + rr(s.nTbdGel, 2) + "/(" + rr(s.nTbdYat, 2) + "+" + rr(s.nTbdMas, 2) +
            ")");
    addLine(QStringLiteral("FMO = ") + rr(fmo, 2));
    if (fmo < 1) addLine(QStringLiteral("Yatırım Karlı değil..."));
}

void BASBASNOK() {
    ensureTotals();
    const TalvorState& s = state();
    // Income 200, investment 60 and cost 50 give 200 x 60 / 150 = 80. Income equal to cost leaves
    // no margin, and k then reads "Hesaplanamaz" in both lines that use it.
    const double kgn = divided(s.nTbdGel * s.nTbdYat, s.nTbdGel - s.nTbdMas, s.nTbdGel, s.nTbdMas);
    const QString k = rr(kgn, 2);
    addEmptyLine();
    addLine(QStringLiteral("BAŞABAŞ NOKTASI (Kara Geçiş Noktası, KGN):"));
    addLine(repeated('~', 42));
    addLine(QStringLiteral("KGN = TBD Gelir x TBD Yatırım Mas./(TBD Gelir-TBD Değişen Mas.)"));
    addLine(QStringLiteral("KGN = ") + rr(s.nTbdGel, 3) + " x " + rr(s.nTbdYat, 2) + "/(" + rr(s.nTbdGel, 2) +
            "-" + rr(s.nTbdMas, 2) + ")");
    addLine(QStringLiteral("KGN = ") + k);
    addLine(QStringLiteral("KGN ") + k + " " + currency() +
            QStringLiteral(" Değerinde üretim Yapıldığı noktadır."));
}

void YILIKDEG() {
    ensureTotals();
    const TalvorState& s = state();
    const double gider = (s.nTbdYat + s.nTbdMas) + s.nTbdAmort;
    const double factor = FAKESGEL(s.nFaiz, s.nMaxGelYil);
    // Both annual values are rounded before they are subtracted, so that the printed difference
    // agrees with the two printed amounts.
    const double gelirYo = factor == 0.0 ? kNaN : reportRound(s.nTbdGel / factor, 2);
    const double giderYo = factor == 0.0 ? kNaN : reportRound(gider / factor, 2);
    const double fark = gelirYo - giderYo;
    addEmptyLine();
    addLine(QStringLiteral("YILLIK DEĞERLER (BD, ") + currency() + "):");
    addLine(repeated('~', 27));
    addLine(QStringLiteral("YO Gelir = TBD Gelir/Faktör = ") + rr(s.nTbdGel, 2) + "/" + rr(factor, 2));
    addLine(QStringLiteral("YO Gider = TBD Gider/Faktör = ") + rr(gider, 2) + "/" + rr(factor, 2));
    addLine(QStringLiteral("YO Gelir = ") + rr(gelirYo, 2));
    addLine(QStringLiteral("YO Gider = ") + rr(giderYo, 2));
    addLine(QStringLiteral("Fark = ") + rr(fark, 2));
    if (fark < 0) addLine(QStringLiteral("Yatırım Karlı değil..."));
}

// Takes each year's discounted net income off the discounted investment until the balance b falls
// below 0; the index of that year is the answer. Investment 100 in year 0 and net income 0, 60, 60
// at 0 % leave 100, 40, -20, so it is 2. A balance of exactly 0 does not yet count as paid back.
void AMORTSUR() {
    TalvorState& s = state();
    // The shortened period is written back to the shared state, so code that runs later sees it
    // too.
    if (s.nIlkYatSure > s.aYilYat.size()) s.nIlkYatSure = static_cast<double>(s.aYilYat.size());
    double b = 0.0;
    for (qsizetype i = 0; i < s.aYilYat.size() && i + 1 <= s.nIlkYatSure; ++i)
        b += PVAL(s.aYilYat.at(i).amount, s.nFaiz, static_cast<int>(i));
    qsizetype paidIn = -1;
    for (qsizetype j = 0; j < s.aYilGel.size(); ++j) {
        // The income table sets the number of years: missing cost or aYilAmort rows count as 0,
        // and rows beyond the last income year are not looked at.
        const double net = s.aYilGel.at(j).amount - (amountAt(s.aYilMas, j) + amountAt(s.aYilAmort, j));
        b -= PVAL(net, s.nFaiz, static_cast<int>(j));
        if (b < 0) {
            paidIn = j;
            break;
        }
    }
    addEmptyLine();
    addLine(QStringLiteral("AMORTİSMAN SÜRESİ, AS:"));
    addLine(repeated('~', 22));
    addLine(QStringLiteral("AS = n Yıl (BD Gelir-Yatırım Masrafı) = 0"));
    if (paidIn >= 0) {
        addLine(QStringLiteral("AS = ") + num(paidIn));
        addLine(QStringLiteral("Yatırım ") + num(paidIn) + QStringLiteral(" Yılda Amorti Edilmektedir. "));
    } else {
        const qint64 lastYear = s.aYilGel.isEmpty() ? 0 : s.aYilGel.size() - 1;
        addLine(QStringLiteral("AS = > ") + num(lastYear));
        addLine(QStringLiteral("Yatırım ") + num(lastYear) +
                QStringLiteral(" Yıl İçinde Amorti Edilememektedir. "));
    }
}
