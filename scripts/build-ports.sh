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
common=(-DCMAKE_BUILD_TYPE=Release -DLINKAGE_BUILD_UI=OFF -DLINKAGE_BUILD_PLOTS=OFF -DLINKAGE_BUILD_BENCH=OFF
        -DLINKAGE_GTEST_SOURCE=/usr/src/googletest "${launcher[@]}")

# emcc looks for its helper modules with node's own module path, which a
# node that is not Debian's does not search.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# With SIMD, as the page's power worker draws pedigrees; the core's tests
# try the plain path in the same build.
emcmake cmake -S . -B build-wasm "${common[@]}" -DLINKAGE_WASM_SIMD=ON
# emcmake names node with a flag that node 18 and later refuse; the tests
# and linkage-batch are single files that node runs as they are.
cmake -B build-wasm -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)"
cmake --build build-wasm -j"$jobs"

cmake -S . -B build-aarch64 -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/aarch64-linux-gnu.cmake" "${common[@]}"
cmake --build build-aarch64 -j"$jobs"
