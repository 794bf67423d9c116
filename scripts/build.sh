#!/usr/bin/env bash
# Configures and builds the project into build/ (or $BUILD_DIR); BUILD_TARGETS
# names the targets to build (all when empty).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
werror=OFF
build_type=${BUILD_TYPE:-RelWithDebInfo}
cache="$build/CMakeCache.txt"
# CI builds without debug information, which takes about 40 % of every
# compile and most of the build folder's size.
if [ "${CI:-}" = "true" ]; then
  werror=ON
  build_type=${BUILD_TYPE:-Release}
elif [ -z "${BUILD_TYPE:-}" ] && [ -f "$cache" ]; then
  # A folder keeps the build type and warnings it was configured with:
  # changing either recompiles every target (the program's command after
  # the test command under CI did, for 16 minutes).
  build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$cache")
  werror=$(sed -n 's/^WARNINGS_AS_ERRORS:[A-Z]*=//p' "$cache")
  build_type=${build_type:-RelWithDebInfo}
  werror=${werror:-OFF}
fi
jobs=${JOBS:-$(nproc)}
# ccache caches units built with the precompiled header only with these.
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
# Sources compile in batches per target (unity builds): a cold build is a
# fraction of one unit per source. UNITY_BUILD=OFF compiles them one by one.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=$build_type \
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DCMAKE_UNITY_BUILD=${UNITY_BUILD:-ON} -DCMAKE_UNITY_BUILD_BATCH_SIZE=16 \
  -DWARNINGS_AS_ERRORS=$werror "$@" >/dev/null
targets=()
for t in ${BUILD_TARGETS:-}; do
  targets+=(--target "$t")
done
cmake --build "$build" -j "$jobs" "${targets[@]}"
