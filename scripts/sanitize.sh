#!/usr/bin/env bash
# Builds with AddressSanitizer and UndefinedBehaviorSanitizer in a separate
# folder, runs every test there, then fuzzes each parser of outside text for
# a short while; with --thread, builds the tests of the threaded code with
# ThreadSanitizer in a folder of its own and runs them. Too slow for CI: run
# it before resolving an issue that touches a parser, the data layer or its
# threads (docs/sanitizers.md).
#
#   bash scripts/sanitize.sh                 # build, all tests, 30 s per fuzzer
#   FUZZ_SECONDS=300 bash scripts/sanitize.sh
#   SKIP_TESTS=1 bash scripts/sanitize.sh    # fuzz only
#   bash scripts/sanitize.sh --thread        # ThreadSanitizer: the data and report tests
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
MODE=address
if [ "${1:-}" = "--thread" ]; then
  MODE=thread
elif [ -n "${1:-}" ]; then
  echo "usage: $0 [--thread]" >&2
  exit 2
fi
if [ "$MODE" = thread ]; then
  BUILD=${SANITIZE_BUILD_DIR:-$ROOT/build-sanitize-thread}
else
  BUILD=${SANITIZE_BUILD_DIR:-$ROOT/build-sanitize}
fi
JOBS=${JOBS:-4}
FUZZ_SECONDS=${FUZZ_SECONDS:-30}

bash scripts/install-deps.sh
# clang and its runtime libraries bring libFuzzer; the sanitizers need nothing else.
if ! command -v clang++ >/dev/null || ! dpkg-query -W -f='${Status}' libclang-rt-dev 2>/dev/null | grep -q "ok installed"; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends clang libclang-rt-dev
fi

# The build runs programs of its own (the schema templates), so the options
# hold from here on.
if [ "$MODE" = thread ]; then
  # detect_deadlocks=0: the Firebird engine holds more locks at once than
  # the lock-order checker keeps (64 per thread); its check then fails and
  # the runtime hangs printing it. Races are still reported.
  export TSAN_OPTIONS="suppressions=$ROOT/scripts/tsan-suppressions.txt:detect_deadlocks=0:history_size=4"
  SANITIZERS="-fsanitize=thread"
  FUZZERS=OFF
else
  # intercept_tls_get_addr=0: clang 14's runtime takes some dynamic TLS blocks
  # of glibc >= 2.25 for the old glibc layout and reads a bogus range from them;
  # the leak check at exit then dies in its tracer ("Tracer caught signal 11")
  # when a thread of the Firebird engine is still alive.
  export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:intercept_tls_get_addr=0:suppressions=$ROOT/scripts/asan-suppressions.txt"
  export LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan-suppressions.txt:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  SANITIZERS="-fsanitize=address,undefined"
  FUZZERS=ON
fi

# -O1 with line tables only: stack traces keep file and line, and the build
# folder stays a few GB instead of the tens that full debug info takes. No
# build type, so the asserts stay in.
FLAGS="-O1 -gline-tables-only $SANITIZERS -fno-omit-frame-pointer"
[ "$MODE" = thread ] || FLAGS="$FLAGS -fno-sanitize-recover=undefined"
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE= \
  -DCMAKE_C_FLAGS="$FLAGS" -DCMAKE_CXX_FLAGS="$FLAGS" \
  -DCMAKE_EXE_LINKER_FLAGS="$SANITIZERS" -DCMAKE_SHARED_LINKER_FLAGS="$SANITIZERS" \
  -DBUILD_FUZZERS=$FUZZERS -DBUILD_BENCHMARKS=OFF -DWARNINGS_AS_ERRORS=OFF -DTEST_TIMEOUT=1800

# ThreadSanitizer: the programs whose code runs on several threads (reads
# ahead, statements run off the GUI thread, rows fetched and pages drawn on
# workers); no fuzzing.
if [ "$MODE" = thread ]; then
  TESTS="platform_data_tests localsql_tests platform_report_tests report_designer_tests report_devices_test"
  # shellcheck disable=SC2086
  cmake --build "$BUILD" -j"$JOBS" --target $TESTS
  [ -n "${SKIP_TESTS:-}" ] && exit 0
  cd "$BUILD"
  exec env QT_QPA_PLATFORM=offscreen ctest -j"$JOBS" --output-on-failure -R "^(${TESTS// /|})(_[0-9]+)?\$"
fi

# The fuzzers first: they need only the platform libraries.
cmake --build "$BUILD" -j"$JOBS" --target fuzz_filter_expression fuzz_local_sql fuzz_template fuzz_ini
cmake --build "$BUILD" -j"$JOBS"

if [ -z "${SKIP_TESTS:-}" ]; then
  (cd "$BUILD" && QT_QPA_PLATFORM=offscreen ctest -j"$JOBS" --output-on-failure)
fi

# Each fuzzer starts from its seeds in fuzz/corpus/<name>; what it finds goes
# to a scratch corpus, and a crash leaves its input in $BUILD/fuzz-findings.
FINDINGS="$BUILD/fuzz-findings"
mkdir -p "$FINDINGS"
status=0
for name in filter_expression:filter local_sql:localsql template:template ini:ini; do
  binary="$BUILD/fuzz/fuzz_${name%%:*}"
  seeds="$ROOT/fuzz/corpus/${name##*:}"
  scratch=$(mktemp -d)
  echo "== fuzz_${name%%:*} for ${FUZZ_SECONDS}s"
  if ! QT_QPA_PLATFORM=offscreen "$binary" -max_total_time="$FUZZ_SECONDS" -max_len=8192 -timeout=10 \
      -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$FINDINGS/${name%%:*}-" \
      "$scratch" "$seeds" 2>"$scratch.log"; then
    tail -n 60 "$scratch.log"
    status=1
  else
    grep -E "^stat::number_of_executed_units|^stat::new_units_added" "$scratch.log" || true
  fi
  rm -rf "$scratch" "$scratch.log"
done
exit $status
