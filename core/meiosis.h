// One simulated pedigree: the founder in coupling phase and 62 maternal
// transmissions, each recombinant with probability theta.
#pragma once

#include <cstdint>

#include "counters.h"
#include "pedigree.h"
#include "pedigree_bits.h"
#include "random_source.h"

namespace linkage {

/// Draws taken from the random source by every call of SimulatePedigree.
inline constexpr int kDrawsPerPedigree = 4 * kTransmissions;  // 248

/// The largest random state (plus one) that counts as "u < theta": a
/// transmission is recombinant exactly when the new state is below it.
/// theta <= 0 gives 0 (never), theta >= 1 gives 2^32 (always).
std::uint64_t RecombinationThreshold(float theta);

/// Instruction sets the simulation can run on. Every path gives bit for bit
/// the same pedigrees, flags and random states; they differ only in speed.
/// A function given a path that is not available runs kPortable instead, as
/// WritePedigree does for kSimd128.
enum class MeiosisPath {
    kPortable,  // the compiler's generic vectors, for every processor and port
    kAvx2,      // 256-bit integer instructions, on x86-64 processors that have them
    kSimd128,   // WebAssembly's 128-bit SIMD, in builds made with LINKAGE_WASM_SIMD
};

/// Every path, for callers (tests, benchmarks) that try each one available.
inline constexpr MeiosisPath kMeiosisPaths[] = {MeiosisPath::kPortable, MeiosisPath::kAvx2, MeiosisPath::kSimd128};

/// Whether `path` can run on this build and this processor. kPortable always
/// can.
bool MeiosisPathAvailable(MeiosisPath path);

/// The fastest path available here, decided once from the processor.
MeiosisPath FastestMeiosisPath();

/// One pedigree as bits, for callers that only count: takes exactly 248
/// draws from `random`, whatever theta is: per daughter u1 chooses the
/// mother's chromosome (< 0.5 chooses 1), u2 decides recombination
/// (< theta), u3 and u4 draw the paternal alleles (< 0.5 is 1). Accepts
/// every finite theta; cannot fail; allocates nothing.
PedigreeBits SimulatePedigreeBits(float theta, RandomSource& random, MeiosisPath path);

/// One pedigree drawn and counted without being written: the same draws as
/// SimulatePedigreeBits with RecombinationThreshold(theta) = threshold, then
/// AddTransmissions and AddHaplotypes, counted with the path's own bit-count
/// instruction where it has one. Cannot fail; allocates nothing.
void CountPedigree(std::uint64_t threshold, RandomSource& random, DemoCounters& counters, MeiosisPath path);

/// Rewrites all 63 individuals from `bits` and sets flag(g, i) to 1 for
/// every recombinant transmission; every other flag, unused columns
/// included, keeps its value. Cannot fail.
void WritePedigree(const PedigreeBits& bits, Pedigree& pedigree, RecombinationFlags& flags, MeiosisPath path);

/// SimulatePedigreeBits, then WritePedigree: rewrites all 63 individuals
/// and sets flag(g, i) to 1 for every recombinant transmission (the caller
/// zeroes the flags first). Takes exactly 248 draws from `random`; accepts
/// every finite theta; cannot fail; allocates nothing. Without a path it
/// runs on FastestMeiosisPath().
void SimulatePedigree(float theta, Pedigree& pedigree, RecombinationFlags& flags, RandomSource& random);
void SimulatePedigree(float theta, Pedigree& pedigree, RecombinationFlags& flags, RandomSource& random,
                      MeiosisPath path);

/// The same simulation written plainly, one NextUniform after another, with
/// extended-precision comparisons. Kept as the reference that the fast
/// version is tested and benchmarked against.
void SimulatePedigreeReference(float theta, Pedigree& pedigree, RecombinationFlags& flags, RandomSource& random);

}  // namespace linkage
