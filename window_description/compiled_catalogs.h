// The catalogs under translations/ as the build compiles them
// (cmake/CompileCatalogs.cmake writes compiled_catalogs.cpp); only
// translation.cpp reads them.
#pragma once

#include <span>
#include <string_view>

#include "translation.h"

namespace linkage::window::compiled {

/// The template's English texts, each once.
std::span<const std::string_view> EnglishTexts();

/// The codes of the compiled catalogs ("de", "pt_BR", ...), in file order.
std::span<const std::string_view> CatalogCodes();

/// Catalog `code`'s translation of each of EnglishTexts(), in that order;
/// empty where the entry is fuzzy or untranslated. Empty for an unknown code.
std::span<const std::string_view> Translations(std::string_view code);

}  // namespace linkage::window::compiled
