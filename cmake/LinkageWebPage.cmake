# The web edition, one self-contained HTML file, as a target of a native
# build.
#
#   linkage_add_web_page(<target> OUTPUT <html> ASSEMBLE <script> NPM_FOLDER <folder>
#                        [SOURCES <file>...])
#
# Builds this source tree twice more with emscripten, each with its preset
# of CMakePresets.json in a folder of its own under <build>/web-modules:
# `web` for the page's module and the page-parts program, `web-simd` for the
# power worker's module. Then runs `node ASSEMBLE` on them into OUTPUT, which
# gets window-description.json beside it. SOURCES are the files the assembly
# reads itself (script, markup, styles, icon): a change to one assembles the
# page again, and a change to the C++ rebuilds the modules it touches, since
# the two emscripten builds are brought up to date on every build. The npm
# packages the assembly uses are installed into NPM_FOLDER (npm ci) whenever
# its package-lock.json changes. <target> is built by default.
#
# Fails at configure time when emscripten, node or npm is missing
# (scripts/deps.sh web installs them).
include_guard(GLOBAL)
include(ExternalProject)

function(linkage_add_web_page target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "OUTPUT;ASSEMBLE;NPM_FOLDER" "SOURCES")
  if(NOT arg_OUTPUT OR NOT arg_ASSEMBLE OR NOT arg_NPM_FOLDER OR arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "linkage_add_web_page(${target}): OUTPUT, ASSEMBLE or NPM_FOLDER missing, "
                        "or unknown arguments '${arg_UNPARSED_ARGUMENTS}'")
  endif()
  set(toolchain /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
  if(NOT EXISTS ${toolchain})
    message(FATAL_ERROR "The web page needs emscripten (${toolchain}): scripts/deps.sh web installs it, "
                        "or configure with -DLINKAGE_BUILD_WEB_PAGE=OFF")
  endif()
  find_program(LINKAGE_NODE node REQUIRED)
  find_program(LINKAGE_NPM npm REQUIRED)

  # Debian's emscripten runs its JavaScript optimiser with Debian's acorn,
  # which a node that is not Debian's does not search for.
  set(node_path NODE_PATH=/usr/share/nodejs)
  if(DEFINED ENV{NODE_PATH})
    string(APPEND node_path ":$ENV{NODE_PATH}")
  endif()

  # Whole-program optimisation (the presets' -flto) inlines the core into
  # the power loop, which makes the worker's power run about a quarter
  # faster. The power worker's module is built a second time with SIMD; the
  # page's module stays without, so the page runs everywhere and the worker
  # falls back on it where SIMD is missing.
  #
  # Under make the emscripten builds take their jobs from this build's own
  # (make -j), so the two builds together never run more compilers than
  # asked for; they are configured with this build's generator for that.
  set(modules ${CMAKE_BINARY_DIR}/web-modules)
  set(page_module ${modules}/web/web/linkage-web.js)
  set(page_parts ${modules}/web/web/linkage-page-parts.js)
  set(power_module ${modules}/web-simd/web/linkage-power.js)
  set(module_files)
  foreach(entry "web|linkage_web linkage-page-parts|${page_module};${page_parts}"
                "web-simd|linkage_web_power|${power_module}")
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 preset)
    list(GET entry 1 targets)
    list(SUBLIST entry 2 -1 outputs)
    separate_arguments(targets)
    set(byproducts)
    foreach(js IN LISTS outputs)
      string(REGEX REPLACE "\\.js$" ".wasm" wasm ${js})
      list(APPEND byproducts ${js} ${wasm})
    endforeach()
    # The page-parts program is one file; its module has no .wasm beside it.
    list(REMOVE_ITEM byproducts ${modules}/web/web/linkage-page-parts.wasm)
    list(APPEND module_files ${byproducts})
    if(CMAKE_GENERATOR MATCHES "Makefiles")
      set(build_command ${CMAKE_COMMAND} -E env ${node_path} $(MAKE) ${targets})
    else()
      set(build_command ${CMAKE_COMMAND} -E env ${node_path} ${CMAKE_COMMAND} --build <BINARY_DIR> --target ${targets})
    endif()
    ExternalProject_Add(${target}_${preset}
      SOURCE_DIR ${PROJECT_SOURCE_DIR}
      BINARY_DIR ${modules}/${preset}
      CONFIGURE_COMMAND ${CMAKE_COMMAND} -E env ${node_path}
                        ${CMAKE_COMMAND} -S <SOURCE_DIR> -B <BINARY_DIR> -G ${CMAKE_GENERATOR} --preset ${preset}
      BUILD_COMMAND ${build_command}
      BUILD_ALWAYS ON
      BUILD_BYPRODUCTS ${byproducts}
      INSTALL_COMMAND ""
      # Under Ninja each build runs alone, with every core.
      USES_TERMINAL_BUILD ON
      EXCLUDE_FROM_ALL ON)
  endforeach()

  set(npm_stamp ${arg_NPM_FOLDER}/node_modules/.package-lock.json)
  add_custom_command(OUTPUT ${npm_stamp}
                     COMMAND ${LINKAGE_NPM} ci --no-audit --no-fund --loglevel=error
                     DEPENDS ${arg_NPM_FOLDER}/package-lock.json ${arg_NPM_FOLDER}/package.json
                     WORKING_DIRECTORY ${arg_NPM_FOLDER}
                     COMMENT "Installing the npm packages of ${arg_NPM_FOLDER} (npm ci)"
                     VERBATIM)

  get_filename_component(output_dir ${arg_OUTPUT} DIRECTORY)
  add_custom_command(OUTPUT ${arg_OUTPUT} ${output_dir}/window-description.json
                     COMMAND ${LINKAGE_NODE} ${arg_ASSEMBLE} ${page_module} ${power_module} ${page_parts} ${arg_OUTPUT}
                     DEPENDS ${arg_ASSEMBLE} ${arg_SOURCES} ${npm_stamp}
                             ${target}_web ${target}_web-simd ${module_files}
                     COMMENT "Assembling the web page ${arg_OUTPUT}"
                     VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${arg_OUTPUT})
endfunction()
