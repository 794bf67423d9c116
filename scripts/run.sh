#!/usr/bin/env bash
# Installs what is missing, builds, prepares the demo application folder
# (settings files and, when missing, the demo databases) and starts the program
# as the demo user.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
# Only the program and the demo data generator: the tests are the test
# command's, and a folder it built is reused as it was configured.
BUILD_TARGETS="posreport posgen" bash "$root/scripts/build.sh"
build=${BUILD_DIR:-$root/build}
demo=${DEMO_DIR:-$root/demo}
bash "$root/scripts/prepare-demo.sh" "$build" "$demo"
exec "$demo/posreport" "-#U${DEMO_USER:-ADMIN}" "$@"
