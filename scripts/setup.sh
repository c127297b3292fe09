#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Quivo need.
# Idempotent: when everything is present it returns at once.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config lld
  qt6-base-dev qt6-qpa-plugins libqt6printsupport6 libgl-dev qt6-translations-l10n
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libsodium-dev unixodbc-dev libzip-dev libxml2-dev
  mariadb-server odbc-mariadb unixodbc
  libsqliteodbc sqlite3
  postgresql
  odbc-postgresql
  fonts-dejavu-core fonts-dejavu-extra fonts-liberation
  python3 python3-dbfread python3-openpyxl
  libdbd-xbase-perl
  clang-16 libclang-rt-16-dev
  cups cups-client poppler-utils libxml2-utils
  zbar-tools
  xvfb xauth xdotool scrot openbox x11vnc
  glusterfs-server glusterfs-client iproute2
  locales libc-l10n
)

sudo_cmd=""
[ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The program runs on Italian desktops, whose C library locale writes a
# decimal comma; the tests run the number paths under it as well. The
# system's messages the program shows come in Italian from libc-l10n.
if ! locale -a 2>/dev/null | grep -qix 'it_IT\.utf-\?8'; then
  echo "setup: generating the it_IT.UTF-8 locale"
  if grep -q '^# *it_IT.UTF-8 UTF-8' /etc/locale.gen; then
    $sudo_cmd sed -i 's/^# *\(it_IT.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  elif ! grep -q '^it_IT.UTF-8 UTF-8' /etc/locale.gen; then
    echo 'it_IT.UTF-8 UTF-8' | $sudo_cmd tee -a /etc/locale.gen >/dev/null
  fi
  $sudo_cmd locale-gen >/dev/null
fi
