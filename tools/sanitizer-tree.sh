#!/usr/bin/env bash
# Configures a sanitizer build tree with clang-14 and builds only the targets
# named. Usage: tools/sanitizer-tree.sh asan|tsan build-dir target...
#   asan: AddressSanitizer and UndefinedBehaviorSanitizer with assertions on,
#         the whole program (the main window's tests need it) and libFuzzer's
#         coverage, so that the fuzz targets build in the same tree; -O1 keeps
#         the fuzz targets and the sanitized tests fast.
#   tsan: ThreadSanitizer over the display-free core.
# Warnings do not stop these builds: the plain build (tools/test.sh) holds the
# code to them. Both are batched (unity) builds, as tools/test.sh builds.
# Line tables are the only debug information a report needs.
# Compilations go through ccache when it is installed (see CMakeLists.txt).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind=$1
build=$2
shift 2
case "$kind" in
  asan) options=(-DCMAKE_BUILD_TYPE=Debug -DHALVANE_SANITIZE=ON -DHALVANE_FUZZ=ON) ;;
  tsan) options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DHALVANE_TSAN=ON -DHALVANE_CORE_ONLY=ON) ;;
  *) echo "usage: $0 asan|tsan build-dir target..." >&2; exit 2 ;;
esac
CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja "${options[@]}" -DHALVANE_BENCH=OFF -DCMAKE_UNITY_BUILD=ON \
  -DHALVANE_WERROR=OFF -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" >/dev/null
cmake --build "$build" --target "$@"
