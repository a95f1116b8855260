#include "instruction_lines.h"

#include <gtest/gtest.h>

#include "known_instruction_lines.h"

namespace {

using linkage::window::InstructionLines;

TEST(InstructionLines, KnownLinesWithTheirTrailingBlanks) {
    const auto& known = linkage::test_support::KnownInstructions();
    const auto lines = InstructionLines();
    ASSERT_EQ(lines.size(), known.lineCount);
    for (const auto& line : known.lines) {
        EXPECT_EQ(lines[static_cast<std::size_t>(line.number - 1)], line.text) << "line " << line.number;
    }
}

}  // namespace
