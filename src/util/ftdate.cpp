/*
 * Computes fiscal periods from a configurable year start and first weekday, and accounting periods
 * made of whole weeks. CNFG stores the two settings that the calculations read, so changing them
 * alters later results. YEAR finds the fiscal year of a date, and months, quarters, weeks and days
 * are counted from its start, with MADD doing the month steps. The ACCT methods take such a
 * period, move its bounds to week boundaries through ACCTADJ, and step to the neighbouring period
 * when the date falls outside.
 */
#include "ftdate.h"

#include "platform/core/rt.h"

namespace {

// 1 Sunday .. 7 Saturday.
int dow(const QDate& date) {
    // Qt counts Monday 1 to Sunday 7, so Sunday gives 7 % 7 + 1 = 1 and Saturday 7.
    return date.dayOfWeek() % 7 + 1;
}

QString twoDigits(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString yearText(int year) {
    return QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
}

} // namespace

QVariantList FtPeriod::toArray() const {
    return {day.isValid() ? QVariant(day) : QVariant(id), QVariant(start), QVariant(end)};
}

FtDate::FtDate() : m_today([] { return QDate::currentDate(); }) {}

QDate FtDate::orToday(const QDate& date) const {
    return date.isValid() ? date : m_today();
}

int FtDate::startMonth() const {
    // Relies on the fixed "yyyy.MM.dd" layout that CNFG writes: the month sits at position 5, the
    // day at 8.
    return m_start.mid(5, 2).toInt();
}

int FtDate::startDay() const {
    return m_start.mid(8, 2).toInt();
}

QVariantList FtDate::CNFG(const std::optional<QString>& start, std::optional<int> weekStart) {
    // Stays invalid when no start is given or it cannot be read, which the other overload takes as
    // "keep the current start".
    QDate date;
    if (start) {
        date = rt::dateFromText(*start);
        if (!date.isValid()) date = QDate::fromString(start->trimmed(), QStringLiteral("yyyy.MM.dd"));
    }
    return CNFG(date, weekStart);
}

QVariantList FtDate::CNFG(const QDate& start, std::optional<int> weekStart) {
    if (start.isValid()) {
        QDate date = start;
        // No fiscal year starts on 29 February.
        if (date.month() == 2 && date.day() == 29) date = date.addDays(-1);
        m_start = date.toString(QStringLiteral("yyyy.MM.dd"));
    }
    if (weekStart && *weekStart >= 1 && *weekStart <= 7) m_weekStart = *weekStart;
    return {m_start, m_weekStart};
}

int FtDate::DAYTOBOW(const QDate& date) const {
    // With weeks from Monday (2), a Sunday gives 1 - 2 = -1, which wraps to 6.
    int t = dow(orToday(date)) - m_weekStart;
    if (t < 0) t += 7;
    return t;
}

// Steps from first of month to first of month, then puts the day back, capped at the month's end:
// 31 January 2023 plus one month would reach 3 March and becomes 28 February.
QDate FtDate::MADD(const QDate& date, int months, bool endOfMonth) const {
    const QDate d = orToday(date);
    const int adj = d.day() - 1;
    QDate t = d.addDays(-adj);
    const auto lastOfMonth = [](const QDate& first) {
        // 31 days after a first lies in the next month; going back by its day number lands on the
        // last day before it.
        const QDate probe = first.addDays(31);
        return probe.addDays(-probe.day());
    };
    endOfMonth = endOfMonth && d == lastOfMonth(t);
    for (int i = 0, n = months < 0 ? -months : months; i < n; ++i) {
        t = months > 0 ? t.addDays(31) : t.addDays(-1);
        t = t.addDays(1 - t.day());
    }
    const QDate e = lastOfMonth(t);
    if (endOfMonth) return e;
    const QDate same = t.addDays(adj);
    return same < e ? same : e;
}

FtPeriod FtDate::YEAR(const QDate& date) const {
    const QDate d = orToday(date);
    // The fiscal year that holds the date: compare month and day.
    int y = d.year();
    // With a start of 1 April, 15 February 2024 belongs to the year begun in 2023, whose id is
    // 2024 because it ends on 31 March 2024.
    if (d.month() < startMonth() || (d.month() == startMonth() && d.day() < startDay())) --y;
    FtPeriod r;
    r.start = QDate(y, startMonth(), startDay());
    r.end = MADD(r.start, 12).addDays(-1);
    r.id = yearText(r.end.year());
    return r;
}

int FtDate::fiscalMonthOf(const FtPeriod& year, const QDate& date) const {
    // Expects a date inside the year: one before its start would give 1, one after its end 12.
    for (int k = 1; k < 12; ++k)
        if (date < MADD(year.start, k)) return k;
    return 12;
}

// Fiscal month `number` of the year: its bounds are counted from the year's
// start each time, so months follow one another without a gap even when the
// year starts late in a month.
FtPeriod FtDate::month(const FtPeriod& year, int number) const {
    FtPeriod r;
    r.id = year.id + twoDigits(number);
    r.start = MADD(year.start, number - 1);
    r.end = MADD(year.start, number).addDays(-1);
    return r;
}

FtPeriod FtDate::quarter(const FtPeriod& year, int number) const {
    FtPeriod r;
    r.id = year.id + twoDigits(number);
    r.start = MADD(year.start, 3 * (number - 1));
    r.end = MADD(year.start, 3 * number).addDays(-1);
    return r;
}

FtPeriod FtDate::MONTH(const QDate& date, std::optional<int> number) const {
    const QDate d = orToday(date);
    // The calendar month serves as the fiscal month number: with a start of 1 April, 15 May 2024
    // gives month 5, August 2024.
    int n = number.value_or(d.month());
    if (n < 1 || n > 12) n = 12;
    return month(YEAR(d), n);
}

FtPeriod FtDate::QTR(const QDate& date, std::optional<int> number) const {
    const QDate d = orToday(date);
    const FtPeriod year = YEAR(d);
    int n;
    if (number) {
        n = *number;
        if (n < 1 || n > 4) n = 4;
    } else {
        n = (fiscalMonthOf(year, d) - 1) / 3 + 1;
    }
    return quarter(year, n);
}

FtPeriod FtDate::WEEK(const QDate& date, std::optional<int> number) const {
    QDate d = orToday(date);
    FtPeriod r = YEAR(d);
    const QDate s0 = r.start;
    // Weeks are counted from the week start on or before the year's first day, so week 1 may be
    // short; s0 keeps the real start for the cut below. With weeks from Sunday, 2024 counts from
    // 31 December 2023, but its week 1 runs from 1 to 6 January.
    r.start = r.start.addDays(-DAYTOBOW(r.start));
    if (number) {
        const int weeks = int(r.start.daysTo(r.end) / 7 + 1);
        int n = *number;
        if (n < 1 || n > weeks) n = weeks;
        d = r.start.addDays(7 * (n - 1));
    }
    d = d.addDays(6 - DAYTOBOW(d));
    r.id += twoDigits(int(r.start.daysTo(d) / 7 + 1));
    const QDate weekStart = d.addDays(-6);
    r.start = weekStart > s0 ? weekStart : s0;
    r.end = d < r.end ? d : r.end;
    return r;
}

FtPeriod FtDate::DAYOFYR(const QDate& date, std::optional<int> number, bool accounting) const {
    const QDate d = orToday(date);
    FtPeriod r = accounting ? ACCTYEAR(d) : YEAR(d);
    if (number) {
        const int days = int(r.start.daysTo(r.end) + 1);
        int n = *number;
        if (n < 1 || n > days) n = days;
        r.day = r.start.addDays(n - 1);
        // The date takes the id's place in toArray, so the id is left empty.
        r.id.clear();
    } else {
        r.id += QStringLiteral("%1").arg(r.start.daysTo(d) + 1, 3, 10, QLatin1Char('0'));
    }
    return r;
}

QDate FtDate::ACCTADJ(const QDate& date, bool end) const {
    QDate d = orToday(date);
    const int t = DAYTOBOW(d);
    // The limits differ so that one period's end and the next one's start meet. With weeks from
    // Sunday, Tuesday 31 December 2024 (2) moves to 28 December, and Wednesday 1 January 2025 (3)
    // to 29 December.
    const int limit = end ? 2 : 3;
    d = t > limit ? d.addDays(7 - t) : d.addDays(-t);
    return end ? d.addDays(-1) : d;
}

FtPeriod FtDate::adjusted(FtPeriod period) const {
    period.start = ACCTADJ(period.start);
    period.end = ACCTADJ(period.end, true);
    return period;
}

FtPeriod FtDate::ACCTYEAR(const QDate& date) const {
    const QDate d = orToday(date);
    // The fiscal year is only a first guess: with calendar years and weeks from Sunday, 30
    // December 2024 lies past the adjusted end of 28 December and so belongs to 2025.
    const FtPeriod fiscal = YEAR(d);
    FtPeriod r = adjusted(fiscal);
    // The adjusted bounds may leave the date in the year before or after.
    if (d < r.start)
        r = adjusted(YEAR(fiscal.start.addDays(-1)));
    else if (d > r.end)
        r = adjusted(YEAR(fiscal.end.addDays(1)));
    return r;
}

FtPeriod FtDate::ACCTQTR(const QDate& date, std::optional<int> number) const {
    const QDate d = orToday(date);
    FtPeriod year = YEAR(d);
    int q = (fiscalMonthOf(year, d) - 1) / 3 + 1;
    FtPeriod r = adjusted(quarter(year, q));
    // The neighbouring quarter when the adjusted bounds leave the date outside.
    if (d < r.start || d > r.end) {
        // One day beyond the unadjusted bound is enough, as adjusting moves a bound by at most
        // three days. The year is looked up again because that day may lie in another fiscal year.
        const QDate probe =
            d < r.start ? quarter(year, q).start.addDays(-1) : quarter(year, q).end.addDays(1);
        year = YEAR(probe);
        q = (fiscalMonthOf(year, probe) - 1) / 3 + 1;
        r = adjusted(quarter(year, q));
    }
    // Comes after the correction, so the number counts within the accounting year that holds the
    // date.
    if (number) {
        int n = *number;
        if (n < 1 || n > 4) n = 4;
        r = adjusted(quarter(year, n));
    }
    return r;
}

FtPeriod FtDate::ACCTMONTH(const QDate& date, std::optional<int> number) const {
    const QDate d = orToday(date);
    FtPeriod year = YEAR(d);
    int m = fiscalMonthOf(year, d);
    FtPeriod r = adjusted(month(year, m));
    if (d < r.start || d > r.end) {
        const QDate probe = d < r.start ? month(year, m).start.addDays(-1) : month(year, m).end.addDays(1);
        year = YEAR(probe);
        m = fiscalMonthOf(year, probe);
        r = adjusted(month(year, m));
    }
    if (number) {
        int n = *number;
        if (n < 1 || n > 12) n = 12;
        r = adjusted(month(year, n));
    }
    return r;
}

FtPeriod FtDate::ACCTWEEK(const QDate& date, std::optional<int> number) const {
    QDate d = orToday(date);
    FtPeriod r = ACCTYEAR(d);
    if (number) {
        // The accounting year is whole weeks, so its last day is 7 * weeks - 1 days after its
        // start: 363 / 7 + 1 = 52. For the same reason no week needs cutting at the year's bounds,
        // unlike in WEEK.
        const int weeks = int(r.start.daysTo(r.end) / 7 + 1);
        int n = *number;
        if (n < 1 || n > weeks) n = weeks;
        d = r.start.addDays(7 * (n - 1));
    }
    r.id += twoDigits(int(r.start.daysTo(d) / 7 + 1));
    d = d.addDays(6 - DAYTOBOW(d));
    r.start = d.addDays(-6);
    r.end = d;
    return r;
}
