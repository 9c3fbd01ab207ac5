#pragma once
#include <QList>
#include <QString>

// The supply-demand forecast: trend lines fitted to the time series aSeri by
// semi-averages and by least squares, and the blocks of the forecast report.

// Intercept a, slope b, forecast value Y and the forecast year text as the
// dialog delivered it. A value that cannot be computed is not a number and is
// written "Hesaplanamaz".
struct ForecastResult {
    double a = 0.0;
    double b = 0.0;
    double y = 0.0;
    QString year;
};

// Appends the listing of the series.
void RVERILER();
ForecastResult YORTALAMALAR(const QString& yearText);
void YOSKAYDI(const ForecastResult& result);
ForecastResult EKKARELER(const QString& yearText);
void EKSKAYDI(const ForecastResult& result);
// Position (from 1) of the element nearest the number; 0 for an empty list.
int ORTAYAKIN(const QList<double>& list, double x);

namespace talvor::analysis {

// The whole forecast report in cRapor: header, the chosen blocks in their
// fixed order, footer.
void buildForecastReport(const QString& yearText, bool listing, bool semiAverages, bool leastSquares);

// The default text form of a computed number: rounded to 2 decimals.
QString defaultNumberText(double value);

} // namespace talvor::analysis
