// The instructions window's text: the lines of instructions.txt, which
// both the desktop window and the web page show.
#pragma once

#include <string_view>
#include <vector>

namespace linkage::window {

/// The instruction lines in order, trailing blanks kept; the file's final
/// newline ends the last line and starts none. Cannot fail.
std::vector<std::string_view> InstructionLines();

}  // namespace linkage::window
