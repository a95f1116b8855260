#include <gtest/gtest.h>

#include "hand_computations.h"
#include "random_source.h"

namespace linkage {
namespace {

TEST(RandomSource, FirstEightStatesAndDeviatesFromStart) {
    struct Step {
        std::uint32_t state;
        double deviate;  // to nine decimals
    };
    const Step steps[] = {{1u, 0.000000000233},       {134775814u, 0.031379940},  {3698175007u, 0.861048467},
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
    RandomSource random{reference::PreviousState(0u)};
    EXPECT_TRUE(random.NextUniform().IsZero());
    EXPECT_EQ(random.state, 0u);

    RandomSource top{reference::PreviousState(0xFFFFFFFFu)};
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

// A long jump must land where as many single steps do; the generator has
// period 2^32, so 2^32 steps is no move at all and a count beyond it jumps
// as its remainder does.
TEST(RandomSource, LongJumpsMatchSingleSteps) {
    const auto stepped = [](std::uint32_t s, std::uint64_t steps) {
        for (std::uint64_t n = 0; n < steps; ++n) s = RandomSource::Step(s);
        return s;
    };
    struct Case {
        std::uint64_t steps;
        std::uint64_t sameAs;  // a count of single steps that lands on the same state
    };
    const Case cases[] = {
        {0, 0},
        {1, 1},
        {248, 248},
        {2'480'123, 2'480'123},
        {std::uint64_t{1} << 32, 0},
        {(std::uint64_t{7} << 32) + 1000, 1000},
    };
    for (std::uint32_t start : {0u, 123456789u}) {
        for (const Case& c : cases) {
            EXPECT_EQ(Jump(c.steps).Apply(start), stepped(start, c.sameAs)) << c.steps << " steps from " << start;
        }
        // 2^64 - 1 steps is 2^32 - 1, one step short of coming back.
        EXPECT_EQ(RandomSource::Step(Jump(~std::uint64_t{0}).Apply(start)), start);
    }
    EXPECT_EQ(Jump(3595), Then(Jump(3000), Jump(595)));
}

}  // namespace
}  // namespace linkage
