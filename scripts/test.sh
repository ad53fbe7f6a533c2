#!/usr/bin/env bash
# Installs what is needed, then builds and runs the whole test suite three ways:
# an optimised build, an AddressSanitizer/UndefinedBehaviorSanitizer build with
# the heap checker on, and the optimised build with the collector's torture mode.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

"$root/scripts/build.sh" build -DCMAKE_BUILD_TYPE=RelWithDebInfo
"$root/scripts/build.sh" build-asan -DCMAKE_BUILD_TYPE=Debug -DKESTRAWN_SANITIZE=ON

echo "== suite"
ctest --test-dir "$root/build" --output-on-failure -j "$jobs"
echo "== suite under AddressSanitizer and UndefinedBehaviorSanitizer"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs"
echo "== suite in the collector's torture mode"
KESTRAWN_GC_TORTURE=1 ctest --test-dir "$root/build" --output-on-failure -j "$jobs"
