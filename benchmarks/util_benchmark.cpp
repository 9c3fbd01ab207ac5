// Wildcard matching: a text of n characters against a pattern of many "*"
// that fails only at its end. The time should grow about linearly with n
// (a matcher with one recursion level per "*" grows exponentially here).
#include "util/wildseek.h"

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

} // namespace

BENCHMARK_MAIN();
