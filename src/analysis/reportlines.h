#pragma once
#include <QString>

// Building blocks of the report text in talvor::state().cRapor: every line ends
// with CR LF; text lines begin with one space.
namespace talvor::analysis {

inline constexpr const char* kCrLf = "\r\n";
// Written in place of a value whose divisor is zero.
inline constexpr const char* kNotComputable = "Hesaplanamaz";

// One space, the text, CR LF.
void addLine(const QString& text);
// The text as given, CR LF.
void addRawLine(const QString& text);
// An empty line.
void addEmptyLine();

// RROUND(value, decimals) of a finite value; a value that is no finite number
// is passed on for the caller to write as "Hesaplanamaz".
double reportRound(double value, int decimals);
// reportRound(value, decimals) in plain decimal text with exactly that many
// places; "Hesaplanamaz" for a value that is not a finite number.
QString rr(double value, int decimals);
// The value rounded to the nearest (half away from zero) with that many places;
// "Hesaplanamaz" for a value that is not a finite number.
QString nearest(double value, int decimals);
// nearest() right-aligned in a column; a number too wide for it fills the
// column with "*" so that the other columns keep their places.
QString column(double value, int width, int decimals);
// The text centred in the width: the left pad is half the free room, rounded
// down; a longer text is returned as it is.
QString centred(const QString& text, int width);
// The character repeated.
QString repeated(char c, int count);
// The currency label without its leading and trailing blanks.
QString currency();

} // namespace talvor::analysis
