#!/usr/bin/env bash
# Builds the benchmarks in release mode and runs them all; each prints "name: value unit" lines.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build-release.sh"
build="$root/build/release"
for b in "$build"/bench/*_bench; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b"
done
