#!/usr/bin/env bash
# Builds the suite (no benchmarks) with AddressSanitizer and
# UndefinedBehaviorSanitizer, without recovery, into build-sanitize/, and runs
# the core tests with the fuzz corpus replay, the window tests (offscreen) and
# the tests that run the programs, with leak checking. Run tools/setup.sh (or
# tools/test.sh) first: it installs what the build needs.
# Usage: tools/test-sanitize.sh [build-folder]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build-sanitize}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSUITE_SANITIZE=ON -DSUITE_BUILD_BENCH=OFF
cmake --build "$build" -j"$(nproc)"
# The programs the tests start inherit these.
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" -L '^(core|window|programs)$' -j"$(nproc)" --output-on-failure
