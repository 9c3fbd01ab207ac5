/*
 * Builds the per-year tables of an appraisal run from the item tables in the process state,
 * reading the year from column 0 of a row, the amount from column 4 and the depreciation rate from
 * column 5. prepareYearTables rebuilds all four tables and, when there is something to appraise,
 * closes their gaps so that row n holds year n. That indexing relies on whole years from 0 up,
 * which invalidYearMessage tests on the rows the totals would use.
 */
#include "yeartables.h"

#include "analysis/reportlines.h"
#include "frame/fonksgenel.h"

#include <algorithm>
#include <cmath>

namespace talvor::analysis {

namespace {

// The field of a row, or the empty text when the row is shorter.
QString field(const ItemRow& row, int index) {
    return index < row.size() ? row.at(index) : QString();
}

// Accepts one or two ASCII digits after trimming: "7" and "07" pass, "100", "-1" and "1.5" do not.
// yearOf truncates, so a fraction let through here would be booked on a whole year.
bool isWholeYear(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 2) return false;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

int yearOf(const QString& text) {
    return static_cast<int>(std::trunc(numberOf(text)));
}

} // namespace

YearTable yearTotals(const ItemTable& items) {
    YearTable pairs;
    for (const ItemRow& row : items) {
        const QString year = field(row, 0);
        const QString amount = field(row, 4);
        if (isBlank(year) || isBlank(amount)) continue;
        pairs.append({yearOf(year), numberOf(amount)});
    }
    // Sorting puts equal years side by side, which the merge below needs since it compares with
    // the last result row only. Items 2/100, 0/50, 2/25 give 0/50 and 2/125.
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const YearAmount& a, const YearAmount& b) { return a.year < b.year; });
    YearTable result;
    for (const YearAmount& p : pairs) {
        if (result.isEmpty() || result.last().year != p.year)
            result.append({p.year, p.amount});
        else
            result.last().amount += p.amount;
    }
    return result;
}

YearTable depreciation(const ItemTable& investments) {
    struct Item {
        int year;
        double amount;
        double rate;
    };
    QList<Item> items;
    for (const ItemRow& row : investments) {
        const QString year = field(row, 0);
        const QString amount = field(row, 4);
        const QString rate = field(row, 5);
        if (isBlank(year) || isBlank(amount) || isBlank(rate)) continue;
        items.append({yearOf(year), numberOf(amount), numberOf(rate) / 100.0});
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.year < b.year; });
    YearTable table;
    for (const Item& item : items) {
        if (item.rate <= 0 || item.year < 0) continue;
        // The charge is rounded once per item and then booked unchanged in each year of its life.
        // An amount of 1000 at 20 percent in year 0 gives 200 for years 1 to 5.
        const double charge = reportRound(item.amount * item.rate, 2);
        const int life = static_cast<int>(RROUND(1.0 / item.rate, 0));
        const int last = item.year + life;
        // Row i holds year i + 1, so the table must reach the item's last year before the loop
        // below indexes it. Year 0 is absent here and comes from fillGaps.
        while (table.size() < last)
            table.append({static_cast<int>(table.size()) + 1, 0.0});
        for (int row = item.year + 1; row <= last; ++row)
            table[row - 1].amount += charge;
    }
    return table;
}

void fillGaps(YearTable& table, bool carryAmount, double initialPeriod) {
    int expected = 0;
    for (qsizetype j = 0; j < table.size(); ++j, ++expected) {
        if (table.at(j).year <= expected) continue;
        double filler = 0.0;
        // A missing year after the initial investment period repeats the year
        // before it; there is nothing to repeat before the first row.
        if (carryAmount && expected > initialPeriod - 1 && j > 0) filler = table.at(j - 1).amount;
        // The row at j moves to j + 1 and is tested again against the next expected year, so a
        // wide gap closes one year per pass. With carrying and an initial period of 1, years 0/100
        // and 3/400 become 100, 100, 100, 400. Nothing is added after the last row.
        table.insert(j, {expected, filler});
    }
}

bool prepareYearTables() {
    TalvorState& s = state();
    s.lNbdHazir = false;
    s.aYilYat = DYATMAS();
    s.aYilMas = DISMAS();
    s.aYilGel = DISGEL();
    s.aYilAmort = DISAMORT();
    // The depreciation table needs no test: its items also need a year and an amount, so it is
    // empty whenever the investment totals are.
    if (s.aYilYat.isEmpty() && s.aYilMas.isEmpty() && s.aYilGel.isEmpty()) return false;
    ACOMPANSATE();
    return true;
}

QString invalidYearMessage() {
    struct Source {
        const ItemTable* items;
        const char* name;
    };
    const TalvorState& s = state();
    const Source sources[] = {{&s.aYatMas, "Yatırım Masrafları"},
                              {&s.aIsMas, "İşletme Masrafları"},
                              {&s.aIsGel, "İşletme Gelirleri"}};
    for (const Source& src : sources) {
        for (const ItemRow& row : *src.items) {
            const QString year = field(row, 0);
            // Rows that yearTotals skips are not checked, so an unfinished row raises no error.
            if (isBlank(year) || isBlank(field(row, 4))) continue;
            if (!isWholeYear(year))
                return QStringLiteral(
                           "%1 tablosunda geçersiz yıl: \"%2\"\nYıl 0 ile 99 arasında bir tam sayı "
                           "olmalıdır.")
                    .arg(QString::fromUtf8(src.name), year.trimmed());
        }
    }
    return QString();
}

} // namespace talvor::analysis

using namespace talvor;

YearTable DYATMAS() {
    return analysis::yearTotals(state().aYatMas);
}

YearTable DISMAS() {
    return analysis::yearTotals(state().aIsMas);
}

YearTable DISGEL() {
    YearTable table = analysis::yearTotals(state().aIsGel);
    // Set on every run, so that a run never uses the life of an earlier file.
    state().nMaxGelYil = table.isEmpty() ? 0 : table.last().year;
    return table;
}

YearTable DISAMORT() {
    return analysis::depreciation(state().aYatMas);
}

void ACOMPANSATE() {
    TalvorState& s = state();
    analysis::fillGaps(s.aYilYat, false, s.nIlkYatSure);
    analysis::fillGaps(s.aYilMas, true, s.nIlkYatSure);
    analysis::fillGaps(s.aYilGel, true, s.nIlkYatSure);
    analysis::fillGaps(s.aYilAmort, false, s.nIlkYatSure);
}
