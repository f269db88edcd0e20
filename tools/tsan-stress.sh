#!/usr/bin/env bash
# The threaded suites (LAN, TCP, serial, timers) under ThreadSanitizer, several
# copies side by side, repeated: the load under which a race or a hang of
# their threads shows up. Too long for every CI run; run it after a change to
# threads, workers or the dispatcher.
# Usage: tools/tsan-stress.sh [copies] [rounds] [build-dir]   (default: 6 copies, 3 rounds, build-tsan)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
copies=${1:-6}
rounds=${2:-3}
build=${3:-"$root/build-tsan"}

# program and the GoogleTest filter of its threaded suites
suites=(
  "ports/ports_tests        Lan*:Module*:LinkLifeCycle*:TcpConnectionTest*:FtdiPty*:FtdiSession*"
  "platform/platform_tests  Dispatcher*:EventWait*:RealTime*:SerialDevice*:TcpSocket*"
  "link/link_tests          FakePortTest*:PtyPortTest*:PrecTimer*:CommPortTiming*"
  "transport/transport_tests PtyTransport*:MainThreadRule.*"
)
targets=()
for suite in "${suites[@]}"; do targets+=("$(basename "${suite%% *}")"); done
"$root/tools/sanitizer-tree.sh" tsan "$build" "${targets[@]}"

logs=$(mktemp -d)
# A copy still running after this long hangs (a round takes a few minutes even on a loaded machine).
limit=$((rounds * 900))
failed=0
for suite in "${suites[@]}"; do
  read -r program filter <<<"$suite"
  name=$(basename "$program")
  echo "stress: $copies copies of $name ($filter), $rounds rounds"
  pids=()
  for ((copy = 1; copy <= copies; copy++)); do
    TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
      timeout --signal=ABRT "$limit" "$build/tests/$program" --gtest_filter="$filter" --gtest_repeat="$rounds" \
      --gtest_brief=1 >"$logs/$name.$copy.log" 2>&1 &
    pids+=($!)
  done
  for ((copy = 1; copy <= copies; copy++)); do
    if ! wait "${pids[copy - 1]}"; then
      echo "stress: $name copy $copy failed (or hung past ${limit}s):"
      tail -60 "$logs/$name.$copy.log"
      failed=1
    fi
  done
done
rm -rf "$logs"
if [ "$failed" -ne 0 ]; then exit 1; fi
echo "stress: every copy passed"
