# Compiles the translators' catalogs (translations/*.po) into C++ tables:
# each entry's English text and its translation become two string literals.
# A catalog's strings are already C-escaped, so they are copied as they
# stand; a fuzzy entry, an untranslated one and the header are left out,
# as gettext leaves them out.
#
#   linkage_compile_catalogs(OUTPUT <file.cpp> CATALOGS <a.po>...)

function(_linkage_catalog_entries po_file out_var)
  file(READ ${po_file} content)
  # CMake lists split at ";" and treat "[" "]" specially; inside the
  # literals they become octal escapes, which mean the same characters.
  string(REPLACE ";" "\\073" content "${content}")
  string(REPLACE "[" "\\133" content "${content}")
  string(REPLACE "]" "\\135" content "${content}")
  string(REPLACE "\n" ";" lines "${content};")
  set(entries "")
  set(fuzzy FALSE)
  set(id "")
  set(str "")
  set(field "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^#,.*fuzzy")
      set(fuzzy TRUE)
    elseif(line MATCHES "^msgid (\".*\")$")
      set(id "${CMAKE_MATCH_1}")
      set(field id)
    elseif(line MATCHES "^msgstr (\".*\")$")
      set(str "${CMAKE_MATCH_1}")
      set(field str)
    elseif(line MATCHES "^(\".*\")$")
      if(field STREQUAL "id")
        string(APPEND id " ${CMAKE_MATCH_1}")
      elseif(field STREQUAL "str")
        string(APPEND str " ${CMAKE_MATCH_1}")
      endif()
    elseif(line STREQUAL "")
      if(field STREQUAL "str" AND NOT fuzzy AND NOT id STREQUAL "\"\"" AND NOT str MATCHES "^(\"\" ?)+$")
        string(APPEND entries "    {${id},\n     ${str}},\n")
      endif()
      set(fuzzy FALSE)
      set(field "")
    elseif(line MATCHES "^msg")
      # msgctxt and plural forms: the program uses neither.
      message(FATAL_ERROR "${po_file}: unsupported line: ${line}")
    endif()
  endforeach()
  set(${out_var} "${entries}" PARENT_SCOPE)
endfunction()

function(linkage_compile_catalogs)
  cmake_parse_arguments(ARG "" "OUTPUT" "CATALOGS" ${ARGN})
  set(tables "")
  set(codes "")
  set(lookups "")
  foreach(po_file IN LISTS ARG_CATALOGS)
    get_filename_component(code ${po_file} NAME_WE)
    _linkage_catalog_entries(${po_file} entries)
    string(APPEND tables "constexpr CatalogEntry k_${code}[] = {\n${entries}};\n\n")
    string(APPEND codes "\"${code}\", ")
    string(APPEND lookups "    if (code == \"${code}\") return k_${code};\n")
  endforeach()
  set(source "// Made by CMake from translations/*.po; edit those files, not this one.
#include \"compiled_catalogs.h\"

namespace linkage::window::compiled {

namespace {

${tables}constexpr std::string_view kCodes[] = {${codes}};

}  // namespace

std::span<const std::string_view> CatalogCodes() { return kCodes; }

std::span<const CatalogEntry> Catalog(std::string_view code) {
${lookups}    return {};
}

}  // namespace linkage::window::compiled
")
  # Written only when changed, so that a configure run rebuilds nothing else.
  file(WRITE ${ARG_OUTPUT}.new "${source}")
  file(COPY_FILE ${ARG_OUTPUT}.new ${ARG_OUTPUT} ONLY_IF_DIFFERENT)
  file(REMOVE ${ARG_OUTPUT}.new)
endfunction()
