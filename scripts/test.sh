#!/bin/sh
# Sets up, builds and runs every test: once built by g++ with warnings as errors, once built
# by clang (warnings as errors too) under AddressSanitizer and UndefinedBehaviorSanitizer, so
# that both compilers stay clean and the sanitizers run on every change. Then every fuzz target
# is built by clang and run a short time over its corpus, so that none of them can rot.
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
# Each fuzz target on a working copy of its corpus (fuzz/corpus/<name>, when there is one) for
# FUZZ_SECONDS (10 by default); a crash, a sanitizer report or a broken promise fails the run.
run_fuzzers() {
  dir=$root/build-fuzz
  CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DORBY_WERROR=ON -DORBY_FUZZ=ON \
    -DORBY_TESTS=OFF -DORBY_BENCH=OFF
  cmake --build "$dir" --target orby_fuzzers -j "$jobs"
  for target in "$dir"/fuzz/*_fuzzer; do
    name=$(basename "$target" _fuzzer)
    case $name in
      product_text) corpus=product_text; dict=product_text.dict ;;
      tax_script | shipping_script) corpus=script; dict=script.dict ;;
      *) corpus=$name; dict= ;;
    esac
    runs=$dir/runs/$name
    rm -rf "$runs"
    mkdir -p "$runs"
    [ -d "$root/fuzz/corpus/$corpus" ] && cp "$root/fuzz/corpus/$corpus"/* "$runs/" 2>/dev/null || true
    echo "fuzzing $name for ${FUZZ_SECONDS:-10} s"
    (cd "$dir/runs" && "$target" "$runs" ${dict:+-dict="$root/fuzz/$dict"} -max_total_time="${FUZZ_SECONDS:-10}" \
      -timeout=10 -max_len=8192 -print_final_stats=0 2>"$runs.log") || { tail -40 "$runs.log"; exit 1; }
  done
}

run_fuzzers
echo "All tests passed."
