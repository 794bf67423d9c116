#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the program need.
# Idempotent: packages already present are not fetched again.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config clang
  qt6-base-dev qt6-base-dev-tools libqt6sql6-ibase libqt6sql6-sqlite libgl-dev
  firebird3.0-server-core firebird3.0-common firebird3.0-utils libfbclient2 firebird-dev
  libsqlite3-dev liblz4-dev libjpeg-dev libxlsxwriter-dev libshp-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  poppler-utils python3 fonts-dejavu-core fonts-urw-base35
  python3-openpyxl unrtf
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
