# Runs the program where no window can be opened and expects one line on
# standard error and exit code 1, never a crash.
#   cmake -DPROGRAM=<linkage-demo> -P no_display_test.cmake
# A platform name with control characters is echoed escaped, never raw.
string(ASCII 27 escape)
set(coloured "none${escape}[31m\\x1bsuch")
foreach(setting "QT_QPA_PLATFORM=xcb;DISPLAY=:9876" "QT_QPA_PLATFORM=xcb;DISPLAY=" "QT_QPA_PLATFORM=nonesuch"
                "QT_QPA_PLATFORM=${coloured}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env ${setting} ${PROGRAM}
    RESULT_VARIABLE code
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    TIMEOUT 60)
  if(NOT code STREQUAL "1")
    message(FATAL_ERROR "${setting}: exit '${code}', expected 1\nstderr: ${err}")
  endif()
  if(NOT err MATCHES "^linkage-demo: [^\n]+\n$")
    message(FATAL_ERROR "${setting}: expected one line on standard error, got:\n${err}")
  endif()
  if(setting MATCHES "none" AND err MATCHES "${escape}")
    message(FATAL_ERROR "${setting}: a control character reached the terminal raw:\n${err}")
  endif()
  if(setting MATCHES "${escape}" AND NOT err MATCHES "none\\\\x1b\\[31m\\\\\\\\x1bsuch")
    message(FATAL_ERROR "${setting}: expected the platform's name escaped, got:\n${err}")
  endif()
  if(NOT out STREQUAL "")
    message(FATAL_ERROR "${setting}: unexpected standard output:\n${out}")
  endif()
  message(STATUS "${setting}: ${err}")
endforeach()
