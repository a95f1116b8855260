#include "power.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <system_error>

#include "counters.h"
#include "haplotype_table.h"
#include "meiosis.h"
#include "statistics.h"

// A WebAssembly module built without threads links std::thread but cannot
// start one; it runs every series on the calling thread.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define LINKAGE_POWER_THREADS 0
#else
#define LINKAGE_POWER_THREADS 1
#include <thread>
#if defined(__unix__) || defined(__APPLE__)
#include <csignal>
#include <pthread.h>
#define LINKAGE_POWER_SIGNAL_MASK 1
#endif
#endif

namespace linkage {

namespace {

constexpr std::int64_t kProgressStride = std::int64_t{1} << 16;  // pedigrees between reports

// What the threads share while series are run.
struct SharedRun {
    std::atomic<std::int64_t> nextSeries{0};
    std::atomic<std::int64_t> done{0};  // pedigrees, in whole strides
    std::atomic<bool> stop{false};
};

// Runs series taken from `shared` until none is left, adding each series'
// detections after n pedigrees to ld[n - 1] and linkage[n - 1]. Series r
// starts r whole series into the sequence from `start`, wherever it runs,
// which is what keeps the curve the same for any number of threads.
// `onStride` is called after every kProgressStride pedigrees.
template <typename Count, typename OnStride>
void RunSeries(std::uint64_t threshold, std::int64_t pedigrees, std::int64_t replicates, std::uint32_t start,
               SharedRun& shared, Count* ld, Count* linkage, OnStride onStride) {
    const MeiosisPath path = FastestMeiosisPath();
    const std::uint64_t drawsPerSeries = static_cast<std::uint64_t>(pedigrees) * kDrawsPerPedigree;
    const auto size = static_cast<std::size_t>(pedigrees);
    std::int64_t untilProgress = kProgressStride;
    for (;;) {
        const std::int64_t series = shared.nextSeries.fetch_add(1, std::memory_order_relaxed);
        if (series >= replicates || shared.stop.load(std::memory_order_relaxed)) return;
        RandomSource random{Jump(static_cast<std::uint64_t>(series) * drawsPerSeries).Apply(start)};
        DemoCounters counters;
        for (std::size_t n = 0; n < size; ++n) {
            CountPedigree(threshold, random, counters, path);
            if (ChiSquareExceeds(counters, kChiSquareCritical5)) ld[n] += 1;
            if (LodExceeds(counters.recombinants, counters.nonrecombinants, kLodThreshold)) linkage[n] += 1;
            if (--untilProgress == 0) {
                untilProgress = kProgressStride;
                shared.done.fetch_add(kProgressStride, std::memory_order_relaxed);
                onStride();
                if (shared.stop.load(std::memory_order_relaxed)) return;
            }
        }
    }
}

#if LINKAGE_POWER_SIGNAL_MASK
// Threads start with their creator's signal mask. Started with every
// signal held, the helpers never take one, so a program's handlers run on
// the thread that called RunPower, as they would without helpers.
class AllSignalsHeld {
public:
    AllSignalsHeld() {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, &previous_);
    }
    AllSignalsHeld(const AllSignalsHeld&) = delete;
    AllSignalsHeld& operator=(const AllSignalsHeld&) = delete;
    ~AllSignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

private:
    sigset_t previous_;
};
#endif

}  // namespace

int DefaultPowerThreads() {
#if LINKAGE_POWER_THREADS
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : static_cast<int>(std::min(cores, 1024u));
#else
    return 1;
#endif
}

PowerCounts CountPower(float theta, std::int64_t pedigrees, std::int64_t replicates, RandomSource& random,
                       const std::function<void(std::int64_t done, std::int64_t total)>& progress, int threads) {
    PowerCounts curve;
    if (pedigrees < 1) return curve;
    const auto size = static_cast<std::size_t>(pedigrees);
    curve.ldDetected.assign(size, 0.0);
    curve.linkageDetected.assign(size, 0.0);
    if (replicates < 1) return curve;

    const std::int64_t total = pedigrees * replicates;
    const std::uint32_t start = random.state;
    // The source carries on after the last series, as if all were run in turn.
    random.state =
        Jump(static_cast<std::uint64_t>(pedigrees) * static_cast<std::uint64_t>(replicates) * kDrawsPerPedigree)
            .Apply(start);
    // Only counts are needed, so the pedigrees stay as bits and are never
    // written out.
    const std::uint64_t threshold = RecombinationThreshold(theta);
    SharedRun shared;
    const auto report = [&] {
        if (progress) progress(shared.done.load(std::memory_order_relaxed), total);
    };

    // A helper counts in 32 bits, which no helper's share of series can
    // overflow unless the series number more than 2^32.
    std::int64_t helpers = LINKAGE_POWER_THREADS ? std::min<std::int64_t>(threads, replicates) - 1 : 0;
    if (replicates > std::numeric_limits<std::uint32_t>::max()) helpers = 0;
    helpers = std::max<std::int64_t>(helpers, 0);

    if (helpers == 0) {
        // Counts accumulate in the result itself, exact up to 2^53 runs.
        RunSeries(threshold, pedigrees, replicates, start, shared, curve.ldDetected.data(),
                  curve.linkageDetected.data(), report);
    } else {
#if LINKAGE_POWER_THREADS
        struct HelperCounts {
            std::vector<std::uint32_t> ld, linkage;
        };
        std::vector<HelperCounts> counts(static_cast<std::size_t>(helpers),
                                         {std::vector<std::uint32_t>(size), std::vector<std::uint32_t>(size)});
        std::mutex mutex;
        std::condition_variable finished;
        std::int64_t running = 0;
        std::vector<std::thread> pool;
        // Stops and waits for the helpers on every way out, a throwing
        // progress report included.
        struct Joiner {
            SharedRun& shared;
            std::vector<std::thread>& pool;
            ~Joiner() {
                shared.stop.store(true);
                for (std::thread& helper : pool) helper.join();
            }
        } joiner{shared, pool};
        {
#if LINKAGE_POWER_SIGNAL_MASK
            const AllSignalsHeld held;
#endif
            for (HelperCounts& mine : counts) {
                {
                    const std::lock_guard lock(mutex);
                    ++running;
                }
                try {
                    pool.emplace_back([&, &mine = mine] {
                        RunSeries(threshold, pedigrees, replicates, start, shared, mine.ld.data(), mine.linkage.data(),
                                  [] {});
                        const std::lock_guard lock(mutex);
                        --running;
                        finished.notify_one();
                    });
                } catch (const std::system_error&) {
                    const std::lock_guard lock(mutex);
                    --running;
                    break;  // the threads already started, and this one, take the rest
                }
            }
        }
        RunSeries(threshold, pedigrees, replicates, start, shared, curve.ldDetected.data(),
                  curve.linkageDetected.data(), report);
        for (std::int64_t reported = -1;;) {
            {
                std::unique_lock lock(mutex);
                finished.wait_for(lock, std::chrono::milliseconds(50), [&] { return running <= 0; });
                if (running <= 0) break;
            }
            if (const std::int64_t done = shared.done.load(); done != reported) {
                reported = done;
                report();
            }
        }
        for (std::thread& helper : pool) helper.join();
        pool.clear();
        // Whole numbers below 2^53: the sum is exact in any order.
        for (const HelperCounts& theirs : counts) {
            for (std::size_t n = 0; n < size; ++n) {
                curve.ldDetected[n] += theirs.ld[n];
                curve.linkageDetected[n] += theirs.linkage[n];
            }
        }
#endif
    }
    if (progress) progress(total, total);
    return curve;
}

PowerCurve PowerShares(const PowerCounts& counts, std::int64_t replicates) {
    PowerCurve curve{counts.ldDetected, counts.linkageDetected};
    const double runs = static_cast<double>(replicates);
    for (std::vector<double>* shares : {&curve.ldDetected, &curve.linkageDetected}) {
        for (double& share : *shares) share = replicates < 1 ? 0.0 : share / runs;
    }
    return curve;
}

PowerCurve RunPower(float theta, std::int64_t pedigrees, std::int64_t replicates, RandomSource& random,
                    const std::function<void(std::int64_t done, std::int64_t total)>& progress, int threads) {
    return PowerShares(CountPower(theta, pedigrees, replicates, random, progress, threads), replicates);
}

}  // namespace linkage
