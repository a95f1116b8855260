// The pedigree of the demonstration: a founder and five generations of
// daughter pairs, their recombination flags, and the index arithmetic that
// ties heap order to (generation, position) in the diagram.
#pragma once

#include <array>
#include <cstdint>
#include <utility>

namespace linkage {

/// One haplotype. Alleles are 1 for the upper-case allele (D, M) and 0 for
/// the lower-case one (d, m); nothing else is ever stored.
struct Chromosome {
    std::int32_t disease = 0;
    std::int32_t marker = 0;
};

/// The two chromosomes of an individual, numbered 1 (maternal) and 2
/// (paternal) so that code reads like the genetics: `ind.chromosome[1]`.
struct ChromosomePair {
    std::array<Chromosome, 2> byIndex{};

    /// n must be 1 or 2.
    constexpr Chromosome& operator[](int n) { return byIndex[static_cast<std::size_t>(n - 1)]; }
    constexpr const Chromosome& operator[](int n) const { return byIndex[static_cast<std::size_t>(n - 1)]; }
};

struct Individual {
    ChromosomePair chromosome;
};

inline constexpr int kGenerations = 6;     // 0 (founder) to 5
inline constexpr int kIndividuals = 63;    // heap indices 0 to 62
inline constexpr int kTransmissions = 62;  // every individual but the founder
inline constexpr int kFlagRows = 5;        // generations 1 to 5
inline constexpr int kFlagColumns = 32;    // positions 1 to 32

/// 63 individuals in heap order: the daughters of k are 2k + 1 and 2k + 2.
struct Pedigree {
    std::array<Individual, kIndividuals> individuals{};

    constexpr Individual& operator[](int k) { return individuals[static_cast<std::size_t>(k)]; }
    constexpr const Individual& operator[](int k) const { return individuals[static_cast<std::size_t>(k)]; }
};

/// flag(g, i) is 1 when the transmission into daughter (g, i) was
/// recombinant. Rows are generations 1 to 5, columns positions 1 to 32; row g
/// uses only columns 1 to 2^g, the rest stay 0.
struct RecombinationFlags {
    std::array<std::array<std::int32_t, kFlagColumns>, kFlagRows> rows{};

    /// g in 1..5, i in 1..32.
    constexpr std::int32_t& flag(int g, int i) {
        return rows[static_cast<std::size_t>(g - 1)][static_cast<std::size_t>(i - 1)];
    }
    constexpr std::int32_t flag(int g, int i) const {
        return rows[static_cast<std::size_t>(g - 1)][static_cast<std::size_t>(i - 1)];
    }
    /// Zeroes all 5 x 32 flags, unused columns included.
    constexpr void Clear() { rows = {}; }
};

struct GenPos {
    int g;  // generation, 0 to 5
    int i;  // position within the generation, 1 to 2^g
    friend constexpr bool operator==(GenPos, GenPos) = default;
};

/// Heap index of individual (g, i): 2^g - 2 + i. g in 0..5, i in 1..2^g.
constexpr int HeapIndex(int g, int i) { return (1 << g) - 2 + i; }

/// Generation and position of heap index k (0..62).
constexpr GenPos GenerationPosition(int k) {
    int g = 0;
    while ((2 << g) <= k + 1) ++g;  // g = floor(log2(k + 1))
    return {g, k + 2 - (1 << g)};
}

/// Mother of heap index k (1..62).
constexpr int MotherOf(int k) { return (k - 1) / 2; }

/// The two daughters of heap index k (0..30).
constexpr std::pair<int, int> DaughtersOf(int k) { return {2 * k + 1, 2 * k + 2}; }

}  // namespace linkage
