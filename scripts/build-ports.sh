#!/usr/bin/env bash
# Builds the core, its tests and linkage-batch for two processors other than
# x86-64: WebAssembly (run by node) into build-wasm, and aarch64 (run by
# qemu) into build-aarch64. No desktop program, plots or benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh ports

jobs=$(nproc 2>/dev/null || echo 2)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

# emcc looks for its helper modules with node's own module path, which a
# node that is not Debian's does not search.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# The presets (CMakePresets.json): wasm with SIMD, as the page's power
# worker draws pedigrees (the core's tests try the plain path in the same
# build), its tests and linkage-batch single files that node runs as they
# are; aarch64 with Debian's cross compiler, run by qemu.
cmake --preset wasm "${launcher[@]}"
cmake --build build-wasm -j"$jobs"

cmake --preset aarch64 "${launcher[@]}"
cmake --build build-aarch64 -j"$jobs"
