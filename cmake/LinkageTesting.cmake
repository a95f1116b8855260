# How every test program is registered, one helper per test framework.
#
#   linkage_add_gtest(<name> SOURCES <file>... [LIBRARIES <target>...] [FILTER <gtest filter>]
#                     [PREFIX <prefix>] [LABEL <label>] [ENVIRONMENT <NAME=value>] [TIMEOUT <seconds>])
#
# Adds the GoogleTest executable <name> from SOURCES, linked to LIBRARIES and
# GoogleTest's main, and registers each of its cases (those FILTER selects)
# with CTest as it discovers them, with the label, environment setting and
# time limit given (one each: discovered tests take no lists), each name
# after PREFIX where one is given (a second build of the same cases). Cross builds
# discover and run the cases through CMAKE_CROSSCOMPILING_EMULATOR; under
# node the executable links linkage_node_program.
#
#   linkage_add_window_test(<name> SOURCES <file>... [LIBRARIES <target>...] [NO_RUN]
#                           [ARGS <argument>...] [LABELS <label>...]
#                           [ENVIRONMENT <NAME=value>...] [TIMEOUT <seconds>])
#
# Adds the window test <name>, a Qt Test executable (moc run on its
# sources), and registers it as ui_<name>, run with ARGS on the offscreen
# platform; NO_RUN only adds the executable. A window test waits on events
# that may never come, so it always has a time limit: TIMEOUT, else 60 s. A
# QSKIP counts as skipped, not passed.
#
#   linkage_add_window_test_run(<test name> <executable> [ARGS ...] [LABELS ...]
#                               [ENVIRONMENT ...] [TIMEOUT <seconds>])
#
# Registers one more run of an executable added so, under the same rules.
#
#   linkage_add_node_tests(<prefix> GLOB <pattern> [LABELS <label>...] [ENVIRONMENT <NAME=value>...]
#                          [RESOURCE_LOCK <name>] [TIMEOUT <seconds>])
#
# Registers each file of browser tests that GLOB matches (a file added later
# is picked up at the next build) as the test <prefix><file's name less
# .test.mjs>, run by scripts/node-test-strict.sh in the file's folder: a
# test skipped, marked todo or not run at all fails it. RESOURCE_LOCK runs
# the files one at a time; TIMEOUT defaults to 30 minutes. GLOB must match
# a file.
#
#   linkage_add_node_unit_tests(<prefix> GLOB <pattern>... [TIMEOUT <seconds>])
#
# Registers each file of plain node unit tests that the GLOBs match, each
# named <module>.test.mjs after the module it tests and kept in the folder
# that mirrors the module's, as the test <prefix><module>, labelled
# web-unit, run the same strict way. A unit test needs node alone
# (node:test, node:assert and the module under test: no browser, no npm
# package), so the files run side by side and before the browser tests'
# packages are installed. TIMEOUT defaults to 2 minutes. Matching no file
# is allowed: a folder may have none yet.
#
#   linkage_add_command_test(<name> COMMAND <program> [<argument>...] [LABELS <label>...]
#                            [ENVIRONMENT <NAME=value>...] [TIMEOUT <seconds>] [RUN_SERIAL]
#                            [WORKING_DIRECTORY <folder>] [FIXTURES_SETUP <name>...]
#                            [FIXTURES_REQUIRED <name>...] [FAIL_REGULAR_EXPRESSION <regex>...])
#
# Registers a test that runs one command, a shell script, a CMake script (-P)
# or a tool, and passes when it exits 0 (and prints nothing that
# FAIL_REGULAR_EXPRESSION matches). A command may wait on a display, a bus
# or a package tool that never answers, so it always has a time limit:
# TIMEOUT, else 2 minutes. RUN_SERIAL runs it with nothing else beside it.
include_guard(GLOBAL)
include(GoogleTest)

function(linkage_add_gtest name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "FILTER;PREFIX;LABEL;ENVIRONMENT;TIMEOUT" "SOURCES;LIBRARIES")
  if(NOT arg_SOURCES OR arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "linkage_add_gtest(${name}): SOURCES missing or unknown arguments '${arg_UNPARSED_ARGUMENTS}'")
  endif()
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} GTest::gtest_main linkage_options linkage_node_program)
  set(properties)
  foreach(keyword LABEL ENVIRONMENT TIMEOUT)
    if(arg_${keyword})
      string(REPLACE LABEL LABELS property ${keyword})
      list(APPEND properties ${property} ${arg_${keyword}})
    endif()
  endforeach()
  set(filter)
  if(arg_FILTER)
    set(filter TEST_FILTER ${arg_FILTER})
  endif()
  if(arg_PREFIX)
    list(APPEND filter TEST_PREFIX ${arg_PREFIX})
  endif()
  if(properties)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 ${filter} PROPERTIES ${properties})
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 ${filter})
  endif()
endfunction()

function(linkage_add_window_test_run test_name executable)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "TIMEOUT" "ARGS;LABELS;ENVIRONMENT")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "linkage_add_window_test_run(${test_name}): unknown arguments '${arg_UNPARSED_ARGUMENTS}'")
  endif()
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 60)
  endif()
  add_test(NAME ${test_name} COMMAND ${executable} ${arg_ARGS})
  set(environment QT_QPA_PLATFORM=offscreen ${arg_ENVIRONMENT})
  # QSKIP passes the run; reported as skipped, a strict run refuses it.
  set_tests_properties(${test_name} PROPERTIES TIMEOUT ${arg_TIMEOUT} ENVIRONMENT "${environment}"
                                               SKIP_REGULAR_EXPRESSION "SKIP   : ")
  if(arg_LABELS)
    set_tests_properties(${test_name} PROPERTIES LABELS "${arg_LABELS}")
  endif()
endfunction()

function(linkage_add_window_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "NO_RUN" "TIMEOUT" "SOURCES;LIBRARIES;ARGS;LABELS;ENVIRONMENT")
  if(NOT arg_SOURCES OR arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "linkage_add_window_test(${name}): SOURCES missing or unknown arguments '${arg_UNPARSED_ARGUMENTS}'")
  endif()
  add_executable(${name} ${arg_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} Qt6::Test linkage_options)
  if(arg_NO_RUN)
    return()
  endif()
  set(forwarded)
  foreach(keyword TIMEOUT ARGS LABELS ENVIRONMENT)
    if(arg_${keyword})
      list(APPEND forwarded ${keyword} ${arg_${keyword}})
    endif()
  endforeach()
  linkage_add_window_test_run(ui_${name} ${name} ${forwarded})
endfunction()

function(linkage_add_node_tests prefix)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "GLOB;RESOURCE_LOCK;TIMEOUT" "LABELS;ENVIRONMENT")
  if(NOT arg_GLOB OR arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "linkage_add_node_tests(${prefix}): GLOB missing or unknown arguments '${arg_UNPARSED_ARGUMENTS}'")
  endif()
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 1800)
  endif()
  file(GLOB files LIST_DIRECTORIES false CONFIGURE_DEPENDS ${arg_GLOB})
  if(NOT files)
    message(FATAL_ERROR "linkage_add_node_tests(${prefix}): nothing matches ${arg_GLOB}")
  endif()
  _linkage_add_node_test_files(${prefix} "${files}" ${arg_TIMEOUT})
  foreach(file IN LISTS files)
    string(REGEX REPLACE "^.*/|\\.test\\.mjs$" "" name ${file})
    foreach(property LABELS ENVIRONMENT RESOURCE_LOCK)
      if(arg_${property})
        set_tests_properties(${prefix}${name} PROPERTIES ${property} "${arg_${property}}")
      endif()
    endforeach()
  endforeach()
endfunction()

# Each file as the test <prefix><file's name less .test.mjs>, run strictly
# in its folder.
function(_linkage_add_node_test_files prefix files timeout)
  foreach(file IN LISTS files)
    get_filename_component(folder ${file} DIRECTORY)
    string(REGEX REPLACE "^.*/|\\.test\\.mjs$" "" name ${file})
    add_test(NAME ${prefix}${name} COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/node-test-strict.sh ${file}
             WORKING_DIRECTORY ${folder})
    set_tests_properties(${prefix}${name} PROPERTIES TIMEOUT ${timeout})
  endforeach()
endfunction()

function(linkage_add_node_unit_tests prefix)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "TIMEOUT" "GLOB")
  if(NOT arg_GLOB OR arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "linkage_add_node_unit_tests(${prefix}): GLOB missing or unknown arguments '${arg_UNPARSED_ARGUMENTS}'")
  endif()
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 120)
  endif()
  file(GLOB files LIST_DIRECTORIES false CONFIGURE_DEPENDS ${arg_GLOB})
  _linkage_add_node_test_files(${prefix} "${files}" ${arg_TIMEOUT})
  foreach(file IN LISTS files)
    string(REGEX REPLACE "^.*/|\\.test\\.mjs$" "" name ${file})
    set_tests_properties(${prefix}${name} PROPERTIES LABELS web-unit)
  endforeach()
endfunction()

function(linkage_add_command_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "RUN_SERIAL" "TIMEOUT;WORKING_DIRECTORY"
                        "COMMAND;LABELS;ENVIRONMENT;FIXTURES_SETUP;FIXTURES_REQUIRED;FAIL_REGULAR_EXPRESSION")
  if(NOT arg_COMMAND OR arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "linkage_add_command_test(${name}): COMMAND missing or unknown arguments '${arg_UNPARSED_ARGUMENTS}'")
  endif()
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 120)
  endif()
  set(folder)
  if(arg_WORKING_DIRECTORY)
    set(folder WORKING_DIRECTORY ${arg_WORKING_DIRECTORY})
  endif()
  add_test(NAME ${name} COMMAND ${arg_COMMAND} ${folder})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${arg_TIMEOUT})
  if(arg_RUN_SERIAL)
    set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE)
  endif()
  foreach(property LABELS ENVIRONMENT FIXTURES_SETUP FIXTURES_REQUIRED FAIL_REGULAR_EXPRESSION)
    if(arg_${property})
      set_tests_properties(${name} PROPERTIES ${property} "${arg_${property}}")
    endif()
  endforeach()
endfunction()
