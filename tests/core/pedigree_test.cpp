#include <gtest/gtest.h>

#include <cmath>

#include "pedigree.h"
#include "random_source.h"

namespace linkage {
namespace {

TEST(RandomSource, FirstEightStatesAndDeviatesFromStart) {
    struct Step {
        std::uint32_t state;
        double deviate;  // to nine decimals
    };
    const Step steps[] = {{1u, 0.000000000233},          {134775814u, 0.031379940}, {3698175007u, 0.861048467},
                          {870078620u, 0.202580965},  {1172187917u, 0.272921267}, {2884733762u, 0.671654419},
                          {1368768587u, 0.318691271}, {694906232u, 0.161795465}};
    RandomSource random;
    for (const Step& step : steps) {
        const Extended u = random.NextUniform();
        EXPECT_EQ(random.state, step.state);
        EXPECT_NEAR(static_cast<double>(step.state) * 0x1p-32, step.deviate, 5e-10) << "state " << step.state;
        EXPECT_EQ(u, Extended(std::int64_t{step.state}) / Extended(std::int64_t{1} << 32)) << "deviate must be exact";
        // The third and sixth draws are the only ones of the eight with bit 31 set.
        EXPECT_EQ(u < Extended(0.5f), step.state < 0x80000000u);
    }
}

TEST(RandomSource, StatesAfter248And496Draws) {
    RandomSource random;
    for (int n = 0; n < 248; ++n) random.NextUniform();
    EXPECT_EQ(random.state, 3595883144u);
    for (int n = 0; n < 248; ++n) random.NextUniform();
    EXPECT_EQ(random.state, 167265808u);
}

TEST(RandomSource, WrapToZeroGivesZeroDeviateAndNeverOne) {
    // The state before 0 is the inverse step of 0: (0 - 1) * a^-1 mod 2^32.
    std::uint32_t inverse = 1;  // Newton iteration for the inverse of an odd number mod 2^32
    for (int n = 0; n < 5; ++n) inverse *= 2u - RandomSource::kMultiplier * inverse;
    RandomSource random{(0u - RandomSource::kIncrement) * inverse};
    EXPECT_TRUE(random.NextUniform().IsZero());
    EXPECT_EQ(random.state, 0u);

    RandomSource top{(0xFFFFFFFFu - RandomSource::kIncrement) * inverse};
    EXPECT_EQ(top.NextUniform(), Extended(std::int64_t{1}) - Extended::FromScaled(false, 1, -32));
}

TEST(RandomSource, JumpTableMatchesSingleSteps) {
    constexpr auto table = MakeJumpTable<300>();
    for (std::uint32_t start : {0u, 1u, 123456789u, 0xFFFFFFFFu}) {
        RandomSource random{start};
        for (int n = 1; n <= 300; ++n) {
            random.NextUniform();
            ASSERT_EQ(table[static_cast<std::size_t>(n - 1)].Apply(start), random.state) << "n " << n;
        }
    }
}

TEST(PedigreeIndex, WorkedExamples) {
    EXPECT_EQ(HeapIndex(0, 1), 0);
    EXPECT_EQ(HeapIndex(1, 2), 2);
    EXPECT_EQ(HeapIndex(3, 5), 11);
    EXPECT_EQ(HeapIndex(5, 1), 31);
    EXPECT_EQ(HeapIndex(5, 32), 62);
    EXPECT_EQ(GenerationPosition(30), (GenPos{4, 16}));
    EXPECT_EQ(GenerationPosition(11), (GenPos{3, 5}));
    EXPECT_EQ(MotherOf(11), 5);
    EXPECT_EQ(GenerationPosition(5), (GenPos{2, 3}));
    EXPECT_EQ(MotherOf(31), 15);
    EXPECT_EQ(MotherOf(62), 30);
    EXPECT_EQ(DaughtersOf(30), (std::pair{61, 62}));
}

TEST(PedigreeIndex, NumberingsAgreeForEveryIndividual) {
    for (int k = 0; k < kIndividuals; ++k) {
        const GenPos gp = GenerationPosition(k);
        ASSERT_EQ(HeapIndex(gp.g, gp.i), k);
        ASSERT_GE(gp.i, 1);
        ASSERT_LE(gp.i, 1 << gp.g);
        if (k > 0) {
            const GenPos mother = GenerationPosition(MotherOf(k));
            EXPECT_EQ(mother, (GenPos{gp.g - 1, (gp.i + 1) / 2})) << "k " << k;
        }
        if (k <= 30) {
            const auto [first, second] = DaughtersOf(k);
            EXPECT_EQ(MotherOf(first), k);
            EXPECT_EQ(MotherOf(second), k);
        }
    }
}

TEST(RecombinationFlags, ChromosomeNumbersAreOneBased) {
    Individual individual;
    individual.chromosome[1] = {1, 0};
    individual.chromosome[2] = {0, 1};
    EXPECT_EQ(individual.chromosome.byIndex[0].disease, 1);
    EXPECT_EQ(individual.chromosome.byIndex[1].marker, 1);

    RecombinationFlags flags;
    flags.flag(3, 5) = 1;
    EXPECT_EQ(flags.rows[2][4], 1);
    flags.Clear();
    EXPECT_EQ(flags.flag(3, 5), 0);
}

}  // namespace
}  // namespace linkage
