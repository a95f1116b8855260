// Standard output that stops the work the moment it fails.
#pragma once

#include <iosfwd>
#include <string_view>

namespace linkage::batch {

/// Writes `text` to `out` and, with `flush`, pushes it out. Throws BatchError
/// "cannot write to standard output: <reason>" with exit code 1 as soon as
/// the stream fails (a full disk, /dev/full, a closed pipe), so that a run
/// ends within one buffered block of the failure instead of working on.
void WriteOut(std::ostream& out, std::string_view text, bool flush = false);

/// Flushes `out`, failing as WriteOut does.
void FlushOut(std::ostream& out);

}  // namespace linkage::batch
