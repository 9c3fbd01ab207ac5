// Opens a data file of 100,000 records, loads the four item tables from it
// and saves them all back, and reports the time per record. Run by hand:
// build with -DTALVOR_BENCHMARKS=ON, then
//   <build>/benchmarks/talvor_dbftable_benchmark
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

QString right(double v, int width) {
    return QString::number(v, 'f', 2).rightJustified(width);
}

// Every record holds a row of each group.
QString makeFile() {
    const QString path = gDir->path() + "/BUYUK.TVD";
    talvor::createDataFile(path);
    DbfTable t;
    t.open(path, DbfTable::OpenMode::Exclusive);
    for (int i = 0; i < kRecords; ++i) {
        t.append();
        const QString year = QString::number(i % 30).rightJustified(2);
        for (const char* g : {"1", "2", "3"}) {
            t.fieldPut(QStringLiteral("YIL") + g, year);
            t.fieldPut(QStringLiteral("ITEM") + g, QStringLiteral("Kalem %1").arg(i));
            t.fieldPut(QStringLiteral("ADET") + g, right(i % 50 + 1, 11));
            t.fieldPut(QStringLiteral("FIAT") + g, right(125.5, 18));
            t.fieldPut(QStringLiteral("TUTAR") + g, right((i % 50 + 1) * 125.5, 20));
        }
        t.fieldPut("AORAN", "10.00");
        t.fieldPut("NO", QString::number(i % 100).rightJustified(2));
        t.fieldPut("UYIL", QString::number(1900 + i % 200).rightJustified(8));
        t.fieldPut("URETIM", right(i * 0.25, 12));
    }
    t.commit();
    t.close();
    return path;
}

// Every text of every row changed, so that a save rewrites every record.
void touch(talvor::ItemTable& table, int iteration) {
    for (talvor::ItemRow& row : table)
        row[1] = QStringLiteral("Tur %1").arg(iteration).leftJustified(row[1].size());
}

void BM_OpenLoadSave(benchmark::State& st) {
    static const QString path = makeFile();
    auto& s = talvor::state();
    int iteration = 0;
    for (auto _ : st) {
        auto table = std::make_shared<DbfTable>();
        if (!table->open(path)) {
            st.SkipWithError(qPrintable(table->errorString()));
            break;
        }
        s.oVeriDosyasi = table;
        s.cVeriDosyasi = path;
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
        table->close();
        s.oVeriDosyasi.reset();
        s.resetDataModel();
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
