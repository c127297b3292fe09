#!/usr/bin/env bash
# Installs what is missing, builds Quivo and starts it on a data folder
# (default: the folder "data" of the checkout, whatever the current folder).
# A new folder is prepared first.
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
  # A virtual screen in a session of its own: Ctrl-C in this terminal reaches
  # the program alone, which then ends as its exit does (the screen would end
  # at once on it, and cut the program short). The screen lets on only who
  # shows its key, kept in a file chosen here; its number, the key's file and
  # the line that puts a viewer on it are told (the README's "A machine
  # without a screen").
  screen=$(mktemp -d -t quivo-screen.XXXXXX)
  export XAUTHORITY="$screen/Xauthority"
  : >"$XAUTHORITY"
  # The server reads the key at its start, before it has chosen its number:
  # the key goes in under a stand-in number first, then under the chosen one.
  key=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
  xauth -q -f "$XAUTHORITY" add :0 MIT-MAGIC-COOKIE-1 "$key"
  mkfifo "$screen/display"
  setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -auth "$XAUTHORITY" \
    3>"$screen/display" >"$screen/Xvfb.log" 2>&1 &
  server=$!
  trap 'kill "$server" 2>/dev/null; rm -rf "$screen"' EXIT
  number=
  read -r -t 30 number <"$screen/display" || true
  if [ -z "$number" ]; then
    echo "run: the virtual screen (Xvfb) did not start:" >&2
    cat "$screen/Xvfb.log" >&2
    exit 1
  fi
  export DISPLAY=":$number"
  xauth -q -f "$XAUTHORITY" add "$DISPLAY" MIT-MAGIC-COOKIE-1 "$key"
  echo "run: no screen (DISPLAY is not set): Quivo runs on the virtual screen $DISPLAY (Xvfb), its key in $XAUTHORITY" >&2
  echo "run: to see it and type into it, on this machine: x11vnc -display $DISPLAY -auth $XAUTHORITY -localhost -forever" >&2
  echo "run: then a VNC viewer on the port that x11vnc prints (PORT=5900, or the next free one when 5900 is taken), through an SSH tunnel; Ctrl-C here ends Quivo as Servizi > Esci does" >&2
  status=0
  "$build/src/quivo" || status=$?
  exit "$status"
fi
exec "$build/src/quivo"
