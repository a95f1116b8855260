// The instructions window's text: the lines of ui/instructions.txt, which
// the desktop window compiles in as a resource and the web page shows too.
#pragma once

#include <string_view>
#include <vector>

namespace linkage::diagram {

/// The instruction lines in order, trailing blanks kept; the file's final
/// newline ends the last line and starts none. Cannot fail.
std::vector<std::string_view> InstructionLines();

}  // namespace linkage::diagram
