/*
 * Checks the arithmetic that links an individual's heap index k to its generation g and one-based
 * position i, and the one-based accessors over zero-based storage. An individual (g, i) sits at k
 * = 2^g - 1 + (i - 1), so (3, 5) is 7 + 4 = 11.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "pedigree.h"

namespace linkage {
namespace {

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
            // The two numberings must name the same mother: 11 is (3, 5), whose mother is (2, 3),
            // and that is index 5.
            const GenPos mother = GenerationPosition(MotherOf(k));
            EXPECT_EQ(mother, (GenPos{gp.g - 1, (gp.i + 1) / 2})) << "k " << k;
        }
        // Individuals from 31 on are the last generation; daughters of 31 would be 63 and 64, past
        // the last index 62.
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
    // Both arguments of flag are one-based, so (3, 5) lands in row 2, column 4.
    EXPECT_EQ(flags.rows[2][4], 1);
    flags.Clear();
    EXPECT_EQ(flags.flag(3, 5), 0);
}

}  // namespace
}  // namespace linkage
