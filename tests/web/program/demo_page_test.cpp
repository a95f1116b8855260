/*
 * Drives DemoPage as the page does: a theta typed as text and the Clear values tick go into Press,
 * and the replies, tables and number blocks are read back. A new page always starts from the same
 * first pedigree, 10 recombinants of 62, so the tests can compare with fixed figures. A refused
 * theta leaves the counters and the history as they were. The later tests cover the LOD curve, the
 * CSV, the history table, the thinned charts and the family relations in the page description.
 */
#include "demo_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "plot_data.h"
#include "power.h"

namespace {

using linkage::web::DemoPage;
using linkage::web::JsonString;

/// Heap indices of daughters (g, i).
int Heap(int g, int i) { return (1 << g) - 2 + i; }

// Heap numbers the founder 0 and her 62 descendants 1 to 62, row by row: Heap(1, 1) is 2 - 2 + 1 =
// 1 and Heap(5, 32) is 32 - 2 + 32 = 62.
TEST(DemoPage, FirstPressRepliesTheTextsAllelesAndRingsOfTheFirstPedigree) {
    DemoPage page('.');
    page.Press("0.2", false);
    const std::string reply = page.PressReply();
    // 10 recombinants and 52 others give 10 / 62 = 0.161, shown as 0.16.
    EXPECT_NE(reply.find(R"("texts":["10","52","RF = 0.16","10","2","11","9","Chi = 2.67"],"error":null)"),
              std::string::npos)
        << reply;
    // The founder is D M / d m.
    const std::size_t alleles = reply.find(R"("alleles":")") + 11;
    EXPECT_EQ(reply.substr(alleles, 4), "1100") << reply;
    // 9 is the length of the key with its colon and opening quote, so the substring starts at the
    // first ring digit.
    const std::size_t ringsAt = reply.find(R"("rings":")") + 9;
    const std::string rings = reply.substr(ringsAt, 62);
    std::string expected(62, '0');
    // Ten individuals are ringed, as many as the recombinants in the texts.
    for (const auto& [g, i] :
         {std::pair{1, 1}, {3, 5}, {3, 6}, {4, 4}, {4, 10}, {4, 11}, {4, 12}, {4, 16}, {5, 23}, {5, 25}}) {
        // The founder has no place in the rings, so every daughter moves down by one: (3, 5) has
        // heap index 11 and ring digit 10.
        expected[static_cast<std::size_t>(Heap(g, i) - 1)] = '1';
    }
    EXPECT_EQ(rings, expected);
    EXPECT_NE(reply.find(R"("history":{"press":1,"rf":0.16129032258064516)"), std::string::npos) << reply;
}

// Each case gets a page of its own, so the zero counters at the end show that the failed press
// left no trace.
TEST(DemoPage, FailedThetaChangesNothingAndAddsNoHistory) {
    struct Case {
        const char* theta;
        char separator;
        const char* reply;
    };
    // A point is refused on a comma page, 1e39 is a valid number but beyond single precision, and
    // the last theta checks that a quote, a backslash and a tab are escaped inside the error
    // message.
    static constexpr Case kCases[] = {
        {"abc", '.',
         R"({"texts":[],"error":"'abc' is not a valid floating point value.","alleles":null,"rings":null,"history":null})"},
        {"0.2", ',',
         R"({"texts":[],"error":"'0.2' is not a valid floating point value.","alleles":null,"rings":null,"history":null})"},
        {"1e39", '.', R"({"texts":[],"error":"Floating point overflow.","alleles":null,"rings":null,"history":null})"},
        {"\"\\\t", '.',
         R"({"texts":[],"error":"'\"\\\t' is not a valid floating point value.","alleles":null,"rings":null,"history":null})"},
    };
    for (const Case& c : kCases) {
        DemoPage page(c.separator);
        page.Press(c.theta, false);
        EXPECT_EQ(page.PressReply(), c.reply) << "theta " << c.theta;
        EXPECT_EQ(page.presses(), 0);
        EXPECT_EQ(page.state().counters.recombinants, 0);
    }
}

// The separator works in both directions: "0,2" has to be accepted as theta, and RF has to come
// back as "0,16".
TEST(DemoPage, CommaLocaleReadsAndWritesTheComma) {
    DemoPage page(',');
    page.Press("0,2", true);
    EXPECT_NE(page.PressReply().find(R"("RF = 0,16")"), std::string::npos) << page.PressReply();
}

// The LOD reply's texts in the page's separator: the first pedigree's 10
// recombinants of 62 peak at RF = 0.16129 with LOD 6.7677, and the curve is
// within 1 of that from 0.07855 to 0.27675 (worked out apart, in decimal).
TEST(DemoPage, LodReplyWritesTheCurvesNumbersInThePagesSeparator) {
    struct Case {
        char separator;
        const char* summary;
        const char* row16;  // theta 0.16
        const char* maximumRow;
    };
    static constexpr Case kCases[] = {
        {'.', "Maximum LOD 6.77 at theta 0.161; 1-LOD support interval from theta 0.079 to 0.277.",
         R"(["0.16","6.7676"])", R"("maximumRow":["maximum, at theta 0.1613","6.7677"])"},
        {',', "Maximum LOD 6,77 at theta 0,161; 1-LOD support interval from theta 0,079 to 0,277.",
         R"(["0,16","6,7676"])", R"("maximumRow":["maximum, at theta 0,1613","6,7677"])"},
    };
    for (const Case& c : kCases) {
        DemoPage page(c.separator);
        const std::string before = page.LodReply(true);
        // Before the first press there is no curve to tabulate, so the reply carries a hint in its
        // place.
        EXPECT_NE(before.find(R"({"pressed":false,)"), std::string::npos) << before;
        EXPECT_NE(before.find(JsonString("The curve appears at the first press of Simulate.")), std::string::npos);
        page.Press(c.separator == '.' ? "0.2" : "0,2", false);
        const std::string reply = page.LodReply(true);
        EXPECT_NE(reply.find(R"({"pressed":true,)"), std::string::npos) << reply;
        EXPECT_NE(reply.find(JsonString(c.summary)), std::string::npos) << reply;
        // With recombinants observed, theta 0 is impossible and its LOD is minus infinity, which
        // JSON numbers cannot hold; the row therefore carries words.
        EXPECT_NE(reply.find(R"("rows":[["0)" + std::string(1, c.separator) + R"(00","minus infinity"])"),
                  std::string::npos)
            << reply;
        EXPECT_NE(reply.find(c.row16), std::string::npos) << reply;
        EXPECT_NE(reply.find(c.maximumRow), std::string::npos) << reply;
        // The argument asks for the table; without it the reply must leave the rows out
        // altogether.
        EXPECT_EQ(page.LodReply(false).find("rows"), std::string::npos);
    }
}

// The chart's block: the 51 tabulated thetas with the peak (10 / 62) and the
// interval's ends among them, in order; the curve's own values there.
TEST(DemoPage, LodChartSeriesHasTheCurveWithItsPeakAndInterval) {
    DemoPage page('.');
    page.Press("0.2", false);
    const std::vector<double> block = page.LodChartSeries();
    // The block starts with its point count: 51 tabulated thetas, the peak and two interval ends
    // make 54.
    ASSERT_EQ(block[0], 54.0);
    const std::size_t n = 54;
    // Four series of n values follow the count one after another: theta, the curve, the interval
    // line and the peak. For example, at(2, 0) reads block[1 + 2 * 54] = block[109].
    const auto at = [&](int series, std::size_t k) { return block[1 + static_cast<std::size_t>(series) * n + k]; };
    int peaks = 0, inInterval = 0;
    for (std::size_t k = 0; k < n; ++k) {
        if (k > 0) { EXPECT_LT(at(0, k - 1), at(0, k)); }
        const double theta = at(0, k);
        if (k == 0) {
            EXPECT_TRUE(std::isnan(at(1, k)));  // minus infinity at theta 0
        } else {
            // The LOD of 10 recombinants and 52 nonrecombinants against theta 0.5: log10 of
            // theta^10 (1 - theta)^52 / 0.5^62.
            EXPECT_NEAR(at(1, k), 10 * std::log10(theta) + 52 * std::log10(1 - theta) + 62 * std::log10(2.0), 1e-12);
        }
        // The peak series is NaN except at one point, so the chart can draw it as a single mark.
        if (!std::isnan(at(3, k))) {
            ++peaks;
            EXPECT_DOUBLE_EQ(theta, 10.0 / 62);
            EXPECT_NEAR(at(3, k), 6.767748851284650162, 1e-12);
        }
        // The interval is a level line one LOD below the peak, 6.7677 - 1 = 5.7677, and NaN
        // outside the interval.
        if (!std::isnan(at(2, k))) {
            ++inInterval;
            EXPECT_NEAR(at(2, k), 5.767748851284650162, 1e-12);
            EXPECT_GE(theta, 0.0785465875471796529 - 1e-12);
            EXPECT_LE(theta, 0.2767491099718766100 + 1e-12);
        }
    }
    EXPECT_EQ(peaks, 1);
    EXPECT_EQ(inInterval, 2 + 1 + 20);  // its two ends, the peak, and 0.08 to 0.27
}

// Four calls to Press give three lines, since the refused theta "x" neither takes a press number
// nor adds a row.
TEST(DemoPage, HistoryCsvHasRunColumnsAndOneLinePerSimulatedPress) {
    DemoPage page('.');
    page.Press("0.2", false);
    page.Press("x", false);  // not a press of the history
    page.Press("0", true);   // no recombinant, pedigree alone
    page.Press("0.2", false);
    EXPECT_EQ(page.presses(), 3);
    std::istringstream csv(page.HistoryCsv());
    std::string header, first, second, third, extra;
    std::getline(csv, header);
    std::getline(csv, first);
    std::getline(csv, second);
    std::getline(csv, third);
    EXPECT_EQ(header,
              "press,recombinants,nonrecombinants,rf,rf_se,lod,count_DM,count_Dm,count_dM,count_dm,chi_square,"
              "p_value,r2,d_prime,theta,clear_values");
    EXPECT_EQ(first.substr(0, 11), "1,10,52,0.1");
    // Clear values was ticked, so this press counts its own pedigree alone: 0 of 62, without the
    // 10 recombinants of the first press.
    EXPECT_EQ(second.substr(0, 7), "2,0,62,");
    EXPECT_EQ(third.substr(0, 2), "3,");
    // Each press's theta as typed, read back in single precision, and its tick.
    EXPECT_TRUE(first.ends_with(",0.2,0")) << first;
    EXPECT_TRUE(second.ends_with(",0,1")) << second;
    EXPECT_TRUE(third.ends_with(",0.2,0")) << third;
    // A fourth line would mean that the refused press had been recorded.
    EXPECT_FALSE(std::getline(csv, extra));
}

// The history's table: the latest presses first, cut at the limit with a
// note that says so, cells in the page's decimal separator.
TEST(DemoPage, HistoryTableShowsTheLatestPressesFirstUpToItsLimit) {
    DemoPage page(',');
    page.Press("0,2", false);
    page.Press("0", true);  // no recombinant, pedigree alone
    page.Press("0,2", false);
    const std::string kNote = R"("note":"The table shows the latest 2 of 3 presses; the CSV download holds them all.")";
    // The limit equals the history, cuts it, or is zero. The last case does get a note, but one
    // that says 0 of 3, so kNote, which says 2 of 3, must not be found.
    const struct {
        std::size_t most;
        std::string start;
        bool noted;
    } cases[] = {
        {3, R"({"rows":[["3",)", false},
        {2, R"({"rows":[["3",)", true},
        {0, R"({"rows":[],"note":"The table shows the latest 0 of 3 presses;)", false},
    };
    for (const auto& c : cases) {
        const std::string table = page.HistoryTable(c.most);
        EXPECT_EQ(table.substr(0, c.start.size()), c.start) << table;
        // Compared both ways: the note has to be missing when nothing is cut, not merely present
        // when something is.
        EXPECT_EQ(table.find(kNote) != std::string::npos, c.noted) << table;
    }
    const std::string all = page.HistoryTable(3);
    EXPECT_NE(all.find(R"(["2","0,0000","0,0000",)"), std::string::npos) << all;
    // The first press: 10 recombinants of 62 at theta 0.2.
    EXPECT_NE(all.find(R"(["1","0,1613","0,2000",)"), std::string::npos) << all;
    EXPECT_NE(all.find(R"("note":"")"), std::string::npos) << all;
    EXPECT_LT(all.find(R"(["3",)"), all.find(R"(["2",)"));
    // An empty history gives no rows and no note, even though the limit is larger than the
    // history.
    EXPECT_EQ(DemoPage('.').HistoryTable(10), R"({"rows":[],"note":""})");
}

// The charts' block after a history of presses mostly with Clear values
// ticked, long enough to be thinned: each chart's
// presses in order from the first to the last, each with the history's own
// values at that press (NaN where the chi-square is undefined), and the
// history's highest and lowest values among them.
TEST(DemoPage, ChartSeriesDrawsTheHistorysOwnValuesAtTheKeptPresses) {
    DemoPage page('.');
    // The same page grows from 40 to 9000 presses, so the block is checked before thinning sets in
    // and again after it.
    for (const std::size_t presses : {std::size_t{40}, std::size_t{9000}}) {
        while (page.presses() < static_cast<std::int64_t>(presses)) {
            const std::int64_t n = page.presses();
            // Theta changes in runs of 500 and 200 presses. The tick is off for the last 500 of
            // each 2000, where the counts pool and the values settle.
            page.Press(n % 700 < 500 ? "0.7" : "0.2", n % 2000 < 1500);
        }
        // press, RF, theta, 95% low and high, chi-square
        std::vector<std::vector<double>> whole(6);
        // Builds the reference columns from the history itself, one entry per press, in the order
        // in which check refers to them.
        for (std::size_t i = 0; i < page.history().size(); ++i) {
            const linkage::PressStatistics row = page.history().ChartRow(i);
            const double values[] = {static_cast<double>(row.press),     row.rf,
                                     page.history().Theta(i),            linkage::results::BandLow(row),
                                     linkage::results::BandHigh(row),    linkage::results::ChiSquareOrGap(row)};
            for (std::size_t k = 0; k < 6; ++k) whole[k].push_back(values[k]);
        }
        ASSERT_EQ(whole[0].size(), presses);
        const std::vector<double>& block = page.ChartSeries();
        const std::size_t r = static_cast<std::size_t>(block[0]), c = static_cast<std::size_t>(block[1]);
        // The block holds two counts, then five columns of r values for the RF chart and two of c
        // values for the chi-square chart. The two charts are thinned separately, so r and c may
        // differ.
        ASSERT_EQ(block.size(), 2 + 5 * r + 2 * c);
        if (presses <= 4000) {
            EXPECT_EQ(r, presses);
            EXPECT_EQ(c, presses);
        } else {
            EXPECT_LT(r, presses / 2) << "thinned";
            EXPECT_LT(c, presses / 2) << "thinned";
        }
        // Compares one chart's columns, which lie back to back from offset at, with the matching
        // columns of whole. The first column must be the press numbers, as they are used to look
        // up the others.
        const auto check = [&](std::size_t at, std::size_t count, std::initializer_list<std::size_t> columns) {
            const double* press = &block[at];
            EXPECT_EQ(press[0], 1);
            EXPECT_EQ(press[count - 1], static_cast<double>(presses));
            std::size_t k = 0;
            for (const std::size_t column : columns) {
                // Moves one column on at each pass: with 40 presses the third RF column starts at
                // 2 + 2 * 40 = 82.
                const double* values = &block[at + k++ * count];
                const std::vector<double>& all = whole[column];
                double lowest = INFINITY, highest = -INFINITY, drawnLowest = INFINITY, drawnHighest = -INFINITY;
                for (const double v : all) {
                    if (std::isfinite(v)) lowest = std::min(lowest, v), highest = std::max(highest, v);
                }
                for (std::size_t i = 0; i < count; ++i) {
                    if (i > 0) {
                        ASSERT_LT(press[i - 1], press[i]);
                    }
                    // Presses are numbered from 1 and whole is indexed from 0, so press 40 is
                    // entry 39.
                    const double v = all[static_cast<std::size_t>(press[i]) - 1];
                    if (std::isnan(v)) {
                        EXPECT_TRUE(std::isnan(values[i])) << "press " << press[i];
                    } else {
                        EXPECT_EQ(values[i], v) << "press " << press[i] << " column " << column;
                        drawnLowest = std::min(drawnLowest, v), drawnHighest = std::max(drawnHighest, v);
                    }
                }
                // Exact equality is meant: thinning may drop points but must keep the extreme
                // values themselves, or spikes would vanish from the chart.
                EXPECT_EQ(drawnLowest, lowest) << "column " << column;
                EXPECT_EQ(drawnHighest, highest) << "column " << column;
            }
        };
        check(2, r, {0, 1, 2, 3, 4});
        // The chi-square chart follows the five RF columns, at offset 202 when r is 40.
        check(2 + 5 * r, c, {0, 5});
    }
}

TEST(DemoPage, DescriptionGivesEachIndividualHerRelationsByPlace) {
    const std::string description = linkage::web::PageDescription();
    // The k-th individual's entry, from its "{" to its "}".
    const auto entry = [&](int k) {
        // Starts at the list's key so that a similar entry earlier in the text is not counted,
        // then steps forward k + 1 times to reach entry k.
        std::size_t at = description.find(R"("individuals":[)");
        for (int n = 0; n <= k; ++n) at = description.find(R"({"g":)", at + 1);
        return description.substr(at, description.find('}', at) - at + 1);
    };
    const auto field = [](const std::string& text, const std::string& name) {
        // Skips the name, its two quotes and the colon; stoi then stops by itself at the comma or
        // brace after the number.
        return std::stoi(text.substr(text.find("\"" + name + "\":") + name.size() + 3));
    };
    struct Case {
        int g, i;                       // generation and position in the diagram
        int mother, daughter, before, after;  // as (generation, position) turned to list places
        int sister, sisters;
    };
    // A relation that does not exist is -1, as for the founder's mother or a daughter in the last
    // generation. Neighbours go by row and not by family: (3, 6) is followed by (3, 7), who has
    // another mother. The daughter named is the first of the pair, so (4, 16) points to (5, 31).
    const Case cases[] = {
        {0, 1, -1, Heap(1, 1), -1, -1, 1, 1},
        {1, 1, Heap(0, 1), Heap(2, 1), -1, Heap(1, 2), 1, 2},
        {1, 2, Heap(0, 1), Heap(2, 3), Heap(1, 1), -1, 2, 2},
        {3, 6, Heap(2, 3), Heap(4, 11), Heap(3, 5), Heap(3, 7), 2, 2},
        {4, 16, Heap(3, 8), Heap(5, 31), Heap(4, 15), -1, 2, 2},
        {5, 1, Heap(4, 1), -1, -1, Heap(5, 2), 1, 2},
        {5, 32, Heap(4, 16), -1, Heap(5, 31), -1, 2, 2},
    };
    for (const Case& c : cases) {
        const std::string text = entry(Heap(c.g, c.i));
        EXPECT_EQ(field(text, "g"), c.g) << text;
        EXPECT_EQ(field(text, "i"), c.i) << text;
        EXPECT_EQ(field(text, "mother"), c.mother) << text;
        EXPECT_EQ(field(text, "daughter"), c.daughter) << text;
        EXPECT_EQ(field(text, "before"), c.before) << text;
        EXPECT_EQ(field(text, "after"), c.after) << text;
        EXPECT_EQ(field(text, "sister"), c.sister) << text;
        EXPECT_EQ(field(text, "sisters"), c.sisters) << text;
    }
}

TEST(DemoPage, JsonStringEscapesWhatJsonMust) {
    EXPECT_EQ(JsonString("a\"b\\c\n\x01\xc3\xa4"), "\"a\\\"b\\\\c\\n\\u0001\xc3\xa4\"");
}

}  // namespace
