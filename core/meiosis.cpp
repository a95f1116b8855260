#include "meiosis.h"

#include <array>
#include <cmath>

#include "meiosis_kernels.h"

namespace linkage {

namespace {

using meiosis_detail::kLaneJumps;
using meiosis_detail::kLanesPerDraw;

constexpr std::uint32_t kHalf = 0x80000000u;  // u < 0.5 exactly when state < 2^31

void SetFounder(Pedigree& pedigree) {
    pedigree[0].chromosome[1] = {1, 1};  // D M
    pedigree[0].chromosome[2] = {0, 0};  // d m
}

// Every individual as it is written, indexed by its four allele bits
// (chromosome 1 disease, marker, chromosome 2 disease, marker from bit 0).
constexpr std::array<Individual, 16> kIndividualOfBits = [] {
    std::array<Individual, 16> table{};
    for (int n = 0; n < 16; ++n) {
        Individual& ind = table[static_cast<std::size_t>(n)];
        ind.chromosome[1] = {n & 1, (n >> 1) & 1};
        ind.chromosome[2] = {(n >> 2) & 1, (n >> 3) & 1};
    }
    return table;
}();

bool DetectAvx2() {
#ifdef LINKAGE_MEIOSIS_AVX2
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

bool HasAvx2() {
    static const bool has = DetectAvx2();
    return has;
}

}  // namespace

namespace meiosis_detail {

PedigreeBits SimulateBitsPortable(std::uint32_t entry, std::uint64_t threshold) {
    std::uint64_t chooseSecond = 0, recombinant = 0, paternalD = 0, paternalM = 0;
    for (int k = 0; k < kLanesPerDraw; ++k) {
        const auto lane = static_cast<std::size_t>(k);
        const auto state = [&](int t) {
            const std::size_t n = lane + static_cast<std::size_t>(kLanesPerDraw * t);
            return kLaneJumps.mul[n] * entry + kLaneJumps.add[n];
        };
        chooseSecond |= std::uint64_t{state(0) >= kHalf} << k;
        recombinant |= std::uint64_t{state(1) < threshold} << k;
        paternalD |= std::uint64_t{state(2) < kHalf} << k;
        paternalM |= std::uint64_t{state(3) < kHalf} << k;
    }
    return InheritAlleles(chooseSecond, recombinant, paternalD, paternalM);
}

void WritePedigreePortable(const PedigreeBits& bits, Pedigree& pedigree, RecombinationFlags& flags) {
    for (int k = 0; k < kIndividuals; ++k) {
        const auto n = ((bits.maternalDisease >> k) & 1) | ((bits.maternalMarker >> k) & 1) << 1 |
                       ((bits.paternalDisease >> k) & 1) << 2 | ((bits.paternalMarker >> k) & 1) << 3;
        pedigree[k] = kIndividualOfBits[n];
    }
    for (int g = 1; g < kGenerations; ++g) {
        const std::uint64_t row = bits.recombinant >> ((1 << g) - 1);
        for (int i = 1; i <= (1 << g); ++i) {
            std::int32_t& flag = flags.flag(g, i);
            flag = ((row >> (i - 1)) & 1) ? 1 : flag;
        }
    }
}

}  // namespace meiosis_detail

std::uint64_t RecombinationThreshold(float theta) {
    if (!(theta > 0.0f)) return 0;
    if (theta >= 1.0f) return std::uint64_t{1} << 32;
    // theta * 2^32 is exact in double; a state s is below it exactly when it
    // is below its ceiling, which also makes a tiny positive theta select the
    // state 0 alone.
    return static_cast<std::uint64_t>(std::ceil(static_cast<double>(theta) * 0x1p32));
}

bool MeiosisPathAvailable(MeiosisPath path) {
    switch (path) {
        case MeiosisPath::kPortable: return true;
        case MeiosisPath::kAvx2: return HasAvx2();
    }
    return false;
}

MeiosisPath FastestMeiosisPath() { return HasAvx2() ? MeiosisPath::kAvx2 : MeiosisPath::kPortable; }

PedigreeBits SimulatePedigreeBits(float theta, RandomSource& random, MeiosisPath path) {
    const std::uint64_t threshold = RecombinationThreshold(theta);
    const std::uint32_t entry = random.state;
    random.state = meiosis_detail::FinalState(entry);
#ifdef LINKAGE_MEIOSIS_AVX2
    if (path == MeiosisPath::kAvx2 && HasAvx2()) return meiosis_detail::SimulateBitsAvx2(entry, threshold);
#else
    (void)path;
#endif
    return meiosis_detail::SimulateBitsPortable(entry, threshold);
}

PedigreeBits SimulatePedigreeBits(float theta, RandomSource& random) {
    return SimulatePedigreeBits(theta, random, FastestMeiosisPath());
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
    WritePedigree(SimulatePedigreeBits(theta, random, path), pedigree, flags, path);
}

void SimulatePedigree(float theta, Pedigree& pedigree, RecombinationFlags& flags, RandomSource& random) {
    SimulatePedigree(theta, pedigree, flags, random, FastestMeiosisPath());
}

void SimulatePedigreeReference(float theta, Pedigree& pedigree, RecombinationFlags& flags,
                               RandomSource& random) {
    const long double half = 0.5f;
    const long double t = theta;  // widened without change of value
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
