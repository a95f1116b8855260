#include "power.h"

#include "counters.h"
#include "haplotype_table.h"
#include "meiosis.h"
#include "statistics.h"

namespace linkage {

namespace {

constexpr std::int64_t kProgressStride = std::int64_t{1} << 16;  // pedigrees between reports

}  // namespace

PowerCurve RunPower(float theta, std::int64_t pedigrees, std::int64_t replicates, RandomSource& random,
                    const std::function<void(std::int64_t done, std::int64_t total)>& progress) {
    PowerCurve curve;
    if (pedigrees < 1) return curve;
    const auto size = static_cast<std::size_t>(pedigrees);
    curve.ldDetected.assign(size, 0.0);
    curve.linkageDetected.assign(size, 0.0);
    if (replicates < 1) return curve;

    const std::int64_t total = pedigrees * replicates;
    std::int64_t done = 0;
    std::int64_t untilProgress = kProgressStride;

    // Only counts are needed, so the pedigrees stay as bits and are never
    // written out.
    const MeiosisPath path = FastestMeiosisPath();
    const std::uint64_t threshold = RecombinationThreshold(theta);
    for (std::int64_t run = 0; run < replicates; ++run) {
        DemoCounters counters;
        for (std::size_t n = 0; n < size; ++n) {
            CountPedigree(threshold, random, counters, path);

            // Counts accumulate in the result itself (exact up to 2^53 runs)
            // and become shares at the end.
            if (ChiSquareExceeds(counters, kChiSquareCritical5)) {
                curve.ldDetected[n] += 1.0;
            }
            if (LodExceeds(counters.recombinants, counters.nonrecombinants, kLodThreshold)) {
                curve.linkageDetected[n] += 1.0;
            }
            ++done;
            if (--untilProgress == 0) {
                untilProgress = kProgressStride;
                if (progress) progress(done, total);
            }
        }
    }
    const double runs = static_cast<double>(replicates);
    for (std::size_t n = 0; n < size; ++n) {
        curve.ldDetected[n] /= runs;
        curve.linkageDetected[n] /= runs;
    }
    if (progress) progress(total, total);
    return curve;
}

}  // namespace linkage
