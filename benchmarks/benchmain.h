#pragma once
#include "platform/uiservices.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace bench {

// The main of a benchmark program that works in a temporary folder (`dir`
// points to it while the benchmarks run), with message boxes answered quietly.
inline int runBenchmarks(int argc, char** argv, QTemporaryDir*& dir) {
    QCoreApplication app(argc, argv);
    ui::ScriptedUiServices quiet;
    ui::setServices(&quiet);
    QTemporaryDir folder;
    dir = &folder;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ui::setServices(nullptr);
    dir = nullptr;
    return 0;
}

} // namespace bench
