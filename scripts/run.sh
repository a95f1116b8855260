#!/usr/bin/env bash
# Installs what is missing, builds the desktop program and starts it. Only
# what the program needs, in a build folder of its own (build-run): the test
# frameworks and the other builds' tools come with scripts/test.sh, which
# builds in build/. The configurations are CMakePresets.json's.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh desktop
cmake --preset run >/dev/null
cmake --build build-run -j"$(nproc 2>/dev/null || echo 2)" --target linkage-demo linkage-batch
exec ./build-run/app/linkage-demo "$@"
