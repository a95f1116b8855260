// How many pooled pedigrees a class needs: the share of independent runs in
// which the pooled chi-square and the pooled LOD score pass their thresholds,
// after each number of pedigrees.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "random_source.h"

namespace linkage {

struct PowerCurve {
    std::vector<double> ldDetected;       // index n-1: share of runs whose pooled chi-square > 3.841 after n pedigrees
    std::vector<double> linkageDetected;  // index n-1: share of runs whose pooled LOD > 3 after n pedigrees
};

/// How many of R runs detected linkage after each number of pedigrees:
/// whole numbers, kept as doubles so that sums of them stay exact up to 2^53.
struct PowerCounts {
    std::vector<double> ldDetected;       // index n-1: runs whose pooled chi-square > 3.841 after n pedigrees
    std::vector<double> linkageDetected;  // index n-1: runs whose pooled LOD > 3 after n pedigrees
};

/// The counts of RunPower before they become shares, with the same
/// arguments, random source and progress reports; a run of several slices
/// adds its slices' counts and takes PowerShares of the sum once.
PowerCounts CountPower(float theta, std::int64_t pedigrees, std::int64_t replicates, RandomSource& random,
                       const std::function<void(std::int64_t done, std::int64_t total)>& progress, int threads = 1);

/// `counts` of `replicates` runs as shares: each count divided by R, the one
/// division per point the program makes. R below 1 gives zeros. Cannot fail.
PowerCurve PowerShares(const PowerCounts& counts, std::int64_t replicates);

/// R independent runs of N pooled pedigrees (counters zeroed at the start of each run, "Clear values" unticked
/// within a run), drawn one after another from `random`, which carries on. Undefined chi-square counts as not
/// detected. `progress(done, total)` is called now and then (may be empty), always on the calling thread.
///
/// The chi-square is the window's own single-precision statistic and the
/// pedigrees are exactly those that successive presses would show, so run r
/// is what a fresh window would show after N presses if its random source
/// started where run r starts. Pedigrees or replicates below 1 give empty
/// curves (pedigrees < 1) or curves of zeros (replicates < 1).
///
/// The runs are shared among up to `threads` threads, the calling one
/// included (fewer when there are fewer runs, when a thread cannot be
/// started, or in a build without threads). Each run starts at its own place
/// in the one random sequence, reached by a jump, so the curves and the
/// final random state are the same for every number of threads. Helper
/// threads hold every signal, so handlers run on the calling thread. Memory:
/// the result, 16 bytes per pedigree, and 8 more per pedigree for each
/// helper's counts. Does not throw unless `progress` does (the helpers are
/// stopped and joined first) or memory runs out.
PowerCurve RunPower(float theta, std::int64_t pedigrees, std::int64_t replicates, RandomSource& random,
                    const std::function<void(std::int64_t done, std::int64_t total)>& progress, int threads = 1);

/// The number of threads to use when none is asked for: the processor's
/// cores, or 1 where that is unknown or the build has no threads.
int DefaultPowerThreads();

/// The most pedigrees one run simulates in all: N for a series of presses,
/// N x R for a power run. Ten million take seconds; far more is a typing
/// slip.
inline constexpr std::int64_t kMaxPedigreesInAll = 10'000'000;

/// Whether `pedigrees` x `replicates` (both at least 1) stays within
/// kMaxPedigreesInAll. Cannot fail: there is no product to overflow.
constexpr bool WithinPedigreeLimit(std::int64_t pedigrees, std::int64_t replicates) {
    return pedigrees <= kMaxPedigreesInAll / replicates;  // N x R > max exactly when N > floor(max / R)
}

/// Whether `theta` is a probability a run can simulate: from 0 to 1 (NaN is
/// not). A press of "Simulate" clamps instead; a run refuses.
constexpr bool IsProbability(float theta) { return theta >= 0.0f && theta <= 1.0f; }

}  // namespace linkage
