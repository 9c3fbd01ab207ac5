// Opens a data file of 100,000 records and loads the four item tables from
// it; then the same followed by a save of every row, with the time per
// record. Run by hand: build with -DTALVOR_BENCHMARKS=ON, then
//   <build>/benchmarks/talvor_dbftable_benchmark
#include "benchdata.h"
#include "frame/fonksdbf.h"
#include "frame/talvorstate.h"
#include "platform/core/dbftable.h"
#include "platform/uiservices.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRecords = 100000;
QTemporaryDir* gDir = nullptr;

// Made once, for both benchmarks.
const QString& dataFile() {
    static const QString path = [] {
        const QString p = gDir->path() + "/BUYUK.TVD";
        bench::makeDataFile(p, kRecords);
        return p;
    }();
    return path;
}

void openAsDataFile(const std::shared_ptr<DbfTable>& table, const QString& path) {
    auto& s = talvor::state();
    s.oVeriDosyasi = table;
    s.cVeriDosyasi = path;
}

void closeDataFile(DbfTable& table) {
    table.close();
    talvor::state().oVeriDosyasi.reset();
    talvor::state().resetDataModel();
}

// Open and load only, as the open command does.
void BM_OpenLoad(benchmark::State& st) {
    const QString& path = dataFile();
    for (auto _ : st) {
        auto table = std::make_shared<DbfTable>();
        if (!table->open(path)) {
            st.SkipWithError(qPrintable(table->errorString()));
            break;
        }
        openAsDataFile(table, path);
        DBFTOMATS();
        benchmark::DoNotOptimize(talvor::state().aSeri.size());
        st.PauseTiming();
        closeDataFile(*table);
        st.ResumeTiming();
    }
    st.counters["records"] = kRecords;
}
BENCHMARK(BM_OpenLoad)->Unit(benchmark::kMillisecond)->Iterations(5);

// Every text of every row changed, so that a save rewrites every record.
void touch(talvor::ItemTable& table, int iteration) {
    for (talvor::ItemRow& row : table)
        row.set(1, QStringLiteral("Tur %1").arg(iteration).leftJustified(row[1].size()));
}

void BM_OpenLoadSave(benchmark::State& st) {
    const QString& path = dataFile();
    auto& s = talvor::state();
    int iteration = 0;
    for (auto _ : st) {
        auto table = std::make_shared<DbfTable>();
        if (!table->open(path)) {
            st.SkipWithError(qPrintable(table->errorString()));
            break;
        }
        openAsDataFile(table, path);
        DBFTOMATS();
        ++iteration;
        touch(s.aYatMas, iteration);
        touch(s.aIsMas, iteration);
        touch(s.aIsGel, iteration);
        touch(s.aSeri, iteration);
        s.lYatMasDeg = s.lIsMasDeg = s.lIsGelDeg = s.lSeriDeg = true;
        if (!MATSTODBF()) {
            st.SkipWithError("save failed");
            break;
        }
        closeDataFile(*table);
    }
    st.counters["records"] = kRecords;
    st.counters["per_record"] = benchmark::Counter(kRecords, benchmark::Counter::kIsIterationInvariantRate |
                                                                 benchmark::Counter::kInvert);
}
BENCHMARK(BM_OpenLoadSave)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ui::ScriptedUiServices quiet;
    ui::setServices(&quiet);
    QTemporaryDir dir;
    gDir = &dir;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ui::setServices(nullptr);
    return 0;
}
