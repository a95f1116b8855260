#include "meiosis.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

#include "meiosis_kernels.h"

namespace linkage {

namespace {

using meiosis_detail::InheritAlleles;
using meiosis_detail::kLanesPerDraw;
using meiosis_detail::kPortableLanes;
using meiosis_detail::kPortableMothersPaternalLanes;

void SetFounder(Pedigree& pedigree) {
    pedigree[0].chromosome[1] = {1, 1};  // D M
    pedigree[0].chromosome[2] = {0, 0};  // d m
}

bool DetectAvx2() {
#ifdef LINKAGE_MEIOSIS_AVX2
    // Every processor with AVX2 has POPCNT; asked all the same, as both are used.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
#else
    return false;
#endif
}

bool HasAvx2() {
    static const bool has = DetectAvx2();
    return has;
}

// A module built with SIMD loads only where the engine has it.
#ifdef LINKAGE_MEIOSIS_SIMD128
constexpr bool kHasSimd128 = true;
#else
constexpr bool kHasSimd128 = false;
#endif

// Four 32-bit lanes in the compiler's generic vector type: SSE2 on a plain
// x86-64 build, NEON on aarch64, scalar code on WebAssembly (whose SIMD path
// is meiosis_simd128.cpp).
using Lanes = std::uint32_t __attribute__((vector_size(16)));

Lanes LoadLanes(const std::uint32_t* from) {
    Lanes lanes;
    std::memcpy(&lanes, from, sizeof lanes);
    return lanes;
}

// A draw's mask from its four accumulators: lane L holds bits 16 L .. 16 L + 15.
std::uint64_t JoinLanes(Lanes bits) {
    return std::uint64_t{bits[0]} | std::uint64_t{bits[1]} << 16 | std::uint64_t{bits[2]} << 32 |
           std::uint64_t{bits[3]} << 48;
}

// Draws 0 and 1 of every daughter, and draws 2 and 3 of every daughter
// (kCounted false) or of heap 0..31 only (kCounted true).
template <bool kCounted>
inline __attribute__((always_inline)) PedigreeBits SimulateBitsPortableOf(std::uint32_t entry,
                                                                          std::uint64_t threshold) {
    // Vector i of a draw holds lanes 4 i .. 4 i + 3; each lane's bit is
    // shifted to place i of its accumulator, with shifts and ors only, so no
    // lane is ever moved across the vector. u1 and u3, u4 >= 1/2 are the
    // sign bit; u2 < theta is a comparison, and a threshold of 2^32
    // (theta >= 1) holds for every state and does not fit in a lane.
    const Lanes start = Lanes{} + entry;
    const Lanes limit = Lanes{} + static_cast<std::uint32_t>(threshold);
    const std::uint64_t always = (threshold >> 32) != 0 ? ~std::uint64_t{0} : 0;
    const auto state = [&start](int vector) {
        const auto n = static_cast<std::size_t>(4 * vector);
        return LoadLanes(&kPortableLanes.mul[n]) * start + LoadLanes(&kPortableLanes.add[n]);
    };
    constexpr int kVectorsPerDraw = kLanesPerDraw / 4;
    Lanes choice{}, below{}, paternalD{}, paternalM{};
    // Unrolled, every shift is by a constant.
#pragma GCC unroll 16
    for (int i = 0; i < kVectorsPerDraw; ++i) {
        const std::uint32_t place = 1u << i;
        choice |= (state(i) >> 31) << i;
        below |= reinterpret_cast<Lanes>(state(kVectorsPerDraw + i) < limit) & place;
        if constexpr (kCounted) {
            // Lanes: draw 2 of heap i and 16 + i, draw 3 of the same.
            const auto n = static_cast<std::size_t>(4 * i);
            const Lanes paternal = LoadLanes(&kPortableMothersPaternalLanes.mul[n]) * start +
                                   LoadLanes(&kPortableMothersPaternalLanes.add[n]);
            paternalD |= (paternal >> 31) << i;
        } else {
            paternalD |= (state(2 * kVectorsPerDraw + i) >> 31) << i;
            paternalM |= (state(3 * kVectorsPerDraw + i) >> 31) << i;
        }
    }
    if constexpr (kCounted) {
        constexpr std::uint64_t kMothers = 0xFFFF'FFFFu;
        const std::uint64_t d = std::uint64_t{paternalD[0]} | std::uint64_t{paternalD[1]} << 16;
        const std::uint64_t m = std::uint64_t{paternalD[2]} | std::uint64_t{paternalD[3]} << 16;
        return InheritAlleles(JoinLanes(choice), JoinLanes(below) | always, ~d & kMothers, ~m & kMothers);
    } else {
        return InheritAlleles(JoinLanes(choice), JoinLanes(below) | always, ~JoinLanes(paternalD),
                              ~JoinLanes(paternalM));
    }
}

}  // namespace

namespace meiosis_detail {

PedigreeBits SimulateBitsPortable(std::uint32_t entry, std::uint64_t threshold) {
    return SimulateBitsPortableOf<false>(entry, threshold);
}

PedigreeBits SimulateCountedBitsPortable(std::uint32_t entry, std::uint64_t threshold) {
    return SimulateBitsPortableOf<true>(entry, threshold);
}

}  // namespace meiosis_detail

namespace {

inline __attribute__((always_inline)) void WritePortable(const PedigreeBits& bits, Pedigree& pedigree,
                                                         RecombinationFlags& flags) {
    static_assert(sizeof(Individual) == sizeof(Lanes));
    // One individual per store: her four alleles, one per lane, shifted one
    // place further out of its mask's 32-bit half each time.
    for (int half = 0; half < 2; ++half) {
        const auto word = [half](std::uint64_t mask) { return static_cast<std::uint32_t>(mask >> (32 * half)); };
        Lanes alleles = {word(bits.maternalDisease), word(bits.maternalMarker), word(bits.paternalDisease),
                         word(bits.paternalMarker)};
        const int count = half == 0 ? 32 : kIndividuals - 32;
        for (int j = 0; j < count; ++j) {
            const Lanes individual = alleles & 1u;
            std::memcpy(static_cast<void*>(&pedigree[32 * half + j]), &individual, sizeof individual);
            alleles >>= 1;
        }
    }
    // Four flags per store; a recombinant lane becomes 1, the others keep
    // what they hold (columns beyond 2^g get no bit and so keep theirs).
    // Without branches: the bits are coin flips to a predictor.
    for (int g = 1; g < kGenerations; ++g) {
        const int width = 1 << g;
        const auto row =
            static_cast<std::uint32_t>((bits.recombinant >> (width - 1)) & ((std::uint64_t{1} << width) - 1));
        std::int32_t* const flag = &flags.flag(g, 1);
        for (int column = 0; column < std::max(4, width); column += 4) {
            const Lanes place = Lanes{1u, 2u, 4u, 8u} << column;
            const Lanes set = reinterpret_cast<Lanes>((place & row) != 0);  // all ones where recombinant
            Lanes old = LoadLanes(reinterpret_cast<const std::uint32_t*>(flag + column));
            old = (old & ~set) | (set & 1u);
            std::memcpy(flag + column, &old, sizeof old);
        }
    }
}

}  // namespace

namespace meiosis_detail {

void WritePedigreePortable(const PedigreeBits& bits, Pedigree& pedigree, RecombinationFlags& flags) {
    WritePortable(bits, pedigree, flags);
}

// One function from the entry state to the written pedigree, so that the
// bits never pass through memory.
void SimulatePedigreePortable(std::uint32_t entry, std::uint64_t threshold, Pedigree& pedigree,
                              RecombinationFlags& flags) {
    WritePortable(SimulateBitsPortableOf<false>(entry, threshold), pedigree, flags);
}

}  // namespace meiosis_detail

std::uint64_t RecombinationThreshold(float theta) {
    if (!(theta > 0.0f)) return 0;
    if (theta >= 1.0f) return std::uint64_t{1} << 32;
    // A state s is below theta * 2^32 exactly when it is below its ceiling,
    // which also makes a tiny positive theta select the state 0 alone. The
    // ceiling is taken from the float's fields in integers: a plain x86-64
    // build has no rounding instruction, and the library's ceil cost a tenth
    // of a pedigree. theta = significand * 2^(exponent - 150).
    std::uint32_t bits = 0;
    std::memcpy(&bits, &theta, sizeof bits);
    const auto biased = static_cast<int>(bits >> 23);  // the sign is clear
    const std::uint64_t significand = (bits & 0x7F'FFFFu) | (biased != 0 ? 0x80'0000u : 0u);
    const int drop = 118 - std::max(biased, 1);  // bits below 2^-32; >= -8 as theta < 1
    if (drop <= 0) return significand << -drop;
    if (drop >= 64) return 1;
    return (significand + (std::uint64_t{1} << drop) - 1) >> drop;
}

bool MeiosisPathAvailable(MeiosisPath path) {
    switch (path) {
        case MeiosisPath::kPortable: return true;
        case MeiosisPath::kAvx2: return HasAvx2();
        case MeiosisPath::kSimd128: return kHasSimd128;
    }
    return false;
}

MeiosisPath FastestMeiosisPath() {
    if (kHasSimd128) return MeiosisPath::kSimd128;
    return HasAvx2() ? MeiosisPath::kAvx2 : MeiosisPath::kPortable;
}

PedigreeBits SimulatePedigreeBits(float theta, RandomSource& random, MeiosisPath path) {
    const std::uint64_t threshold = RecombinationThreshold(theta);
    const std::uint32_t entry = random.state;
    random.state = meiosis_detail::FinalState(entry);
#ifdef LINKAGE_MEIOSIS_AVX2
    if (path == MeiosisPath::kAvx2 && HasAvx2()) return meiosis_detail::SimulateBitsAvx2(entry, threshold);
#endif
#ifdef LINKAGE_MEIOSIS_SIMD128
    if (path == MeiosisPath::kSimd128) return meiosis_detail::SimulateBitsSimd128(entry, threshold);
#endif
    (void)path;
    return meiosis_detail::SimulateBitsPortable(entry, threshold);
}

void CountPedigree(std::uint64_t threshold, RandomSource& random, DemoCounters& counters, MeiosisPath path) {
    const std::uint32_t entry = random.state;
    random.state = meiosis_detail::FinalState(entry);
#ifdef LINKAGE_MEIOSIS_AVX2
    if (path == MeiosisPath::kAvx2 && HasAvx2()) return meiosis_detail::CountPedigreeAvx2(entry, threshold, counters);
#endif
#ifdef LINKAGE_MEIOSIS_SIMD128
    const PedigreeBits bits = path == MeiosisPath::kSimd128
                                  ? meiosis_detail::SimulateCountedBitsSimd128(entry, threshold)
                                  : meiosis_detail::SimulateCountedBitsPortable(entry, threshold);
#else
    (void)path;
    const PedigreeBits bits = meiosis_detail::SimulateCountedBitsPortable(entry, threshold);
#endif
    AddTransmissions(bits, counters);
    AddHaplotypes(bits, counters);
}

void WritePedigree(const PedigreeBits& bits, Pedigree& pedigree, RecombinationFlags& flags, MeiosisPath path) {
#ifdef LINKAGE_MEIOSIS_AVX2
    if (path == MeiosisPath::kAvx2 && HasAvx2()) return meiosis_detail::WritePedigreeAvx2(bits, pedigree, flags);
#else
    (void)path;
#endif
    meiosis_detail::WritePedigreePortable(bits, pedigree, flags);
}

void SimulatePedigree(float theta, Pedigree& pedigree, RecombinationFlags& flags, RandomSource& random,
                      MeiosisPath path) {
#ifdef LINKAGE_MEIOSIS_AVX2
    if (path == MeiosisPath::kAvx2 && HasAvx2()) {
        const std::uint32_t entry = random.state;
        random.state = meiosis_detail::FinalState(entry);
        return meiosis_detail::SimulatePedigreeAvx2(entry, RecombinationThreshold(theta), pedigree, flags);
    }
#endif
#ifdef LINKAGE_MEIOSIS_SIMD128
    if (path == MeiosisPath::kSimd128) {
        return WritePedigree(SimulatePedigreeBits(theta, random, path), pedigree, flags, path);
    }
#endif
    (void)path;  // any other path runs the portable one
    const std::uint32_t entry = random.state;
    random.state = meiosis_detail::FinalState(entry);
    meiosis_detail::SimulatePedigreePortable(entry, RecombinationThreshold(theta), pedigree, flags);
}

void SimulatePedigree(float theta, Pedigree& pedigree, RecombinationFlags& flags, RandomSource& random) {
    SimulatePedigree(theta, pedigree, flags, random, FastestMeiosisPath());
}

void SimulatePedigreeReference(float theta, Pedigree& pedigree, RecombinationFlags& flags, RandomSource& random) {
    const Extended half(0.5f);
    const Extended t(theta);  // widened without change of value
    SetFounder(pedigree);
    for (int k = 1; k < kIndividuals; ++k) {
        const int m = MotherOf(k);
        const GenPos gp = GenerationPosition(k);
        const int c = random.NextUniform() < half ? 1 : 2;
        Individual& daughter = pedigree[k];
        daughter.chromosome[1].disease = pedigree[m].chromosome[c].disease;
        if (random.NextUniform() >= t) {
            daughter.chromosome[1].marker = pedigree[m].chromosome[c].marker;
        } else {
            daughter.chromosome[1].marker = pedigree[m].chromosome[3 - c].marker;
            flags.flag(gp.g, gp.i) = 1;
        }
        daughter.chromosome[2] = {0, 0};
        if (random.NextUniform() < half) daughter.chromosome[2].disease = 1;
        if (random.NextUniform() < half) daughter.chromosome[2].marker = 1;
    }
}

}  // namespace linkage
