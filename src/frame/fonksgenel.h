#pragma once
#include <QString>
#include <QVariant>

// General helpers for numbers and names used all over the program.

// Half-up rounding to `decimals` places with a tolerance of 1e-10; negative
// values are cut toward zero.
double MROUND(double value, int decimals);
// MROUND rebuilt from its decimal text with exactly `decimals` places.
double RROUND(double value, int decimals);
// Normalises typed numeric text into right-justified text of `width` characters.
QString SDAYA(const QString& text, unsigned width, unsigned decimals);
QString SDAYA(const QVariant& text, unsigned width, unsigned decimals);
// Trims blanks on both sides and keeps at most `length` characters.
QString TRUNCATE(const QString& text, unsigned length);
// ".EXT" of a name (exactly three characters after a dot), or "".
QString SFILEEXT(const QString& name);
// The name without the extension SFILEEXT finds.
QString SFILEBASE(const QString& name);
// Full path of the open data file without its extension.
QString TLRBFILEBASE();

// Kept helpers that no command calls.
int AMAX(const QVariant& array);
int AMIN(const QVariant& array);
QString TWOFLDPRD(const QString& a, const QString& b);
QVariant ADIMENS(const QVariant& value);

namespace talvor {
// The number of a text: leading blanks skipped, "." as decimal separator,
// 0 when it does not begin with a number.
double numberOf(const QString& text);
// A text is blank when it is empty or holds only spaces.
bool isBlank(const QString& text);
// A number as text with exactly `decimals` places, "." as separator, never "-0".
QString fixed(double value, int decimals);
} // namespace talvor
