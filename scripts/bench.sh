#!/usr/bin/env bash
# Builds the benchmarks in release mode and runs them all; each prints "name: value unit" lines.
#   QUIVO_BENCH_BUILD=DIR   runs those of a build folder already built instead
#                           (CI: the release test build)
#   QUIVO_BENCH_SMALL=1     each on a small data set: a run that shows every
#                           benchmark ends well, not a measure
# Every benchmark runs; the exit status is 1 when any of them failed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUIVO_BENCH_BUILD:-}
if [ -z "$build" ]; then
  build="$root/build/release"
  bash "$root/scripts/build-release.sh" all
fi
# The small sizes of the benchmarks that take their sizes as arguments (the
# others read QUIVO_BENCH_SMALL themselves, through bench/bench_support.hpp).
small_sizes() {
  case "$1" in
    table_bench) echo "10000 2000 1 20000 3000 10000 2000 20000" ;;
  esac
}
failed=()
for b in "$build"/bench/*_bench; do
  [ -x "$b" ] || continue
  name=$(basename "$b")
  sizes=()
  [ -n "${QUIVO_BENCH_SMALL:-}" ] && [ "$QUIVO_BENCH_SMALL" != 0 ] && read -r -a sizes <<<"$(small_sizes "$name")"
  echo "== $name"
  "$b" "${sizes[@]}" || failed+=("$name")
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "bench: failed: ${failed[*]}" >&2
  exit 1
fi
