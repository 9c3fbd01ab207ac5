#pragma once
#include <QDateTime>
#include <QString>
#include <functional>

// The economic report: header, settings block, item lists, cash flow table,
// the chosen measure sections and the footer, as text in cRapor. The header is
// shared with the forecast report.

// Starts cRapor afresh with the report header.
void BASKAYDI();
// Appends the block of analysis settings.
void TERCIHVERILERI();
// Section 1: sorts the three item tables by year and lists them, then the
// settings block.
void VERLIST();
// Section 2: the cash flow table.
void NAKITAKIM();

namespace talvor::analysis {

// Capitals as Turkish writes them: i becomes İ and ı becomes I.
QString turkishUpper(const QString& text);

// The clock the report header reads; tests fix it.
using Clock = std::function<QDateTime()>;
void setReportClock(Clock clock);
QDateTime reportNow();

// The open data file's full path.
QString dataFilePath();
// The report file beside the data file: its path with ".TXT" in place of its
// extension.
QString reportFilePath();

// One report section, 1 to 9, appended to cRapor; other numbers write nothing.
void writeSection(int section);

// The whole economic report text for the chosen sections (aSecim), built from
// the gap-filled year tables into cRapor: header, settings block, sections,
// footer.
void buildEconomicReport();

} // namespace talvor::analysis
