#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test with CTest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
build=${BUILD_DIR:-$root/build}
# A private Firebird server for the server-path tests; every other test uses
# the embedded engine. Under CI the server must start.
if fbdir=$(bash "$root/scripts/firebird-server.sh" start); then
  trap 'bash "$root/scripts/firebird-server.sh" stop "$fbdir"' EXIT
  set -a
  . "$fbdir/env"
  set +a
elif [ "${CI:-}" = "true" ]; then
  echo "The Firebird server for the server-path tests did not start." >&2
  exit 1
else
  echo "No Firebird server: the server-path tests are skipped." >&2
fi
cd "$build"
export QT_QPA_PLATFORM=offscreen
ctest --output-on-failure -j "$(nproc)" --timeout 600
