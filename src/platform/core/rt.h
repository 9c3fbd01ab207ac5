#pragma once
// Runtime settings fixed at start-up and the conversion of numbers, dates and
// times to and from text by those settings. Nothing here asks the user's
// locale: the program shows "." as the decimal separator and DD/MM/YYYY
// whatever the system says.
#include <QChar>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>

namespace rt {

struct Settings {
    QChar decimalSeparator = QLatin1Char('.');
    QChar thousandsSeparator = QLatin1Char(',');
    QChar timeSeparator = QLatin1Char(':');
    bool amPm = false;           // false: 24-hour clock
    int decimals = 2;            // numbers shown with 2 decimals by default
    bool british = true;         // day before month
    bool century = true;         // four-digit year
    bool ansiTables = true;      // table text in the Windows (ANSI) code page
    bool exclusiveTables = true; // tables opened exclusively unless asked otherwise
    bool exact = false;          // "=" on texts compares whole texts (off: a prefix matches)
    bool deleted = false;        // data servers start hiding rows marked deleted
    QStringList searchPath;      // folders searched for files named without a folder
    QString defaultFolder;       // where tables named without a folder live
};

// The settings in force (process-wide).
Settings& settings();

// The neutral set: ".", ",", ":", 24-hour clock, MM/DD/YY, 2 decimals, no century.
void setNeutral();
// The start-up settings: the neutral set, then day/month/year and the
// four-digit century (DD/MM/YYYY); ANSI tables, exclusive by default.
void fixStartupSettings();

// "DD/MM/YYYY" (or the order and year width in force).
QString dateFormat();
// The date as text; the empty date as blanks in the same shape ("  /  /    ").
QString dateText(const QDate& date);
// The date of a text in the format in force; the empty date when it is not one.
// A two-digit year is read in the 1900s.
QDate dateFromText(const QString& text);
// "HH:MM:SS" on the 24-hour clock.
QString timeText(const QTime& time);

// The number with `decimals` places ("." separator, no grouping); -1 means the
// default number of decimals, at most 15. The digits are those of the shortest
// decimal that reads back as the same double, rounded half up at the last
// place shown. Never "-0.00". No digits for what is no number: infinity gives
// "***" ("-***" below zero) and not-a-number ""; a caller with a width shows
// its own overflow form for both.
QString numberText(double value, int decimals = -1);
// The same with "," between groups of thousands.
QString groupedNumberText(double value, int decimals = -1);
// True for a value of one of the number types (integers of any width,
// float, double); a text of digits is no number.
bool isNumber(const QVariant& value);

// The number of a text: leading blanks skipped, "." as decimal separator,
// "," between thousands ignored, 0 when it does not begin with a number.
double numberFromText(const QString& text);

// PATH followed by the program folder.
QStringList startupSearchPath(const QString& pathVariable, const QString& programFolder);
// The first existing file of that name along the search path; "" when none.
QString findOnSearchPath(const QString& name);

} // namespace rt
