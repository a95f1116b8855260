// Texts that a user sees or hears are written in English in this folder and
// marked N_("...") where they are defined, so that gettext's xgettext finds
// every one of them for the translators' catalogs (xgettext --keyword=N_).
// A text that carries numbers or names is one whole sentence with numbered
// placeholders %1 to %9, never pieced together from fragments: a translation
// may need its words, and so its placeholders, in another order.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

/// Marks a text for the catalogs; the text itself, unchanged.
#define N_(text) text

namespace linkage::window {

/// `pattern` with each %1 .. %9 replaced by the argument of that number (%1
/// by the first); "%%" gives one "%". A placeholder without an argument, and
/// a "%" followed by anything else, are kept as they stand, so a translation
/// that breaks a placeholder shows it instead of losing text. Cannot fail.
std::string FillPlaceholders(std::string_view pattern, std::initializer_list<std::string_view> arguments);

}  // namespace linkage::window
