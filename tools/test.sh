#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds everything and runs the tests.
# Usage: tools/test.sh [build-dir]   (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
"$root/tools/install-packages.sh"
# A batched (unity) build: each folder's files compiled a few at a time share
# their headers and inline code, which more than halves a clean build.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_UNITY_BUILD=ON
cmake --build "$build"
cd "$build"
# A test that waits on real time may miss its time on a loaded machine: a
# failed test runs once more, and fails the run only when it fails again.
# Twice as many tests as cores: their waits on real time leave the processor
# idle otherwise (on two cores, 13.4 minutes at two at a time, 9.2 at four).
ctest --output-on-failure -j"$(( $(nproc) * 2 ))" --repeat until-pass:2
