#pragma once
// Fiscal and accounting periods of a fiscal year that may start on any day of
// the year. Each object keeps its own two settings: the first day of the fiscal
// year (only its month and day matter) and the first day of the week.
//
// A period is {id, start, end}: the id is the calendar year of the fiscal
// year's end in four figures, followed by the period's number (months,
// quarters and weeks in two figures, days of the year in three). Accounting
// periods have their bounds moved to the nearest week start, so that they are
// whole weeks and follow one another without gap or overlap.
#include <QDate>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

struct FtPeriod {
    QString id;
    QDate start;
    QDate end;
    // DAYOFYR given a day number answers with that day's date in place of the id.
    QDate day;

    // The three-element form: {id (or the day's date), start, end}.
    QVariantList toArray() const;
    bool operator==(const FtPeriod& other) const = default;
};

class FtDate {
  public:
    FtDate();

    // The settings {start of the fiscal year as "yyyy.mm.dd", first weekday
    // 1 (Sunday) to 7 (Saturday)}. A start text is read in the program's date
    // format (or as "yyyy.mm.dd"); 29 February becomes 28 February. An invalid
    // text or a weekday outside 1..7 changes nothing.
    QVariantList CNFG(const std::optional<QString>& start = std::nullopt,
                      std::optional<int> weekStart = std::nullopt);
    QVariantList CNFG(const QDate& start, std::optional<int> weekStart = std::nullopt);

    // Days from the beginning of the week to the date, 0-6.
    int DAYTOBOW(const QDate& date = QDate()) const;
    // The date moved by whole months; the same day of the month but not past the
    // month's end, or the month's last day when `endOfMonth` is given for a
    // date that is the last day of its month.
    QDate MADD(const QDate& date = QDate(), int months = 0, bool endOfMonth = false) const;

    FtPeriod YEAR(const QDate& date = QDate()) const;
    // Fiscal month number `number` (default: the calendar month of the date) of
    // the fiscal year containing the date; outside 1..12 means 12.
    FtPeriod MONTH(const QDate& date = QDate(), std::optional<int> number = std::nullopt) const;
    // Without a number the quarter containing the date; else quarter `number`
    // (outside 1..4 means 4) of the fiscal year containing the date.
    FtPeriod QTR(const QDate& date = QDate(), std::optional<int> number = std::nullopt) const;
    FtPeriod QTR(int number) const { return QTR(QDate(), number); }
    // Weeks of the fiscal year, the first and last cut at the year's bounds.
    FtPeriod WEEK(const QDate& date = QDate(), std::optional<int> number = std::nullopt) const;
    FtPeriod WEEK(int number) const { return WEEK(QDate(), number); }
    // The day of the (accounting) year, or with a number the date of that day.
    FtPeriod DAYOFYR(const QDate& date = QDate(), std::optional<int> number = std::nullopt,
                     bool accounting = false) const;
    FtPeriod DAYOFYR(int number, bool accounting = false) const {
        return DAYOFYR(QDate(), number, accounting);
    }
    FtPeriod DAYOFYR(bool accounting) const { return DAYOFYR(QDate(), std::nullopt, accounting); }

    // A period start moved to the nearest week start (ties of three days go
    // back); with `end`, a period end moved to the day before the week start
    // nearest to the following day.
    QDate ACCTADJ(const QDate& date = QDate(), bool end = false) const;
    FtPeriod ACCTYEAR(const QDate& date = QDate()) const;
    FtPeriod ACCTQTR(const QDate& date = QDate(), std::optional<int> number = std::nullopt) const;
    FtPeriod ACCTQTR(int number) const { return ACCTQTR(QDate(), number); }
    // Without a number the accounting month containing the date; else month
    // `number` (outside 1..12 means 12) of the accounting year of the date.
    FtPeriod ACCTMONTH(const QDate& date = QDate(), std::optional<int> number = std::nullopt) const;
    FtPeriod ACCTWEEK(const QDate& date = QDate(), std::optional<int> number = std::nullopt) const;
    FtPeriod ACCTWEEK(int number) const { return ACCTWEEK(QDate(), number); }

    // Where "today" comes from (the system clock unless replaced).
    void setClock(std::function<QDate()> today) { m_today = std::move(today); }

  private:
    QDate orToday(const QDate& date) const;
    int startMonth() const;
    int startDay() const;
    // The fiscal month (1..12) of the fiscal year `year` that contains the date.
    int fiscalMonthOf(const FtPeriod& year, const QDate& date) const;
    FtPeriod month(const FtPeriod& year, int number) const;
    FtPeriod quarter(const FtPeriod& year, int number) const;
    FtPeriod adjusted(FtPeriod period) const;

    QString m_start = QStringLiteral("1980.01.01");
    int m_weekStart = 1;
    std::function<QDate()> m_today;
};
