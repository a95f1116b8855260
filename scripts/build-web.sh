#!/usr/bin/env bash
# Installs what is missing and builds the web edition: one self-contained
# file, build-web/linkage-demo.html, that opens in a browser from a disk.
# The page is a target of the build (linkage-web-page, see
# cmake/LinkageWebPage.cmake); this builds it alone, in the build folder of
# CMakePresets.json's page preset. The release build (scripts/test.sh)
# makes its own page, build/linkage-demo.html, the one its package carries.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh web
cmake --preset page >/dev/null
cmake --build build-web -j"$(nproc 2>/dev/null || echo 2)" --target linkage-web-page
