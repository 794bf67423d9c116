#!/usr/bin/env bash
# Configures and builds the project into build/ (or $BUILD_DIR).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
werror=OFF
build_type=${BUILD_TYPE:-RelWithDebInfo}
# CI builds without debug information, which takes about 40 % of every
# compile and most of the build folder's size.
if [ "${CI:-}" = "true" ]; then
  werror=ON
  build_type=${BUILD_TYPE:-Release}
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
cmake --build "$build" -j "$jobs"
