#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "hand_computations.h"
#include "meiosis.h"
#include "required_paths.h"
#include "worked_examples.h"

namespace linkage {
namespace {

constexpr float kTheta02 = 0.2f;

// "Dm/dM": chromosome 1, a slash, chromosome 2, disease allele first.
std::string GenotypeText(const Individual& ind) {
    std::string s;
    for (int c = 1; c <= 2; ++c) {
        s += ind.chromosome[c].disease ? 'D' : 'd';
        s += ind.chromosome[c].marker ? 'M' : 'm';
        if (c == 1) s += '/';
    }
    return s;
}

std::string GenerationText(const Pedigree& pedigree, int g) {
    std::string s;
    for (int i = 1; i <= (1 << g); ++i) {
        if (i > 1) s += ' ';
        s += GenotypeText(pedigree[HeapIndex(g, i)]);
    }
    return s;
}

std::vector<GenPos> SetFlags(const RecombinationFlags& flags) {
    std::vector<GenPos> set;
    for (int g = 1; g <= 5; ++g)
        for (int i = 1; i <= 32; ++i)
            if (flags.flag(g, i)) set.push_back({g, i});
    return set;
}

int CountFlags(const RecombinationFlags& flags) { return static_cast<int>(SetFlags(flags).size()); }

struct Sim {
    MeiosisPath path = MeiosisPath::kPortable;
    Pedigree pedigree;
    RecombinationFlags flags;
    RandomSource random;

    void Simulate(float theta) {
        flags.Clear();
        SimulatePedigree(theta, pedigree, flags, random, path);
    }
};

std::string PathName(const testing::TestParamInfo<MeiosisPath>& info) {
    switch (info.param) {
        case MeiosisPath::kPortable: return "Portable";
        case MeiosisPath::kAvx2: return "Avx2";
        case MeiosisPath::kSimd128: return "Simd128";
    }
    return "Unknown";
}

// Every test below runs once per instruction-set path the build names, each
// forced in turn; a named path this processor lacks fails rather than being
// quietly run as another.
class SimulatePedigreeOnPath : public testing::TestWithParam<MeiosisPath> {
protected:
    void SetUp() override {
        ASSERT_TRUE(MeiosisPathAvailable(GetParam())) << "this build must run this path, and cannot here";
    }
    Sim NewSim() const {
        Sim sim;
        sim.path = GetParam();
        return sim;
    }
};

INSTANTIATE_TEST_SUITE_P(Paths, SimulatePedigreeOnPath, testing::ValuesIn(test_support::RequiredMeiosisPaths()),
                         PathName);

// The power run takes the fastest path: the widest one the build names.
TEST(MeiosisPaths, FastestIsTheWidestTheBuildNames) {
    EXPECT_EQ(FastestMeiosisPath(), test_support::RequiredMeiosisPaths().back());
}

TEST_P(SimulatePedigreeOnPath, FirstPedigreeFromStart) {
    Sim run = NewSim();
    run.Simulate(kTheta02);
    for (int g = 0; g < kGenerations; ++g) {
        EXPECT_EQ(GenerationText(run.pedigree, g), reference::kFirstPedigree[static_cast<std::size_t>(g)])
            << "generation " << g;
    }
    const auto& recombinant = reference::kFirstRecombinants;
    EXPECT_EQ(SetFlags(run.flags), std::vector<GenPos>(recombinant.begin(), recombinant.end()));
    EXPECT_EQ(run.random.state, 3595883144u);
}

TEST_P(SimulatePedigreeOnPath, SecondPedigreeFromStart) {
    Sim run = NewSim();
    run.Simulate(kTheta02);
    run.Simulate(kTheta02);
    EXPECT_EQ(GenotypeText(run.pedigree[1]), "dm/Dm");
    const auto& recombinant = reference::kSecondRecombinants;
    EXPECT_EQ(SetFlags(run.flags), std::vector<GenPos>(recombinant.begin(), recombinant.end()));
    EXPECT_EQ(run.random.state, 167265808u);
}

TEST_P(SimulatePedigreeOnPath, ThetaAtOrBelowZeroNeverRecombines) {
    Sim zero = NewSim();
    zero.Simulate(0.0f);
    EXPECT_EQ(CountFlags(zero.flags), 0);
    for (float theta : {-0.0f, -0.1f, -1e30f}) {
        Sim other = NewSim();
        other.Simulate(theta);
        EXPECT_EQ(CountFlags(other.flags), 0) << theta;
        for (int k = 0; k < kIndividuals; ++k)
            ASSERT_EQ(GenotypeText(other.pedigree[k]), GenotypeText(zero.pedigree[k])) << theta << " k " << k;
    }
    // With no crossover each chromosome 1 copies one of the mother's chromosomes.
    for (int k = 1; k < kIndividuals; ++k) {
        const Chromosome& got = zero.pedigree[k].chromosome[1];
        const Individual& mother = zero.pedigree[MotherOf(k)];
        const bool copies =
            (got.disease == mother.chromosome[1].disease && got.marker == mother.chromosome[1].marker) ||
            (got.disease == mother.chromosome[2].disease && got.marker == mother.chromosome[2].marker);
        EXPECT_TRUE(copies) << "k " << k;
    }
}

TEST_P(SimulatePedigreeOnPath, RecombinantCountsForFixedThetas) {
    struct Case {
        float theta;
        int first, second;
    };
    const Case cases[] = {{1.0f, 62, 62}, {5.0f, 62, 62}, {1e30f, 62, 62}, {0.5f, 30, 36}, {0.2f, 10, 12}};
    for (const Case& c : cases) {
        Sim run = NewSim();
        run.Simulate(c.theta);
        EXPECT_EQ(CountFlags(run.flags), c.first) << "theta " << c.theta;
        run.Simulate(c.theta);
        EXPECT_EQ(CountFlags(run.flags), c.second) << "theta " << c.theta;
    }
}

TEST(RecombinationThreshold, ExactInTheState) {
    EXPECT_EQ(RecombinationThreshold(0.2f), 858993472u);  // single 0.2, not double's 858993460
    EXPECT_EQ(RecombinationThreshold(0.5f), 0x80000000u);
    EXPECT_EQ(RecombinationThreshold(0.0f), 0u);
    EXPECT_EQ(RecombinationThreshold(-3.0f), 0u);
    EXPECT_EQ(RecombinationThreshold(1.0f), 0x100000000u);
    EXPECT_EQ(RecombinationThreshold(1e-45f), 1u);  // only the state 0 is below it
    EXPECT_EQ(RecombinationThreshold(std::nextafter(1.0f, 0.0f)), 0xFFFFFF00u);
    // Every 997th float from the smallest subnormal to 1, against the
    // ceiling of the exact product in double.
    for (std::uint32_t bits = 1; bits < 0x3F80'0000u; bits += 997) {
        float theta = 0;
        std::memcpy(&theta, &bits, sizeof theta);
        ASSERT_EQ(RecombinationThreshold(theta), static_cast<std::uint64_t>(std::ceil(double{theta} * 0x1p32)))
            << std::hexfloat << theta;
    }
}

TEST_P(SimulatePedigreeOnPath, KeepsSetFlagsAndUnusedColumns) {
    Sim run = NewSim();
    for (int g = 1; g <= 5; ++g)
        for (int i = 1; i <= 32; ++i) run.flags.flag(g, i) = (i > (1 << g)) ? 7 : 1;
    SimulatePedigree(0.0f, run.pedigree, run.flags, run.random, run.path);
    for (int g = 1; g <= 5; ++g)
        for (int i = 1; i <= 32; ++i) ASSERT_EQ(run.flags.flag(g, i), (i > (1 << g)) ? 7 : 1) << g << "," << i;
}

using reference::PreviousState;

TEST_P(SimulatePedigreeOnPath, TinyThetaRecombinesOnlyOnStateZero) {
    Sim run = NewSim();
    run.random.state = PreviousState(PreviousState(0));  // the first u2 lands on state 0
    run.Simulate(1e-45f);
    EXPECT_EQ(SetFlags(run.flags), (std::vector<GenPos>{{1, 1}}));
}

// The fast path forms states by jump-ahead and decides without branches;
// the reference draws one deviate after another. They must agree on every
// allele, flag and state, for any entry state and theta.
TEST_P(SimulatePedigreeOnPath, FastPathMatchesReference) {
    std::mt19937 rng(20261215);
    std::vector<float> thetas = {0.0f, -0.0f, 0.2f, 0.5f, 1.0f, 1e-45f, 2.3283064e-10f, 0.99999994f, -2.0f, 7.0f};
    for (int n = 0; n < 40; ++n) thetas.push_back(std::uniform_real_distribution<float>(-0.1f, 1.1f)(rng));
    for (float theta : thetas) {
        for (int trial = 0; trial < 20; ++trial) {
            const std::uint32_t start = trial == 0   ? 0u
                                        : trial == 1 ? PreviousState(PreviousState(0))
                                                     : static_cast<std::uint32_t>(rng());
            Sim fast = NewSim(), slow;
            fast.random.state = slow.random.state = start;
            // Flags that are already set must stay set on both sides, and
            // every allele must be overwritten: the fast pedigree starts from
            // values no simulation writes.
            for (auto& row : slow.flags.rows)
                for (auto& flag : row) flag = static_cast<std::int32_t>(rng() % 8 == 0);
            fast.flags = slow.flags;
            for (Individual& ind : fast.pedigree.individuals) ind.chromosome[1] = ind.chromosome[2] = {5, 9};
            SimulatePedigree(theta, fast.pedigree, fast.flags, fast.random, fast.path);
            SimulatePedigreeReference(theta, slow.pedigree, slow.flags, slow.random);
            ASSERT_EQ(fast.random.state, slow.random.state);
            ASSERT_EQ(fast.flags.rows, slow.flags.rows) << "theta " << theta << " start " << start;
            for (int k = 0; k < kIndividuals; ++k) {
                for (int c = 1; c <= 2; ++c) {
                    ASSERT_EQ(fast.pedigree[k].chromosome[c].disease, slow.pedigree[k].chromosome[c].disease)
                        << "theta " << theta << " start " << start << " k " << k << " chromosome " << c;
                    ASSERT_EQ(fast.pedigree[k].chromosome[c].marker, slow.pedigree[k].chromosome[c].marker)
                        << "theta " << theta << " start " << start << " k " << k << " chromosome " << c;
                }
            }
        }
    }
}

// The wide stores end exactly at the last individual and at the end of each
// flag row: what lies next to them in memory is never touched.
TEST_P(SimulatePedigreeOnPath, WritesNothingBeyondThePedigree) {
    struct Guarded {
        Pedigree pedigree;
        std::array<std::int32_t, 8> afterPedigree;
        RecombinationFlags flags;
        std::array<std::int32_t, 8> afterFlags;
    } memory{};
    static_assert(offsetof(Guarded, afterPedigree) == sizeof(Pedigree));
    static_assert(offsetof(Guarded, afterFlags) == offsetof(Guarded, flags) + sizeof(RecombinationFlags));
    memory.afterPedigree.fill(0x5A5A5A5A);
    memory.afterFlags.fill(0x5A5A5A5A);
    RandomSource random;
    for (int n = 0; n < 50; ++n) SimulatePedigree(1.0f, memory.pedigree, memory.flags, random, GetParam());
    for (std::int32_t word : memory.afterPedigree) EXPECT_EQ(word, 0x5A5A5A5A);
    for (std::int32_t word : memory.afterFlags) EXPECT_EQ(word, 0x5A5A5A5A);
}

}  // namespace
}  // namespace linkage
