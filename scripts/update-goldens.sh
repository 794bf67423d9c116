#!/usr/bin/env bash
# Writes the golden files of the catalogue check (tests/golden/*.txt) again
# from the program's output, then shows what changed: review the diff before
# committing it. Builds first; BUILD_DIR names another build folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
cmake --build "$build" --target golden_tests posgen
cd "$build"
UPDATE_GOLDENS=1 QT_QPA_PLATFORM=offscreen ctest -R '^golden_' -j "$(nproc)" --output-on-failure
git -C "$root" status --short -- tests/golden
git -C "$root" diff --stat -- tests/golden
