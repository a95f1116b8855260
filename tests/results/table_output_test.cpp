#include "table_output.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

namespace linkage::results {
namespace {

// Each text reads back as the same double; these are printf's %.17g.
TEST(TableOutput, FullPrecisionIsPercent17gAndReadsBack) {
    struct Case {
        double value;
        const char* text;
    };
    static constexpr Case kCases[] = {
        {0.0, "0"},
        {1.0, "1"},
        {-0.5, "-0.5"},
        {0.1, "0.10000000000000001"},
        {1.0 / 3.0, "0.33333333333333331"},
        {0.16129032258064516, "0.16129032258064516"},
        {2.5e-05, "2.5000000000000001e-05"},
        {1e300, "1.0000000000000001e+300"},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(FullPrecision(c.value), c.text);
        EXPECT_EQ(std::strtod(FullPrecision(c.value).c_str(), nullptr), c.value) << c.text;
    }
}

TEST(TableOutput, FixedAndSignificantRoundLikePrintf) {
    struct Case {
        std::string text, expected;
    };
    const Case cases[] = {
        {Fixed(0.16129, 4), "0.1613"},
        {Fixed(2.5, 0), "2"},  // an exact tie goes to even
        {Fixed(0.125, 2), "0.12"},
        {Fixed(-0.00001, 3), "-0.000"},
        {Fixed(1e22, 0), "10000000000000000000000"},
        {Significant(0.00012345678, 4), "0.0001235"},
        {Significant(123456, 4), "1.235e+05"},
        {Significant(0.5, 4), "0.5"},
        {Significant(1.234e-300, 4), "1.234e-300"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
    // The largest double in fixed notation: 309 integer digits, none cut.
    const std::string largest = Fixed(std::numeric_limits<double>::max(), 3);
    EXPECT_EQ(largest.size(), 313u);
    EXPECT_EQ(largest.substr(0, 20), "17976931348623157081");
    EXPECT_EQ(largest.substr(309), ".000");
}

TEST(TableOutput, AlignedTableRightAlignsUnderNamesTwoSpacesApart) {
    const AlignedTable table({{"n", 3}, {"value", 2}, {"x", 0}});
    EXPECT_EQ(table.Header(), "  n  value  x");
    EXPECT_EQ(table.Row({"7", "1.5", "ab"}), "  7    1.5  ab");
    // A cell too wide pushes the rest right instead of being cut; cells
    // beyond the columns are dropped, a short row simply ends.
    EXPECT_EQ(table.Row({"1234", "1", "y", "extra"}), "1234      1  y");
    EXPECT_EQ(table.Row({"1"}), "  1");
}

TEST(TableOutput, CsvLineJoinsFieldsWithCommasKeepingEmptyOnes) {
    EXPECT_EQ(CsvLine({}), "");
    EXPECT_EQ(CsvLine({"press"}), "press");
    EXPECT_EQ(CsvLine({"1", "", "0.5", ""}), "1,,0.5,");
}

TEST(TableOutput, DecimalWidthCountsDigits) {
    struct Case {
        std::int64_t count;
        std::size_t width;
    };
    static constexpr Case kCases[] = {
        {0, 1}, {9, 1}, {10, 2}, {99, 2}, {100, 3}, {std::numeric_limits<std::int64_t>::max(), 19},
    };
    for (const Case& c : kCases) EXPECT_EQ(DecimalWidth(c.count), c.width) << c.count;
}

}  // namespace
}  // namespace linkage::results
