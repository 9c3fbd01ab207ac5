// One measured step per process, for benchmarks/compare (run by hand, never
// by the tests). Each command prints the seconds its step took on one line:
//   talvor_perfprobe make-data FILE RECORDS   a data file of RECORDS records
//   talvor_perfprobe make-photo FILE          the JPEG of the PDF job
//   talvor_perfprobe load FILE                open + load into the four tables
//   talvor_perfprobe save FILE                open + load, change every row, save
//   talvor_perfprobe pdf FILE PAGES PHOTO     the PDF job (see compare)
//   talvor_perfprobe appraise ITEMS FOLDER    appraisal + forecast of ITEMS items
//   talvor_perfprobe appraise-file FILE FOLDER  the same on a data file's items,
//                                              loaded before the clock starts
// A process ends without freeing its tables one by one, as the program may.
#include "analysis/economicreport.h"
#include "analysis/forecast.h"
#include "analysis/reportfile.h"
#include "analysis/yeartables.h"
#include "benchdata.h"
#include "pdf/nppdf.h"
#include "pdfjob.h"
#include "platform/uiservices.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <cstdio>
#include <unistd.h>

namespace {

[[noreturn]] void finish(double seconds, const QString& detail = QString()) {
    std::printf("%.6f%s%s\n", seconds, detail.isEmpty() ? "" : " ", qPrintable(detail));
    std::fflush(stdout);
    _exit(0);
}

[[noreturn]] void refuse(const QString& why) {
    std::fprintf(stderr, "talvor_perfprobe: %s\n", qPrintable(why));
    std::fflush(stderr);
    _exit(2);
}

QString counts() {
    const auto& s = talvor::state();
    return QStringLiteral("rows %1 %2 %3 %4")
        .arg(s.aYatMas.size())
        .arg(s.aIsMas.size())
        .arg(s.aIsGel.size())
        .arg(s.aSeri.size());
}

// The PDF job: the shared text page and the photo on each page.
void pdfJob(const QString& file, int pages, const QString& photo) {
    NPPDF pdf("P", "mm", QStringLiteral(TALVOR_BINARY_DIR "/fonts/"), QString());
    pdf.OPEN();
    for (int page = 0; page < pages; ++page) {
        bench::textPage(pdf, page);
        pdf.IMAGE(photo, 10, 240, 30);
    }
    pdf.OUTPUT(file);
}

void appraise(const QString& folder) {
    auto& s = talvor::state();
    s.cVeriDosyasi = folder + QStringLiteral("/OLCUM.TVD");
    talvor::analysis::setReportClock([] { return QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)); });
    if (!talvor::analysis::invalidYearMessage().isEmpty()) refuse(QStringLiteral("bad year"));
    if (!talvor::analysis::prepareYearTables()) refuse(QStringLiteral("no year tables"));
    talvor::analysis::buildEconomicReport();
    if (!talvor::analysis::writeReportFile(folder + QStringLiteral("/OLCUM.TXT"), s.cRapor))
        refuse(QStringLiteral("report not written"));
    talvor::analysis::buildForecastReport(QStringLiteral("25"), true, true, true);
    if (!talvor::analysis::writeReportFile(folder + QStringLiteral("/TAHMIN.TXT"), s.cRapor))
        refuse(QStringLiteral("forecast not written"));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ui::ScriptedUiServices quiet;
    ui::setServices(&quiet);
    const QStringList args = app.arguments().mid(1);
    const QString command = args.value(0);
    QElapsedTimer clock;
    if (command == QLatin1String("make-data") && args.size() == 3) {
        clock.start();
        if (!bench::makeDataFile(args[1], args[2].toInt())) refuse(QStringLiteral("cannot write ") + args[1]);
        finish(clock.nsecsElapsed() / 1e9);
    }
    if (command == QLatin1String("make-photo") && args.size() == 2) {
        if (!bench::makePhoto(args[1])) refuse(QStringLiteral("cannot write ") + args[1]);
        finish(0);
    }
    if (command == QLatin1String("load") && args.size() == 2) {
        clock.start();
        if (!bench::openAndLoad(args[1])) refuse(QStringLiteral("cannot open ") + args[1]);
        finish(clock.nsecsElapsed() / 1e9, counts());
    }
    if (command == QLatin1String("save") && args.size() == 2) {
        if (!bench::openAndLoad(args[1])) refuse(QStringLiteral("cannot open ") + args[1]);
        auto& s = talvor::state();
        // Every row changed, so that the save rewrites every record.
        for (talvor::ItemTable* t : {&s.aYatMas, &s.aIsMas, &s.aIsGel, &s.aSeri})
            for (talvor::ItemRow& row : *t) {
                // The field read once, its first character replaced.
                QString text = row[1];
                if (text.isEmpty()) continue;
                text[0] = QLatin1Char('x');
                row.set(1, text);
            }
        s.lYatMasDeg = s.lIsMasDeg = s.lIsGelDeg = s.lSeriDeg = true;
        clock.start();
        if (!MATSTODBF()) refuse(QStringLiteral("save failed"));
        finish(clock.nsecsElapsed() / 1e9, counts());
    }
    if (command == QLatin1String("pdf") && args.size() == 4) {
        clock.start();
        try {
            pdfJob(args[1], args[2].toInt(), args[3]);
        } catch (const std::exception& e) {
            refuse(QString::fromLocal8Bit(e.what()));
        }
        const double seconds = clock.nsecsElapsed() / 1e9;
        finish(seconds, QStringLiteral("pages/s %1").arg(args[2].toInt() / seconds, 0, 'f', 1));
    }
    if (command == QLatin1String("appraise") && args.size() == 3) {
        bench::fillItems(args[1].toInt());
        QDir().mkpath(args[2]);
        clock.start();
        appraise(args[2]);
        finish(clock.nsecsElapsed() / 1e9);
    }
    if (command == QLatin1String("appraise-file") && args.size() == 3) {
        if (!bench::openAndLoad(args[1])) refuse(QStringLiteral("cannot open ") + args[1]);
        auto& s = talvor::state();
        s.nFaiz = 12;
        s.nIlkYatSure = 2;
        s.cParaBirimi = QStringLiteral("TL");
        s.aSecim = {1, 2, 3, 4, 5, 6, 7, 8, 9};
        QDir().mkpath(args[2]);
        clock.start();
        appraise(args[2]);
        finish(clock.nsecsElapsed() / 1e9, counts());
    }
    refuse(QStringLiteral(
        "usage: talvor_perfprobe make-data|make-photo|load|save|pdf|appraise|appraise-file ..."));
}
