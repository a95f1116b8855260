// The instructions window's text as the tests of both editions check it:
// known_instruction_lines.tsv, compiled in here and read by the browser
// tests as it is.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace linkage::test_support {

struct KnownInstructionLine {
    int number;  // 1-based
    std::string text;
};

struct KnownInstructionText {
    std::size_t lineCount = 0;
    std::vector<KnownInstructionLine> lines;  // each to be shown word for word, trailing blanks included
};

/// The table, read once. Throws std::runtime_error naming the line when the
/// file is malformed.
const KnownInstructionText& KnownInstructions();

}  // namespace linkage::test_support
