#!/usr/bin/env bash
# Installs what is missing and builds Quivo in release mode into build/release:
# the program and its installer, or the targets named (bench.sh names the
# benchmarks).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUIVO_TESTS=OFF >/dev/null
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(quivo quivo-install)
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"
