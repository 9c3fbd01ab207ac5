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

// RROUND(value, decimals), except that a value lying within floating-point
// residue of a number with that many places is that number: the difference of
// two money figures (2575427.04 - 2672740.30 is -97313.25999999978) is not
// cut toward zero to the cent below, and a positive value at the half rounds
// up also where the figure is too large for RROUND's fixed tolerance
// (123456.70 x 15 % is 18518.504999999997 and gives 18518.51).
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
