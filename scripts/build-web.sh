#!/usr/bin/env bash
# Installs what is missing and builds the web edition: one self-contained
# file, build-web/linkage-demo.html, that opens in a browser from a disk.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh web
# Debian's emscripten runs its JavaScript optimiser with Debian's acorn.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# The chart library, as pinned by web/package-lock.json.
if [ ! -f web/node_modules/.package-lock.json ] || [ web/package-lock.json -nt web/node_modules/.package-lock.json ]; then
  (cd web && npm ci --no-audit --no-fund --loglevel=error)
fi

# Whole-program optimisation inlines the core into the power loop, which
# makes the worker's power run about a quarter faster. The power worker's
# module is built a second time with SIMD in a folder of its own; the page's
# module stays without, so the page runs everywhere and the worker falls
# back on it where SIMD is missing.
# The two folders are CMakePresets.json's web and web-simd.
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset web >/dev/null
cmake --build build-web/cmake -j"$jobs" --target linkage_web linkage-page-parts
cmake --preset web-simd >/dev/null
cmake --build build-web/cmake-simd -j"$jobs" --target linkage_web_power
node web/generators/assemble.mjs build-web/cmake/web/linkage-web.js build-web/cmake-simd/web/linkage-power.js \
  build-web/cmake/web/linkage-page-parts.js build-web/linkage-demo.html
