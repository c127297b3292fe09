#!/usr/bin/env bash
# Installs what is missing, builds Quivo with AddressSanitizer and UBSan, and runs every test.
#   --release   the same tests on the build users run instead: optimised as the
#               run command builds it (with assertions on, warnings as errors),
#               into build/release-test; its programs' frame tables are checked
#               too (scripts/check_frames.py).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
release=
if [ "${1:-}" = --release ]; then
  release=1
  shift
fi
bash "$root/scripts/setup.sh"
if [ -n "$release" ]; then
  build="$root/build/release-test"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O3" \
        -DQUIVO_WERROR=ON -DQUIVO_BENCH=ON >/dev/null
else
  build="$root/build/test"
  # Line tables only (-g1): enough for the sanitizers' stack traces, and the
  # build is quicker and smaller than one with full debug records.
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUIVO_SANITIZE=ON -DQUIVO_WERROR=ON -DQUIVO_BENCH=OFF \
        -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" >/dev/null
fi
jobs=${QUIVO_JOBS:-$(nproc)}
cmake --build "$build" -j "$jobs"
if [ -n "$release" ]; then
  python3 "$root/scripts/check_frames.py" "$build/src" "$build/tests" "$build/bench"
else
  # Leaks fail a test; scripts/lsan.supp names the system libraries' own.
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS=print_stacktrace=1
fi
# Every test program runs its tests in a shuffled order, so no test leans on
# what another left behind. The seed is printed; QUIVO_TEST_SEED=N replays
# that order (1 to 99999).
seed=${QUIVO_TEST_SEED:-$(( (RANDOM * 32768 + RANDOM) % 99999 + 1 ))}
echo "test order shuffled with seed $seed (replay: QUIVO_TEST_SEED=$seed bash scripts/test.sh${release:+ --release})"
export GTEST_SHUFFLE=1 GTEST_RANDOM_SEED=$seed
cd "$build"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
set +e
ctest --output-on-failure -j "$jobs" "$@" 2>&1 | tee "$log"
rc=${PIPESTATUS[0]}
set -e
# The leak checker stops every thread of a program at its exit to scan it; its
# own tracer dies now and then when a library's thread is ending under it
# ("LeakSanitizer has encountered a fatal error", no leak reported). When that
# is the only fault of every failed program, those programs run once more and
# their second run decides. A test that failed, a leak, any other error of the
# sanitizers is never run again.
tracer="LeakSanitizer has encountered a fatal error"
if [ "$rc" -ne 0 ] && [ -z "$release" ] && [ -f Testing/Temporary/LastTestsFailed.log ]; then
  failed=$(grep -c . Testing/Temporary/LastTestsFailed.log || true)
  crashes=$(grep -c "$tracer" "$log" || true)
  if [ "$crashes" -ge "$failed" ] &&
     ! grep -qE '\[  FAILED  \]|detected memory leaks|ERROR: AddressSanitizer|runtime error:|Timeout|\*\*\*Failed' "$log"; then
    echo "the leak checker's tracer crashed at the exit of $failed program(s), no leak reported: they run again once"
    ctest --rerun-failed --output-on-failure -j "$jobs"
    rc=$?
  fi
fi
exit "$rc"
