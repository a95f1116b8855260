#!/usr/bin/env bash
# Installs what is missing, builds the desktop program and starts it. Only
# what the program needs: the test frameworks and the other builds' tools
# come with scripts/test.sh, which turns the tests back on in this folder.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh desktop
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DLINKAGE_BUILD_BENCH=OFF
cmake --build build -j"$(nproc 2>/dev/null || echo 2)" --target linkage-demo linkage-batch
exec ./build/app/linkage-demo "$@"
