// Input echoed in a message, made safe to print on a terminal.
#pragma once

#include <string>
#include <string_view>

namespace linkage::batch {

/// `text` with every byte kept, but each control character (C0, DEL and the
/// C1 range) and each byte that is not part of valid UTF-8 written as a
/// four-character escape "\xHH" (lower-case hex), so that an echoed script
/// line or argument can neither drive the terminal nor split a line or a
/// tab-separated field. Everything else, backslashes included, is copied
/// unchanged, so an ordinary text reads exactly as typed. Cannot fail.
std::string EscapedText(std::string_view text);

}  // namespace linkage::batch
