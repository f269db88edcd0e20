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
# A finding stops the run with libFuzzer's exit code; its input is kept under
# build/fuzz-artifacts/<target>/ and printed in base64, so that a run on a
# machine that is gone afterwards still hands over the input for the corpus.
for dir in "${targets[@]}"; do
  name=$(basename "$dir")
  work=$(mktemp -d)
  artifacts="$build/fuzz-artifacts/$name"
  mkdir -p "$artifacts"
  cp -r "$dir"/. "$work"/
  echo "fuzzing $name for ${seconds}s"
  status=0
  "$build/fuzz/fuzz-$name" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "$work" || status=$?
  rm -rf "$work"
  if [ "$status" -ne 0 ]; then
    for input in "$artifacts"/*; do
      echo "fuzz-$name: input $(basename "$input") ($(stat -c %s "$input") bytes), base64:"
      base64 -w 76 "$input"
    done
    exit "$status"
  fi
done
