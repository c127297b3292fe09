#!/usr/bin/env bash
# Installs what is missing, builds Quivo with AddressSanitizer and UBSan, and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
build="$root/build/test"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUIVO_SANITIZE=ON -DQUIVO_WERROR=ON -DQUIVO_BENCH=OFF \
      -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" >/dev/null
jobs=${QUIVO_JOBS:-$(nproc)}
cmake --build "$build" -j "$jobs"
# Leaks fail a test; scripts/lsan.supp names the system libraries' own.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1
# Every test program runs its tests in a shuffled order, so no test leans on
# what another left behind. The seed is printed; QUIVO_TEST_SEED=N replays
# that order (1 to 99999).
seed=${QUIVO_TEST_SEED:-$(( (RANDOM * 32768 + RANDOM) % 99999 + 1 ))}
echo "test order shuffled with seed $seed (replay: QUIVO_TEST_SEED=$seed bash scripts/test.sh)"
export GTEST_SHUFFLE=1 GTEST_RANDOM_SEED=$seed
cd "$build"
ctest --output-on-failure -j "$jobs" "$@"
