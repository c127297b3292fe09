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
  # The virtual screen's number and the file of its key (without the key no
  # viewer is let on it) are told, with the line that puts a viewer on it:
  # the README's "A machine without a screen".
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    echo "run: no screen (DISPLAY is not set): Quivo runs on the virtual screen $DISPLAY (Xvfb), its key in $XAUTHORITY" >&2
    echo "run: to see it and type into it, on this machine: x11vnc -display $DISPLAY -auth $XAUTHORITY -localhost -forever" >&2
    echo "run: then a VNC viewer on port 5900 of this machine (through an SSH tunnel); Ctrl-C here ends Quivo as Servizi > Esci does" >&2
    exec "$0"' "$build/src/quivo"
fi
exec "$build/src/quivo"
