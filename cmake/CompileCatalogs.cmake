# Compiles the translators' catalogs (translations/*.po) into C++ tables:
# the template's English texts once, and for each catalog its translations
# in the same order (an empty one where the catalog has none), so the English
# is not stored once per language. A catalog's strings are already C-escaped
# and are copied as they stand; a fuzzy entry, an untranslated one and the
# header are left out, as gettext leaves them out.
#
#   linkage_compile_catalogs(OUTPUT <file.cpp> TEMPLATE <file.pot> CATALOGS <a.po>...)

# The entries of `po_file` as two lists, the msgids and their msgstrs, each
# an adjacent-literal C++ expression.
function(_linkage_catalog_entries po_file ids_var strs_var)
  file(READ ${po_file} content)
  # CMake lists split at ";" and treat "[" "]" specially; inside the
  # literals they become octal escapes, which mean the same characters.
  string(REPLACE ";" "\\073" content "${content}")
  string(REPLACE "[" "\\133" content "${content}")
  string(REPLACE "]" "\\135" content "${content}")
  string(REPLACE "\n" ";" lines "${content};")
  set(ids "")
  set(strs "")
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
        list(APPEND ids "${id}")
        list(APPEND strs "${str}")
      endif()
      set(fuzzy FALSE)
      set(field "")
    elseif(line MATCHES "^msg")
      # msgctxt and plural forms: the program uses neither.
      message(FATAL_ERROR "${po_file}: unsupported line: ${line}")
    endif()
  endforeach()
  set(${ids_var} "${ids}" PARENT_SCOPE)
  set(${strs_var} "${strs}" PARENT_SCOPE)
endfunction()

function(linkage_compile_catalogs)
  cmake_parse_arguments(ARG "" "OUTPUT;TEMPLATE" "CATALOGS" ${ARGN})
  # The template's entries all have an empty msgstr; read its msgids with
  # every entry counted.
  file(READ ${ARG_TEMPLATE} template)
  string(REGEX REPLACE "msgstr \"\"\n\n" "msgstr \"-\"\n\n" template "${template}")
  string(REGEX REPLACE "msgstr \"\"\n$" "msgstr \"-\"\n" template "${template}")
  file(WRITE ${ARG_OUTPUT}.template "${template}\n")
  _linkage_catalog_entries(${ARG_OUTPUT}.template english unused)
  file(REMOVE ${ARG_OUTPUT}.template)
  set(english_table "")
  foreach(id IN LISTS english)
    string(APPEND english_table "    ${id},\n")
  endforeach()

  set(tables "")
  set(codes "")
  set(lookups "")
  foreach(po_file IN LISTS ARG_CATALOGS)
    get_filename_component(code ${po_file} NAME_WE)
    _linkage_catalog_entries(${po_file} ids strs)
    set(column "")
    foreach(id IN LISTS english)
      list(FIND ids "${id}" at)
      if(at EQUAL -1)
        string(APPEND column "    {},\n")
      else()
        list(GET strs ${at} str)
        string(APPEND column "    ${str},\n")
      endif()
    endforeach()
    string(APPEND tables "constexpr std::string_view k_${code}[] = {\n${column}};\n\n")
    string(APPEND codes "\"${code}\", ")
    string(APPEND lookups "    if (code == \"${code}\") return k_${code};\n")
  endforeach()
  set(source "// Made by CMake from translations/; edit the catalogs there, not this file.
#include \"compiled_catalogs.h\"

namespace linkage::window::compiled {

namespace {

constexpr std::string_view kEnglish[] = {
${english_table}};

${tables}constexpr std::string_view kCodes[] = {${codes}};

}  // namespace

std::span<const std::string_view> EnglishTexts() { return kEnglish; }

std::span<const std::string_view> CatalogCodes() { return kCodes; }

std::span<const std::string_view> Translations(std::string_view code) {
${lookups}    return {};
}

}  // namespace linkage::window::compiled
")
  # Written only when changed, so that a configure run rebuilds nothing else.
  file(WRITE ${ARG_OUTPUT}.new "${source}")
  file(COPY_FILE ${ARG_OUTPUT}.new ${ARG_OUTPUT} ONLY_IF_DIFFERENT)
  file(REMOVE ${ARG_OUTPUT}.new)
endfunction()
