// Inside the meiosis simulation: the lane tables and the bit arithmetic that
// every instruction-set path shares, and the paths themselves. Not for use
// outside core/meiosis*.cpp and their tests.
#pragma once

#include <array>
#include <cstdint>

#include "pedigree.h"
#include "pedigree_bits.h"
#include "random_source.h"

namespace linkage::meiosis_detail {

/// Lanes of one pedigree's states: the 64 lanes 64 t to 64 t + 63 hold draw t
/// (0 = chromosome choice, 1 = recombination, 2 and 3 = paternal alleles) of
/// the daughters, in an order that each path's mask extraction turns into
/// heap order. Heap indices 0 and 63 have no daughter; their bits are dropped.
inline constexpr int kLanesPerDraw = 64;
inline constexpr int kLanes = 4 * kLanesPerDraw;

/// Heap index of the individual in lane j (0..63) of a draw, per path.
///
/// AVX2 narrows the eight vectors V0..V7 of a draw with signed saturation,
/// which keeps every sign: 32 to 16 bits pairwise (V0 with V1, ..., V6 with
/// V7), 16 to 8 bits pairwise again, then takes 32 sign bits per byte mask.
/// Both narrowings work within 128-bit halves, so lane l of vector v ends in
/// the bit computed here.
constexpr int Avx2HeapIndexOfLane(int j) {
    const int v = j / 8, l = j % 8;
    const int group = v / 4, inGroup = v % 4;
    const int word = 8 * (l / 4) + 4 * (inGroup % 2) + l % 4;  // after the 32 to 16 bit narrowing
    const int byte = 16 * (word / 8) + 8 * (inGroup / 2) + word % 8;
    return 32 * group + byte;
}

/// The portable path works on four lanes at a time and gathers lane L of
/// vector i to bit 16 L + i, with shifts inside each lane only.
constexpr int PortableHeapIndexOfLane(int j) { return 16 * (j % 4) + j / 4; }

/// The WebAssembly SIMD path narrows 128-bit vectors, which keeps lanes in
/// order: lane j is heap index j.
constexpr int Simd128HeapIndexOfLane(int j) { return j; }

/// Jump coefficients per lane: state = mul * entry + add.
struct LaneJumps {
    alignas(64) std::array<std::uint32_t, kLanes> mul;
    alignas(64) std::array<std::uint32_t, kLanes> add;
};

inline constexpr std::array<JumpAhead, 4 * kTransmissions> kJumps = MakeJumpTable<4 * kTransmissions>();

template <typename HeapIndexOfLane>
constexpr LaneJumps MakeLaneJumps(HeapIndexOfLane heapIndexOfLane) {
    LaneJumps lanes{};
    for (int t = 0; t < 4; ++t) {
        for (int lane = 0; lane < kLanesPerDraw; ++lane) {
            const int k = heapIndexOfLane(lane);
            const bool daughter = k >= 1 && k <= kTransmissions;
            const int steps = daughter ? 4 * (k - 1) + t + 1 : 1;
            const JumpAhead& j = kJumps[static_cast<std::size_t>(steps - 1)];
            lanes.mul[static_cast<std::size_t>(kLanesPerDraw * t + lane)] = j.mul;
            lanes.add[static_cast<std::size_t>(kLanesPerDraw * t + lane)] = j.add;
        }
    }
    return lanes;
}

// Every heap index 0..63 in exactly one lane, or some daughter would draw
// twice and another never.
template <typename HeapIndexOfLane>
constexpr bool CoversEveryIndexOnce(HeapIndexOfLane heapIndexOfLane) {
    std::array<int, kLanesPerDraw> seen{};
    for (int lane = 0; lane < kLanesPerDraw; ++lane) {
        const int k = heapIndexOfLane(lane);
        if (k < 0 || k >= kLanesPerDraw || seen[static_cast<std::size_t>(k)]++ != 0) return false;
    }
    return true;
}
static_assert(CoversEveryIndexOnce(Avx2HeapIndexOfLane));
static_assert(CoversEveryIndexOnce(PortableHeapIndexOfLane));
static_assert(CoversEveryIndexOnce(Simd128HeapIndexOfLane));

inline constexpr LaneJumps kAvx2Lanes = MakeLaneJumps(Avx2HeapIndexOfLane);
inline constexpr LaneJumps kPortableLanes = MakeLaneJumps(PortableHeapIndexOfLane);

/// Generations 0 to 4 (heap 0..30) lie in heap 0..31: the individuals whose
/// paternal alleles a daughter can inherit.
inline constexpr int kMothersHeapEnd = 32;

/// The portable path's paternal draws for counting only: vector i holds
/// draw 2 of heap i and 16 + i, then draw 3 of the same two, so that 16
/// vectors draw both alleles of heap 0..31 and none of generation 5.
struct PaternalLaneJumps {
    alignas(64) std::array<std::uint32_t, 2 * kMothersHeapEnd> mul;
    alignas(64) std::array<std::uint32_t, 2 * kMothersHeapEnd> add;
};
inline constexpr PaternalLaneJumps kPortableMothersPaternalLanes = [] {
    PaternalLaneJumps lanes{};
    for (int i = 0; i < kMothersHeapEnd / 2; ++i) {
        for (int lane = 0; lane < 4; ++lane) {
            const int t = 2 + lane / 2;
            const int k = i + (kMothersHeapEnd / 2) * (lane % 2);
            const int steps = k >= 1 ? 4 * (k - 1) + t + 1 : 1;
            const JumpAhead& j = kJumps[static_cast<std::size_t>(steps - 1)];
            lanes.mul[static_cast<std::size_t>(4 * i + lane)] = j.mul;
            lanes.add[static_cast<std::size_t>(4 * i + lane)] = j.add;
        }
    }
    return lanes;
}();

/// The state after all 248 draws of one pedigree.
constexpr std::uint32_t FinalState(std::uint32_t entry) { return kJumps.back().Apply(entry); }

/// Bit j of a byte doubled into bits 2j and 2j + 1: a mother's allele
/// handed to both of her daughters, eight mothers at a time.
inline constexpr std::array<std::uint16_t, 256> kDoubledBits = [] {
    std::array<std::uint16_t, 256> table{};
    for (unsigned b = 0; b < 256; ++b)
        for (unsigned j = 0; j < 8; ++j)
            table[b] = static_cast<std::uint16_t>(table[b] | (((b >> j) & 1u) * 3u) << (2 * j));
    return table;
}();

/// The kMothers low bits of x (one per mother) doubled, one bit per daughter.
template <int kMothers>
constexpr std::uint64_t ToDaughters(std::uint64_t x) {
    if constexpr (kMothers <= 8) {
        return kDoubledBits[x & ((1u << kMothers) - 1)];
    } else {
        static_assert(kMothers == 16);
        return kDoubledBits[x & 0xFF] | std::uint64_t{kDoubledBits[(x >> 8) & 0xFF]} << 16;
    }
}

/// Chromosome 1 of generation g from that of generation g - 1 (bit i for
/// position i + 1) and the draw masks in heap order.
template <int g>
constexpr void InheritGeneration(std::uint64_t& disease, std::uint64_t& marker, std::uint64_t chooseSecond,
                                 std::uint64_t recombinant, const PedigreeBits& bits) {
    constexpr int kMothers = 1 << (g - 1);
    constexpr int kMothersBase = kMothers - 1;
    constexpr int kBase = (1 << g) - 1;
    constexpr std::uint64_t kDaughtersMask = (std::uint64_t{1} << (2 * kMothers)) - 1;

    const std::uint64_t first = ToDaughters<kMothers>(disease);
    const std::uint64_t second = ToDaughters<kMothers>(bits.paternalDisease >> kMothersBase);
    const std::uint64_t markerFirst = ToDaughters<kMothers>(marker);
    const std::uint64_t markerSecond = ToDaughters<kMothers>(bits.paternalMarker >> kMothersBase);
    const std::uint64_t takeSecond = chooseSecond >> kBase;
    const std::uint64_t markerTakeSecond = takeSecond ^ (recombinant >> kBase);
    disease = (first ^ ((first ^ second) & takeSecond)) & kDaughtersMask;
    marker = (markerFirst ^ ((markerFirst ^ markerSecond) & markerTakeSecond)) & kDaughtersMask;
}

/// The pedigree that follows from the four draw masks (bit k for daughter
/// k): chooseSecond = u1 >= 1/2, recombinant = u2 < theta, paternal alleles
/// = u3, u4 < 1/2. A generation at a time, each from its mothers' bits.
constexpr PedigreeBits InheritAlleles(std::uint64_t chooseSecond, std::uint64_t recombinant,
                                      std::uint64_t paternalDisease, std::uint64_t paternalMarker) {
    PedigreeBits bits;
    bits.paternalDisease = paternalDisease & kDaughterBits;  // the founder's chromosome 2 is d m
    bits.paternalMarker = paternalMarker & kDaughterBits;
    bits.recombinant = recombinant & kDaughterBits;

    // Chromosome 1 generation by generation, bit i for position i + 1; the
    // founder is D M.
    std::uint64_t d1 = 1, m1 = 1;
    InheritGeneration<1>(d1, m1, chooseSecond, recombinant, bits);
    std::uint64_t d2 = d1, m2 = m1;
    InheritGeneration<2>(d2, m2, chooseSecond, recombinant, bits);
    std::uint64_t d3 = d2, m3 = m2;
    InheritGeneration<3>(d3, m3, chooseSecond, recombinant, bits);
    std::uint64_t d4 = d3, m4 = m3;
    InheritGeneration<4>(d4, m4, chooseSecond, recombinant, bits);
    std::uint64_t d5 = d4, m5 = m4;
    InheritGeneration<5>(d5, m5, chooseSecond, recombinant, bits);
    bits.maternalDisease = 1 | d1 << 1 | d2 << 3 | d3 << 7 | d4 << 15 | d5 << 31;
    bits.maternalMarker = 1 | m1 << 1 | m2 << 3 | m3 << 7 | m4 << 15 | m5 << 31;
    return bits;
}

/// One pedigree's bits from the entry state, with plain integer code that
/// any compiler vectorises as it can.
PedigreeBits SimulateBitsPortable(std::uint32_t entry, std::uint64_t threshold);
/// The same, except generation 5's paternal alleles, which no count reads:
/// they are not drawn and left 0. Enough for AddTransmissions and
/// AddHaplotypes, a quarter fewer draws.
PedigreeBits SimulateCountedBitsPortable(std::uint32_t entry, std::uint64_t threshold);
/// Writes the 63 individuals and sets the flags of recombinant
/// transmissions to 1 (others keep their values), in plain code.
void WritePedigreePortable(const PedigreeBits& bits, Pedigree& pedigree, RecombinationFlags& flags);
/// SimulateBitsPortable, then WritePedigreePortable.
void SimulatePedigreePortable(std::uint32_t entry, std::uint64_t threshold, Pedigree& pedigree,
                              RecombinationFlags& flags);

#if defined(__x86_64__) && defined(__GNUC__)
#define LINKAGE_MEIOSIS_AVX2 1
/// The same with 256-bit integer instructions; only for processors with AVX2.
PedigreeBits SimulateBitsAvx2(std::uint32_t entry, std::uint64_t threshold);
void WritePedigreeAvx2(const PedigreeBits& bits, Pedigree& pedigree, RecombinationFlags& flags);
/// SimulateBitsAvx2, then WritePedigreeAvx2.
void SimulatePedigreeAvx2(std::uint32_t entry, std::uint64_t threshold, Pedigree& pedigree, RecombinationFlags& flags);
/// SimulateBitsAvx2 without generation 5's paternal alleles (as
/// SimulateCountedBitsPortable), counted with the popcount instruction.
void CountPedigreeAvx2(std::uint32_t entry, std::uint64_t threshold, DemoCounters& counters);
#endif

#if defined(__wasm__) && defined(LINKAGE_WASM_SIMD)
#define LINKAGE_MEIOSIS_SIMD128 1
/// The same with WebAssembly's 128-bit SIMD; only in modules built for it.
PedigreeBits SimulateBitsSimd128(std::uint32_t entry, std::uint64_t threshold);
/// The same, except generation 5's paternal alleles, which no count reads:
/// they are not drawn and left 0. Enough for AddTransmissions and
/// AddHaplotypes, a quarter fewer draws.
PedigreeBits SimulateCountedBitsSimd128(std::uint32_t entry, std::uint64_t threshold);
#endif

}  // namespace linkage::meiosis_detail
