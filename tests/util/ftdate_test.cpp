/*
 * Checks FtDate, which answers period questions about a date: year, quarter, month, week and day
 * of year, counted from a configurable first day of the year, and accounting periods made of whole
 * weeks. CNFG sets that first day and the first weekday, 1 for Sunday to 7 for Saturday; the
 * period calls then return an FtPeriod with an id, a first and a last day. Tables of worked cases
 * fix single answers, and the last test walks day by day through two and a half years to check
 * that periods hold their date and join up.
 */
#include "util/ftdate.h"

#include <gtest/gtest.h>

// Readable periods in failure messages.
void PrintTo(const FtPeriod& p, std::ostream* os) {
    *os << "{" << p.id.toStdString() << ", " << p.start.toString(Qt::ISODate).toStdString() << ", "
        << p.end.toString(Qt::ISODate).toStdString() << ", " << p.day.toString(Qt::ISODate).toStdString()
        << "}";
}

namespace {

QDate D(int y, int m, int d) {
    return QDate(y, m, d);
}

// The day field stays an invalid date; in these cases only DAYOFYR with a day number fills it.
FtPeriod P(const QString& id, const QDate& start, const QDate& end) {
    return {id, start, end, {}};
}

FtDate calendarYears() {
    return FtDate();
}

FtDate aprilMonday() {
    FtDate f;
    f.CNFG(D(2023, 4, 1), 2);
    return f;
}

FtDate april15() {
    FtDate f;
    f.CNFG(QStringLiteral("2023.04.15"));
    return f;
}

struct WorkedCase {
    const char* what;
    std::function<FtDate()> config;
    std::function<FtPeriod(const FtDate&)> call;
    FtPeriod expected;
};

} // namespace

// Every worked case, with calendar years on Sunday weeks, with a fiscal year
// from 1 April on Monday weeks, and from 15 April.
TEST(FtDate, WorkedCases) {
    // This Thursday is day 166 of 2023. Numbers beyond the last period are cut to it: month 13
    // becomes 12, week 60 becomes 53, day 400 becomes 31 December. Weeks are cut at the year's
    // ends, so week 53 has one day, and the first week from Saturday, 1 April 2023 has two. MONTH
    // without a number takes the calendar month as the number: 6 is September in a year from
    // April.
    const QDate jun15 = D(2023, 6, 15);
    // An accounting period begins on the week start nearest to its calendar start and ends the day
    // before the next one begins. With Sunday weeks 1 June 2023, a Thursday, moves to 4 June and 1
    // July, a Saturday, to 2 July, so month 6 runs from 4 June to 1 July and 1 July still belongs
    // to it. With Monday weeks 1 June moves back to 29 May.
    const std::vector<WorkedCase> cases = {
        {"YEAR", calendarYears, [&](auto& f) { return f.YEAR(jun15); },
         P("2023", D(2023, 1, 1), D(2023, 12, 31))},
        {"MONTH", calendarYears, [&](auto& f) { return f.MONTH(jun15); },
         P("202306", D(2023, 6, 1), D(2023, 6, 30))},
        {"MONTH 13", calendarYears, [&](auto& f) { return f.MONTH(jun15, 13); },
         P("202312", D(2023, 12, 1), D(2023, 12, 31))},
        {"QTR", calendarYears, [&](auto& f) { return f.QTR(jun15); },
         P("202302", D(2023, 4, 1), D(2023, 6, 30))},
        {"QTR 1", calendarYears, [&](auto& f) { return f.QTR(jun15, 1); },
         P("202301", D(2023, 1, 1), D(2023, 3, 31))},
        {"WEEK", calendarYears, [&](auto& f) { return f.WEEK(jun15); },
         P("202324", D(2023, 6, 11), D(2023, 6, 17))},
        {"WEEK 60", calendarYears, [&](auto& f) { return f.WEEK(jun15, 60); },
         P("202353", D(2023, 12, 31), D(2023, 12, 31))},
        {"WEEK 1", calendarYears, [&](auto& f) { return f.WEEK(jun15, 1); },
         P("202301", D(2023, 1, 1), D(2023, 1, 7))},
        {"DAYOFYR", calendarYears, [&](auto& f) { return f.DAYOFYR(jun15); },
         P("2023166", D(2023, 1, 1), D(2023, 12, 31))},
        {"DAYOFYR 400",
         calendarYears,
         [&](auto& f) { return f.DAYOFYR(jun15, 400); },
         {QString(), D(2023, 1, 1), D(2023, 12, 31), D(2023, 12, 31)}},
        {"ACCTYEAR", calendarYears, [&](auto& f) { return f.ACCTYEAR(jun15); },
         P("2023", D(2023, 1, 1), D(2023, 12, 30))},
        {"ACCTMONTH 6", calendarYears, [&](auto& f) { return f.ACCTMONTH(jun15, 6); },
         P("202306", D(2023, 6, 4), D(2023, 7, 1))},
        {"ACCTQTR", calendarYears, [&](auto& f) { return f.ACCTQTR(jun15); },
         P("202302", D(2023, 4, 2), D(2023, 7, 1))},
        {"april YEAR", aprilMonday, [&](auto& f) { return f.YEAR(jun15); },
         P("2024", D(2023, 4, 1), D(2024, 3, 31))},
        {"april YEAR Feb", aprilMonday, [&](auto& f) { return f.YEAR(D(2024, 2, 10)); },
         P("2024", D(2023, 4, 1), D(2024, 3, 31))},
        {"april MONTH 10", aprilMonday, [&](auto& f) { return f.MONTH(jun15, 10); },
         P("202410", D(2024, 1, 1), D(2024, 1, 31))},
        {"april MONTH", aprilMonday, [&](auto& f) { return f.MONTH(jun15); },
         P("202406", D(2023, 9, 1), D(2023, 9, 30))},
        {"april QTR", aprilMonday, [&](auto& f) { return f.QTR(D(2024, 2, 10)); },
         P("202404", D(2024, 1, 1), D(2024, 3, 31))},
        {"april ACCTYEAR", aprilMonday, [&](auto& f) { return f.ACCTYEAR(jun15); },
         P("2024", D(2023, 4, 3), D(2024, 3, 31))},
        {"april WEEK", aprilMonday, [&](auto& f) { return f.WEEK(D(2023, 4, 1)); },
         P("202401", D(2023, 4, 1), D(2023, 4, 2))},
        // The year that holds the date, found by month and day.
        {"15 April YEAR", april15, [&](auto& f) { return f.YEAR(D(2023, 4, 10)); },
         P("2023", D(2022, 4, 15), D(2023, 4, 14))},
        // Without a number, the accounting month that holds the date.
        {"ACCTMONTH", calendarYears, [&](auto& f) { return f.ACCTMONTH(D(2023, 3, 2)); },
         P("202303", D(2023, 2, 26), D(2023, 4, 1))},
        {"ACCTMONTH before its start", calendarYears, [&](auto& f) { return f.ACCTMONTH(D(2023, 7, 1)); },
         P("202306", D(2023, 6, 4), D(2023, 7, 1))},
        {"april ACCTMONTH", aprilMonday, [&](auto& f) { return f.ACCTMONTH(jun15); },
         P("202403", D(2023, 5, 29), D(2023, 7, 2))},
    };
    for (const auto& c : cases) {
        const FtDate f = c.config();
        EXPECT_EQ(c.call(f), c.expected) << c.what;
    }
}

TEST(FtDate, DayToBeginningOfWeekAndAdjustment) {
    FtDate f;
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(f.DAYTOBOW(D(2023, 6, 11 + i)), i);
    // nullopt keeps the first day of the year; only the weekday changes, and Sunday becomes the
    // last day of the week.
    f.CNFG(std::nullopt, 2);
    const int monday[] = {6, 0, 1, 2, 3, 4, 5};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(f.DAYTOBOW(D(2023, 6, 11 + i)), monday[i]);
    // Saturday, 1 April is two days from the next Monday and five from the last, so it moves
    // forward. With true the result is the last day of a week: Friday, 31 March goes to Sunday, 2
    // April.
    EXPECT_EQ(f.ACCTADJ(D(2023, 4, 1)), D(2023, 4, 3));
    EXPECT_EQ(f.ACCTADJ(D(2023, 3, 31), true), D(2023, 4, 2));
}

TEST(FtDate, AddingMonths) {
    const FtDate f;
    // A day the target month lacks becomes its last day, as 31 January becomes 28 February. With
    // end set, a month's last day stays one: 30 April gives 31 May, but 29 April gives 29 May.
    struct {
        QDate from;
        int months;
        bool end;
        QDate expected;
    } const cases[] = {
        {D(2023, 1, 31), 1, false, D(2023, 2, 28)},   {D(2023, 4, 30), 1, true, D(2023, 5, 31)},
        {D(2023, 4, 30), 1, false, D(2023, 5, 30)},   {D(2023, 4, 29), 1, true, D(2023, 5, 29)},
        {D(2023, 3, 15), -13, false, D(2022, 2, 15)}, {D(2024, 1, 31), 1, false, D(2024, 2, 29)},
        {D(2023, 7, 9), 0, false, D(2023, 7, 9)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(f.MADD(c.from, c.months, c.end), c.expected) << c.from.toString().toStdString();
}

TEST(FtDate, Settings) {
    FtDate f;
    EXPECT_EQ(f.CNFG(), (QVariantList{"1980.01.01", 1}));
    // 29 February is stored as 28 February, a day that exists in every year.
    EXPECT_EQ(f.CNFG(QStringLiteral("29/02/2024")), (QVariantList{"2024.02.28", 1}));
    EXPECT_EQ(f.CNFG(QStringLiteral("2023.04.15")), (QVariantList{"2023.04.15", 1}));
    EXPECT_EQ(f.CNFG(QStringLiteral("2024.02.29")), (QVariantList{"2024.02.28", 1}));
    // An invalid text and a weekday outside 1..7 change nothing.
    EXPECT_EQ(f.CNFG(QStringLiteral("not a date"), 8), (QVariantList{"2024.02.28", 1}));
    EXPECT_EQ(f.CNFG(std::nullopt, 0), (QVariantList{"2024.02.28", 1}));
    EXPECT_EQ(f.CNFG(std::nullopt, 7), (QVariantList{"2024.02.28", 7}));
}

TEST(FtDate, TodayIsTheDefaultDateAndNumbersNameThePeriod) {
    FtDate f;
    // A fixed clock makes the calls without a date repeatable; a lone number is then the period's
    // number within the year that holds 15 June 2023.
    f.setClock([] { return QDate(2023, 6, 15); });
    EXPECT_EQ(f.YEAR().id, "2023");
    EXPECT_EQ(f.QTR(1), P("202301", D(2023, 1, 1), D(2023, 3, 31)));
    EXPECT_EQ(f.WEEK(2), P("202302", D(2023, 1, 8), D(2023, 1, 14)));
    EXPECT_EQ(f.DAYOFYR(true).id, "2023166");
    EXPECT_EQ(f.ACCTWEEK(1), P("202301", D(2023, 1, 1), D(2023, 1, 7)));
}

// Over several years and settings: every period holds its date, and
// consecutive accounting periods follow one another without gap or overlap.
TEST(FtDate, PeriodsHoldTheirDateAndAccountingPeriodsTile) {
    // The starts include days that shorter months lack, such as 31 January and 30 October, besides
    // the first and the middle of a month.
    const QStringList starts = {"2000.01.01", "2000.04.01", "2000.04.15", "2000.01.31",
                                "2000.02.28", "2000.10.30", "2000.12.31"};
    for (const QString& start : starts) {
        for (int weekStart = 1; weekStart <= 7; weekStart += 3) {
            FtDate f;
            f.CNFG(start, weekStart);
            FtPeriod prevYear, prevQtr, prevMonth, prevWeek;
            for (QDate d = D(2021, 11, 1); d <= D(2024, 4, 30); d = d.addDays(1)) {
                const std::string where =
                    (start + " " + QString::number(weekStart) + " " + d.toString(Qt::ISODate)).toStdString();
                const auto holds = [&](const FtPeriod& p, const char* what) {
                    EXPECT_TRUE(p.start <= d && d <= p.end) << what << " " << where;
                };
                const FtPeriod year = f.YEAR(d);
                holds(year, "YEAR");
                holds(f.QTR(d), "QTR");
                holds(f.WEEK(d), "WEEK");
                // Exactly one of the twelve fiscal months holds the date.
                int months = 0;
                for (int n = 1; n <= 12; ++n) {
                    const FtPeriod m = f.MONTH(d, n);
                    months += m.start <= d && d <= m.end;
                }
                EXPECT_EQ(months, 1) << where;
                // Day numbers start at 1, hence the added one: the first day of the year is number
                // 1, and d must come back as itself.
                EXPECT_EQ(f.DAYOFYR(d, year.start.daysTo(d) + 1).day, d) << where;
                const FtPeriod acctYear = f.ACCTYEAR(d), acctQtr = f.ACCTQTR(d), acctMonth = f.ACCTMONTH(d),
                               acctWeek = f.ACCTWEEK(d);
                holds(acctYear, "ACCTYEAR");
                holds(acctQtr, "ACCTQTR");
                holds(acctMonth, "ACCTMONTH");
                holds(acctWeek, "ACCTWEEK");
                EXPECT_EQ(acctWeek.start.daysTo(acctWeek.end), 6) << where;
                EXPECT_EQ(f.DAYTOBOW(acctYear.start), 0) << where;
                // When the id changes, the old period must have ended yesterday and the new one
                // must start on d itself; while the id stays, the whole period must stay the same
                // too. Both together exclude gaps and overlaps.
                const auto tiles = [&](FtPeriod& prev, const FtPeriod& cur, const char* what) {
                    if (prev.start.isValid() && cur.id != prev.id) {
                        EXPECT_EQ(prev.end.addDays(1), cur.start) << what << " " << where;
                        EXPECT_EQ(cur.start, d) << what << " " << where;
                    } else if (prev.start.isValid()) {
                        EXPECT_EQ(cur, prev) << what << " " << where;
                    }
                    prev = cur;
                };
                tiles(prevYear, acctYear, "ACCTYEAR");
                tiles(prevQtr, acctQtr, "ACCTQTR");
                tiles(prevMonth, acctMonth, "ACCTMONTH");
                tiles(prevWeek, acctWeek, "ACCTWEEK");
                // A numbered accounting month is that month of the accounting year.
                const FtPeriod numbered = f.ACCTMONTH(d, acctMonth.id.mid(4).toInt());
                EXPECT_EQ(numbered, acctMonth) << where;
            }
        }
    }
}
