# cmake -DGENERATED=<file> -DDOCUMENT=<docs/architecture.md> [-DUPDATE=ON] -P check_layers.cmake
#
# Compares the text between the layer markers of DOCUMENT with GENERATED (the
# table written from the build's targets when configuring). Fails, printing
# the expected text, when they differ; with UPDATE=ON replaces the document's
# text instead.
set(begin_marker "<!-- layers: begin -->\n")
set(end_marker "<!-- layers: end -->")

foreach(file IN ITEMS GENERATED DOCUMENT)
  if(NOT EXISTS "${${file}}")
    message(FATAL_ERROR "${file} '${${file}}' does not exist; configure the build again.")
  endif()
endforeach()
file(READ ${GENERATED} expected)
file(READ ${DOCUMENT} document)

string(FIND "${document}" "${begin_marker}" begin)
string(FIND "${document}" "${end_marker}" end)
if(begin EQUAL -1 OR end EQUAL -1 OR end LESS begin)
  message(FATAL_ERROR "${DOCUMENT} lacks the markers '${begin_marker}' and '${end_marker}' around the layer table.")
endif()
string(LENGTH "${begin_marker}" length)
math(EXPR first "${begin} + ${length}")
math(EXPR size "${end} - ${first}")
string(SUBSTRING "${document}" ${first} ${size} current)

if(current STREQUAL expected)
  return()
endif()
if(UPDATE)
  string(SUBSTRING "${document}" 0 ${first} head)
  string(SUBSTRING "${document}" ${end} -1 tail)
  file(WRITE ${DOCUMENT} "${head}${expected}${tail}")
  message(STATUS "Rewrote the layer table of ${DOCUMENT}.")
  return()
endif()
# Printed as it is, so that it can be compared or copied line for line.
message(NOTICE "The layer table of ${DOCUMENT} differs from the build's targets. Expected between the markers:\n"
               "${begin_marker}${expected}${end_marker}")
message(FATAL_ERROR "Rewrite the table with: cmake --build <build folder> --target update-layers")
