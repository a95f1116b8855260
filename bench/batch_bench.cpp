// linkage-batch's readers of untrusted text: a script line of millions of
// digits must cost time in proportion to its length. Google Benchmark fits
// the growth over the sizes of one run (the "BigO" line: expect N). And the
// peak memory of `run --plot`, which must not grow with the presses.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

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
BENCHMARK(BM_ScriptLineOfDigits)
    ->RangeMultiplier(2)
    ->Range(1 << 20, 16 << 20)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

// The whole program, as a teacher runs it: peak resident memory of
// `run --pedigrees N --plot` (the "peak_MB" counter; the target is 64 MB at
// any N), from the child's own resource usage.
void BM_RunPlotPeakMemory(benchmark::State& state) {
    const std::string pedigrees = std::to_string(state.range(0));
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("linkage-batch-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string plot = (dir / "run.png").string();
    std::vector<std::string> args = {
        LINKAGE_BATCH_PROGRAM, "run", "--theta", "0.2", "--pedigrees", pedigrees, "--every", pedigrees, "--plot", plot};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    long peakKb = 0;
    for (auto _ : state) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t child = 0;
        const int started = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (started != 0) {
            state.SkipWithError("cannot start linkage-batch");
            break;
        }
        int status = 0;
        rusage usage{};
        if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("linkage-batch run --plot failed (a build without plots?)");
            break;
        }
        peakKb = std::max(peakKb, usage.ru_maxrss);
    }
    state.counters["peak_MB"] = static_cast<double>(peakKb) / 1024.0;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RunPlotPeakMemory)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Arg(10'000'000)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace
