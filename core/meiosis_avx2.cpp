// The meiosis simulation with 256-bit integer instructions: eight states per
// instruction, and a comparison's sign bits taken as eight mask bits at once.
// Compiled for every x86-64 build and called only where the processor
// reports AVX2, so the rest of the program keeps the plain x86-64 baseline.
#include "meiosis_kernels.h"

#ifdef LINKAGE_MEIOSIS_AVX2

#include <immintrin.h>

#include <cstddef>
#include <type_traits>

#define LINKAGE_AVX2 __attribute__((target("avx2")))

namespace linkage::meiosis_detail {

namespace {

// The stores below write individuals and flag rows as plain 32-bit words.
static_assert(sizeof(Individual) == 4 * sizeof(std::int32_t) && std::is_standard_layout_v<Individual>);
static_assert(sizeof(Pedigree) == kIndividuals * sizeof(Individual));
static_assert(sizeof(RecombinationFlags) == kFlagRows * kFlagColumns * sizeof(std::int32_t));

LINKAGE_AVX2 inline __m256i States(__m256i entry, int vector) {
    const auto offset = static_cast<std::size_t>(8 * vector);
    const __m256i mul = _mm256_load_si256(reinterpret_cast<const __m256i*>(kAvx2Lanes.mul.data() + offset));
    const __m256i add = _mm256_load_si256(reinterpret_cast<const __m256i*>(kAvx2Lanes.add.data() + offset));
    return _mm256_add_epi32(_mm256_mullo_epi32(mul, entry), add);
}

// A daughter's draw t + n is n steps after her draw t, in the same lane, so
// draws 1 to 3 follow from draw 0's states with one jump for all lanes:
// constants in registers instead of two table rows per vector. (The lanes of
// heap 0 and 63 hold no daughter; their bits are dropped.)
LINKAGE_AVX2 inline __m256i Later(__m256i states, int steps) {
    const JumpAhead& j = kJumps[static_cast<std::size_t>(steps - 1)];
    return _mm256_add_epi32(_mm256_mullo_epi32(states, _mm256_set1_epi32(static_cast<int>(j.mul))),
                            _mm256_set1_epi32(static_cast<int>(j.add)));
}

// The sign bits of a draw's eight vectors in one 64-bit mask, bit order as
// Avx2HeapIndexOfLane describes.
LINKAGE_AVX2 inline std::uint64_t SignBits(const __m256i (&v)[8]) {
    const __m256i low = _mm256_packs_epi16(_mm256_packs_epi32(v[0], v[1]), _mm256_packs_epi32(v[2], v[3]));
    const __m256i high = _mm256_packs_epi16(_mm256_packs_epi32(v[4], v[5]), _mm256_packs_epi32(v[6], v[7]));
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(low)) |
           std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(high))} << 32;
}

// Lane j holds bit j of `bits` (j = 0..7) as 0 or 1.
LINKAGE_AVX2 inline __m256i BitLanes(std::uint32_t bits, __m256i shifts, __m256i one) {
    return _mm256_and_si256(_mm256_srlv_epi32(_mm256_set1_epi32(static_cast<int>(bits)), shifts), one);
}

// Vectors 0..3 of a draw hold heap 0..31 (Avx2HeapIndexOfLane): the
// counting form draws the paternal alleles of those alone, leaving
// generation 5's 0.
// Inlined into its callers: returned through memory, the bits were read
// back as one vector before their stores had landed, a stall per pedigree.
template <bool kCounted>
LINKAGE_AVX2 __attribute__((always_inline)) inline PedigreeBits SimulateBitsAvx2Of(std::uint32_t entry,
                                                                                   std::uint64_t threshold) {
    const __m256i start = _mm256_set1_epi32(static_cast<int>(entry));
    // Unsigned s < t as signed comparison of both with the sign bit flipped;
    // t = 2^32 (theta >= 1) does not fit in a lane and is every state.
    const __m256i flip = _mm256_set1_epi32(static_cast<int>(0x80000000u));
    const __m256i limit = _mm256_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(threshold) ^ 0x80000000u));
    const std::uint64_t always = (threshold >> 32) != 0 ? ~std::uint64_t{0} : 0;

    constexpr int kVectorsPerDraw = kLanesPerDraw / 8;
    constexpr int kPaternalVectors = kCounted ? kVectorsPerDraw / 2 : kVectorsPerDraw;
    static_assert(Avx2HeapIndexOfLane(8 * kVectorsPerDraw / 2) == kMothersHeapEnd);
    __m256i choice[kVectorsPerDraw], below[kVectorsPerDraw], paternalD[kVectorsPerDraw], paternalM[kVectorsPerDraw];
    for (int v = 0; v < kVectorsPerDraw; ++v) {
        choice[v] = States(start, v);
        below[v] = _mm256_cmpgt_epi32(limit, _mm256_xor_si256(Later(choice[v], 1), flip));
        if (v < kPaternalVectors) {
            paternalD[v] = Later(choice[v], 2);
            paternalM[v] = Later(choice[v], 3);
        } else {
            paternalD[v] = paternalM[v] = _mm256_set1_epi32(-1);  // sign set: lower-case, 0 after the negation
        }
    }
    // A paternal allele is upper-case when the sign bit is clear.
    return InheritAlleles(SignBits(choice), SignBits(below) | always, ~SignBits(paternalD), ~SignBits(paternalM));
}

}  // namespace

LINKAGE_AVX2 PedigreeBits SimulateBitsAvx2(std::uint32_t entry, std::uint64_t threshold) {
    return SimulateBitsAvx2Of<false>(entry, threshold);
}

LINKAGE_AVX2 __attribute__((target("popcnt"))) void CountPedigreeAvx2(std::uint32_t entry, std::uint64_t threshold,
                                                                      DemoCounters& counters) {
    const PedigreeBits bits = SimulateBitsAvx2Of<true>(entry, threshold);
    const auto popcount = [](std::uint64_t x) { return __builtin_popcountll(x); };
    AddTransmissions(bits, counters, popcount);
    AddHaplotypes(bits, counters, popcount);
}

namespace {

LINKAGE_AVX2 inline void WriteAvx2(const PedigreeBits& bits, Pedigree& pedigree, RecombinationFlags& flags) {
    const __m256i one = _mm256_set1_epi32(1);
    auto* out = reinterpret_cast<char*>(pedigree.individuals.data());

    // Two individuals per store: lanes 0..3 the four alleles of k, lanes
    // 4..7 those of k + 1, each shifted out of its mask.
    for (int half = 0; half < 2; ++half) {
        const auto word = [half](std::uint64_t mask) {
            return static_cast<int>(static_cast<std::uint32_t>(mask >> (32 * half)));
        };
        const __m256i alleles =
            _mm256_setr_epi32(word(bits.maternalDisease), word(bits.maternalMarker), word(bits.paternalDisease),
                              word(bits.paternalMarker), word(bits.maternalDisease), word(bits.maternalMarker),
                              word(bits.paternalDisease), word(bits.paternalMarker));
        __m256i shifts = _mm256_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1);
        const __m256i two = _mm256_set1_epi32(2);
        for (int pair = 0; pair < 16; ++pair) {
            const int k = 32 * half + 2 * pair;
            const __m256i both = _mm256_and_si256(_mm256_srlv_epi32(alleles, shifts), one);
            auto* at = out + static_cast<std::size_t>(k) * sizeof(Individual);
            if (k + 1 < kIndividuals) {
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), both);
            } else {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm256_castsi256_si128(both));
            }
            shifts = _mm256_add_epi32(shifts, two);
        }
    }

    // Eight flags per store; a recombinant lane becomes 1, the others keep
    // what they hold (columns beyond 2^g get no bit and so keep theirs).
    const __m256i columns = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    for (int g = 1; g < kGenerations; ++g) {
        const int width = 1 << g;
        const std::uint64_t row = (bits.recombinant >> (width - 1)) & ((std::uint64_t{1} << width) - 1);
        for (int chunk = 0; chunk * 8 < width; ++chunk) {
            const __m256i set = BitLanes(static_cast<std::uint32_t>(row >> (8 * chunk)) & 0xFFu, columns, one);
            auto* at = reinterpret_cast<__m256i*>(&flags.flag(g, 8 * chunk + 1));
            const __m256i keep = _mm256_sub_epi32(_mm256_setzero_si256(), set);  // all ones where recombinant
            _mm256_storeu_si256(at, _mm256_or_si256(_mm256_andnot_si256(keep, _mm256_loadu_si256(at)), set));
        }
    }
}

}  // namespace

LINKAGE_AVX2 void WritePedigreeAvx2(const PedigreeBits& bits, Pedigree& pedigree, RecombinationFlags& flags) {
    WriteAvx2(bits, pedigree, flags);
}

// One function from the entry state to the written pedigree, so that the
// bits stay in registers and the two halves overlap.
LINKAGE_AVX2 void SimulatePedigreeAvx2(std::uint32_t entry, std::uint64_t threshold, Pedigree& pedigree,
                                       RecombinationFlags& flags) {
    WriteAvx2(SimulateBitsAvx2Of<false>(entry, threshold), pedigree, flags);
}

}  // namespace linkage::meiosis_detail

#endif  // LINKAGE_MEIOSIS_AVX2
