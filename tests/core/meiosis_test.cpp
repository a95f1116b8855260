#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "hand_computations.h"
#include "meiosis.h"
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
    Pedigree pedigree;
    RecombinationFlags flags;
    RandomSource random;

    void Simulate(float theta) {
        flags.Clear();
        SimulatePedigree(theta, pedigree, flags, random);
    }
};

TEST(SimulatePedigree, FirstPedigreeFromStart) {
    Sim run;
    run.Simulate(kTheta02);
    for (int g = 0; g < kGenerations; ++g) {
        EXPECT_EQ(GenerationText(run.pedigree, g), reference::kFirstPedigree[static_cast<std::size_t>(g)])
            << "generation " << g;
    }
    const auto& recombinant = reference::kFirstRecombinants;
    EXPECT_EQ(SetFlags(run.flags), std::vector<GenPos>(recombinant.begin(), recombinant.end()));
    EXPECT_EQ(run.random.state, 3595883144u);
}

TEST(SimulatePedigree, SecondPedigreeFromStart) {
    Sim run;
    run.Simulate(kTheta02);
    run.Simulate(kTheta02);
    EXPECT_EQ(GenotypeText(run.pedigree[1]), "dm/Dm");
    const auto& recombinant = reference::kSecondRecombinants;
    EXPECT_EQ(SetFlags(run.flags), std::vector<GenPos>(recombinant.begin(), recombinant.end()));
    EXPECT_EQ(run.random.state, 167265808u);
}

TEST(SimulatePedigree, ThetaAtOrBelowZeroNeverRecombines) {
    Sim zero;
    zero.Simulate(0.0f);
    EXPECT_EQ(CountFlags(zero.flags), 0);
    for (float theta : {-0.0f, -0.1f, -1e30f}) {
        Sim other;
        other.Simulate(theta);
        EXPECT_EQ(CountFlags(other.flags), 0) << theta;
        for (int k = 0; k < kIndividuals; ++k)
            ASSERT_EQ(GenotypeText(other.pedigree[k]), GenotypeText(zero.pedigree[k])) << theta << " k " << k;
    }
    // With no crossover each chromosome 1 copies one of the mother's chromosomes.
    for (int k = 1; k < kIndividuals; ++k) {
        const Chromosome& got = zero.pedigree[k].chromosome[1];
        const Individual& mother = zero.pedigree[MotherOf(k)];
        const bool copies = (got.disease == mother.chromosome[1].disease && got.marker == mother.chromosome[1].marker) ||
                            (got.disease == mother.chromosome[2].disease && got.marker == mother.chromosome[2].marker);
        EXPECT_TRUE(copies) << "k " << k;
    }
}

TEST(SimulatePedigree, RecombinantCountsForFixedThetas) {
    struct Case {
        float theta;
        int first, second;
    };
    const Case cases[] = {{1.0f, 62, 62}, {5.0f, 62, 62}, {1e30f, 62, 62}, {0.5f, 30, 36}, {0.2f, 10, 12}};
    for (const Case& c : cases) {
        Sim run;
        run.Simulate(c.theta);
        EXPECT_EQ(CountFlags(run.flags), c.first) << "theta " << c.theta;
        run.Simulate(c.theta);
        EXPECT_EQ(CountFlags(run.flags), c.second) << "theta " << c.theta;
    }
}

TEST(SimulatePedigree, ThresholdIsExactInTheState) {
    EXPECT_EQ(RecombinationThreshold(0.2f), 858993472u);  // single 0.2, not double's 858993460
    EXPECT_EQ(RecombinationThreshold(0.5f), 0x80000000u);
    EXPECT_EQ(RecombinationThreshold(0.0f), 0u);
    EXPECT_EQ(RecombinationThreshold(-3.0f), 0u);
    EXPECT_EQ(RecombinationThreshold(1.0f), 0x100000000u);
    EXPECT_EQ(RecombinationThreshold(1e-45f), 1u);  // only the state 0 is below it
    EXPECT_EQ(RecombinationThreshold(std::nextafter(1.0f, 0.0f)), 0xFFFFFF00u);
}

TEST(SimulatePedigree, KeepsSetFlagsAndUnusedColumns) {
    Sim run;
    for (int g = 1; g <= 5; ++g)
        for (int i = 1; i <= 32; ++i) run.flags.flag(g, i) = (i > (1 << g)) ? 7 : 1;
    SimulatePedigree(0.0f, run.pedigree, run.flags, run.random);
    for (int g = 1; g <= 5; ++g)
        for (int i = 1; i <= 32; ++i) ASSERT_EQ(run.flags.flag(g, i), (i > (1 << g)) ? 7 : 1) << g << "," << i;
}

using reference::PreviousState;

TEST(SimulatePedigree, TinyThetaRecombinesOnlyOnStateZero) {
    Sim run;
    run.random.state = PreviousState(PreviousState(0));  // the first u2 lands on state 0
    run.Simulate(1e-45f);
    EXPECT_EQ(SetFlags(run.flags), (std::vector<GenPos>{{1, 1}}));
}

// The fast path forms states by jump-ahead and decides without branches;
// the reference draws one deviate after another. They must agree on every
// allele, flag and state, for any entry state and theta.
TEST(SimulatePedigree, FastPathMatchesReference) {
    std::mt19937 rng(20261215);
    std::vector<float> thetas = {0.0f, -0.0f, 0.2f, 0.5f, 1.0f, 1e-45f, 2.3283064e-10f, 0.99999994f, -2.0f, 7.0f};
    for (int n = 0; n < 40; ++n) thetas.push_back(std::uniform_real_distribution<float>(-0.1f, 1.1f)(rng));
    for (float theta : thetas) {
        for (int trial = 0; trial < 20; ++trial) {
            const std::uint32_t start = trial == 0   ? 0u
                                        : trial == 1 ? PreviousState(PreviousState(0))
                                                     : static_cast<std::uint32_t>(rng());
            Sim fast, slow;
            fast.random.state = slow.random.state = start;
            fast.Simulate(theta);
            slow.flags.Clear();
            SimulatePedigreeReference(theta, slow.pedigree, slow.flags, slow.random);
            ASSERT_EQ(fast.random.state, slow.random.state);
            ASSERT_EQ(fast.flags.rows, slow.flags.rows) << "theta " << theta << " start " << start;
            for (int k = 0; k < kIndividuals; ++k)
                ASSERT_EQ(GenotypeText(fast.pedigree[k]), GenotypeText(slow.pedigree[k])) << "theta " << theta << " k " << k;
        }
    }
}

}  // namespace
}  // namespace linkage
