// Wildcard matching: a text of n characters against a pattern of many "*"
// that fails only at its end. The time should grow about linearly with n
// (a matcher with one recursion level per "*" grows exponentially here).
//
// INI sections: GETSECTION of a section of n entries (20,000 entries make a
// file of about 390 KB). The time should grow about linearly with n and stay
// well under a second at 20,000 (a reading per entry grows with n squared).
#include "util/inifile.h"
#include "util/wildseek.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_WildMatchManyStars(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const QString text = QString(n, QLatin1Char('a'));
    QString pattern;
    for (int i = 0; i < 200; ++i)
        pattern += QStringLiteral("*a");
    pattern += QStringLiteral("*b");
    for (auto _ : state)
        benchmark::DoNotOptimize(WILDMATCH(text, pattern));
    state.SetComplexityN(n);
}
BENCHMARK(BM_WildMatchManyStars)->RangeMultiplier(4)->Range(1 << 8, 1 << 16)->Complexity();

void BM_WildMatchPrefixScan(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const QString text = QString(n, QLatin1Char('x')) + QStringLiteral("END");
    for (auto _ : state)
        benchmark::DoNotOptimize(WILDMATCH(text, QStringLiteral("*E?D")));
    state.SetComplexityN(n);
}
BENCHMARK(BM_WildMatchPrefixScan)->RangeMultiplier(4)->Range(1 << 8, 1 << 16)->Complexity();

// An INI file with a small section, the section "Big" of n entries and
// another small section after it.
QString iniFileOf(int n) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big%1.ini").arg(n));
    if (QFile::exists(path)) return path;
    QByteArray bytes = "[Before]\r\nx=1\r\n\r\n[Big]\r\n";
    for (int i = 0; i < n; ++i)
        bytes += QStringLiteral("Entry%1=value %1\r\n").arg(i, 5, 10, QLatin1Char('0')).toLatin1();
    bytes += "\r\n[After]\r\ny=2\r\n";
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return QString();
    return path;
}

void BM_IniGetSection(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    IniFile ini(iniFileOf(n));
    for (auto _ : state) {
        const QList<QStringList> entries = ini.GETSECTION(QStringLiteral("Big"));
        if (entries.size() != n) state.SkipWithError("wrong number of entries");
        benchmark::DoNotOptimize(entries);
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_IniGetSection)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

BENCHMARK_MAIN();
