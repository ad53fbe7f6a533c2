#!/usr/bin/env bash
# Installs what is needed, then builds and runs the whole test suite four ways:
# an optimised build, an AddressSanitizer/UndefinedBehaviorSanitizer build with
# the heap checker on, the optimised build with the collector's torture mode,
# and the sanitized build in torture mode with the heap checker.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
jobs=$(nproc)
# Every build goes through ccache, under paths relative to this checkout
# (scripts/build.sh), so a fresh clone of the same sources builds from the
# cache.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
export QT_QPA_PLATFORM=offscreen

# No single test may run longer than this: a hang fails the run.
timeout=120
started=$SECONDS
step() { echo "== $1 ($((SECONDS - started)) s)"; }

# Line tables are all the debug information a failure's stack needs; full
# debug information would double the time the builds take.
step "optimised build"
"$root/scripts/build.sh" build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
step "sanitized build"
"$root/scripts/build.sh" build-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DKESTRAWN_SANITIZE=ON

step "suite"
ctest --test-dir "$root/build" --output-on-failure -j "$jobs" --timeout $timeout
step "suite under AddressSanitizer and UndefinedBehaviorSanitizer"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs" --timeout $timeout
# Torture collects at every allocation and checks the stack marks by walking
# both ways before each collection of the head.
step "suite in the collector's torture mode"
KESTRAWN_GC_TORTURE=1 KESTRAWN_GC_VERIFY_STACKS=1 \
  ctest --test-dir "$root/build" --output-on-failure -j "$jobs" --timeout $timeout
# The sanitizers see what a stale reference reads; the heap checker sees
# where it points; torture forces it out. The unit tests and transcripts run
# so; the real program under Xvfb, whose waits are paced for a person, runs in
# the three runs above.
step "suite in torture mode under the sanitizers, with the heap checker"
KESTRAWN_GC_TORTURE=1 KESTRAWN_HEAP_CHECK=1 KESTRAWN_GC_VERIFY_STACKS=1 \
  ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs" --timeout $timeout -E '^environment_xvfb'
# The project reader takes files from anywhere: libFuzzer feeds it for
# half a minute from a saved workspace, under the sanitizers and a memory
# limit, with the heap checker after every collection.
step "fuzzing the project reader"
CXX=clang++ cmake -S "$root" -B "$root/build-fuzz" -G Ninja \
  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DKESTRAWN_FUZZ=ON >/dev/null
cmake --build "$root/build-fuzz" --parallel "$jobs" --target project_reader_fuzz
corpus=$(mktemp -d)
cp "$root"/tests/fuzz/seeds/* "$corpus"/
(cd "$corpus" && ASAN_OPTIONS=detect_leaks=0 "$root/build-fuzz/tests/fuzz/project_reader_fuzz" \
  -max_total_time=30 -timeout=10 -rss_limit_mb=1536 -max_len=65536 -print_final_stats=1 "$corpus")
rm -rf "$corpus"
step "done"
