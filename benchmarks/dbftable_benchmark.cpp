// Opens a data file of 100,000 records and loads the four item tables from
// it; then the same followed by a save of every row, with the time per
// record; then the change and save alone. Last, the open of a memo table of
// 20,000 records whose memos all lie in one 64 MB text. Run by hand: build
// with -DTALVOR_BENCHMARKS=ON, then
//   <build>/benchmarks/talvor_dbftable_benchmark
#include "benchdata.h"
#include "benchmain.h"
#include "frame/fonksdbf.h"
#include "frame/talvorstate.h"
#include "platform/core/dbftable.h"

#include <QFile>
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

// A memo table of 20,000 records (NAME C 10, NOTE M 10: 420 KB) whose memos
// all start inside one text of 64 MB: with argument 0 every record names the
// text's first block, with 1 each names a block of its own further into the
// text (each memo then runs from its block to the text's end).
constexpr int kMemoRecords = 20000;
constexpr qsizetype kMemoText = qsizetype(64) << 20;

QString memoTable(bool spread) {
    const QString path = gDir->path() + (spread ? "/SPREAD.DBF" : "/SAME.DBF");
    if (QFile::exists(path)) return path;
    QByteArray table(32, '\0');
    table[0] = char(0x83);
    table[1] = char(126);
    table[2] = char(1);
    table[3] = char(1);
    const auto put32 = [](QByteArray& b, int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    put32(table, 4, kMemoRecords);
    table[8] = char(97);
    table[10] = char(21);
    for (const auto& [name, type] : {std::pair{"NAME", 'C'}, std::pair{"NOTE", 'M'}}) {
        QByteArray d(32, '\0');
        d.replace(0, qsizetype(qstrlen(name)), name);
        d[11] = type;
        d[16] = char(10);
        table.append(d);
    }
    table.append(char(0x0D));
    const qsizetype blocks = kMemoText / 512;
    for (int r = 0; r < kMemoRecords; ++r) {
        const qint64 block = spread ? 1 + qint64(r) * (blocks - 1) / kMemoRecords : 1;
        table.append(' ').append(QByteArray::number(r).leftJustified(10, ' '));
        table.append(QByteArray::number(block).rightJustified(10, ' '));
    }
    table.append(char(0x1A));
    QByteArray memo(512, '\0');
    put32(memo, 0, quint32(1 + (kMemoText + 2 + 511) / 512));
    memo.append(QByteArray(kMemoText, 'x')).append("\x1A\x1A");
    memo.append(QByteArray((512 - memo.size() % 512) % 512, '\0'));
    QFile t(path), m(QString(path).replace(".DBF", ".DBT"));
    if (!t.open(QIODevice::WriteOnly) || t.write(table) != table.size() || !m.open(QIODevice::WriteOnly) ||
        m.write(memo) != memo.size())
        return {};
    return path;
}

void BM_OpenMemoTable(benchmark::State& st) {
    const QString path = memoTable(st.range(0) != 0);
    for (auto _ : st) {
        DbfTable t;
        if (path.isEmpty() || !t.open(path, DbfTable::OpenMode::ReadOnly)) {
            st.SkipWithError(path.isEmpty() ? "memo table not made" : qPrintable(t.errorString()));
            break;
        }
        benchmark::DoNotOptimize(t.recCount());
    }
    st.counters["records"] = kMemoRecords;
}
BENCHMARK(BM_OpenMemoTable)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv, gDir);
}
