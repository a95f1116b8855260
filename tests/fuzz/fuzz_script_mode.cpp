// Script mode on any bytes: every line is answered with one line of
// printable text (tabs only between fields) or the run stops with a message
// naming the line; nothing else escapes and nothing crashes.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "batch_error.h"
#include "escaped_text.h"
#include "script_mode.h"

namespace {

// What reaches a terminal: no control character but the tab and the line end.
void CheckPrintable(const std::string& text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t' && c != '\n') || byte == 0x7f) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const char separator = (data[0] & 1) != 0 ? ',' : '.';
    std::istringstream script(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    std::ostringstream out;
    std::size_t lines = 0;
    for (std::size_t i = 1; i < size; ++i) lines += data[i] == '\n' ? 1 : 0;
    try {
        linkage::batch::RunScript(script, "fuzz", out, separator);
    } catch (const linkage::batch::BatchError& error) {
        CheckPrintable(linkage::batch::EscapedText(error.message()));
        if (error.message().rfind("fuzz, line ", 0) != 0) std::abort();
    }
    const std::string written = out.str();
    CheckPrintable(written);
    std::size_t answers = 0;
    for (const char c : written) answers += c == '\n' ? 1 : 0;
    if (answers > lines + 1) std::abort();  // at most one answer per line (the last may lack its '\n')
    return 0;
}
