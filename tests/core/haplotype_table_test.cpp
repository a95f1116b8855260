#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "demo_error.h"
#include "haplotype_table.h"
#include "statistics.h"

namespace linkage {
namespace {

struct Table {
    std::int64_t a, b, c, d;  // D M, D m, d M, d m
};

DemoCounters CountersOf(Table t) { return {0, 0, t.a, t.b, t.c, t.d}; }

TEST(ComputeLdStatistics, WorkedTables) {
    struct Case {
        Table table;
        float expected[4];
        float chiSquare;  // 0 where only the text is checked
        const char* text;
    };
    const Case cases[] = {
        {{10, 2, 11, 9}, {7.875f, 4.125f, 13.125f, 6.875f}, 2.6689753f, "Chi = 2.67"},
        {{16, 4, 4, 8}, {12.5f, 7.5f, 7.5f, 4.5f}, 6.9688888f, "Chi = 6.97"},
        {{26, 6, 15, 17}, {20.5f, 11.5f, 20.5f, 11.5f}, 8.2120895f, "Chi = 8.21"},
        {{35, 12, 26, 23}, {2867.0f / 96, 1645.0f / 96, 2989.0f / 96, 1715.0f / 96}, 4.7454032f, "Chi = 4.75"},
        {{11, 1, 13, 7}, {9, 3, 15, 5}, 0, "Chi = 2.84"},
        {{16, 0, 0, 16}, {8, 8, 8, 8}, 32.0f, "Chi = 32.00"},
        {{8, 8, 8, 8}, {8, 8, 8, 8}, 0.0f, "Chi = 0.00"},
    };
    for (const Case& c : cases) {
        LdStatistics stats;
        EXPECT_EQ(ComputeLdStatistics(CountersOf(c.table), stats, '.'), c.text);
        const float got[] = {stats.expectedDM, stats.expectedDm, stats.expecteddM, stats.expecteddm};
        for (int n = 0; n < 4; ++n) EXPECT_EQ(got[n], c.expected[n]) << c.text << " cell " << n;
        EXPECT_EQ(stats.total, c.table.a + c.table.b + c.table.c + c.table.d);
        if (c.chiSquare != 0) {
            EXPECT_FLOAT_EQ(stats.chiSquare, c.chiSquare) << c.text;
        }
    }
}

TEST(ComputeLdStatistics, EmptyRowOrColumnFailsKeepingPreviousStatistic) {
    for (Table table : {Table{0, 0, 20, 12}, Table{20, 0, 12, 0}, Table{0, 0, 0, 32}}) {
        LdStatistics stats;
        ComputeLdStatistics(CountersOf({10, 2, 11, 9}), stats, '.');
        const float previous = stats.chiSquare;
        try {
            ComputeLdStatistics(CountersOf(table), stats, '.');
            ADD_FAILURE() << "no failure for " << table.a << " " << table.b << " " << table.c << " " << table.d;
        } catch (const DemoError& error) {
            EXPECT_STREQ(error.what(), "Invalid floating point operation");
        }
        EXPECT_EQ(stats.chiSquare, previous);
        EXPECT_EQ(stats.total, 32);  // the new table's values are stored before the failure
    }
}

// A 32-bit product of row and column totals wraps after 1,448 pooled
// presses; the chi-square must stay what the unwrapped table gives.
TEST(ComputeLdStatistics, TablesBeyond32BitsStayRight) {
    struct Case {
        Table table;
        const char* text;
    };
    const Case cases[] = {
        {{20000, 10000, 10000, 20000}, "Chi = 6666.67"},   // products 9e8, in range
        {{40000, 20000, 20000, 40000}, "Chi = 13333.30"},  // products 3.6e9 wrap in 32 bits
        {{4'000'000'000LL, 2'000'000'000LL, 2'000'000'000LL, 4'000'000'000LL}, "Chi = 1.33333E9"},
        {{16, 0, 0, 16}, "Chi = 32.00"},
    };
    for (const Case& c : cases) {
        LdStatistics stats;
        EXPECT_EQ(ComputeLdStatistics(CountersOf(c.table), stats, '.'), c.text) << c.table.a;
    }
}

// The statistic worked out by hand: Pearson's sum over the four cells of
// (E - O)^2 / E with each expected count E = row x column / total rounded to
// single first, then the exact sum rounded once to single. Where every E is
// exact that is the textbook N (ad - bc)^2 / (row and column totals), and a
// single-precision division of the two integers rounds it the same way.
TEST(ComputeChiSquare, HandComputedStatistics) {
    struct Case {
        Table table;
        float chiSquare;
    };
    const Case cases[] = {
        {{10, 2, 11, 9}, 9248.0f / 3465.0f},  // 32 x 68^2 / (12 x 20 x 21 x 11)
        {{16, 4, 4, 8}, 1568.0f / 225.0f},    // 32 x 112^2 / (20 x 12 x 20 x 12)
        {{26, 6, 15, 17}, 7744.0f / 943.0f},  // 64 x 352^2 / (32 x 32 x 41 x 23)
        {{11, 1, 13, 7}, 128.0f / 45.0f},     // 32 x 64^2 / (12 x 20 x 24 x 8)
        {{50, 10, 20, 20}, 800.0f / 63.0f},   // 100 x 800^2 / (60 x 40 x 70 x 30)
        {{16, 0, 0, 16}, 32.0f},
        {{1, 0, 0, 1}, 2.0f},
        {{8, 8, 8, 8}, 0.0f},
        {{40000, 20000, 20000, 40000}, 40000.0f / 3.0f},  // row-by-column products beyond 32 bits
        {{4'000'000'000LL, 2'000'000'000LL, 2'000'000'000LL, 4'000'000'000LL}, 4e9f / 3.0f},
        // E = 2867/96, 1645/96, 2989/96, 1715/96 rounded to single are
        // 29.864584, 17.135416, 31.135416, 17.864584; the exact sum over
        // those is 4.74540351 and rounds to this single. Without rounding
        // E first the textbook formula gives 4.7454047.
        {{35, 12, 26, 23}, 4.7454033f},
    };
    for (const Case& c : cases) {
        LdStatistics stats;
        ComputeChiSquare(CountersOf(c.table), stats);
        EXPECT_EQ(stats.chiSquare, c.chiSquare)
            << c.table.a << " " << c.table.b << " " << c.table.c << " " << c.table.d;
        LdStatistics withText;
        ComputeLdStatistics(CountersOf(c.table), withText, '.');
        EXPECT_EQ(withText.chiSquare, c.chiSquare) << c.table.a << " " << c.table.b << " " << c.table.c;
    }
    LdStatistics stats;
    stats.chiSquare = 1.5f;
    EXPECT_THROW(ComputeChiSquare(CountersOf({0, 0, 20, 12}), stats), DemoError);
    EXPECT_EQ(stats.chiSquare, 1.5f);
    EXPECT_EQ(stats.total, 32);
}

// Seeded tables of every kind: small pedigree-sized ones with empty rows and
// columns, ones whose statistic lies within a hair of the 5% line, totals
// where the quick estimate's margin is wide, and totals too large for it.
std::vector<Table> DecisionTables() {
    std::vector<Table> tables = {{0, 0, 0, 0},
                                 {0, 0, 0, 32},
                                 {0, 0, 20, 12},
                                 {20, 0, 12, 0},
                                 {16, 0, 0, 16},
                                 {1, 0, 0, 0},
                                 {8, 8, 8, 8},
                                 {-3, 5, 7, 9},
                                 {1LL << 26, 1, 1, 1},
                                 {(1LL << 26) - 3, 1, 1, 1},
                                 {4'000'000'000LL, 2'000'000'000LL, 2'000'000'000LL, 4'000'000'000LL}};
    std::mt19937_64 random(20261215);
    const auto below = [&](std::int64_t n) {
        return static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(n));
    };
    for (int n = 0; n < 20000; ++n) tables.push_back({below(41), below(41), below(41), below(41)});
    // For a table's row and column totals, the cell that puts the statistic
    // nearest the 5% line, and its neighbours.
    for (int n = 0; n < 6000; ++n) {
        const std::int64_t limit = std::int64_t{32} << below(22);
        const std::int64_t total = 32 + below(limit);
        const std::int64_t row = 1 + below(total - 1);
        const std::int64_t column = 1 + below(total - 1);
        const std::int64_t low = std::max<std::int64_t>(0, row + column - total);
        const std::int64_t high = std::min(row, column);
        // The statistic falls, then rises in the cell: halve towards the
        // crossing of the 5% line from each end, keeping both neighbours.
        const auto table = [&](std::int64_t a) { return Table{a, row - a, column - a, total - row - column + a}; };
        LdStatistics stats;
        for (const bool fromLow : {true, false}) {
            std::int64_t lo = fromLow ? low : (low + high) / 2;
            std::int64_t hi = fromLow ? (low + high) / 2 : high;
            while (hi - lo > 1) {
                const std::int64_t mid = (lo + hi) / 2;
                if (!TryComputeChiSquare(CountersOf(table(mid)), stats)) break;
                if ((stats.chiSquare > kChiSquareCritical5) == fromLow)
                    lo = mid;
                else
                    hi = mid;
            }
            for (std::int64_t a = lo - 1; a <= hi + 1; ++a) {
                if (a >= low && a <= high) tables.push_back(table(a));
            }
        }
    }
    for (int n = 0; n < 200; ++n) {
        const std::int64_t big = (std::int64_t{1} << 24) + below(std::int64_t{1} << 26);
        tables.push_back({big, big / 3 + below(1000), big / 3 + below(1000), big - below(1000)});
    }
    return tables;
}

// ChiSquareExceeds answers in double precision when its estimate lies
// farther than this from the critical value, as its header says.
double QuickMargin(Table t, double chi) {
    return 0x1p-21 * (chi + 3.0 * static_cast<double>(t.a + t.b + t.c + t.d)) + 1e-6;
}

// Critical values on either side of each table's statistic: just outside the
// quick margin, where the double estimate decides alone, then closer and
// closer inside it down to the neighbouring doubles, where only the exact
// digits can decide. A margin narrower than the double estimate's error
// lets the estimate decide some of the inner ones, and wrongly.
TEST(ChiSquareExceeds, AgreesWithTheExactStatisticOnSeededTables) {
    int agreed = 0;
    int outsideMargin = 0;
    for (const Table t : DecisionTables()) {
        LdStatistics stats;
        const bool defined = TryComputeChiSquare(CountersOf(t), stats);
        const double chi = stats.chiSquare;
        std::vector<double> criticals = {kChiSquareCritical5, 0.0, 100.0};
        const bool small = std::min({t.a, t.b, t.c, t.d}) >= 0 &&
                           std::max({t.a, t.b, t.c, t.d, t.a + t.b + t.c + t.d}) < (std::int64_t{1} << 26);
        if (defined && std::isfinite(chi)) {
            const double margin = QuickMargin(t, chi);
            criticals.insert(criticals.end(), {chi - 1.25 * margin, chi + 1.25 * margin, chi,
                                               std::nextafter(chi, -1e300), std::nextafter(chi, 1e300)});
            for (int k = 1; k <= 45; k += 4) {
                criticals.push_back(chi - std::ldexp(margin, -k));
                criticals.push_back(chi + std::ldexp(margin, -k));
            }
            if (small) outsideMargin += 2;
        }
        for (const double critical : criticals) {
            const bool exact = defined && chi > critical;
            if (ChiSquareExceeds(CountersOf(t), critical) != exact) {
                ADD_FAILURE() << "table " << t.a << " " << t.b << " " << t.c << " " << t.d << " critical " << critical
                              << ": exact says " << exact;
            } else {
                ++agreed;
            }
        }
    }
    EXPECT_GT(agreed, 500000);
    EXPECT_GT(outsideMargin, 50000);
}

TEST(TallyHaplotypes, CountsChromosomeOneOfGenerationFive) {
    Pedigree pedigree;
    for (int i = 1; i <= 32; ++i) {
        Individual& ind = pedigree[HeapIndex(5, i)];
        ind.chromosome[1] = {i % 2, i % 3 == 0 ? 1 : 0};
        ind.chromosome[2] = {1, 1};  // never read
    }
    pedigree[HeapIndex(4, 1)].chromosome[1] = {1, 1};  // never read
    DemoCounters counters;
    const HaplotypeTexts first = TallyHaplotypes(false, pedigree, counters);
    EXPECT_EQ(first, (HaplotypeTexts{"5", "11", "5", "11"}));

    // One marker allele changed moves exactly one count from D M to D m.
    pedigree[HeapIndex(5, 3)].chromosome[1].marker = 0;
    EXPECT_EQ(TallyHaplotypes(true, pedigree, counters), (HaplotypeTexts{"4", "12", "5", "11"}));
    EXPECT_EQ(TallyHaplotypes(false, pedigree, counters), (HaplotypeTexts{"8", "24", "10", "22"}));
}

}  // namespace
}  // namespace linkage
