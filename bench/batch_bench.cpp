// linkage-batch's readers of untrusted text: a script line of millions of
// digits must cost time in proportion to its length. Google Benchmark fits
// the growth over the sizes of one run (the "BigO" line: expect N).
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "demo_error.h"
#include "number_text.h"
#include "script_mode.h"

namespace {

// Sizes from 1 MiB to the longest line a script may have (16 MiB), all well
// past the allocator's threshold for mapping fresh memory, so that every
// size pays the same per-byte cost for it and the fit shows the algorithm.
std::string Digits(std::int64_t count) { return "0." + std::string(static_cast<std::size_t>(count) - 4, '7'); }

void BM_ParseThetaDigits(benchmark::State& state) {
    const std::string text = Digits(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(linkage::ParseTheta(text, '.'));
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ParseThetaDigits)->RangeMultiplier(2)->Range(1 << 20, 16 << 20)->Complexity()->Unit(benchmark::kMillisecond);

// The whole way of one line: read within its bound, parsed, answered.
void BM_ScriptLineOfDigits(benchmark::State& state) {
    const std::string script = "0\t" + Digits(state.range(0)) + "\n";
    for (auto _ : state) {
        std::istringstream in(script);
        std::ostringstream out;
        linkage::batch::RunScript(in, "bench", out, '.');
        benchmark::DoNotOptimize(out.str().size());
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ScriptLineOfDigits)->RangeMultiplier(2)->Range(1 << 20, 16 << 20)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
