// The decimal separator of the machine's locale, read one way for the
// desktop window and linkage-batch alike, so both read and write theta, RF
// and the chi-square the same way on the same machine.
#pragma once

#include <span>
#include <string_view>
#include <utility>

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

/// The decimal separator, by the rule of DecimalSeparatorFrom, that locale
/// data writes for `tag`, a language tag as a browser lists it: a language
/// ("de") or a language and a two-letter region ("de-DE"), in their canonical
/// case, the region one whose data writes its language's separator. '\0'
/// where the tag has any other form, its language is not in the table, or
/// its region writes another separator (RegionsLeftToTheBrowser), so that
/// the caller asks its own locale data. Lets the web page know its
/// separator without the browser's first use of Intl, which costs it tens
/// of milliseconds at start-up. Cannot fail.
char LanguageDecimalSeparator(std::string_view tag);

/// Every language LanguageDecimalSeparator knows and its separator, sorted.
std::span<const std::pair<std::string_view, char>> LanguageSeparatorTable();

/// The language and region tags LanguageDecimalSeparator leaves to the
/// caller although it knows their language, sorted.
std::span<const std::string_view> RegionsLeftToTheBrowser();

}  // namespace linkage
