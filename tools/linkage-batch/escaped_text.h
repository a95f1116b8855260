// Input echoed in a message, made safe to print on a terminal.
#pragma once

#include <string>
#include <string_view>

namespace linkage::batch {

/// `text` with every byte kept, but each control character (C0, DEL and the
/// C1 range), each invisible formatting mark (zero-width characters,
/// bidirectional controls U+200E/F, U+202A-202E and U+2066-2069, the
/// byte-order mark U+FEFF) and each byte that is not part of valid UTF-8
/// written as four-character escapes "\xHH" (lower-case hex, one per byte),
/// so that an echoed script line or argument can neither drive the terminal,
/// reorder or hide part of the line, nor split a line or a tab-separated
/// field. A backslash is doubled, so that a typed "\x09" and a tab differ.
/// Everything else is copied unchanged, so an ordinary text reads exactly as
/// typed. Cannot fail.
std::string EscapedText(std::string_view text);

}  // namespace linkage::batch
