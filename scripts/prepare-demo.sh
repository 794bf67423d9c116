#!/usr/bin/env bash
# Lays out the demo application folder: the program, its settings files and
# the template folders. Existing settings and databases are kept.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
demo=$2
mkdir -p "$demo"
cp -f "$build/app/posreport" "$demo/posreport"
for f in "$root"/demo-settings/*; do
  [ -e "$f" ] || continue
  name=$(basename "$f")
  [ -e "$demo/$name" ] || cp "$f" "$demo/$name"
done
# The default templates of each kind; saved layouts already in the demo stay.
for kind in journal analysis misc listing; do
  [ -d "$root/templates/$kind" ] || continue
  mkdir -p "$demo/templates/$kind"
  cp -rn "$root/templates/$kind/." "$demo/templates/$kind/"
done
if [ -x "$build/db/posgen" ] && [ ! -e "$demo/data/POSSYS.FDB" ]; then
  "$build/db/posgen" --scale demo --out "$demo/data"
fi
