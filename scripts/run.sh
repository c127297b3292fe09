#!/usr/bin/env bash
# Installs what is missing, builds Quivo and starts it on a data folder
# (default: ./data beside the sources). A new folder is prepared first.
# Without a screen (no DISPLAY, and no QT_QPA_PLATFORM chosen) the program
# runs on a virtual one that lasts as long as it does.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build-release.sh"
build="$root/build/release"
data="${1:-$root/data}"
mkdir -p "$data"
if [ -x "$build/src/quivo-install" ]; then
  "$build/src/quivo-install" "$data"
fi
cd "$data"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "run: no screen (DISPLAY is not set): Quivo runs on a virtual one (Xvfb)" >&2
  exec xvfb-run -a "$build/src/quivo"
fi
exec "$build/src/quivo"
