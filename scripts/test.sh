#!/usr/bin/env bash
# Builds everything and runs every test: a normal build with warnings as errors, then the same
# tests under AddressSanitizer and UndefinedBehaviorSanitizer, then a minute of fuzzing the
# save file's reader.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

jobs=$(nproc)

build() { # dir, extra cmake args...
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DVELBROOK_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

build build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir build/release -j "$jobs" --output-on-failure --timeout 300

build build/asan -DCMAKE_BUILD_TYPE=Debug -DVELBROOK_SANITIZE=ON -DVELBROOK_BUILD_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/asan -j "$jobs" --output-on-failure --timeout 600

FUZZ_JOBS=$jobs bash scripts/fuzz.sh
