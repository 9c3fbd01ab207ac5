/*
 * Runs the two analysis commands from dialog to finished report file. The appraisal command copies
 * the dialog's answers into the shared state; HESAPYAP then checks the years, fills the year
 * tables and hands over to HESAPYURUT, which builds the text in cRapor and writes it out. The
 * forecast command passes its answers straight to buildForecastReport and keeps none of them in
 * the state. Both need an open data file, and both record the path in cRaporDosya only after the
 * file was written.
 */
#include "analysiscommands.h"

#include "analysis/economicreport.h"
#include "analysis/forecast.h"
#include "analysis/reportfile.h"
#include "analysis/tercihlerwin.h"
#include "analysis/utahdialog.h"
#include "analysis/yeartables.h"
#include "frame/actalert.h"
#include "frame/fonksgenel.h"
#include "frame/fonksmesaj.h"
#include "frame/talvorstate.h"
#include "platform/uiservices.h"

using namespace talvor;
using namespace talvor::analysis;

namespace talvor::analysis {

QString economicWriteError() {
    return QStringLiteral("Rapor dosyası oluşturmada hata!\nSonra tekrar deneyin..");
}

QString forecastWriteError() {
    return QStringLiteral("Rapor dosyası oluşturmada hata!\n\nSonra tekrar deneyiniz..");
}

} // namespace talvor::analysis

AnalysisCommands::AnalysisCommands(QWidget* shell, QObject* parent) : QObject(parent), m_shell(shell) {
    setObjectName(QStringLiteral("AnalysisCommands"));
}

namespace {
// The count of digits after the decimal point of a rate as the dialog left it
// ("120.0" has one, "12.50" two): the report writes the rate the same way.
int decimalsOf(const QString& text) {
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    if (dot < 0) return 0;
    int digits = 0;
    // Counting stops at the first character that is no digit, so "12,5 %" gives one.
    for (qsizetype i = dot + 1; i < t.size() && t.at(i).isDigit(); ++i)
        ++digits;
    return digits;
}
} // namespace

// Settings the dialog leaves blank keep their earlier values. The rate, its decimals, the period
// and the currency change only together, when both rate and period are filled in, so a run can
// start on values from an earlier call.
void AnalysisCommands::EHESAPLAR() {
    TalvorState& s = state();
    if (!s.isDataFileOpen()) return;
    TERCIHLER_WIN dialog(m_shell);
    if (ui::services().execDialog(&dialog) != 1) return;
    if (!dialog.ACRITER.isEmpty()) s.aSecim = dialog.ACRITER;
    if (!isBlank(dialog.SCFORAN) && !isBlank(dialog.SIYSURE)) {
        s.nFaiz = numberOf(dialog.SCFORAN);
        s.nFaizOndalik = decimalsOf(dialog.SCFORAN);
        s.nIlkYatSure = numberOf(dialog.SIYSURE);
        s.cParaBirimi = dialog.SPBIRIM;
    }
    if (!s.aSecim.isEmpty() && s.nFaiz != 0 && s.nIlkYatSure != 0) HESAPYAP(m_shell);
}

void HESAPYAP(QWidget* owner) {
    if (state().aSecim.isEmpty()) return;
    // The year tables are indexed by year: a year they cannot hold stops the
    // run before anything is computed or written.
    const QString badYear = invalidYearMessage();
    if (!badYear.isEmpty()) {
        ERRMESS(owner, QString(), badYear);
        return;
    }
    AlertGuard alert(owner);
    if (!prepareYearTables()) return; // the guard closes the please-wait dialog
    HESAPYURUT(owner);
    DONEBEEP();
}

void HESAPYURUT(QWidget* owner) {
    TalvorState& s = state();
    buildEconomicReport();
    const QString path = reportFilePath();
    if (writeReportFile(path, s.cRapor)) {
        s.cRaporDosya = path;
        CLOSEALERT();
    } else {
        // The wait notice is closed before the error message opens, so that the two do not show
        // together.
        CLOSEALERT();
        ERRMESS(owner, QString(), economicWriteError());
    }
}

void AnalysisCommands::THESAP() {
    TalvorState& s = state();
    if (!s.isDataFileOpen()) return;
    UTAHDIALOG dialog(m_shell);
    ui::services().execDialog(&dialog);
    // The dialog's result code is not looked at: a blank year or no chosen block is what ends the
    // command here.
    if (isBlank(dialog.SRYILVAL) || !(dialog.LCMVERI || dialog.LCBYORT || dialog.LCBEKKA)) return;
    AlertGuard alert(m_shell);
    buildForecastReport(dialog.SRYILVAL, dialog.LCMVERI, dialog.LCBYORT, dialog.LCBEKKA);
    const QString path = reportFilePath();
    alert.close();
    DONEBEEP();
    if (writeReportFile(path, s.cRapor))
        s.cRaporDosya = path;
    else
        ERRMESS(m_shell, QString(), forecastWriteError());
}
