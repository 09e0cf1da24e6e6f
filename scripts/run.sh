#!/usr/bin/env bash
# Builds the game and runs the headless main job. Extra arguments go to velbrook.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$(nproc)" --target velbrook
# A fresh profile each run, unless a data folder is given. It sits inside a folder of its own,
# which also takes the save's legacy copy written beside the profile, and goes when the run ends.
case " $* " in
  *" --data-dir"*) exec build/release/app/velbrook "$@" ;;
esac
fresh=$(mktemp -d)
trap 'rm -rf "$fresh"' EXIT
build/release/app/velbrook --data-dir "$fresh/profile" "$@"
