// The catalogs under translations/ as the build compiles them
// (cmake/CompileCatalogs.cmake writes compiled_catalogs.cpp); only
// translation.cpp reads them.
#pragma once

#include <span>
#include <string_view>

#include "translation.h"

namespace linkage::window::compiled {

/// The codes of the compiled catalogs ("de", "pt_BR", ...), in file order.
std::span<const std::string_view> CatalogCodes();

/// The translated entries of catalog `code`; fuzzy and untranslated entries
/// are left out. Empty for an unknown code.
std::span<const CatalogEntry> Catalog(std::string_view code);

}  // namespace linkage::window::compiled
