#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time on
# its seed corpus (fuzz/corpus/<target>/). Usage: tools/fuzz.sh [build-dir] [seconds]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build-fuzz"}
seconds=${2:-60}
shopt -s nullglob
targets=("$root"/fuzz/corpus/*/)
[ ${#targets[@]} -eq 0 ] && { echo "no fuzz targets"; exit 0; }
CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
   -DHALVANE_FUZZ=ON -DHALVANE_BENCH=OFF -DHALVANE_CORE_ONLY=ON
cmake --build "$build" --target halvane-fuzzers
for dir in "${targets[@]}"; do
  name=$(basename "$dir")
  work=$(mktemp -d)
  cp -r "$dir"/. "$work"/
  echo "fuzzing $name for ${seconds}s"
  "$build/fuzz/fuzz-$name" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 "$work"
  rm -rf "$work"
done
