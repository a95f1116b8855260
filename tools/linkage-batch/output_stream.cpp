#include "output_stream.h"

#include <cerrno>
#include <cstring>
#include <ostream>
#include <string>

#include "batch_error.h"

namespace linkage::batch {
namespace {

// errno is cleared first, so that a failure that set none is not blamed on
// an older one.
void Check(std::ostream& out) {
    if (out) return;
    const int error = errno != 0 ? errno : EIO;
    throw BatchError(std::string("cannot write to standard output: ") + std::strerror(error), kExitWriteFailed);
}

}  // namespace

void WriteOut(std::ostream& out, std::string_view text, bool flush) {
    errno = 0;
    out << text;
    if (flush) out.flush();
    Check(out);
}

void FlushOut(std::ostream& out) {
    errno = 0;
    out.flush();
    Check(out);
}

}  // namespace linkage::batch
