#!/usr/bin/env bash
# Parses every source on its own with clang: no unity batch, so an include
# of the project's own that only a batch supplied, or code that only gcc
# accepts, fails here and not first in the sanitizer build. The external
# headers nearly every unit reads (Qt's and the standard library's of
# cmake/PrecompiledQt.h, and GoogleTest for tests) are parsed once per set of
# language options into a clang precompiled header: parsing them again for
# each of some 500 units was three quarters of the check's time
# (docs/building.md, "What CI costs").
# Configure only and clang's -fsyntax-only: no object is built, nothing is
# cached.
#
#   bash scripts/check-sources.sh            # every source, $JOBS at once
#   bash scripts/check-sources.sh journals   # the sources under one folder
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${CHECK_BUILD_DIR:-$root/build-check}
jobs=${JOBS:-$(nproc)}

bash "$root/scripts/install-deps.sh"

# The fuzz harnesses are sources too; with clang they configure as well.
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE= \
  -DPRECOMPILED_HEADERS=OFF -DCMAKE_UNITY_BUILD=OFF -DBUILD_FUZZERS=ON >/dev/null

python3 "$root/scripts/check_sources.py" "$build/compile_commands.json" "$root" "$build" "$jobs" "${1:-}"
