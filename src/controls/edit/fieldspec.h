#pragma once
// The field specification an edit can be bound to: a type letter ("N" number,
// "D" date, anything else text), a width and a number of decimals. Its
// picture is the fixed, right-aligned rendering of a number in `length`
// characters with exactly `decimals` fraction digits.
#include <QChar>
#include <QDate>
#include <QString>
#include <QVariant>

namespace edit {

struct FieldSpec {
    QChar type = QLatin1Char('C');
    int length = 10;
    int decimals = 0;

    static FieldSpec number(int length, int decimals) { return {QLatin1Char('N'), length, decimals}; }
    static FieldSpec date() { return {QLatin1Char('D'), 10, 0}; }

    bool isNumber() const { return type == QLatin1Char('N'); }
    bool isDate() const { return type == QLatin1Char('D'); }

    // TRANSFORM: the display text of a number, right-aligned in `length`
    // characters with the decimal separator in force; asterisks when the
    // number needs more room than the picture has.
    QString transform(double value) const;
    // True when a display text is the overflow rendering.
    static bool isOverflow(const QString& text) { return text.startsWith(QLatin1Char('*')); }
    // The value of a text: a number for "N" (blanks and thousands separators
    // ignored, 0 when it holds no number), a date for "D" (the empty date when
    // it is not one), the text itself otherwise.
    QVariant value(const QString& text) const;
    // The display text of a value.
    QString text(const QVariant& value) const;
};

// The number of a text: blanks and thousands separators are skipped, a sign
// may stand anywhere before the first digit, the decimal separator in force
// divides the fraction; 0 when the text begins with no number.
double numberOfText(const QString& text);

} // namespace edit
