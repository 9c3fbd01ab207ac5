#pragma once
#include "analysis/economicreport.h"
#include "frame/fonksdbf.h"
#include "frame/fonksgenel.h"
#include "frame/talvorstate.h"
#include "platform/core/dbftable.h"

#include <QFile>

#include <QString>
#include <QStringList>
#include <ostream>

// Readable test failures for texts.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

// Item rows and state set-ups shared by the analysis tests.
namespace analysistest {

// The reports carry the time they were written: while a guard lives, every
// report is written at one fixed time, so that two runs compare byte for byte.
struct FixedReportClock {
    FixedReportClock() {
        talvor::analysis::setReportClock([] { return QDateTime(QDate(2026, 12, 18), QTime(10, 20, 30)); });
    }
    ~FixedReportClock() { talvor::analysis::setReportClock({}); }
    FixedReportClock(const FixedReportClock&) = delete;
    FixedReportClock& operator=(const FixedReportClock&) = delete;
};

inline QString right(const QString& text, int width) {
    return text.rightJustified(width, QLatin1Char(' '));
}
inline QString left(const QString& text, int width) {
    return text.leftJustified(width, QLatin1Char(' '));
}

// An investment row: year 2, item 30, quantity 11, unit price 18, amount 20, rate 5.
inline talvor::ItemRow investment(const QString& year, const QString& amount, const QString& rate = QString(),
                                  const QString& item = QStringLiteral("Kalem")) {
    return {right(year, 2),    left(item, 30),    right(QStringLiteral("1.00"), 11),
            right(amount, 18), right(amount, 20), right(rate, 5)};
}

// An operating cost or income row: year 2, item 30, quantity 11, unit price 18, amount 20.
inline talvor::ItemRow operating(const QString& year, const QString& amount,
                                 const QString& item = QStringLiteral("Kalem")) {
    return {right(year, 2), left(item, 30), right(QStringLiteral("1.00"), 11), right(amount, 18),
            right(amount, 20)};
}

// A time-series row: number 2, year label 8, value 12.
inline talvor::ItemRow seriesRow(int no, int year, const QString& value) {
    return {right(QString::number(no), 2), right(QString::number(year), 8), right(value, 12)};
}

// A clean state with no data file and no report.
inline void resetState() {
    talvor::TalvorState& s = talvor::state();
    s.resetDataModel();
    s.cParaBirimi.clear();
    s.nMaxGelYil = 0;
    s.nTbdYat = s.nTbdMas = s.nTbdGel = s.nTbdAmort = 0.0;
    s.cVeriDosyasi.clear();
}

// The worked example: investment 1000 in year 0, income 300 and cost 50 in
// years 1 to 5, 10 %, period 1, currency "   TL", no depreciation.
inline void workedExample() {
    resetState();
    talvor::TalvorState& s = talvor::state();
    s.aYatMas = {investment(QStringLiteral("0"), QStringLiteral("1000.00"))};
    for (int y = 1; y <= 5; ++y) {
        s.aIsMas.append(operating(QString::number(y), QStringLiteral("50.00")));
        s.aIsGel.append(operating(QString::number(y), QStringLiteral("300.00")));
    }
    s.nFaiz = 10;
    s.nIlkYatSure = 1;
    s.cParaBirimi = QStringLiteral("   TL");
}

// The report split at CR LF, without the empty text after the last one.
inline QStringList reportLines() {
    QStringList lines = talvor::state().cRapor.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// Copies the fixture data file CIFTLIK.TVD into the folder, opens it as the
// program's data file and loads its item tables. Returns its path, or an
// empty text when it could not be opened.
inline QString openFixture(const QString& folder) {
    resetState();
    const QString path = folder + QStringLiteral("/CIFTLIK.TVD");
    QFile::remove(path);
    if (!QFile::copy(QStringLiteral(TALVOR_TEST_DATA "/analysis/CIFTLIK.TVD"), path)) return QString();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    auto table = std::make_shared<DbfTable>();
    if (!table->open(path)) return QString();
    auto& s = talvor::state();
    s.oVeriDosyasi = table;
    s.cVeriDosyasi = path;
    // The item tables as the program loads them from the open data file.
    DBFTOMATS();
    if (s.aYatMas.isEmpty() || s.aIsMas.isEmpty() || s.aIsGel.isEmpty() || s.aSeri.isEmpty())
        return QString();
    return path;
}

// Closes the data file opened by openFixture.
inline void closeFixture() {
    resetState();
    talvor::state().oVeriDosyasi.reset();
}

} // namespace analysistest
