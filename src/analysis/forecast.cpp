/*
 * Fits a straight line to the time series aSeri in two ways and writes the results as a report
 * into cRapor. Both methods return a ForecastResult that starts out as not a number and is filled
 * only when a line can be computed; the two writer functions print it through the shared
 * methodBlock. A row holds its number, year and value, in that order. buildForecastReport starts
 * with BASKAYDI, which empties cRapor, so nothing may be appended before it.
 */
#include "forecast.h"

#include "analysis/economicreport.h"
#include "analysis/ftarray.h"
#include "analysis/reportlines.h"
#include "frame/fonksgenel.h"
#include "frame/talvorstate.h"

#include <QVariantList>
#include <algorithm>
#include <cmath>
#include <limits>

using namespace talvor;
using namespace talvor::analysis;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

QString fieldOf(const ItemRow& row, int index) {
    return index < row.size() ? row.at(index) : QString();
}

// A field in its column width: as stored, padded or cut when it is not.
QString cell(const QString& text, int width) {
    return text.left(width).leftJustified(width, QLatin1Char(' '));
}

QString blankLine() {
    return QString(80, QLatin1Char(' '));
}

double valueAt(const ItemTable& series, qsizetype row) {
    return numberOf(fieldOf(series.at(row), 2));
}

// The first row's year, not the smallest one: the rows are not sorted here, so they are expected
// in year order.
double firstYear(const ItemTable& series) {
    return series.isEmpty() ? 0.0 : numberOf(fieldOf(series.first(), 1));
}

void methodBlock(const QString& heading, const ForecastResult& r) {
    addRawLine(blankLine());
    addRawLine(blankLine());
    addRawLine(QString(5, QLatin1Char(' ')) + heading);
    addRawLine(blankLine());
    addRawLine(QString(5, QLatin1Char(' ')) + QStringLiteral("Yıl: ") + r.year);
    addRawLine(blankLine());
    addRawLine(QString(5, QLatin1Char(' ')) + QStringLiteral("Trend Fonksiyonu: Y = ") +
               defaultNumberText(r.a) + " + " + defaultNumberText(r.b) + "X");
    addRawLine(blankLine());
    addRawLine(QString(5, QLatin1Char(' ')) + QStringLiteral("Tahmini Talep/Arz Değeri = ") +
               defaultNumberText(r.y));
}

} // namespace

namespace talvor::analysis {

QString defaultNumberText(double value) {
    return nearest(value, 2);
}

void buildForecastReport(const QString& yearText, bool listing, bool semiAverages, bool leastSquares) {
    BASKAYDI();
    if (listing) RVERILER();
    if (semiAverages) YOSKAYDI(YORTALAMALAR(yearText));
    if (leastSquares) EKSKAYDI(EKKARELER(yearText));
    addEmptyLine();
    addRawLine(QString(40, QLatin1Char(' ')) + QStringLiteral("<>"));
}

} // namespace talvor::analysis

void RVERILER() {
    addRawLine(blankLine());
    addRawLine(QString(5, QLatin1Char(' ')) + QStringLiteral("ZAMAN SERİSİ VERİLERİ"));
    addRawLine(blankLine());
    addRawLine(QString(5, QLatin1Char(' ')) + QStringLiteral("NO      YIL     DEĞERLER"));
    for (const ItemRow& row : state().aSeri)
        addRawLine(QString(5, QLatin1Char(' ')) + cell(fieldOf(row, 0), 2) + "  " + cell(fieldOf(row, 1), 8) +
                   " " + cell(fieldOf(row, 2), 12));
}

// Splits the rows into two halves and draws the line through their averages. Values 10, 12, 14, 16
// give averages 11 and 15, slope 2 and intercept 8; with first year 2000, the year 2005 is
// position 6 and forecasts 20.
ForecastResult YORTALAMALAR(const QString& yearText) {
    const ItemTable& series = state().aSeri;
    const qsizetype n = series.size();
    ForecastResult r{kNaN, kNaN, kNaN, yearText};
    if (n < 2) return r;
    const qsizetype h = n / 2;
    QVariantList first, second;
    for (qsizetype i = 0; i < h; ++i)
        first.append(valueAt(series, i));
    // Counting from the end leaves out the middle row of an odd series: of five rows, the third is
    // in neither half.
    for (qsizetype i = n - h; i < n; ++i)
        second.append(valueAt(series, i));
    const double m1 = FT_AAVG(first);
    const double m2 = FT_AAVG(second);
    // The slope runs between the centres of the two halves.
    const double distance = static_cast<double>(n % 2 == 0 ? h : h + 1);
    // Positions count from 1. Four rows have their halves centred on 1.5 and 3.5, two apart; five
    // rows on 1.5 and 4.5, three apart. The first centre is (h + 1) / 2, from which the intercept
    // is carried back to position 0.
    r.b = (m2 - m1) / distance;
    r.a = m1 - r.b * (static_cast<double>(h) + 1.0) / 2.0;
    const double x = numberOf(yearText) - firstYear(series) + 1.0;
    r.y = r.a + r.b * x;
    return r;
}

// Here x is the number stored in the row, not its place in the table, so the numbers must run from
// 1, one a year, to match the forecast position.
ForecastResult EKKARELER(const QString& yearText) {
    const ItemTable& series = state().aSeri;
    const qsizetype n = series.size();
    ForecastResult r{kNaN, kNaN, kNaN, yearText};
    if (n < 1) return r;
    QVariantList xs, ys, xys, xxs;
    for (const ItemRow& row : series) {
        const double x = numberOf(fieldOf(row, 0));
        const double y = numberOf(fieldOf(row, 2));
        xs.append(x);
        ys.append(y);
        xys.append(x * y);
        xxs.append(x * x);
    }
    const double sx = FT_ASUM(xs), sy = FT_ASUM(ys), sxy = FT_ASUM(xys), sxx = FT_ASUM(xxs);
    const double meanX = FT_AAVG(xs), meanY = FT_AAVG(ys);
    const double count = static_cast<double>(n);
    // Numbers 1, 2, 3 with values 2, 4, 6 give 14 - 36 / 3 = 2, then slope 2 and intercept 0. A
    // single row gives zero. The test below allows for a tiny remainder left by rounding.
    const double denominator = sxx - sx * sx / count;
    // All row numbers equal: no line can be fitted.
    if (std::fabs(denominator) <= 1e-12 * std::max(1.0, sxx)) return r;
    r.b = (sxy - sx * sy / count) / denominator;
    r.a = meanY - r.b * meanX;
    // A signed difference: a forecast year before the first year works too.
    const double x = numberOf(yearText) - firstYear(series) + 1.0;
    r.y = r.a + r.b * x;
    return r;
}

void YOSKAYDI(const ForecastResult& result) {
    methodBlock(QStringLiteral("YARI ORTALAMAR YÖNTEMİ TAHMİN DEĞERLERİ"), result);
}

void EKSKAYDI(const ForecastResult& result) {
    methodBlock(QStringLiteral("EN KÜÇÜK KARELER YÖNTEMİ TAHMİN DEĞERLERİ"), result);
}

int ORTAYAKIN(const QList<double>& list, double x) {
    int best = 0;
    double bestDistance = 0.0;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const double d = std::fabs(x - list.at(i));
        // Ties keep the earlier element: for 2 in the list 1, 3 the result is 1.
        if (best == 0 || d < bestDistance) {
            best = static_cast<int>(i) + 1;
            bestDistance = d;
        }
    }
    return best;
}
