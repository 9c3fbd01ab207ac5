/*
 * Converts between a field's text and its value under the separators of rt::settings().
 * FieldSpec::value reads a text through numberOfText or rt::dateFromText, and FieldSpec::text goes
 * the other way through transform or rt::dateText. The overflow asterisks do not convert back:
 * numberOfText stops at the first one and gives 0, so isOverflow has to be asked before such a
 * text is read.
 */
#include "fieldspec.h"

#include "platform/core/rt.h"

#include <cmath>

namespace edit {

double numberOfText(const QString& text) {
    const rt::Settings& s = rt::settings();
    bool negative = false;
    QString digits;
    bool seenDigit = false;
    bool seenSeparator = false;
    // With a dot for thousands and a comma for decimals, "-1.234,5 kg" collects 1234.5, stops at
    // the k and returns -1234.5.
    for (const QChar ch : text) {
        if (ch == QLatin1Char(' ') || ch == s.thousandsSeparator) continue;
        if (!seenDigit && !seenSeparator && (ch == QLatin1Char('-') || ch == QLatin1Char('+'))) {
            // Each minus flips the sign, so "--5" is 5. After a digit a sign ends the number, so
            // "12-3" is 12.
            if (ch == QLatin1Char('-')) negative = !negative;
            continue;
        }
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) {
            digits += ch;
            seenDigit = true;
        } else if (ch == s.decimalSeparator && !seenSeparator) {
            digits += QLatin1Char('.');
            seenSeparator = true;
        } else {
            break;
        }
    }
    bool ok = false;
    const double value = digits.toDouble(&ok);
    if (!ok) return 0.0;
    return negative ? -value : value;
}

QString FieldSpec::transform(double value) const {
    // Infinity and not-a-number have no digits: the picture's overflow.
    if (!std::isfinite(value)) return QString(length, QLatin1Char('*'));
    QString body = rt::numberText(value, decimals < 0 ? 0 : decimals);
    const QChar separator = rt::settings().decimalSeparator;
    if (separator != QLatin1Char('.')) body.replace(QLatin1Char('.'), separator);
    // With length 6, a body of 7 characters becomes six asterisks and one of 4 gets two blanks in
    // front.
    if (body.size() > length) return QString(length, QLatin1Char('*'));
    return body.rightJustified(length, QLatin1Char(' '));
}

QVariant FieldSpec::value(const QString& text) const {
    if (isNumber()) return numberOfText(text);
    if (isDate()) return rt::dateFromText(text);
    return text;
}

QString FieldSpec::text(const QVariant& value) const {
    if (isNumber()) {
        // A string is parsed under the separators in force, which QVariant's own conversion to a
        // number does not know.
        const QString shown = value.typeId() == QMetaType::QString ? value.toString() : QString();
        return transform(shown.isNull() ? value.toDouble() : numberOfText(shown));
    }
    if (isDate()) return rt::dateText(value.toDate());
    return value.toString();
}

} // namespace edit
