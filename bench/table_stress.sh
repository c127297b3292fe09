#!/usr/bin/env bash
# The full-size multi-process run of the table engine: 8 processes x 10,000
# random mixed operations on one shared table with three tags, repeated
# (default 5 runs), each checked by the engine's own sort comparison and by the
# independent structural checker. Uses the sanitizer build of scripts/test.sh.
# The third argument names the test that runs the workload: by default the
# local folder; bench/table_share.sh gives the one on a GlusterFS volume of two
# clients.
# Usage: bench/table_stress.sh [runs] [operations per process] [test]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}
ops=${2:-10000}
filter=${3:-Stress.*}
build="$root/build/test"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUIVO_SANITIZE=ON -DQUIVO_BENCH=OFF \
      -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" >/dev/null
cmake --build "$build" -j 8 --target table_tests >/dev/null
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export QUIVO_SOURCE_DIR="$root"
passed=0
for run in $(seq 1 "$runs"); do
  start=$(date +%s)
  if out=$(QUIVO_STRESS_OPS=$ops "$build/tests/platform/table/table_tests" --gtest_filter="$filter" 2>&1) &&
     grep -q "PASSED" <<<"$out"; then
    passed=$((passed + 1))
    echo "run $run: passed in $(( $(date +%s) - start )) s; $(grep -o 'stress: .*' <<<"$out")"
  else
    echo "run $run: FAILED"
    grep -E "Failure|workstation|lost|: " <<<"$out" | head -20
  fi
done
echo "table_stress_runs_passed: $passed of $runs"
[ "$passed" -eq "$runs" ]
