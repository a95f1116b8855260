/*
 * Checks how a pedigree's recombination flags become running counters and three texts:
 * recombinants, nonrecombinants and their ratio. Each test passes flags with a DemoCounters that
 * the call updates in place, so the two counts together grow by 62 per pedigree.
 */
#include <gtest/gtest.h>

#include "linkage_tally.h"

namespace linkage {
namespace {

// Fills positions in generation order, with 2^g columns in generation g, so at most 2+4+8+16+32 =
// 62 are set. For 10, that is generations 1 and 2 plus four columns of generation 3.
RecombinationFlags FlagsWithRecombinants(int recombinants) {
    RecombinationFlags flags;
    for (int g = 1, set = 0; g <= 5; ++g)
        for (int i = 1; i <= (1 << g) && set < recombinants; ++i, ++set) flags.flag(g, i) = 1;
    return flags;
}

TEST(TallyLinkage, PoolsOrClears) {
    // The calls share these counters, so their order matters: the second pools 10+12 into 22 of
    // 124, while the third, passing true, restarts at 12 of 62.
    DemoCounters counters;
    EXPECT_EQ(TallyLinkage(false, FlagsWithRecombinants(10), counters, '.'), (LinkageTexts{"10", "52", "RF = 0.16"}));
    EXPECT_EQ(TallyLinkage(false, FlagsWithRecombinants(12), counters, '.'), (LinkageTexts{"22", "102", "RF = 0.18"}));
    EXPECT_EQ(TallyLinkage(true, FlagsWithRecombinants(12), counters, '.'), (LinkageTexts{"12", "50", "RF = 0.19"}));
    EXPECT_EQ(TallyLinkage(true, FlagsWithRecombinants(0), counters, ','), (LinkageTexts{"0", "62", "RF = 0,00"}));
    EXPECT_EQ(TallyLinkage(true, FlagsWithRecombinants(62), counters, '.'), (LinkageTexts{"62", "0", "RF = 1.00"}));
}

TEST(TallyLinkage, RoundsHalfAwayFromZero) {
    struct Case {
        std::int64_t recombinants, nonrecombinants;
        const char* rf;
    };
    // 31/248 is exactly 0.125: the tie goes up. The counters arrive with 62
    // fewer than the totals, which the zero-flag pedigree below adds back.
    const Case cases[] = {{31, 217, "RF = 0.13"}, {93, 155, "RF = 0.38"}, {124, 124, "RF = 0.50"}};
    for (const Case& c : cases) {
        DemoCounters counters{c.recombinants, c.nonrecombinants - 62};
        EXPECT_EQ(TallyLinkage(false, RecombinationFlags{}, counters, '.')[2], c.rf);
    }
}

TEST(TallyLinkage, IgnoresUnusedColumns) {
    RecombinationFlags flags;
    // Generation 5 uses all 32 columns, so it has no unused ones to fill.
    for (int g = 1; g <= 4; ++g)
        for (int i = (1 << g) + 1; i <= 32; ++i) flags.flag(g, i) = 1;
    DemoCounters counters;
    EXPECT_EQ(TallyLinkage(false, flags, counters, '.')[0], "0");
    EXPECT_EQ(counters.nonrecombinants, 62);
}

TEST(TallyLinkage, CountersBeyond32BitsStayRight) {
    // Both counts exceed the signed 32-bit range, and 3000000062 / 12000000062 still rounds to
    // 0.25.
    DemoCounters counters{3'000'000'000LL, 9'000'000'000LL};
    const LinkageTexts texts = TallyLinkage(false, FlagsWithRecombinants(62), counters, '.');
    EXPECT_EQ(texts[0], "3000000062");
    EXPECT_EQ(texts[1], "9000000000");
    EXPECT_EQ(texts[2], "RF = 0.25");
}

}  // namespace
}  // namespace linkage
