#pragma once

// The benchmarks of the main window's dialogs run offscreen unless told otherwise, with
// the ratio, goal and bound counters of one round set from the two timings.

#include <benchmark/benchmark.h>

#include <QApplication>

inline void setRoundCounters(benchmark::State &state, double subjectNs, double baselineNs, double goal,
                             double valueMs, double boundMs)
{
    const double rounds = double(state.iterations());
    const double subjectMs = subjectNs / 1e6 / rounds;
    const double baselineMs = baselineNs / 1e6 / rounds;
    state.counters["ratio"] = baselineMs > 0 ? subjectMs / baselineMs : 0;
    state.counters["goal"] = goal;
    state.counters["value_ms"] = valueMs;
    state.counters["bound_ms"] = boundMs;
    state.counters["baseline_ms"] = baselineMs;
}

inline int runOffscreenBenchmarks(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
