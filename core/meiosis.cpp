#include "meiosis.h"

#include <cmath>

namespace linkage {

namespace {

constexpr std::uint32_t kHalf = 0x80000000u;  // u < 0.5 exactly when state < 2^31

// Every state of one call is an affine function of the entry state, so the
// 248 states can be formed independently of each other (and vectorised)
// instead of waiting on a chain of 248 dependent multiplications.
// Multipliers and increments are kept in separate arrays so that the loop
// over them is a plain vector multiply-add.
constexpr auto kJumps = MakeJumpTable<kDrawsPerPedigree>();
constexpr auto kJumpMul = [] {
    std::array<std::uint32_t, kDrawsPerPedigree> m{};
    for (std::size_t n = 0; n < m.size(); ++n) m[n] = kJumps[n].mul;
    return m;
}();
constexpr auto kJumpAdd = [] {
    std::array<std::uint32_t, kDrawsPerPedigree> a{};
    for (std::size_t n = 0; n < a.size(); ++n) a[n] = kJumps[n].add;
    return a;
}();

void SetFounder(Pedigree& pedigree) {
    pedigree[0].chromosome[1] = {1, 1};  // D M
    pedigree[0].chromosome[2] = {0, 0};  // d m
}

}  // namespace

std::uint64_t RecombinationThreshold(float theta) {
    if (!(theta > 0.0f)) return 0;
    if (theta >= 1.0f) return std::uint64_t{1} << 32;
    // theta * 2^32 is exact in double; a state s is below it exactly when it
    // is below its ceiling, which also makes a tiny positive theta select the
    // state 0 alone.
    return static_cast<std::uint64_t>(std::ceil(static_cast<double>(theta) * 0x1p32));
}

void SimulatePedigree(float theta, Pedigree& pedigree, RecombinationFlags& flags, RandomSource& random) {
    const std::uint64_t threshold = RecombinationThreshold(theta);
    const std::uint32_t entry = random.state;

    std::uint32_t states[kDrawsPerPedigree];
    for (std::size_t n = 0; n < kJumpMul.size(); ++n) states[n] = kJumpMul[n] * entry + kJumpAdd[n];

    SetFounder(pedigree);
    const std::uint32_t* s = states;
    for (int g = 1; g < kGenerations; ++g) {
        for (int i = 1; i <= (1 << g); ++i, s += 4) {
            const int k = HeapIndex(g, i);
            const Individual& mother = pedigree[MotherOf(k)];
            Individual& daughter = pedigree[k];

            // Chosen chromosome (index 0 or 1) and the recombination bit,
            // without branches: the draws are coin flips, so branches on them
            // would be mispredicted half of the time.
            const unsigned chosen = s[0] >> 31;
            const unsigned recombinant = static_cast<unsigned>(s[1] < threshold);
            daughter.chromosome.byIndex[0].disease = mother.chromosome.byIndex[chosen].disease;
            daughter.chromosome.byIndex[0].marker = mother.chromosome.byIndex[chosen ^ recombinant].marker;
            daughter.chromosome.byIndex[1].disease = static_cast<std::int32_t>(s[2] < kHalf);
            daughter.chromosome.byIndex[1].marker = static_cast<std::int32_t>(s[3] < kHalf);
            flags.flag(g, i) |= static_cast<std::int32_t>(recombinant);
        }
    }
    random.state = states[kDrawsPerPedigree - 1];
}

void SimulatePedigreeReference(float theta, Pedigree& pedigree, RecombinationFlags& flags,
                               RandomSource& random) {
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
