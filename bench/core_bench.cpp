// Speed of one simulated pedigree and of one whole window-free press, with
// the plain one-draw-after-another forms beside them for comparison.
#include <benchmark/benchmark.h>

#include "demo_error.h"
#include "meiosis.h"
#include "simulate_command.h"

namespace {

using namespace linkage;

void BM_SimulatePedigree(benchmark::State& bench) {
    Pedigree pedigree;
    RecombinationFlags flags;
    RandomSource random;
    for (auto _ : bench) {
        SimulatePedigree(0.2f, pedigree, flags, random);
        benchmark::DoNotOptimize(pedigree);
        benchmark::DoNotOptimize(flags);
    }
}
BENCHMARK(BM_SimulatePedigree);

void BM_SimulatePedigreeReference(benchmark::State& bench) {
    Pedigree pedigree;
    RecombinationFlags flags;
    RandomSource random;
    for (auto _ : bench) {
        SimulatePedigreeReference(0.2f, pedigree, flags, random);
        benchmark::DoNotOptimize(pedigree);
        benchmark::DoNotOptimize(flags);
    }
}
BENCHMARK(BM_SimulatePedigreeReference);

// The yardstick: 248 generator steps taken one after another.
void BM_248GeneratorSteps(benchmark::State& bench) {
    RandomSource random;
    for (auto _ : bench) {
        for (int n = 0; n < kDrawsPerPedigree; ++n) benchmark::DoNotOptimize(random.NextUniform());
    }
}
BENCHMARK(BM_248GeneratorSteps);

void BM_SimulateCommand(benchmark::State& bench) {
    DemoState state;
    FormCreate(state);
    CommandObserver quiet;
    for (auto _ : bench) {
        try {
            SimulateCommand(state, "0.2", false, quiet);
        } catch (const DemoError&) {
            // An empty row or column: a press like any other for timing.
        }
        benchmark::DoNotOptimize(state);
    }
}
BENCHMARK(BM_SimulateCommand);

}  // namespace
