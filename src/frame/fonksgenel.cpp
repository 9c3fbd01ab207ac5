#include "fonksgenel.h"

#include "frame/talvorstate.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {
constexpr double kTolerance = 1e-10;
constexpr double kToleranceSteps = 16.0;
} // namespace

namespace talvor {

double numberOf(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    // The sign and the digits gathered into a buffer on the stack; longer
    // numbers than any field holds go through a growing text.
    char small[64];
    QByteArray large;
    qsizetype n = 0;
    auto put = [&](char c) {
        if (n < qsizetype(sizeof small)) {
            small[n++] = c;
            return;
        }
        if (large.isEmpty()) large = QByteArray(small, n);
        large.append(c);
        ++n;
    };
    if (i < text.size() && text.at(i) == QLatin1Char('-')) put('-');
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) ++i;
    bool digits = false, dot = false;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            put(char(c.unicode()));
            digits = true;
        } else if (c == QLatin1Char('.') && !dot) {
            put('.');
            dot = true;
        } else {
            break;
        }
    }
    if (!digits) return 0.0;
    // C conventions whatever the process locale.
    if (n > qsizetype(sizeof small)) return large.toDouble();
    double value = 0.0;
    const auto r = std::from_chars(small, small + n, value);
    if (r.ec == std::errc() && r.ptr == small + n) return value;
    return QByteArray(small, n).toDouble();
}

bool isBlank(const QString& text) {
    for (QChar c : text)
        if (c != QLatin1Char(' ')) return false;
    return true;
}

QString fixed(double value, int decimals) {
    if (!std::isfinite(value)) return QString();
    // Qt's own conversion: always "." whatever the process locale (printf
    // would follow LC_NUMERIC, which the application object takes from the user).
    QString s = QString::number(value, 'f', decimals < 0 ? 0 : decimals);
    if (s.startsWith(QLatin1Char('-'))) {
        bool allZero = true;
        for (qsizetype i = 1; i < s.size(); ++i)
            if (s.at(i) != QLatin1Char('0') && s.at(i) != QLatin1Char('.')) allZero = false;
        if (allZero) s.remove(0, 1);
    }
    return s;
}

} // namespace talvor

namespace {
// Whether a value scaled to `scaled` steps and rounded to a whole number of
// them prints, with `decimals` decimals, as a text that reads back as the same
// double: the scale must be an exact power of ten and the step count below
// 2^52, so that the division's rounding error stays under half a step.
bool readsBackAsItself(double scaled, int decimals) {
    return decimals >= 0 && decimals <= 22 && std::fabs(scaled) < 4.0e15;
}

double readBack(const QString& text, double fallback) {
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok ? v : fallback;
}
} // namespace

double MROUND(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    const double a = value * scale;
    if (!std::isfinite(a) || std::fabs(a) >= 9.0e15) return value; // no fraction left to round
    double i = std::trunc(a);
    const double f = a - i;
    const double c = f - 0.5;
    // The tolerance grows with the size of the figure by a few floating-point
    // steps of the scaled value: at a million cents the residue of a product
    // already exceeds 1e-10 (18518.505 must still round up to 18518.51), yet a
    // genuine fraction just below the half (1234567.894999) must round down.
    const double magnitude = std::fabs(a);
    const double step = std::nextafter(magnitude, HUGE_VAL) - magnitude;
    const double tolerance = std::max(kTolerance, kToleranceSteps * step);
    if (c > 0 || std::fabs(c) < tolerance) {
        i += 1;
    } else if (f < 0 && std::fabs(f + 1.0) < tolerance) {
        // A negative value whose scaled fraction is floating-point residue of a
        // whole number is that whole number: 400.00 - 563.80 is -163.80.
        i -= 1;
    }
    const double r = std::round(i) / scale;
    // A whole number of fewer than 2^52 steps divided by an exact power of
    // ten is already the double its printed text reads back as; only "-0"
    // needs turning into 0. Other figures go through the text.
    if (readsBackAsItself(a, decimals)) return r == 0.0 ? 0.0 : r;
    return readBack(talvor::fixed(r, decimals), r);
}

double RROUND(double value, int decimals) {
    const double m = MROUND(value, decimals);
    // MROUND's result is its own printed value wherever it rounded; a figure
    // too large (or not finite) to round still goes through the text.
    if (readsBackAsItself(value * std::pow(10.0, decimals), decimals)) return m;
    return readBack(talvor::fixed(m, decimals), m);
}

QString TRUNCATE(const QString& text, unsigned length) {
    QString t = text.trimmed();
    if (static_cast<unsigned>(t.size()) > length) t.truncate(length);
    return t;
}

QString SDAYA(const QVariant& text, unsigned width, unsigned decimals) {
    return SDAYA(text.isNull() ? QString() : text.toString(), width, decimals);
}

QString SDAYA(const QString& text, unsigned width, unsigned decimals) {
    const QString blank(static_cast<qsizetype>(width), QLatin1Char(' '));
    if (text.trimmed().isEmpty()) return blank;
    QString s = text.trimmed();
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    QString kept;
    for (QChar c : s)
        if (c == QLatin1Char('.') || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))) kept.append(c);
    if (kept.isEmpty()) return blank;
    while (kept.startsWith(QLatin1Char('0'))) {
        kept.remove(0, 1);
        if (kept.isEmpty()) {
            kept = QStringLiteral("0");
            break;
        }
    }
    if (decimals > 0) {
        const qsizetype dot = kept.indexOf(QLatin1Char('.'));
        if (dot >= 0) {
            const QString intPart = kept.left(dot);
            QString frac = kept.mid(dot + 1);
            frac.remove(QLatin1Char('.'));
            frac.truncate(decimals);
            while (static_cast<unsigned>(frac.size()) < decimals)
                frac.append(QLatin1Char('0'));
            kept = intPart + QLatin1Char('.') + frac;
        } else {
            kept += QLatin1Char('.') + QString(static_cast<qsizetype>(decimals), QLatin1Char('0'));
        }
    } else {
        kept.remove(QLatin1Char('.'));
    }
    if (kept.isEmpty()) return blank;
    if (kept.startsWith(QLatin1Char('.'))) kept.prepend(QLatin1Char('0'));
    if (static_cast<unsigned>(kept.size()) > width) kept.truncate(width);
    return kept.rightJustified(width, QLatin1Char(' '));
}

QString SFILEEXT(const QString& name) {
    const QString t = name.trimmed();
    if (t.size() < 4) return QString();
    const QString last = t.right(4);
    return last.startsWith(QLatin1Char('.')) ? last : QString();
}

QString SFILEBASE(const QString& name) {
    const QString ext = SFILEEXT(name);
    if (ext.isEmpty()) return name;
    const qsizetype at = name.lastIndexOf(ext);
    return at < 0 ? name : name.left(at);
}

QString TLRBFILEBASE() {
    return SFILEBASE(talvor::state().dataFilePath());
}

int AMAX(const QVariant& array) {
    if (array.typeId() != QMetaType::QVariantList) return 0;
    const QVariantList l = array.toList();
    if (l.isEmpty()) return 0;
    int best = 1;
    for (int i = 2; i <= l.size(); ++i)
        if (l.at(i - 1).toDouble() > l.at(best - 1).toDouble()) best = i;
    return best;
}

int AMIN(const QVariant& array) {
    if (array.typeId() != QMetaType::QVariantList) return 0;
    const QVariantList l = array.toList();
    if (l.isEmpty()) return 0;
    int best = 1;
    for (int i = 2; i <= l.size(); ++i)
        if (l.at(i - 1).toDouble() < l.at(best - 1).toDouble()) best = i;
    return best;
}

QString TWOFLDPRD(const QString& a, const QString& b) {
    return talvor::fixed(MROUND(talvor::numberOf(a) * talvor::numberOf(b), 2), 2);
}

QVariant ADIMENS(const QVariant& value) {
    if (value.typeId() != QMetaType::QVariantList) return -1;
    QVariantList sizes;
    QVariant level = value;
    while (level.typeId() == QMetaType::QVariantList) {
        const QVariantList l = level.toList();
        sizes.append(static_cast<int>(l.size()));
        if (l.isEmpty()) break;
        level = l.first();
    }
    if (value.toList().isEmpty()) return QVariantList();
    return sizes;
}
