// One simulated pedigree: the founder in coupling phase and 62 maternal
// transmissions, each recombinant with probability theta.
#pragma once

#include <cstdint>

#include "pedigree.h"
#include "random_source.h"

namespace linkage {

/// Draws taken from the random source by every call of SimulatePedigree.
inline constexpr int kDrawsPerPedigree = 4 * kTransmissions;  // 248

/// The largest random state (plus one) that counts as "u < theta": a
/// transmission is recombinant exactly when the new state is below it.
/// theta <= 0 gives 0 (never), theta >= 1 gives 2^32 (always).
std::uint64_t RecombinationThreshold(float theta);

/// Rewrites all 63 individuals and sets flag(g, i) to 1 for every
/// recombinant transmission (flags that are 1 stay 1; the caller zeroes them
/// first). Takes exactly 248 draws from `random`, whatever theta is: per
/// daughter u1 chooses the mother's chromosome (< 0.5 chooses 1), u2 decides
/// recombination (< theta), u3 and u4 draw the paternal alleles (< 0.5 is 1).
/// Accepts every finite theta; cannot fail; allocates nothing.
void SimulatePedigree(float theta, Pedigree& pedigree, RecombinationFlags& flags, RandomSource& random);

/// The same simulation written plainly, one NextUniform after another, with
/// extended-precision comparisons. Kept as the reference that the fast
/// version is tested and benchmarked against.
void SimulatePedigreeReference(float theta, Pedigree& pedigree, RecombinationFlags& flags,
                               RandomSource& random);

}  // namespace linkage
