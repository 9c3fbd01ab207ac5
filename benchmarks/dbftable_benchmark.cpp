// Opens a data file of 100,000 records and loads the four item tables from
// it; then the same followed by a save of every row, with the time per
// record; then the change and save alone. Run by hand: build with -DTALVOR_BENCHMARKS=ON, then
//   <build>/benchmarks/talvor_dbftable_benchmark
#include "benchdata.h"
#include "benchmain.h"
#include "frame/fonksdbf.h"
#include "frame/talvorstate.h"
#include "platform/core/dbftable.h"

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

// Opens and loads the data file; false (the benchmark skipped with the
// reason) when it does not open.
bool openAndLoad(benchmark::State& st) {
    QString why;
    if (bench::openAndLoad(dataFile(), &why)) return true;
    st.SkipWithError(qPrintable(why));
    return false;
}

// Open and load only, as the open command does.
void BM_OpenLoad(benchmark::State& st) {
    dataFile(); // made before the clock runs
    for (auto _ : st) {
        if (!openAndLoad(st)) break;
        benchmark::DoNotOptimize(talvor::state().aSeri.size());
        st.PauseTiming();
        bench::closeDataFile();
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

// Changes every row of the four tables and saves them; false (the benchmark
// marked failed) when the save fails.
bool changeEveryRowAndSave(benchmark::State& st, int iteration) {
    auto& s = talvor::state();
    touch(s.aYatMas, iteration);
    touch(s.aIsMas, iteration);
    touch(s.aIsGel, iteration);
    touch(s.aSeri, iteration);
    s.lYatMasDeg = s.lIsMasDeg = s.lIsGelDeg = s.lSeriDeg = true;
    if (MATSTODBF()) return true;
    st.SkipWithError("save failed");
    return false;
}

void BM_OpenLoadSave(benchmark::State& st) {
    dataFile();
    int iteration = 0;
    for (auto _ : st) {
        if (!openAndLoad(st)) break;
        if (!changeEveryRowAndSave(st, ++iteration)) break;
        bench::closeDataFile();
    }
    st.counters["records"] = kRecords;
    st.counters["per_record"] = benchmark::Counter(kRecords, benchmark::Counter::kIsIterationInvariantRate |
                                                                 benchmark::Counter::kInvert);
}
BENCHMARK(BM_OpenLoadSave)->Unit(benchmark::kMillisecond)->Iterations(5);

// The change of every row and the save alone, the open and load off the
// clock: what the save adds to the load.
void BM_ChangeAndSave(benchmark::State& st) {
    dataFile();
    int iteration = 0;
    for (auto _ : st) {
        st.PauseTiming();
        if (!openAndLoad(st)) break;
        st.ResumeTiming();
        if (!changeEveryRowAndSave(st, ++iteration)) break;
        st.PauseTiming();
        bench::closeDataFile();
        st.ResumeTiming();
    }
    st.counters["records"] = kRecords;
}
BENCHMARK(BM_ChangeAndSave)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv, gDir);
}
