// A whole pedigree in five 64-bit words, one bit per individual in heap
// order, and the tallies counted straight from them. Callers that only count
// (the power curve) never need the 63 individuals written out.
#pragma once

#include <bit>
#include <cstdint>

#include "counters.h"
#include "pedigree.h"

namespace linkage {

/// Bit k stands for individual k (0..62); bit 63 is always 0.
struct PedigreeBits {
    std::uint64_t maternalDisease = 0;  // chromosome 1, disease allele is D
    std::uint64_t maternalMarker = 0;   // chromosome 1, marker allele is M
    std::uint64_t paternalDisease = 0;  // chromosome 2, disease allele is D
    std::uint64_t paternalMarker = 0;   // chromosome 2, marker allele is M
    std::uint64_t recombinant = 0;      // the transmission into k was recombinant (never bit 0)

    friend constexpr bool operator==(const PedigreeBits&, const PedigreeBits&) = default;
};

/// Bits 1..62: every individual that has a mother in the pedigree.
inline constexpr std::uint64_t kDaughterBits = 0x7FFF'FFFF'FFFF'FFFEull;
/// Bits 31..62: generation 5, whose maternal haplotypes the LD table counts.
inline constexpr std::uint64_t kLastGenerationBits = 0x7FFF'FFFF'8000'0000ull;

/// Set bits of x. A plain x86-64 build has no popcount instruction and the
/// compiler would call a library routine per count; the bit-parallel sum
/// keeps counting many pedigrees free of calls.
constexpr int CountBits(std::uint64_t x) {
#if defined(__x86_64__) && !defined(__POPCNT__)
    x -= (x >> 1) & 0x5555'5555'5555'5555ull;
    x = (x & 0x3333'3333'3333'3333ull) + ((x >> 2) & 0x3333'3333'3333'3333ull);
    x = (x + (x >> 4)) & 0x0F0F'0F0F'0F0F'0F0Full;
    return static_cast<int>((x * 0x0101'0101'0101'0101ull) >> 56);
#else
    return std::popcount(x);
#endif
}

/// Adds the pedigree's 62 transmissions to `recombinants` and
/// `nonrecombinants`: the same counts as CountTransmissions on the flags the
/// pedigree leaves in a zeroed RecombinationFlags. `countBits` counts the set
/// bits of a word (a processor's own instruction where a caller has one).
/// Cannot fail.
template <typename CountBitsOf = int (*)(std::uint64_t)>
constexpr void AddTransmissions(const PedigreeBits& bits, DemoCounters& counters, CountBitsOf countBits = CountBits) {
    const int recombinant = countBits(bits.recombinant & kDaughterBits);
    counters.recombinants += recombinant;
    counters.nonrecombinants += kTransmissions - recombinant;
}

/// Adds generation 5's 32 maternal haplotypes to the four haplotype
/// counters: the same counts as CountHaplotypes on the written pedigree.
/// Cannot fail.
template <typename CountBitsOf = int (*)(std::uint64_t)>
constexpr void AddHaplotypes(const PedigreeBits& bits, DemoCounters& counters, CountBitsOf countBits = CountBits) {
    const std::uint64_t d = bits.maternalDisease & kLastGenerationBits;
    const std::uint64_t m = bits.maternalMarker & kLastGenerationBits;
    const int dm = countBits(d & m);
    const int dOnly = countBits(d) - dm;
    const int mOnly = countBits(m) - dm;
    counters.countDM += dm;
    counters.countDm += dOnly;
    counters.countdM += mOnly;
    counters.countdm += 32 - dm - dOnly - mOnly;
}

}  // namespace linkage
