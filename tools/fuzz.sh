#!/usr/bin/env bash
# Builds the libFuzzer targets in the AddressSanitizer tree (tools/sanitizer-tree.sh)
# and runs each for a bounded time on its seed corpus (fuzz/corpus/<target>/),
# as many at once as there are cores. Usage: tools/fuzz.sh [build-dir] [seconds]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build-asan"}
seconds=${2:-60}
shopt -s nullglob
targets=("$root"/fuzz/corpus/*/)
[ ${#targets[@]} -eq 0 ] && { echo "no fuzz targets"; exit 0; }
"$root/tools/sanitizer-tree.sh" asan "$build" halvane-fuzzers

# A finding stops that target with libFuzzer's exit code; its input is kept
# under <build>/fuzz-artifacts/<target>/ and printed in base64, so that a run
# on a machine that is gone afterwards still hands over the input for the corpus.
fuzz() {
  local name=$1 dir=$2 work artifacts status=0
  work=$(mktemp -d)
  artifacts="$build/fuzz-artifacts/$name"
  mkdir -p "$artifacts"
  cp -r "$dir"/. "$work"/
  "$build/fuzz/fuzz-$name" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "$work" >"$build/fuzz-$name.log" 2>&1 || status=$?
  rm -rf "$work"
  if [ "$status" -ne 0 ]; then
    tail -40 "$build/fuzz-$name.log"
    for input in "$artifacts"/*; do
      echo "fuzz-$name: input $(basename "$input") ($(stat -c %s "$input") bytes), base64:"
      base64 -w 76 "$input"
    done
  fi
  return "$status"
}

jobs=$(nproc)
pids=()
names=()
for dir in "${targets[@]}"; do
  name=$(basename "$dir")
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  echo "fuzzing $name for ${seconds}s"
  fuzz "$name" "$dir" &
  pids+=($!)
  names+=("$name")
done
failed=0
for i in "${!pids[@]}"; do
  if wait "${pids[i]}"; then
    grep -E "^stat::(number_of_executed_units|new_units_added)" "$build/fuzz-${names[i]}.log" |
      sed "s/^/fuzz-${names[i]}: /"
  else
    failed=1
  fi
done
exit "$failed"
