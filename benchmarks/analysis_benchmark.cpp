// Appraisal (all nine sections, report written) and forecast of 1k, 10k, 100k
// and 1M items in unsorted years; the time should grow with the items, no faster.
// Run by hand: build with -DTALVOR_BENCHMARKS=ON, then
//   <build>/benchmarks/talvor_analysis_benchmark
#include "analysis/economicreport.h"
#include "analysis/forecast.h"
#include "analysis/reportfile.h"
#include "analysis/yeartables.h"
#include "benchdata.h"
#include "benchmain.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QTemporaryDir* gDir = nullptr;

void BM_AppraisalAndForecast(benchmark::State& st) {
    using namespace talvor::analysis;
    auto& s = talvor::state();
    s.cVeriDosyasi = gDir->path() + QStringLiteral("/OLCUM.TVD");
    setReportClock([] { return QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)); });
    for (auto _ : st) {
        st.PauseTiming();
        bench::fillItems(int(st.range(0))); // the report sorts the tables: unsorted again
        st.ResumeTiming();
        if (!prepareYearTables()) {
            st.SkipWithError("no year tables");
            break;
        }
        buildEconomicReport();
        writeReportFile(gDir->path() + QStringLiteral("/OLCUM.TXT"), s.cRapor);
        buildForecastReport(QStringLiteral("25"), true, true, true);
        writeReportFile(gDir->path() + QStringLiteral("/TAHMIN.TXT"), s.cRapor);
    }
    st.counters["items"] = double(st.range(0));
}
BENCHMARK(BM_AppraisalAndForecast)->Unit(benchmark::kMillisecond)->Arg(1000)->Arg(10000)->Arg(100000);
// A million items, once: within ten times the 100k figure.
BENCHMARK(BM_AppraisalAndForecast)->Unit(benchmark::kMillisecond)->Arg(1000000)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv, gDir);
}
