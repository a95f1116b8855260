#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the
# release build with the desktop program, then the core, the batch tool and
# their tests again under AddressSanitizer and UndefinedBehaviorSanitizer,
# then a brief fuzzing of the text readers. Every test run fails when it
# selects no test or when a test it selects is skipped (ctest-strict.sh,
# node-test-strict.sh): a test whose tool is missing is a failure here, since
# this script installs every tool the tests use.
set -euo pipefail
cd "$(dirname "$0")/.."

# build-web.sh and build-ports.sh install what their builds need themselves.
bash scripts/deps.sh desktop tests bench fuzz browsers

jobs=$(nproc 2>/dev/null || echo 2)

# The tests and benchmarks on, also where run.sh configured this folder
# without them.
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DLINKAGE_BUILD_BENCH=ON
cmake --build build -j"$jobs"
# Before the tests, so that the package they build carries the web page.
bash scripts/build-web.sh
bash scripts/ctest-strict.sh --test-dir build --output-on-failure -j"$jobs"

# The sanitizer build also computes in software extended precision, so the
# core's tests run on both arithmetics here.
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLINKAGE_SANITIZE=ON -DLINKAGE_SOFTWARE_EXTENDED=ON \
      -DLINKAGE_BUILD_UI=OFF -DLINKAGE_BUILD_PLOTS=OFF -DLINKAGE_BUILD_BENCH=OFF
cmake --build build-sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  bash scripts/ctest-strict.sh --test-dir build-sanitize --output-on-failure -j"$jobs"

# The two readers of untrusted text, ParseTheta and script mode, fuzzed for a
# short while with libFuzzer (clang), so that every change is fuzzed too.
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DLINKAGE_BUILD_FUZZ=ON \
      -DLINKAGE_BUILD_UI=OFF -DLINKAGE_BUILD_PLOTS=OFF -DLINKAGE_BUILD_BENCH=OFF
cmake --build build-fuzz -j"$jobs" --target fuzz_parse_theta fuzz_script_mode
bash scripts/ctest-strict.sh --test-dir build-fuzz -R '^fuzz_' --output-on-failure

# The core and linkage-batch on WebAssembly (node) and aarch64 (qemu): the
# core's tests, and linkage-batch printing what the x86-64 build prints.
bash scripts/build-ports.sh
bash scripts/ctest-strict.sh --test-dir build-wasm --output-on-failure -j"$jobs"
bash scripts/ctest-strict.sh --test-dir build-aarch64 --output-on-failure -j"$jobs"
bash tests/ports/compare_batch.sh build build-wasm build-aarch64

# The web edition in headless Chromium, compared with the release build's
# linkage-batch and desktop window.
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error && bash ../../scripts/node-test-strict.sh ./*.test.mjs)

# The page heard through Orca in Firefox ESR, as the desktop program is in
# ctest's screen_reader (about a minute).
bash tests/desktop/screen_reader_test.sh page build-web/linkage-demo.html
