#!/usr/bin/env bash
# Builds everything and runs every test: a normal build with warnings as errors and every
# benchmark program run once briefly, then the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, then a minute of fuzzing the save file's reader.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

jobs=$(nproc)

build() { # dir, extra cmake args...
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DVELBROOK_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

# Every benchmark program once, for a few milliseconds a benchmark: each must run to its end
# and report no error (Google Benchmark's SkipWithError only shows in its output). No figure
# is compared.
run_benchmarks() { # build dir
  local out log ran=0 failed=0
  out=$(mktemp)
  log=$(mktemp)
  for program in "$1"/bench/bench_*; do
    [ -x "$program" ] || continue
    ran=$((ran + 1))
    echo "Benchmark smoke run: ${program##*/}"
    if ! "$program" --benchmark_min_time=0.005 --benchmark_out="$out" \
        --benchmark_out_format=json >"$log" 2>&1; then
      tail -n 20 "$log"
      echo "${program##*/} did not run to its end"
      failed=1
    elif grep -q '"error_occurred": true' "$out"; then
      grep '"error_message"' "$out" | sort -u
      echo "${program##*/} reported an error"
      failed=1
    fi
  done
  rm -f "$out" "$log"
  if [ "$ran" -eq 0 ]; then
    echo "No benchmark program in $1/bench"
    failed=1
  fi
  return "$failed"
}

build build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir build/release -j "$jobs" --output-on-failure --timeout 300
run_benchmarks build/release

build build/asan -DCMAKE_BUILD_TYPE=Debug -DVELBROOK_SANITIZE=ON -DVELBROOK_BUILD_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/asan -j "$jobs" --output-on-failure --timeout 600

FUZZ_JOBS=$jobs bash scripts/fuzz.sh
