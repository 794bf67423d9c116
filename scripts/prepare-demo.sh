#!/usr/bin/env bash
# Lays out the demo application folder: the program, its settings files and
# the template folders. Existing settings are kept; the demo databases are
# kept unless this script made them in an earlier month.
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
for kind in journal analysis misc listing pda; do
  [ -d "$root/templates/$kind" ] || continue
  mkdir -p "$demo/templates/$kind"
  cp -rn "$root/templates/$kind/." "$demo/templates/$kind/"
done
# The handheld export's target folder (PdaPalm.ini).
mkdir -p "$demo/export"
# The demo databases are made for the current month, so that every report's
# default "this month" has rows. A stamp beside them holds the month they were
# made for; databases this script made in an earlier month are made again.
# Databases without the stamp were not made here and are kept.
data="$demo/data"
stamp="$data/.posgen-month"
month=$(date +%Y-%m)
if [ -x "$build/db/posgen" ]; then
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" != "$month" ]; then
    rm -f "$data/POSSYS.FDB" "$data/POSAPP.FDB" "$data/POSSTK.FDB" "$stamp"
  fi
  if [ ! -e "$data/POSSYS.FDB" ] && [ ! -e "$data/POSAPP.FDB" ] && [ ! -e "$data/POSSTK.FDB" ]; then
    "$build/db/posgen" --scale demo --out "$data" --today "$(date +%Y-%m-%d)"
    echo "$month" > "$stamp"
  fi
fi
