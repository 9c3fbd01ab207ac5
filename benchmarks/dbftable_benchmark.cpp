// Opens a data file of 100,000 records and loads the four item tables from
// it; then the same followed by a save of every row, with the time per
// record; then the change and save alone. Last, the open of a memo table of
// 20,000 records whose memos all lie in one 64 MB text, and of one of
// 100,000 records with a short text each. Run by hand: build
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

// The memo tables below: NAME C 10 and NOTE M 10, each record naming its
// memo's first block. A memo table is built as its records are added, then
// written with its memo file.
class MemoTableBytes {
  public:
    explicit MemoTableBytes(int records) : m_table(32, '\0'), m_memo(512, '\0') {
        m_table[0] = char(0x83);
        m_table[1] = char(126);
        m_table[2] = char(1);
        m_table[3] = char(1);
        put32(m_table, 4, quint32(records));
        m_table[8] = char(97);
        m_table[10] = char(21);
        for (const auto& [name, type] : {std::pair{"NAME", 'C'}, std::pair{"NOTE", 'M'}}) {
            QByteArray d(32, '\0');
            d.replace(0, qsizetype(qstrlen(name)), name);
            d[11] = type;
            d[16] = char(10);
            m_table.append(d);
        }
        m_table.append(char(0x0D));
    }
    void addRecord(int r, qint64 block) {
        m_table.append(' ').append(QByteArray::number(r).leftJustified(10, ' '));
        m_table.append(QByteArray::number(block).rightJustified(10, ' '));
    }
    // A text in the blocks after the last, padded to a whole block.
    void addText(const QByteArray& text) {
        m_memo.append(text).append("\x1A\x1A");
        m_memo.append(QByteArray((512 - m_memo.size() % 512) % 512, '\0'));
    }
    void reserveMemo(qsizetype size) { m_memo.reserve(size); }
    // Writes the table and its memo file ("X.DBF", "X.DBT"); the table's
    // path, or empty when they could not be written.
    QString write(const QString& path) {
        m_table.append(char(0x1A));
        put32(m_memo, 0, quint32(m_memo.size() / 512));
        QFile t(path), m(QString(path).replace(".DBF", ".DBT"));
        if (!t.open(QIODevice::WriteOnly) || t.write(m_table) != m_table.size() ||
            !m.open(QIODevice::WriteOnly) || m.write(m_memo) != m_memo.size())
            return {};
        return path;
    }

  private:
    static void put32(QByteArray& b, int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = char((v >> (8 * i)) & 0xFF);
    }
    QByteArray m_table, m_memo;
};

// Opens the memo table at `path` (made before the clock runs), once an
// iteration.
void openMemoTable(benchmark::State& st, const QString& path, int records) {
    for (auto _ : st) {
        DbfTable t;
        if (path.isEmpty() || !t.open(path, DbfTable::OpenMode::ReadOnly)) {
            st.SkipWithError(path.isEmpty() ? "memo table not made" : qPrintable(t.errorString()));
            break;
        }
        benchmark::DoNotOptimize(t.recCount());
    }
    st.counters["records"] = records;
}

// A memo table of 20,000 records (420 KB) whose memos all start inside one
// text of 64 MB: with argument 0 every record names the text's first block,
// with 1 each names a block of its own further into the text (each memo then
// runs from its block to the text's end).
constexpr int kMemoRecords = 20000;
constexpr qsizetype kMemoText = qsizetype(64) << 20;

QString memoTable(bool spread) {
    const QString path = gDir->path() + (spread ? "/SPREAD.DBF" : "/SAME.DBF");
    if (QFile::exists(path)) return path;
    MemoTableBytes bytes(kMemoRecords);
    const qsizetype blocks = kMemoText / 512;
    for (int r = 0; r < kMemoRecords; ++r)
        bytes.addRecord(r, spread ? 1 + qint64(r) * (blocks - 1) / kMemoRecords : 1);
    bytes.addText(QByteArray(kMemoText, 'x'));
    return bytes.write(path);
}

void BM_OpenMemoTable(benchmark::State& st) {
    openMemoTable(st, memoTable(st.range(0) != 0), kMemoRecords);
}
BENCHMARK(BM_OpenMemoTable)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A memo table of 100,000 records (2.1 MB), each with a short text of its own
// (40 bytes, one block each: a memo file of 51 MB), as a table of notes kept
// by other dBASE software is.
constexpr int kShortRecords = 100000;

QString shortMemoTable() {
    const QString path = gDir->path() + "/SHORT.DBF";
    if (QFile::exists(path)) return path;
    MemoTableBytes bytes(kShortRecords);
    bytes.reserveMemo(qsizetype(1 + kShortRecords) * 512);
    for (int r = 0; r < kShortRecords; ++r) {
        bytes.addRecord(r, 1 + r);
        bytes.addText(
            (QByteArray("Not ") + QByteArray::number(r).rightJustified(6, '0')).leftJustified(40, '.'));
    }
    return bytes.write(path);
}

void BM_OpenShortMemos(benchmark::State& st) {
    openMemoTable(st, shortMemoTable(), kShortRecords);
}
BENCHMARK(BM_OpenShortMemos)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv, gDir);
}
