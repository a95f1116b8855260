// Speed of one simulated pedigree and of one whole window-free press, with
// the plain one-draw-after-another forms beside them for comparison.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "demo_error.h"
#include "meiosis.h"
#include "power.h"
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

// --- Yardstick and instruction-set paths (ratios printed by core_bench_main.cpp) ---

// The honest yardstick: 248 dependent generator steps with the states summed
// in a register, so nothing is stored per step and the time is the latency of
// the chain itself.
void BM_SequentialChain(benchmark::State& bench) {
    std::uint32_t state = 0;
    std::uint32_t sum = 0;
    for (auto _ : bench) {
        for (int n = 0; n < kDrawsPerPedigree; ++n) {
            state = RandomSource::Step(state);
            sum += state;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_SequentialChain);

// One pedigree written out for the window, on a forced path.
void BM_SimulatePedigreeOn(benchmark::State& bench, MeiosisPath path) {
    if (!MeiosisPathAvailable(path)) {
        bench.SkipWithError("path not available on this processor");
        return;
    }
    Pedigree pedigree;
    RecombinationFlags flags;
    RandomSource random;
    for (auto _ : bench) {
        SimulatePedigree(0.2f, pedigree, flags, random, path);
        benchmark::DoNotOptimize(pedigree);
        benchmark::DoNotOptimize(flags);
    }
}
BENCHMARK_CAPTURE(BM_SimulatePedigreeOn, Avx2, MeiosisPath::kAvx2);
BENCHMARK_CAPTURE(BM_SimulatePedigreeOn, Portable, MeiosisPath::kPortable);

// One pedigree as bits and counted, as the power curve takes it.
void BM_CountPedigreeOn(benchmark::State& bench, MeiosisPath path) {
    if (!MeiosisPathAvailable(path)) {
        bench.SkipWithError("path not available on this processor");
        return;
    }
    RandomSource random;
    DemoCounters counters;
    const std::uint64_t threshold = RecombinationThreshold(0.2f);
    for (auto _ : bench) {
        CountPedigree(threshold, random, counters, path);
        benchmark::DoNotOptimize(counters);
    }
}
BENCHMARK_CAPTURE(BM_CountPedigreeOn, Avx2, MeiosisPath::kAvx2);
BENCHMARK_CAPTURE(BM_CountPedigreeOn, Portable, MeiosisPath::kPortable);

// The power curve per pedigree, statistics included: 10,000 pedigrees a
// round, so that 10 million pedigrees take a thousand times this.
void BM_RunPower(benchmark::State& bench) {
    RandomSource random;
    for (auto _ : bench) {
        PowerCurve curve = RunPower(0.2f, 1000, 10, random, {});
        benchmark::DoNotOptimize(curve);
    }
}
BENCHMARK(BM_RunPower)->Unit(benchmark::kMillisecond);

// --- end of yardstick and paths ---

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
