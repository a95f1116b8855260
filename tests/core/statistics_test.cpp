#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "demo_error.h"
#include "haplotype_table.h"
#include "statistics.h"

namespace linkage {
namespace {

// Hand-worked with log10(2) = 0.30103, log10(0.9) = -0.045757,
// log10(0.3) = -0.52288, log10(0.7) = -0.15490, log10(10/62) = -0.79239,
// log10(52/62) = -0.076388.
TEST(LodScore, HandWorkedValues) {
    struct Case {
        std::int64_t r, n;
        double lod;
    };
    const Case cases[] = {
        {0, 0, 0.0},                     // nothing seen, nothing claimed
        {1, 9, 1.59848},                 // -1 - 0.41182 + 3.01030
        {3, 7, 0.35735},                 // -1.56864 - 1.08431 + 3.01030
        {10, 52, 6.76775},               // the first pedigree at theta 0.2: -7.92392 - 3.97218 + 18.66386
        {0, 10, 3.01030},                // 0 log 0 = 0: the score is n log10 2
        {10, 0, 3.01030},                // RF = 1 is as far from 1/2 as RF = 0
        {0, 62, 18.66386}, {5, 5, 0.0},  // RF = 1/2 is no evidence at all
        {31, 31, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(LodScore(c.r, c.n), c.lod, 2e-5) << c.r << " of " << c.r + c.n;
        EXPECT_GE(LodScore(c.r, c.n), 0.0);
    }
    // Phase known: swapping recombinants and nonrecombinants changes nothing.
    EXPECT_DOUBLE_EQ(LodScore(22, 102), LodScore(102, 22));
}

// The quick decision must give exactly the computed score's answer, above
// all where the score crosses the threshold: every count for small totals,
// and a fine sweep across both crossings for totals up to and beyond where
// the bounds are used (2^50).
TEST(LodExceeds, SameAnswerAsComparingTheScore) {
    const auto check = [](std::int64_t r, std::int64_t n, double threshold) {
        ASSERT_EQ(LodExceeds(r, n - r, threshold), LodScore(r, n - r) > threshold)
            << r << " recombinants of " << n << ", threshold " << threshold;
    };
    for (const double threshold : {0.5, 3.0, 10.0}) {
        for (std::int64_t n = 0; n <= 400; ++n)
            for (std::int64_t r = 0; r <= n; ++r) check(r, n, threshold);
        const std::int64_t totals[] = {62 * 7,
                                       62 * 100,
                                       62 * 1000 + 62,
                                       62 * 1000000,
                                       std::int64_t{1} << 40,
                                       (std::int64_t{1} << 50) - 2,
                                       std::int64_t{1} << 50,
                                       std::int64_t{1} << 52};
        for (const std::int64_t n : totals) {
            const double root = std::sqrt(static_cast<double>(n));
            for (double z = 0.0; z < 8.0; z += 0.0005) {
                const auto offset = static_cast<std::int64_t>(z * root / 2.0);
                for (const std::int64_t r : {n / 2 - offset, n / 2 + offset, n / 2 - offset - 1, n / 2 + offset + 1})
                    if (r >= 0 && r <= n) check(r, n, threshold);
            }
        }
    }
}

TEST(ChiSquarePValue1, KnownQuantiles) {
    struct Case {
        double chiSquare, p;
    };
    // Table quantiles of chi-square with 1 degree of freedom.
    const Case cases[] = {{2.706, 0.10}, {3.841, 0.05}, {6.635, 0.01}, {10.828, 0.001}};
    for (const Case& c : cases) {
        EXPECT_NEAR(ChiSquarePValue1(c.chiSquare), c.p, c.p * 2e-3) << c.chiSquare;
    }
    EXPECT_EQ(ChiSquarePValue1(0.0), 1.0);
    EXPECT_EQ(ChiSquarePValue1(-1.0), 1.0);
    EXPECT_LT(ChiSquarePValue1(kChiSquareCritical5 + 1e-3), 0.05);
    EXPECT_GT(ChiSquarePValue1(kChiSquareCritical5 - 1e-3), 0.05);
    EXPECT_TRUE(std::isnan(ChiSquarePValue1(std::nan(""))));
}

TEST(DPrime, TextbookTables) {
    struct Case {
        std::int64_t a, b, c, d;  // D M, D m, d M, d m
        double dPrime;
    };
    const Case cases[] = {
        {16, 0, 0, 16, 1.0},   // D always with M: the founder's phase
        {0, 16, 16, 0, -1.0},  // D always with m
        {8, 8, 8, 8, 0.0},     // independent
        {30, 0, 10, 60, 1.0},  // one empty cell is enough for |D'| = 1
        // p(D) = 0.6, p(M) = 0.7, p(DM) = 0.5: D = 0.08, Dmax = min(0.6 x 0.3, 0.4 x 0.7) = 0.18
        {50, 10, 20, 20, 0.08 / 0.18},
        // The first pedigree at theta 0.2: D = 68/1024, Dmax = min(12 x 11, 20 x 21)/1024
        {10, 2, 11, 9, 68.0 / 132.0},
        // The same with the marker alleles swapped: D < 0, Dmax = min(12 x 11, 20 x 21)/1024
        {2, 10, 9, 11, -68.0 / 132.0},
        // p(D) = 0.2, p(M) = 0.5, p(DM) = 0.05: D = -0.05, Dmax = min(0.2 x 0.5, 0.8 x 0.5) = 0.1
        {5, 15, 45, 35, -0.5},
        // Beyond 64-bit products of counts: D = 12/144 of N^2, Dmax = 36/144 of N^2
        {4'000'000'000LL, 2'000'000'000LL, 2'000'000'000LL, 4'000'000'000LL, 1.0 / 3.0},
    };
    for (const Case& c : cases) {
        const std::optional<double> got = DPrime(c.a, c.b, c.c, c.d);
        ASSERT_TRUE(got.has_value()) << c.a << " " << c.b << " " << c.c << " " << c.d;
        EXPECT_NEAR(*got, c.dPrime, 1e-12) << c.a << " " << c.b << " " << c.c << " " << c.d;
    }
}

TEST(DPrime, UndefinedWhenARowOrColumnIsEmpty) {
    EXPECT_FALSE(DPrime(0, 0, 20, 12).has_value());  // no D
    EXPECT_FALSE(DPrime(20, 12, 0, 0).has_value());  // no d
    EXPECT_FALSE(DPrime(20, 0, 12, 0).has_value());  // no m
    EXPECT_FALSE(DPrime(0, 20, 0, 12).has_value());  // no M
    EXPECT_FALSE(DPrime(0, 0, 0, 0).has_value());
}

DemoCounters Counters(std::int64_t r, std::int64_t n, std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d) {
    return {r, n, a, b, c, d};
}

TEST(ComputePressStatistics, FirstPedigreeAtThetaPointTwo) {
    const DemoCounters counters = Counters(10, 52, 10, 2, 11, 9);
    LdStatistics ld;
    ComputeChiSquare(counters, ld);
    const PressStatistics s = ComputePressStatistics(1, counters, ld, true);

    EXPECT_EQ(s.press, 1);
    EXPECT_EQ(s.recombinants, 10);
    EXPECT_EQ(s.nonrecombinants, 52);
    EXPECT_DOUBLE_EQ(s.rf, 10.0 / 62.0);
    EXPECT_NEAR(s.rfStandardError, 0.0467105, 1e-7);  // sqrt(0.161290 x 0.838710 / 62)
    EXPECT_NEAR(s.lod, 6.76775, 2e-5);
    EXPECT_EQ(s.countDM, 10);
    EXPECT_EQ(s.countDm, 2);
    EXPECT_EQ(s.countdM, 11);
    EXPECT_EQ(s.countdm, 9);
    // Exactly the window's single-precision statistic, not a recomputation.
    ASSERT_TRUE(s.chiSquare.has_value());
    EXPECT_EQ(*s.chiSquare, static_cast<double>(ld.chiSquare));
    EXPECT_NEAR(*s.chiSquare, 2.6689753, 1e-6);
    ASSERT_TRUE(s.pValue.has_value());
    EXPECT_GT(*s.pValue, 0.10);  // just below the 10% quantile 2.706
    EXPECT_LT(*s.pValue, 0.11);
    ASSERT_TRUE(s.r2.has_value());
    EXPECT_DOUBLE_EQ(*s.r2, *s.chiSquare / 32.0);
    ASSERT_TRUE(s.dPrime.has_value());
    EXPECT_NEAR(*s.dPrime, 68.0 / 132.0, 1e-12);
}

// r2 = chi-square / N is the squared correlation of the two loci,
// D^2 / (p(D) p(d) p(M) p(m)), up to the statistic's single precision.
TEST(ComputePressStatistics, R2IsTheSquaredCorrelation) {
    struct Case {
        std::int64_t a, b, c, d;
    };
    for (const Case& c :
         {Case{50, 10, 20, 20}, Case{10, 2, 11, 9}, Case{35, 12, 26, 23}, Case{16, 0, 0, 16}, Case{5, 15, 45, 35}}) {
        const double n = static_cast<double>(c.a + c.b + c.c + c.d);
        const double pD = static_cast<double>(c.a + c.b) / n;
        const double pM = static_cast<double>(c.a + c.c) / n;
        const double D = static_cast<double>(c.a) / n - pD * pM;
        const double expected = D * D / (pD * (1 - pD) * pM * (1 - pM));

        const DemoCounters counters = Counters(0, 62, c.a, c.b, c.c, c.d);
        LdStatistics ld;
        ComputeChiSquare(counters, ld);
        const PressStatistics s = ComputePressStatistics(3, counters, ld, true);
        ASSERT_TRUE(s.r2.has_value());
        EXPECT_NEAR(*s.r2, expected, 1e-6 * std::max(1.0, expected)) << c.a << " " << c.b << " " << c.c;
    }
}

TEST(ComputePressStatistics, UndefinedChiSquareLeavesItsStatisticsEmpty) {
    // No D at all: the LD computation failed, and D' has no row to work with.
    const DemoCounters counters = Counters(12, 50, 0, 0, 20, 12);
    LdStatistics ld;
    ld.chiSquare = 6.25f;  // left over from an earlier press
    EXPECT_FALSE(TryComputeChiSquare(counters, ld));
    const PressStatistics s = ComputePressStatistics(2, counters, ld, false);
    EXPECT_FALSE(s.chiSquare.has_value());
    EXPECT_FALSE(s.pValue.has_value());
    EXPECT_FALSE(s.r2.has_value());
    EXPECT_FALSE(s.dPrime.has_value());
    EXPECT_DOUBLE_EQ(s.rf, 12.0 / 62.0);  // the linkage half is unaffected
    EXPECT_GT(s.lod, 0.0);

    // A failed LD computation on a table with both alleles of both loci (the
    // caller's word decides) still leaves the chi-square empty, but D' is there.
    const PressStatistics t = ComputePressStatistics(2, Counters(12, 50, 1, 2, 3, 4), ld, false);
    EXPECT_FALSE(t.chiSquare.has_value());
    EXPECT_TRUE(t.dPrime.has_value());
}

}  // namespace
}  // namespace linkage
