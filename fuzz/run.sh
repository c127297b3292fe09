#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer and runs each for a bounded
# time (default 25 s) on a copy of its seed corpus (the index targets open
# each input at several node bounds, the smallest the engine keeps to among
# them: fuzzing::nodeBounds in fuzz/fuzz_folder.hpp). Fails when clang is missing
# (scripts/setup.sh installs it) or the targets do not build.
# Usage: fuzz/run.sh [seconds] [extra libFuzzer options...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-25}
shift || true
# The newest clang there is (the code needs one with C++20's source_location).
compiler=""
for c in clang++-19 clang++-18 clang++-17 clang++-16 clang++-15 clang++; do
  if command -v "$c" >/dev/null; then compiler=$c; break; fi
done
if [ -z "$compiler" ]; then
  echo "fuzz: no clang++ found (scripts/setup.sh installs clang-16)" >&2
  exit 1
fi
build="$root/build/fuzz"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER="$compiler" \
      -DQUIVO_FUZZ=ON -DQUIVO_TESTS=OFF -DQUIVO_BENCH=OFF -DCMAKE_CXX_FLAGS_DEBUG="-O2 -g" >/dev/null
if ! cmake --build "$build" -j 8 --target dbf_fuzz cdx_fuzz xlsx_fuzz workbook_fill_fuzz cdx_model_fuzz release_fuzz marker_fuzz outlet_lines_fuzz care_report_fuzz >"$build/fuzz-build.log" 2>&1; then
  echo "fuzz: the fuzz targets do not build with $compiler" >&2
  grep -m 20 -E "error|Error" "$build/fuzz-build.log" >&2 || true
  exit 1
fi
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for target in dbf cdx xlsx workbook_fill cdx_model release marker outlet_lines care_report; do
  work=$(mktemp -d)
  mkdir "$work/corpus"
  cp "$root/fuzz/corpus/$target/"* "$work/corpus/"
  echo "fuzz: ${target}_fuzz for ${seconds} s"
  status=0
  "$build/fuzz/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 -print_final_stats=1 \
      -artifact_prefix="$work/" "$@" "$work/corpus" >"$work/log" 2>&1 || status=$?
  grep -E "^(#[0-9]+ +DONE|stat::number_of_executed_units|stat::peak_rss_mb|SUMMARY)" "$work/log" || true
  if [ "$status" -ne 0 ]; then
    echo "fuzz: ${target}_fuzz failed (status $status)"
    tail -40 "$work/log"
    exit 1
  fi
  rm -rf "$work"
done
