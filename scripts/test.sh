#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the
# release build with the desktop program and the web page, and its tests;
# then the core, the batch tool and their tests again under AddressSanitizer
# and UndefinedBehaviorSanitizer, a brief fuzzing of the text readers, the
# ports, and last the release build's browser tests. Every test run fails
# when it selects no test or when a test it selects is skipped
# (ctest-strict.sh, node-test-strict.sh): a test whose tool is missing is a
# failure here, since this script installs every tool the tests use. The
# build folders and their configurations are CMakePresets.json's.
set -euo pipefail
cd "$(dirname "$0")/.."

# build-ports.sh installs what its builds need itself.
bash scripts/deps.sh desktop tests bench fuzz browsers web

jobs=$(nproc 2>/dev/null || echo 2)

# The release build makes the web page too (build/linkage-demo.html), which
# its package and its browser tests take.
cmake --preset release
cmake --build build -j"$jobs"
# The browser tests (label browser) come last, on a machine that runs
# nothing else.
bash scripts/ctest-strict.sh --test-dir build -LE browser --output-on-failure -j"$jobs"

# The sanitizer build also computes in software extended precision, so the
# core's tests run on both arithmetics here.
cmake --preset sanitize
cmake --build build-sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  bash scripts/ctest-strict.sh --test-dir build-sanitize --output-on-failure -j"$jobs"

# The two readers of untrusted text, ParseTheta and script mode, fuzzed for a
# short while with libFuzzer (clang), so that every change is fuzzed too.
cmake --preset fuzz
cmake --build build-fuzz -j"$jobs" --target fuzz_parse_theta fuzz_script_mode
bash scripts/ctest-strict.sh --test-dir build-fuzz -R '^fuzz_' --output-on-failure

# The core and linkage-batch on WebAssembly (node) and aarch64 (qemu): the
# core's tests, and linkage-batch printing what the x86-64 build prints.
bash scripts/build-ports.sh
bash scripts/ctest-strict.sh --test-dir build-wasm --output-on-failure -j"$jobs"
bash scripts/ctest-strict.sh --test-dir build-aarch64 --output-on-failure -j"$jobs"
bash tests/ports/compare_batch.sh build build-wasm build-aarch64

# The web edition in headless Chromium, Firefox and WebKitGTK, compared with
# the release build's linkage-batch and desktop window: every
# tests/web/*.test.mjs, registered in the release build's CTest, and the
# page heard through Orca in Firefox ESR (screen_reader_page).
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
bash scripts/ctest-strict.sh --test-dir build -L browser --output-on-failure
