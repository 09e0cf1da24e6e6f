#!/usr/bin/env bash
# Fuzzes the save file's NRBF reader with clang's libFuzzer for FUZZ_SECONDS (60 by default)
# and fails on a crash, a leak, undefined behaviour, a hang or a round-trip mismatch. Seeds come
# from tests/fuzz/corpus/nrbf_reader; an input that breaks the reader is kept under
# build/fuzz/artifacts/, and belongs in that corpus once the reader is mended.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-60}
jobs=${FUZZ_JOBS:-$(nproc)}

cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELBROOK_WERROR=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVELBROOK_BUILD_BENCH=OFF >/dev/null
cmake --build build/fuzz -j "$jobs" --target nrbf_reader_fuzz

# New inputs the run finds go to a scratch folder, so the corpus in the tree stays as committed.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p build/fuzz/artifacts
echo "Fuzzing the NRBF reader for ${seconds} s"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  build/fuzz/tests/fuzz/nrbf_reader_fuzz -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
  -artifact_prefix=build/fuzz/artifacts/ "$scratch" tests/fuzz/corpus/nrbf_reader
