#include "instruction_lines.h"

#include <gtest/gtest.h>

namespace {

using linkage::window::InstructionLines;

TEST(InstructionLines, FortySixLinesWithTheirTrailingBlanks) {
    struct LineCase {
        int number;  // 1-based
        std::string_view text;
    };
    static constexpr LineCase kLines[] = {
        {1, "Linkage and Linkage Disequilibrium Demonstration"},
        {4, "Please see the QORVID site for conceptual explanation of "},
        {9, "A few pointers to this demo: "},
        {19, "analysed. "},
        {37, "7. Valid ranges for theta are 0 to 0.5"},
        {42, "the available maker information."},
        {43, ""},
        {46, ""},
    };
    const auto lines = InstructionLines();
    ASSERT_EQ(lines.size(), 46u);
    for (const LineCase& c : kLines) {
        EXPECT_EQ(lines[static_cast<std::size_t>(c.number - 1)], c.text) << "line " << c.number;
    }
}

}  // namespace
