// Speed of one simulated pedigree and of one whole window-free press, with
// the plain one-draw-after-another forms beside them for comparison.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "demo_error.h"
#include "extended.h"
#include "haplotype_table.h"
#include "meiosis.h"
#include "number_text.h"
#include "power.h"
#include "simulate_command.h"
#include "statistics.h"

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

// The power curve per pedigree, statistics included: 100,000 pedigrees a
// round (100 series of 1,000), so that 10 million pedigrees take a hundred
// times this. Timed by the clock, as its helper threads' time is not the
// calling thread's; the argument is the number of threads.
void BM_RunPower(benchmark::State& bench) {
    RandomSource random;
    const int threads = static_cast<int>(bench.range(0));
    for (auto _ : bench) {
        PowerCurve curve = RunPower(0.2f, 1000, 100, random, {}, threads);
        benchmark::DoNotOptimize(curve);
    }
}
BENCHMARK(BM_RunPower)->ArgName("threads")->Arg(1)->Arg(2)->UseRealTime()->Unit(benchmark::kMillisecond);

// A power run's 5% decision per pedigree, on the pooled tables of a run of
// 1,000 pedigrees: the extended statistic, then the double-precision
// decision that RunPower takes (its ratio is what a port without x87 gains).
template <bool kQuick>
void BM_ChiSquareDecision(benchmark::State& bench) {
    RandomSource random;
    const MeiosisPath path = FastestMeiosisPath();
    const std::uint64_t threshold = RecombinationThreshold(0.2f);
    std::vector<DemoCounters> tables;
    DemoCounters counters;
    for (int n = 0; n < 1000; ++n) {
        CountPedigree(threshold, random, counters, path);
        tables.push_back(counters);
    }
    for (auto _ : bench) {
        int above = 0;
        for (const DemoCounters& table : tables) {
            if constexpr (kQuick) {
                above += ChiSquareExceeds(table, kChiSquareCritical5);
            } else {
                LdStatistics ld;
                above += TryComputeChiSquare(table, ld) && static_cast<double>(ld.chiSquare) > kChiSquareCritical5;
            }
        }
        benchmark::DoNotOptimize(above);
    }
}
BENCHMARK(BM_ChiSquareDecision<false>)->Name("BM_ChiSquareDecision/Extended");
BENCHMARK(BM_ChiSquareDecision<true>)->Name("BM_ChiSquareDecision/Double");

// --- end of yardstick and paths ---

void BM_SimulateCommand(benchmark::State& bench) {
    DemoState state;
    ZeroCounters(state);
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

// --- Extended precision in software: cost per operation, beside the
// --- chi-square of one pooled table and reading a ten-million-digit theta.
namespace {

using namespace linkage;

// Operands as the chi-square meets them: counts, single-precision expected
// counts and terms, a table's worth cycled through so the branch predictor
// sees varied roundings.
template <typename T>
struct ExtendedOperands {
    static constexpr int kSize = 64;
    T a[kSize], b[kSize];
    float f[kSize];
    std::int64_t n[kSize];
    ExtendedOperands() {
        std::uint64_t s = 12345;
        for (int i = 0; i < kSize; ++i) {
            s = s * 6364136223846793005ull + 1442695040888963407ull;
            n[i] = static_cast<std::int64_t>(s >> 40) + 1;
            f[i] = static_cast<float>(static_cast<double>(s >> 20) / 4096.0);
            a[i] = T(n[i]) / T(std::int64_t{7} + i);
            b[i] = T(f[i]) - T(n[i] / 3);
        }
    }
};

template <typename T, typename Op>
void RunExtendedOp(benchmark::State& bench, Op op) {
    const ExtendedOperands<T> o;
    int i = 0;
    for (auto _ : bench) {
        benchmark::DoNotOptimize(op(o, i));
        i = (i + 1) & (ExtendedOperands<T>::kSize - 1);
    }
}

// SoftExtended is the arithmetic of every processor but x86-64; Extended is
// what this build computes with (the x87 unit on x86-64), for comparison.
template <typename T>
void BM_ExtendedAdd(benchmark::State& s) {
    RunExtendedOp<T>(s, [](const auto& o, int i) { return o.a[i] + o.b[i]; });
}
template <typename T>
void BM_ExtendedMultiply(benchmark::State& s) {
    RunExtendedOp<T>(s, [](const auto& o, int i) { return o.a[i] * o.b[i]; });
}
template <typename T>
void BM_ExtendedDivide(benchmark::State& s) {
    RunExtendedOp<T>(s, [](const auto& o, int i) { return o.a[i] / o.b[i]; });
}
template <typename T>
void BM_ExtendedFromInteger(benchmark::State& s) {
    RunExtendedOp<T>(s, [](const auto& o, int i) { return T(o.n[i]); });
}
template <typename T>
void BM_ExtendedFromSingle(benchmark::State& s) {
    RunExtendedOp<T>(s, [](const auto& o, int i) { return T(o.f[i]); });
}
template <typename T>
void BM_ExtendedToSingle(benchmark::State& s) {
    RunExtendedOp<T>(s, [](const auto& o, int i) { return o.a[i].ToFloat(); });
}
template <typename T>
void BM_ExtendedLess(benchmark::State& s) {
    RunExtendedOp<T>(s, [](const auto& o, int i) { return o.a[i] < o.b[i]; });
}
BENCHMARK(BM_ExtendedAdd<SoftExtended>);
BENCHMARK(BM_ExtendedAdd<Extended>);
BENCHMARK(BM_ExtendedMultiply<SoftExtended>);
BENCHMARK(BM_ExtendedMultiply<Extended>);
BENCHMARK(BM_ExtendedDivide<SoftExtended>);
BENCHMARK(BM_ExtendedDivide<Extended>);
BENCHMARK(BM_ExtendedFromInteger<SoftExtended>);
BENCHMARK(BM_ExtendedFromInteger<Extended>);
BENCHMARK(BM_ExtendedFromSingle<SoftExtended>);
BENCHMARK(BM_ExtendedFromSingle<Extended>);
BENCHMARK(BM_ExtendedToSingle<SoftExtended>);
BENCHMARK(BM_ExtendedToSingle<Extended>);
BENCHMARK(BM_ExtendedLess<SoftExtended>);
BENCHMARK(BM_ExtendedLess<Extended>);

// The statistic of one pooled table, as power computes it per pedigree.
void BM_ChiSquareOfOneTable(benchmark::State& bench) {
    DemoCounters counters;
    LdStatistics ld;
    std::int64_t k = 0;
    for (auto _ : bench) {
        counters.countDM = 3000 + (k & 63);
        counters.countDm = 2000 + (k & 31);
        counters.countdM = 2100 + (k >> 3 & 15);
        counters.countdm = 2900 + (k >> 2 & 7);
        ++k;
        benchmark::DoNotOptimize(TryComputeChiSquare(counters, ld));
        benchmark::DoNotOptimize(ld);
    }
}
BENCHMARK(BM_ChiSquareOfOneTable);

// A theta text of ten million digits, read (and refused as too large, or
// read to its nearest single) in one pass.
void BM_ParseThetaTenMillionDigits(benchmark::State& bench) {
    const std::string digits = [] {
        std::string s = "0.";
        std::uint64_t x = 1;
        for (int i = 0; i < 10'000'000; ++i) {
            x = x * 6364136223846793005ull + 1;
            s += static_cast<char>('0' + (x >> 60) % 10);
        }
        return s;
    }();
    for (auto _ : bench) benchmark::DoNotOptimize(ParseTheta(digits, '.'));
    bench.SetBytesProcessed(bench.iterations() * static_cast<std::int64_t>(digits.size()));
}
BENCHMARK(BM_ParseThetaTenMillionDigits)->Unit(benchmark::kMillisecond);

}  // namespace
