#!/bin/sh
# Sets up, builds and runs every test: once built by g++ with warnings as errors, once built
# by clang (warnings as errors too) under AddressSanitizer and UndefinedBehaviorSanitizer, so
# that both compilers stay clean and the sanitizers run on every change.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
jobs=$(nproc)

run_suite() {
  dir=$1; shift
  cmake -S "$root" -B "$dir" -G Ninja -DORBY_WERROR=ON "$@"
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

run_suite "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBY_TESTS=ON -DORBY_BENCH=ON
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  run_suite "$root/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DORBY_SANITIZE=ON -DORBY_TESTS=ON -DORBY_BENCH=OFF \
  -DCMAKE_CXX_COMPILER=clang++
echo "All tests passed."
