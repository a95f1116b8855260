# Regenerates translations/linkage.pot from the texts marked N_("...") in the
# toolkit-free sources and the paragraphs of the instructions text, then
# merges it into every catalog: new texts arrive untranslated, changed ones
# as fuzzy with the previous English beside them, and texts no longer used
# are dropped. Run through the build's update-translations target:
#
#   cmake -DSOURCE_DIR=<source> -DWORK_DIR=<build dir> -P UpdateTranslations.cmake
#
# With -DCHECK=ON it changes nothing and fails when the template in
# translations/ is not the one the sources give.

find_program(XGETTEXT xgettext REQUIRED)
find_program(MSGMERGE msgmerge REQUIRED)
find_program(MSGATTRIB msgattrib REQUIRED)

# The instructions window is translated a paragraph at a time, since its
# English lines break mid-sentence; xgettext reads them from a C++ file of
# marked texts made here.
file(READ ${SOURCE_DIR}/window_description/instructions.txt text)
string(REPLACE "\\" "\\\\" text "${text}")
string(REPLACE "\"" "\\\"" text "${text}")
set(marked "")
set(note "// TRANSLATORS: one paragraph of the instructions window. Break lines where a\n// reader would expect them; the window wraps long lines too.\n")
set(paragraph "")
while(NOT text STREQUAL "")
  string(FIND "${text}" "\n" end)
  if(end EQUAL -1)
    string(LENGTH "${text}" end)
  endif()
  string(SUBSTRING "${text}" 0 ${end} line)
  math(EXPR next "${end} + 1")
  string(LENGTH "${text}" length)
  if(next GREATER length)
    set(next ${length})
  endif()
  string(SUBSTRING "${text}" ${next} -1 text)
  if(line STREQUAL "")
    if(NOT paragraph STREQUAL "")
      string(APPEND marked "${note}N_(${paragraph});\n")
    endif()
    set(paragraph "")
  elseif(paragraph STREQUAL "")
    set(paragraph "\"${line}\"")
  else()
    string(APPEND paragraph " \"\\n\" \"${line}\"")
  endif()
endwhile()
if(NOT paragraph STREQUAL "")
  string(APPEND marked "${note}N_(${paragraph});\n")
endif()
file(MAKE_DIRECTORY ${WORK_DIR})
file(WRITE ${WORK_DIR}/instruction_paragraphs.cpp "${marked}")

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
     ${SOURCE_DIR}/core/*.h ${SOURCE_DIR}/core/*.cpp
     ${SOURCE_DIR}/results/*.h ${SOURCE_DIR}/results/*.cpp
     ${SOURCE_DIR}/window_description/*.h ${SOURCE_DIR}/window_description/*.cpp
     ${SOURCE_DIR}/web/*.h ${SOURCE_DIR}/web/*.cpp)
list(SORT sources)
set(template ${SOURCE_DIR}/translations/linkage.pot)
if(CHECK)
  set(template ${WORK_DIR}/linkage.pot)
endif()
execute_process(
  COMMAND ${XGETTEXT} --language=C++ --from-code=UTF-8 --keyword= --keyword=N_ --add-comments=TRANSLATORS:
          --no-location --sort-output --no-wrap --package-name=linkage-demo --msgid-bugs-address=
          --output=${template} ${sources} ${WORK_DIR}/instruction_paragraphs.cpp
  WORKING_DIRECTORY ${SOURCE_DIR}
  COMMAND_ERROR_IS_FATAL ANY)
# The template's date would change on every run and mean nothing.
file(READ ${template} pot)
string(REGEX REPLACE "\"POT-Creation-Date: [^\"]*\"\n" "" pot "${pot}")
string(REPLACE "charset=CHARSET" "charset=UTF-8" pot "${pot}")
file(WRITE ${template} "${pot}")

if(CHECK)
  file(READ ${SOURCE_DIR}/translations/linkage.pot committed)
  if(NOT committed STREQUAL pot)
    message(FATAL_ERROR "translations/linkage.pot does not hold the texts the sources mark; run\n"
                        "  cmake --build <build dir> --target update-translations\n"
                        "and translate the new entries of translations/*.po")
  endif()
  message(STATUS "translations/linkage.pot is up to date")
  return()
endif()

file(GLOB catalogs ${SOURCE_DIR}/translations/*.po)
foreach(catalog IN LISTS catalogs)
  execute_process(COMMAND ${MSGMERGE} --quiet --update --backup=none --previous --no-wrap --sort-output
                          ${catalog} ${template}
                  COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${MSGATTRIB} --no-obsolete --no-wrap --sort-output --output-file=${catalog} ${catalog}
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
message(STATUS "Updated ${template} and ${catalogs}")
