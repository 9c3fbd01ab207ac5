/*
 * Keeps one process-wide set of formatting settings and converts numbers, dates and times by it.
 * The converters read the shared settings at the moment of the call, so a change affects the next
 * text made or read. Number output runs through one chain: the value is rounded as decimal digits,
 * these are cut into whole and fraction, and separators and sign go in last. File lookup walks the
 * folder list held in the same settings.
 */
#include "rt.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace rt {

Settings& settings() {
    static Settings s;
    return s;
}

// Leaves the table options, exact, deleted and the folders as they are; a caller that wants those
// reset must do so itself.
void setNeutral() {
    Settings& s = settings();
    s.decimalSeparator = QLatin1Char('.');
    s.thousandsSeparator = QLatin1Char(',');
    s.timeSeparator = QLatin1Char(':');
    s.amPm = false;
    s.decimals = 2;
    s.british = false;
    s.century = false;
}

void fixStartupSettings() {
    Settings& s = settings();
    s.ansiTables = true;
    s.exclusiveTables = true;
    setNeutral();
    // Must follow setNeutral(), which has just switched both this and century off.
    s.british = true;
    s.century = true;
}

QString dateFormat() {
    const Settings& s = settings();
    const QString year = s.century ? QStringLiteral("YYYY") : QStringLiteral("YY");
    return s.british ? QStringLiteral("DD/MM/") + year : QStringLiteral("MM/DD/") + year;
}

QString dateText(const QDate& date) {
    const Settings& s = settings();
    if (!date.isValid()) return s.century ? QStringLiteral("  /  /    ") : QStringLiteral("  /  /  ");
    const QString dd = QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0'));
    const QString mm = QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0'));
    const QString yy = s.century ? QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'))
                                 : QStringLiteral("%1").arg(date.year() % 100, 2, 10, QLatin1Char('0'));
    return (s.british ? dd + QLatin1Char('/') + mm : mm + QLatin1Char('/') + dd) + QLatin1Char('/') + yy;
}

QDate dateFromText(const QString& text) {
    // The blanks that dateText writes for an empty date end up empty again: trimmed, they split
    // into three parts without digits, and toInt fails.
    const QStringList parts = text.trimmed().split(QLatin1Char('/'));
    if (parts.size() != 3) return {};
    bool ok1 = false, ok2 = false, ok3 = false;
    const int a = parts.at(0).trimmed().toInt(&ok1);
    const int b = parts.at(1).trimmed().toInt(&ok2);
    int year = parts.at(2).trimmed().toInt(&ok3);
    if (!ok1 || !ok2 || !ok3) return {};
    // The width of the text decides, not the value: "24" becomes 1924 while "0024" stays the year
    // 24.
    if (parts.at(2).trimmed().size() <= 2) year += 1900;
    const bool british = settings().british;
    const QDate d(year, british ? b : a, british ? a : b);
    return d.isValid() ? d : QDate();
}

QString timeText(const QTime& time) {
    const QChar sep = settings().timeSeparator;
    const QTime t = time.isValid() ? time : QTime(0, 0);
    auto two = [](int n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); };
    return two(t.hour()) + sep + two(t.minute()) + sep + two(t.second());
}

namespace {

// |value| × 10^places rounded half up, as decimal digits. The rounding works on
// the shortest decimal that reads back as the same double (2.675 is "2.675",
// not 2.67499999...), so the digits are those of the number as it was written
// and nothing is scaled in binary, where a large value or many places would
// lose digits or overflow.
std::string scaledDigits(double value, int places) {
    char buffer[64];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, std::abs(value), std::chars_format::scientific);
    // d.ddddde±xx: the significant digits and the power of ten of the first.
    const std::string_view text(buffer, size_t(written.ptr - buffer));
    const size_t e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e))
        if (c != '.') digits += c;
    int exponent = 0;
    // from_chars accepts a leading minus but no plus, so the plus is stepped over.
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
    // Digits kept: those from the first down to the place 10^-places.
    const long kept = long(exponent) + places + 1;
    // At kept == 0 the first digit lies just below the last place and alone decides: 0.005 at 2
    // places gives 1, shown as 0.01. Smaller values round to 0.
    if (kept <= 0) return kept == 0 && digits[0] >= '5' ? "1" : "0";
    std::string out = digits.substr(0, size_t(std::min<long>(kept, long(digits.size()))));
    if (kept > long(digits.size())) out.append(size_t(kept - long(digits.size())), '0');
    // 2.675 at 2 places keeps 267 and looks at the 5 behind it, giving 268. A carry runs left
    // through nines: 9.999 turns 999 into 000 and gains a leading 1, so 1000 stands for 10.00.
    if (kept < long(digits.size()) && digits[size_t(kept)] >= '5') {
        size_t i = out.size();
        while (i > 0 && out[i - 1] == '9')
            out[--i] = '0';
        if (i == 0)
            out.insert(out.begin(), '1');
        else
            ++out[i - 1];
    }
    return out;
}

// Digits of |value| rounded half up to `decimals` places: integer part and
// fraction part as text, built without any locale. `value` is finite.
void splitNumber(double value, int decimals, QString& whole, QString& fraction, bool& negative) {
    const std::string scaled = value == 0 ? std::string("0") : scaledDigits(value, decimals);
    const QString digits = QString::fromLatin1(scaled.data(), qsizetype(scaled.size()));
    if (decimals > 0) {
        // One digit more than the fraction guarantees a whole part: 0.05 at 2 places arrives as 5,
        // is padded to 005 and splits into 0 and 05.
        const QString padded = digits.rightJustified(decimals + 1, QLatin1Char('0'));
        whole = padded.left(padded.size() - decimals);
        fraction = padded.right(decimals);
    } else {
        whole = digits;
        fraction.clear();
    }
    // The sign is judged after rounding, so -0.001 at 2 places comes out as 0.00.
    negative = value < 0 && scaled.find_first_not_of('0') != std::string::npos;
}

QString buildNumber(double value, int decimals, bool grouped) {
    // NaN and infinity must leave before splitNumber, whose digit reader expects an exponent in
    // the text.
    if (std::isnan(value)) return {};
    if (std::isinf(value)) return value < 0 ? QStringLiteral("-***") : QStringLiteral("***");
    const Settings& s = settings();
    // The cap of 15 applies to places passed in; the default from the settings is used as it
    // stands.
    const int places = decimals < 0 ? s.decimals : std::min(decimals, 15);
    QString whole, fraction;
    bool negative = false;
    splitNumber(value, places, whole, fraction, negative);
    if (grouped) {
        // Works from the right so earlier positions stay valid: 1234567 gets a separator at 4,
        // then at 1. The sign is added afterwards, so it is not counted as a digit.
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, s.thousandsSeparator);
    }
    QString out = negative ? QStringLiteral("-") + whole : whole;
    if (places > 0) out += s.decimalSeparator + fraction;
    return out;
}

} // namespace

QString numberText(double value, int decimals) {
    return buildNumber(value, decimals, false);
}

QString groupedNumberText(double value, int decimals) {
    return buildNumber(value, decimals, true);
}

bool isNumber(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

// Rewrites the text into C form, with a point for the separator in force, and stops at the first
// character that does not fit: by the start-up settings "1,234.5 kg" gives 1234.5 and "1.5,2"
// gives 1.5.
double numberFromText(const QString& text) {
    const Settings& s = settings();
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    QString digits;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        digits += text.at(i++);
    bool seenDigit = false, seenPoint = false;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // QChar::isDigit also accepts digits of other scripts; the ASCII test makes those end the
        // number.
        if (c.isDigit() && c.unicode() < 128) {
            digits += c;
            seenDigit = true;
        } else if (c == s.decimalSeparator && !seenPoint) {
            digits += QLatin1Char('.');
            seenPoint = true;
        } else if (c == s.thousandsSeparator && seenDigit && !seenPoint) {
            continue;
        } else {
            break;
        }
    }
    if (!seenDigit) return 0.0;
    bool ok = false;
    const double v = digits.toDouble(&ok); // QString::toDouble uses the C locale
    return ok ? v : 0.0;
}

QStringList startupSearchPath(const QString& pathVariable, const QString& programFolder) {
    QStringList out;
    // Empty parts are dropped because QDir takes an empty path as the current folder.
    for (const QString& p : pathVariable.split(QDir::listSeparator(), Qt::SkipEmptyParts))
        out.append(p);
    if (!programFolder.isEmpty()) out.append(programFolder);
    return out;
}

QString findOnSearchPath(const QString& name) {
    if (name.isEmpty()) return {};
    // An absolute name bypasses the search path and may name a folder; the search below accepts
    // files only.
    if (QFileInfo(name).isAbsolute()) return QFileInfo::exists(name) ? name : QString();
    for (const QString& folder : settings().searchPath) {
        const QString candidate = QDir(folder).filePath(name);
        if (QFileInfo(candidate).isFile()) return candidate;
    }
    return {};
}

} // namespace rt
