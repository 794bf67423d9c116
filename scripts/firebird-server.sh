#!/usr/bin/env bash
# A private Firebird server for the test run: start prints its folder, stop ends it.
#
#   dir=$(bash scripts/firebird-server.sh start)   # then: . "$dir/env"
#   bash scripts/firebird-server.sh stop "$dir"
#
# The server runs as the calling user from a folder of its own (its settings,
# security database and lock files), listens on localhost on a free port, and
# has a SYSDBA password generated for this run. "$dir/env" (readable by the
# user only) sets POS_TEST_FB_SERVER ("localhost/<port>") and
# POS_TEST_FB_PASSWORD for the tests; nothing of it is kept after stop.
# The server program comes from Debian's firebird3.0-server package, unpacked
# into a cache folder rather than installed, so that no system service starts.
set -euo pipefail

die() { echo "firebird-server: $*" >&2; exit 1; }

engine_root() {
  local d
  for d in /usr/lib/*/firebird/3.0; do
    [ -d "$d/plugins" ] && { echo "$d"; return; }
  done
  die "the Firebird 3 engine (firebird3.0-server-core) is not installed"
}

server_program() {
  [ -x /usr/sbin/firebird ] && { echo /usr/sbin/firebird; return; }
  local cache=${XDG_CACHE_HOME:-$HOME/.cache}/posreport/firebird3.0-server
  if [ ! -x "$cache/usr/sbin/firebird" ]; then
    local work
    work=$(mktemp -d)
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    ( cd "$work" && { apt-get download -qq firebird3.0-server >/dev/null 2>&1 \
        || { $sudo apt-get update -qq >/dev/null && apt-get download -qq firebird3.0-server >/dev/null; }; } ) \
      || { rm -rf "$work"; die "cannot download the firebird3.0-server package"; }
    mkdir -p "$cache"
    dpkg-deb -x "$work"/firebird3.0-server_*.deb "$cache" || { rm -rf "$work"; die "cannot unpack firebird3.0-server"; }
    rm -rf "$work"
  fi
  echo "$cache/usr/sbin/firebird"
}

free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

start() {
  local program root dir port password
  program=$(server_program)
  root=$(engine_root)
  dir=$(mktemp -d "${TMPDIR:-/tmp}/posreport-fbserver.XXXXXX")
  chmod 700 "$dir"
  mkdir -p "$dir/lock" "$dir/tmp"
  local f
  for f in plugins intl UDF firebird.msg plugins.conf; do
    [ -e "$root/$f" ] && ln -s "$root/$f" "$dir/$f"
  done
  : > "$dir/databases.conf"
  port=$(free_port)
  cat > "$dir/firebird.conf" <<EOF
RemoteServicePort = $port
RemoteBindAddress = localhost
SecurityDatabase = $dir/security3.fdb
AuthServer = Srp
UserManager = Srp
ServerMode = Super
EOF
  password=$(head -c 48 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 20)
  # The security database is made with the embedded engine under the
  # server's own settings; the password goes through standard input only.
  printf "create database '%s' user 'SYSDBA';\ncreate user SYSDBA password '%s' using plugin Srp;\ncommit;\nquit;\n" \
      "$dir/security3.fdb" "$password" \
    | FIREBIRD=$dir FIREBIRD_LOCK=$dir/lock isql-fb -q >"$dir/setup.log" 2>&1 \
    || { cat "$dir/setup.log" >&2; rm -rf "$dir"; die "cannot create the security database"; }
  FIREBIRD=$dir FIREBIRD_LOCK=$dir/lock FIREBIRD_TMP=$dir/tmp \
    nohup "$program" >"$dir/server.log" 2>&1 </dev/null &
  echo $! > "$dir/pid"
  local i
  for i in $(seq 1 100); do
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      ( umask 077; printf 'POS_TEST_FB_SERVER=localhost/%s\nPOS_TEST_FB_PASSWORD=%s\n' "$port" "$password" > "$dir/env" )
      echo "$dir"
      return
    fi
    kill -0 "$(cat "$dir/pid")" 2>/dev/null || break
    sleep 0.1
  done
  cat "$dir/server.log" >&2 || true
  stop "$dir"
  die "the server did not start"
}

stop() {
  local dir=${1:-}
  [ -n "$dir" ] && [ -f "$dir/firebird.conf" ] || die "stop needs the folder that start printed"
  if [ -f "$dir/pid" ]; then
    local pid
    pid=$(cat "$dir/pid")
    kill "$pid" 2>/dev/null || true
    local i
    for i in $(seq 1 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null || true
  fi
  rm -rf "$dir"
}

case "${1:-}" in
  start) start ;;
  stop) stop "${2:-}" ;;
  *) die "usage: firebird-server.sh start | stop DIR" ;;
esac
