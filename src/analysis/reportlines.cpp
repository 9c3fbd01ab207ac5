/*
 * Appends lines to the report text in the shared state and formats the numbers and padding that go
 * into them. Lines appear in the order of the calls, since text is only added at the end. The
 * number formatters sort out NaN and infinity before rounding, so a figure that cannot be computed
 * travels as NaN up to the moment it is printed.
 */
#include "reportlines.h"

#include "frame/fonksgenel.h"
#include "frame/talvorstate.h"

#include <algorithm>
#include <cmath>

namespace talvor::analysis {

void addLine(const QString& text) {
    state().cRapor += QLatin1Char(' ') + text + QLatin1String(kCrLf);
}

void addRawLine(const QString& text) {
    state().cRapor += text + QLatin1String(kCrLf);
}

void addEmptyLine() {
    state().cRapor += QLatin1String(kCrLf);
}

double reportRound(double value, int decimals) {
    if (!std::isfinite(value)) return value;
    return RROUND(value, decimals);
}

QString rr(double value, int decimals) {
    if (!std::isfinite(value)) return QString::fromLatin1(kNotComputable);
    const QString text = fixed(reportRound(value, decimals), decimals);
    return text.isEmpty() ? QString::fromLatin1(kNotComputable) : text;
}

QString nearest(double value, int decimals) {
    if (!std::isfinite(value)) return QString::fromLatin1(kNotComputable);
    // The magnitude is rounded and the sign put back, so -2.5 and 2.5 round alike; rr() rounds the
    // signed value instead.
    const double magnitude = reportRound(std::fabs(value), decimals);
    const QString text = fixed(value < 0 ? -magnitude : magnitude, decimals);
    return text.isEmpty() ? QString::fromLatin1(kNotComputable) : text;
}

QString column(double value, int width, int decimals) {
    const QString text = nearest(value, decimals);
    if (text.size() > width) return QString(width, QLatin1Char('*'));
    return text.rightJustified(width, QLatin1Char(' '));
}

QString centred(const QString& text, int width) {
    // A text of 3 in a width of 10 leaves 7 free: 3 blanks go left and 4 right.
    const qsizetype free = width - text.size();
    if (free <= 0) return text;
    const qsizetype left = free / 2;
    return QString(left, QLatin1Char(' ')) + text + QString(free - left, QLatin1Char(' '));
}

QString repeated(char c, int count) {
    return QString(count, QLatin1Char(c));
}

QString currency() {
    return state().cParaBirimi.trimmed();
}

} // namespace talvor::analysis
