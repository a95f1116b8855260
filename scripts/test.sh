#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the
# release build with the desktop program, then the core, the batch tool and
# their tests again under AddressSanitizer and UndefinedBehaviorSanitizer,
# then a brief fuzzing of the text readers.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh

jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLINKAGE_SANITIZE=ON \
      -DLINKAGE_BUILD_UI=OFF -DLINKAGE_BUILD_PLOTS=OFF -DLINKAGE_BUILD_BENCH=OFF
cmake --build build-sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure -j"$jobs"

# The two readers of untrusted text, ParseTheta and script mode, fuzzed for a
# short while with libFuzzer (clang), so that every change is fuzzed too.
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DLINKAGE_BUILD_FUZZ=ON \
      -DLINKAGE_BUILD_UI=OFF -DLINKAGE_BUILD_PLOTS=OFF -DLINKAGE_BUILD_BENCH=OFF
cmake --build build-fuzz -j"$jobs" --target fuzz_parse_theta fuzz_script_mode
ctest --test-dir build-fuzz -R '^fuzz_' --output-on-failure
