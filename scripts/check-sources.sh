#!/usr/bin/env bash
# Parses every source on its own with clang: no precompiled header and no
# unity batch, so an include that only the shared header supplied, or code
# that only gcc accepts, fails here and not first in the sanitizer build.
# Configure only and clang's -fsyntax-only: no object is built, nothing is
# cached, and it fits CI's two cores (docs/building.md, "What CI costs").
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

python3 - "$build/compile_commands.json" "$root" "$build" "$jobs" "${1:-}" <<'EOF'
import json, os, shlex, subprocess, sys, time
from concurrent.futures import ThreadPoolExecutor

commands, root, build, jobs, under = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), sys.argv[5]
units = []
for entry in json.load(open(commands)):
    source = os.path.realpath(entry["file"])
    # Files the build generates (moc, resources) exist only after a build.
    if source.startswith(os.path.realpath(build) + os.sep):
        continue
    if under and not source.startswith(os.path.join(root, under) + os.sep):
        continue
    args = shlex.split(entry["command"])
    # The object file goes: "-o out -c source" becomes "-fsyntax-only source".
    keep, skip = [], False
    for a in args:
        if skip:
            skip = False
        elif a == "-o":
            skip = True
        elif a != "-c":
            keep.append(a)
    units.append((source, entry["directory"], keep[:1] + ["-fsyntax-only"] + keep[1:]))

def check(unit):
    source, directory, args = unit
    run = subprocess.run(args, cwd=directory, capture_output=True, text=True)
    return source, run.returncode, run.stderr

start = time.monotonic()
failed = 0
with ThreadPoolExecutor(max_workers=jobs) as pool:
    for source, code, stderr in pool.map(check, units):
        if code != 0:
            failed += 1
            print(f"== {os.path.relpath(source, root)}\n{stderr}", flush=True)
print(f"{len(units) - failed} of {len(units)} sources parse on their own with clang "
      f"({time.monotonic() - start:.0f} s, {jobs} at once)")
sys.exit(1 if failed else 0)
EOF
