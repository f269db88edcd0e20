#!/usr/bin/env bash
# Installs the Debian packages the build needs, builds the program and starts it.
# Usage: tools/run.sh [program arguments...]   (build directory: build, or $HALVANE_BUILD_DIR)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${HALVANE_BUILD_DIR:-"$root/build"}
"$root/tools/install-packages.sh"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" --target halvane-system
exec "$build/src/app/halvane-system" "$@"
