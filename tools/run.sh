#!/usr/bin/env bash
# Installs the Debian packages the build needs, builds the program and the
# simulated controller (build/tests/sim/halvane-sim, for trying the program
# without hardware) and starts the program.
# Usage: tools/run.sh [program arguments...]   (build directory: build, or $HALVANE_BUILD_DIR)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${HALVANE_BUILD_DIR:-"$root/build"}
"$root/tools/install-packages.sh"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" --target halvane-system halvane-sim
exec "$build/src/app/halvane-system" "$@"
