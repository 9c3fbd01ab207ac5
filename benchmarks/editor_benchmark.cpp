// Opens the same report of about 5 MB as TXT and as RTF in an editor window and
// reports the time of each open. Run by hand: build with -DTALVOR_BENCHMARKS=ON,
// then
//   QT_QPA_PLATFORM=offscreen <build>/benchmarks/talvor_editor_benchmark
#include "editor/padshellmetods.h"
#include "editor/padwin.h"
#include "frame/standardshellwindow.h"
#include "frame/talvorstate.h"
#include "platform/core/rtfwriter.h"
#include "platform/uiservices.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Times the editor command on one generated report, kept in memory and written to disk in each
// format the first time it is asked for. Both benchmarks share one timing loop and differ only in
// the file they pass to it. They reach the temporary folder and the command object through
// globals, so main must fill these before it runs the benchmarks.
QTemporaryDir* gDir = nullptr;
STANDARDSHELLWINDOW* gShell = nullptr;
PADSHELLMETODS* gCommands = nullptr;

// A report of 60,000 lines of about 85 characters, as the appraisal writes them.
rtf::Document report() {
    rtf::Document doc;
    rtf::CharFormat f;
    f.font = QStringLiteral("Courier New");
    for (int i = 0; i < 60000; ++i) {
        rtf::Paragraph p;
        // The start is padded to 34 characters and the fixed tail adds 53, so a line has 87. With
        // CR LF, 60,000 lines make about 5.3 MB of TXT.
        const QString line = QStringLiteral("%1 Kalem %2").arg(i % 30, 3).arg(i).leftJustified(34) +
                             QStringLiteral("      12.00       1234.50             14814.00  10.00");
        rtf::appendText(p, line, f);
        doc.paragraphs.append(p);
    }
    return doc;
}

QString writeFiles(bool rich) {
    // Built on the first call and kept, so the TXT and the RTF hold the same text.
    static const rtf::Document doc = report();
    const QString name = gDir->path() + (rich ? "/RAPOR.RTF" : "/RAPOR.TXT");
    if (!QFile::exists(name)) {
        QFile f(name);
        f.open(QIODevice::WriteOnly);
        if (rich)
            f.write(rtf::write(doc));
        else
            f.write(doc.plainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toLatin1());
    }
    return name;
}

void open(benchmark::State& st, bool rich) {
    // Written before the loop, so that making the file is not part of the measured time.
    const QString name = writeFiles(rich);
    st.counters["bytes"] = double(QFile(name).size());
    for (auto _ : st) {
        PADWIN* w = gCommands->RE_NEWEDITWINDOW(name);
        if (!w) {
            st.SkipWithError("open failed");
            break;
        }
        // Handles the events the new window has queued while the clock still runs, so that work
        // counts as part of the open.
        QApplication::processEvents();
        st.PauseTiming();
        w->setLCHANGE(false);
        w->close();
        // Drains what closing has queued before the clock resumes; otherwise it would be charged
        // to the next open.
        QApplication::processEvents();
        st.ResumeTiming();
    }
}

void BM_OpenTxt(benchmark::State& st) {
    open(st, false);
}
void BM_OpenRtf(benchmark::State& st) {
    open(st, true);
}
BENCHMARK(BM_OpenTxt)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenRtf)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    // Qt reads the variable when the application object is constructed, so it is set first. A
    // value from the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::ScriptedUiServices quiet;
    ui::setServices(&quiet);
    QTemporaryDir dir;
    gDir = &dir;
    talvor::state().cProgKlasoru = dir.path();
    {
        // The inner scope destroys the shell while the application and the message box services
        // still exist.
        STANDARDSHELLWINDOW shell;
        shell.resize(900, 700);
        gShell = &shell;
        gCommands = new PADSHELLMETODS(&shell);
        shell.show();
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    ui::setServices(nullptr);
    return 0;
}
