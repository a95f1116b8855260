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
    const Step steps[] = {{1u, 0.000000000233},          {134775814u, 0.031379940}, {3698175007u, 0.861048467},
                          {870078620u, 0.202580965},  {1172187917u, 0.272921267}, {2884733762u, 0.671654419},
                          {1368768587u, 0.318691271}, {694906232u, 0.161795465}};
    RandomSource random;
    for (const Step& step : steps) {
        const long double u = random.NextUniform();
        EXPECT_EQ(random.state, step.state);
        EXPECT_NEAR(static_cast<double>(u), step.deviate, 5e-10) << "state " << step.state;
        EXPECT_EQ(u, static_cast<long double>(step.state) / 4294967296.0L) << "deviate must be exact";
        // The third and sixth draws are the only ones of the eight with bit 31 set.
        EXPECT_EQ(u < 0.5L, step.state < 0x80000000u);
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
    EXPECT_EQ(random.NextUniform(), 0.0L);
    EXPECT_EQ(random.state, 0u);

    RandomSource top{reference::PreviousState(0xFFFFFFFFu)};
    EXPECT_EQ(top.NextUniform(), 1.0L - 0x1p-32L);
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

}  // namespace
}  // namespace linkage
