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
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    if (std::fabs(scaled) < 9.0e15) {
        const double whole = std::round(scaled);
        // Residue grows with the size of the figure; 1e-10 holds for small ones.
        const double residue = std::max(1e-10, std::fabs(scaled) * 1e-12);
        if (std::fabs(scaled - whole) <= residue) return whole / scale;
        // A positive value at the half rounds up, however large it is.
        const double down = std::floor(scaled);
        if (scaled > 0 && std::fabs(scaled - down - 0.5) <= residue) return (down + 1) / scale;
    }
    return RROUND(value, decimals);
}

QString rr(double value, int decimals) {
    if (!std::isfinite(value)) return QString::fromLatin1(kNotComputable);
    const QString text = fixed(reportRound(value, decimals), decimals);
    return text.isEmpty() ? QString::fromLatin1(kNotComputable) : text;
}

QString nearest(double value, int decimals) {
    if (!std::isfinite(value)) return QString::fromLatin1(kNotComputable);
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
