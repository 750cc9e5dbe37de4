#!/usr/bin/env bash
# Installs every build and test dependency from Debian packages.
# Quiet and idempotent: packages already present are not fetched again.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config lld
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-charts-dev libqt6svg6 libqt6opengl6-dev
  libxkbcommon-dev
  libgl-dev libsqlite3-dev sqlite3 postgresql libpq-dev libcurl4-openssl-dev libssl-dev
  libzint-dev libxlsxwriter-dev libcups2-dev libzstd-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool xauth poppler-utils zbar-tools python3 python3-aiosmtpd python3-dbf python3-dbfread openssl
  fonts-dejavu-core fonts-liberation2
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq >/dev/null
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
