// core-bench's entry: the usual console table, then the speed targets as
// ratios of benchmarks measured in this same run, so that a busy or slow
// machine moves both sides of a ratio together.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

struct Ratio {
    const char* numerator;
    const char* denominator;
    double target;  // at most this; 0 for a ratio shown without a target
};

static constexpr Ratio kRatios[] = {
    {"BM_SimulatePedigreeOn/Avx2", "BM_SequentialChain", 0.15},
    {"BM_SimulatePedigreeOn/Portable", "BM_SequentialChain", 0.4},
    {"BM_SimulatePedigree", "BM_SequentialChain", 0.0},
    {"BM_CountPedigreeOn/Avx2", "BM_SequentialChain", 0.0},
    {"BM_CountPedigreeOn/Portable", "BM_SequentialChain", 0.0},
    {"BM_SimulatePedigreeReference", "BM_SequentialChain", 0.0},
    {"BM_248GeneratorSteps", "BM_SequentialChain", 0.0},
};

// BM_RunPower counts this many pedigrees per iteration, on 1 and 2 threads.
constexpr double kPowerPedigreesPerIteration = 100'000.0;
constexpr double kPowerTargetPedigrees = 10'000'000.0;
constexpr double kPowerTargetSeconds = 1.0;
// Power over as many pedigrees as bare 248-step chains, by the clock.
constexpr double kPowerChainTarget = 0.12;
constexpr const char* kPowerRuns[] = {"BM_RunPower/threads:1/real_time", "BM_RunPower/threads:2/real_time"};

// Keeps the CPU seconds per iteration of every repetition, by name, while
// the console reporter prints as usual.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.iterations == 0) continue;
            const double perIteration = run.cpu_accumulated_time / static_cast<double>(run.iterations);
            const double realPerIteration = run.real_accumulated_time / static_cast<double>(run.iterations);
            if (run.run_type == Run::RT_Iteration) {
                seconds_[run.run_name.str()].push_back(perIteration);
                seconds_[kClock + run.run_name.str()].push_back(realPerIteration);
            } else if (run.aggregate_name == "median") {
                // Only aggregates are reported with --benchmark_report_aggregates_only.
                medians_[run.run_name.str()] = perIteration;
                medians_[kClock + run.run_name.str()] = realPerIteration;
            }
        }
    }

    /// Prefixed to a name, Median gives the clock's seconds, not the CPU's.
    static constexpr const char* kClock = "clock:";

    /// Median seconds per iteration; false when the benchmark did not run.
    bool Median(const std::string& name, double& seconds) const {
        if (const auto median = medians_.find(name); median != medians_.end()) {
            seconds = median->second;
            return true;
        }
        const auto found = seconds_.find(name);
        if (found == seconds_.end()) return false;
        std::vector<double> times = found->second;
        std::sort(times.begin(), times.end());
        const std::size_t n = times.size();
        seconds = n % 2 == 1 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2.0;
        return true;
    }

private:
    std::map<std::string, std::vector<double>> seconds_;
    std::map<std::string, double> medians_;
};

void PrintRatios(const RatioReporter& reporter) {
    std::printf("\nRatios of CPU time in this run (median over repetitions):\n");
    for (const Ratio& ratio : kRatios) {
        double top = 0.0, bottom = 0.0;
        if (!reporter.Median(ratio.numerator, top) || !reporter.Median(ratio.denominator, bottom) || bottom <= 0.0) {
            continue;
        }
        const double value = top / bottom;
        std::printf("  %-32s / %-20s = %6.3f", ratio.numerator, ratio.denominator, value);
        if (ratio.target > 0.0) {
            std::printf("   target <= %.2f: %s", ratio.target, value <= ratio.target ? "met" : "MISSED");
        }
        std::printf("\n");
    }
    double chain = 0.0;
    const bool haveChain = reporter.Median(std::string(RatioReporter::kClock) + "BM_SequentialChain", chain);
    double oneThread = 0.0;
    for (const char* name : kPowerRuns) {
        double power = 0.0;
        if (!reporter.Median(std::string(RatioReporter::kClock) + name, power)) continue;
        const double seconds = power / kPowerPedigreesPerIteration * kPowerTargetPedigrees;
        std::printf("  %s: %.0f ns a pedigree, %.2f s for 10 million   target < %.1f s: %s\n", name,
                    power / kPowerPedigreesPerIteration * 1e9, seconds, kPowerTargetSeconds,
                    seconds < kPowerTargetSeconds ? "met" : "MISSED");
        if (haveChain && chain > 0.0) {
            const double ratio = power / kPowerPedigreesPerIteration / chain;
            std::printf("    / as many bare chains (clock) = %.3f   target <= %.2f: %s\n", ratio, kPowerChainTarget,
                        ratio <= kPowerChainTarget ? "met" : "MISSED");
        }
        if (oneThread > 0.0) std::printf("    speed-up over one thread = %.2f\n", oneThread / power);
        if (oneThread == 0.0) oneThread = power;
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatios(reporter);
    benchmark::Shutdown();
    return 0;
}
