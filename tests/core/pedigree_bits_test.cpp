/*
 * Checks the pedigree held as 64-bit masks, one bit per individual, against hand-worked counts and
 * against the tallies of the written-out pedigree. Bit k stands for individual k in heap order: 0
 * is the founder, 1 to 62 are the daughters and 31 to 62 the last generation. The final test runs
 * three routes from copies of one random source, so their counts can agree only while all of them
 * take the same draws.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "haplotype_table.h"
#include "linkage_tally.h"
#include "meiosis.h"
#include "pedigree_bits.h"
#include "required_paths.h"

namespace linkage {
namespace {

TEST(CountBits, Table) {
    struct Case {
        std::uint64_t x;
        int bits;
    };
    // The last value sets 4 bits in each of three separate hex digits, hence 12, so a count that
    // skips the high or low half fails.
    static constexpr Case kCases[] = {
        {0, 0},
        {1, 1},
        {0x8000'0000'0000'0000ull, 1},
        {~std::uint64_t{0}, 64},
        {kDaughterBits, 62},
        {kLastGenerationBits, 32},
        {0x0123'4567'89AB'CDEFull, 32},
        {0xF0F0'0000'0000'000Full, 12},
    };
    for (const Case& c : kCases) EXPECT_EQ(CountBits(c.x), c.bits) << std::hex << c.x;
}

// Bits outside the daughters (founder, bit 63) and outside generation 5 are
// not counted, whatever they hold.
TEST(PedigreeBitsCounts, OnlyDaughtersAndTheLastGenerationCount) {
    const auto bit = [](int k) { return std::uint64_t{1} << k; };
    PedigreeBits bits;
    bits.recombinant = bit(0) | bit(5) | bit(62) | bit(63);
    // The low 31 bits are individuals 0 to 30, all above the last generation, so of these bits
    // only 31 and 40 may count.
    bits.maternalDisease = 0x0000'0000'7FFF'FFFFull | bit(31) | bit(40) | bit(63);
    bits.maternalMarker = 0x0000'0000'7FFF'FFFFull | bit(31) | bit(41) | bit(63);
    DemoCounters counters;
    counters.recombinants = 100;  // adds to what is there
    AddTransmissions(bits, counters);
    AddHaplotypes(bits, counters);
    EXPECT_EQ(counters.recombinants, 102);
    // Bits 5 and 62 are the two recombinants among 62 daughters, which leaves 60.
    EXPECT_EQ(counters.nonrecombinants, 60);
    EXPECT_EQ(counters.countDM, 1);  // individual 31
    EXPECT_EQ(counters.countDm, 1);  // 40
    EXPECT_EQ(counters.countdM, 1);  // 41
    // The 32 of the last generation less individuals 31, 40 and 41.
    EXPECT_EQ(counters.countdm, 29);
}

// Counting the bits, by hand or fused with the simulation, gives what the
// tallies count on the written pedigree and a zeroed set of flags, on every
// path the build names, pedigree after pedigree.
TEST(PedigreeBitsCounts, MatchTheTalliesOfTheWrittenPedigree) {
    std::mt19937 rng(7);
    for (MeiosisPath path : test_support::RequiredMeiosisPaths()) {
        ASSERT_TRUE(MeiosisPathAvailable(path)) << "this build must run path " << static_cast<int>(path);
        for (float theta : {0.0f, 0.05f, 0.2f, 0.5f, 1.0f}) {
            RandomSource counted{static_cast<std::uint32_t>(rng())};
            RandomSource fused = counted;
            RandomSource written = counted;
            // None of these is reset inside the loop, so each ends with 200 x 62 = 12,400
            // transmissions and 200 x 32 = 6,400 haplotypes.
            DemoCounters fromBits, fromCountPedigree, fromTallies;
            Pedigree pedigree;
            RecombinationFlags flags;
            for (int n = 0; n < 200; ++n) {
                const PedigreeBits bits = SimulatePedigreeBits(theta, counted, path);
                AddTransmissions(bits, fromBits);
                AddHaplotypes(bits, fromBits);
                CountPedigree(RecombinationThreshold(theta), fused, fromCountPedigree, path);
                flags.Clear();
                SimulatePedigree(theta, pedigree, flags, written, path);
                CountTransmissions(false, flags, fromTallies);
                CountHaplotypes(false, pedigree, fromTallies);
                // Stops at the first pedigree where the streams part, since later counts would
                // differ for that reason alone.
                ASSERT_EQ(counted.state, written.state);
                ASSERT_EQ(fused.state, written.state);
            }
            for (const DemoCounters* counts : {&fromBits, &fromCountPedigree}) {
                EXPECT_EQ(counts->recombinants, fromTallies.recombinants) << theta;
                EXPECT_EQ(counts->nonrecombinants, fromTallies.nonrecombinants) << theta;
                EXPECT_EQ(counts->countDM, fromTallies.countDM) << theta;
                EXPECT_EQ(counts->countDm, fromTallies.countDm) << theta;
                EXPECT_EQ(counts->countdM, fromTallies.countdM) << theta;
                EXPECT_EQ(counts->countdm, fromTallies.countdm) << theta;
            }
        }
    }
}

}  // namespace
}  // namespace linkage
