#!/usr/bin/env bash
# Installs what is missing, builds Quivo and starts it on a data folder
# (default: ./data beside the sources). A new folder is prepared first.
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
exec "$build/src/quivo"
