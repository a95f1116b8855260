// The decimal separator of the machine's locale, read one way for the
// desktop window and linkage-batch alike, so both read and write theta, RF
// and the chi-square the same way on the same machine.
#pragma once

#include <string_view>

namespace linkage {

/// The separator a locale's decimal point gives: its one byte when it is a
/// single ASCII character; '.' when it is empty, longer, or outside ASCII,
/// which the one-byte texts of the core cannot carry. Cannot fail.
char DecimalSeparatorFrom(std::string_view localePoint);

/// Whether `c` may stand as the decimal separator of texts the program
/// writes and reads back (linkage-batch's --separator, a session link's):
/// printable ASCII that no number could contain, so no digit, sign, 'e' or
/// 'E', blank or control character. Cannot fail.
bool UsableDecimalSeparator(char c);

/// The decimal separator of the numeric locale that the environment selects
/// (LC_ALL, else LC_NUMERIC, else LANG, as the C library reads them), by the
/// rule of DecimalSeparatorFrom; '.' when that locale cannot be loaded. The
/// other categories play no part, so one naming a missing locale does not
/// matter. Leaves the
/// program's own locale as it found it, so that every other number the
/// program writes keeps the point. Cannot fail.
char LocaleDecimalSeparator();

}  // namespace linkage
