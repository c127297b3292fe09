#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Quivo need.
# Idempotent: when everything is present it returns at once.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-qpa-plugins libqt6printsupport6 libgl-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libsodium-dev unixodbc-dev libzip-dev libxml2-dev
  fonts-dejavu-core fonts-dejavu-extra fonts-liberation
  python3 python3-dbfread
  clang-16 libclang-rt-16-dev
  cups cups-client poppler-utils
  xvfb xdotool scrot
  glusterfs-server glusterfs-client iproute2
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
