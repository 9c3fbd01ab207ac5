#include "wildseek.h"

int WILDPOS(const QString& pattern) {
    qsizetype p = pattern.indexOf(QLatin1Char('*')) + 1;
    if (p != 1) {
        const qsizetype q = pattern.indexOf(QLatin1Char('?')) + 1;
        if (q != 0 && (p == 0 || q < p)) p = q;
    }
    // Positions beyond the int range cannot be reported; such a pattern is
    // taken as starting with its wildcard.
    return p > 0x7fffffff ? 1 : static_cast<int>(p);
}

bool WILDMATCH(const QString& text, const QString& pattern) {
    const qsizetype n = text.size();
    const qsizetype m = pattern.size();
    qsizetype t = 0, p = 0;
    qsizetype star = -1; // the pattern position after the last "*" seen
    qsizetype mark = 0;  // where in the text that "*" started to match
    while (t < n) {
        if (p < m && pattern.at(p) == QLatin1Char('*')) {
            while (p < m && pattern.at(p) == QLatin1Char('*'))
                ++p;
            if (p == m) return true;
            star = p;
            mark = t;
        } else if (p < m && (pattern.at(p) == QLatin1Char('?') || pattern.at(p) == text.at(t))) {
            ++t;
            ++p;
        } else if (star >= 0) {
            // Let the last "*" take one more character and try again.
            p = star;
            t = ++mark;
        } else {
            return false;
        }
    }
    while (p < m && pattern.at(p) == QLatin1Char('*'))
        ++p;
    return p == m;
}
