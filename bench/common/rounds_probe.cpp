// A benchmark program whose "machine" changes speed every two benchmark runs of its pair: the
// subject always takes 1.5 times its baseline's time at the same speed, the speed alternating
// between 1 and 4 ms per iteration. Rounds that run the pair back to back give a ratio of 1.5 in
// every round; any other pairing gives 0.375 or 6 in some. Driven by test_rounds.py.
#include "benchgoals.h"

namespace {

int g_pairRuns = 0; // runs of the pair so far: the speed changes with every second one

void timed(benchmark::State &state, double factor)
{
    const double ms = (g_pairRuns++ / 2) % 2 ? 4.0 : 1.0;
    for (auto _ : state)
        state.SetIterationTime(ms * factor / 1000.0);
}

void BM_Subject(benchmark::State &state) { timed(state, 1.5); }
void BM_Baseline(benchmark::State &state) { timed(state, 1.0); }

int g_asideRuns = 0;
void BM_Aside(benchmark::State &state)
{
    ++g_asideRuns;
    for (auto _ : state)
        state.SetIterationTime(0.001);
}

void BM_Once(benchmark::State &state)
{
    for (auto _ : state)
        state.SetIterationTime(0.001);
    state.counters["share"] = 0.5;
}

} // namespace

BENCHMARK(BM_Subject)->Iterations(3)->UseManualTime();
BENCHMARK(BM_Baseline)->Iterations(3)->UseManualTime();
BENCHMARK(BM_Aside)->Iterations(3)->UseManualTime();
BENCHMARK(BM_Once)->Iterations(3)->UseManualTime();

int main(int argc, char **argv)
{
    vxbench::Goal once{"BM_Once", "", "share", 1.0};
    once.rounds = 1;
    const int code = vxbench::run(argc, argv, {{"BM_Subject", "BM_Baseline", vxbench::Time, 2.0}, once});
    std::printf("aside runs: %d\n", g_asideRuns);
    return code;
}
