#!/usr/bin/env bash
# Builds the core libraries' tests and the fuzz corpus replay (no Qt, no
# programs) with AddressSanitizer and UndefinedBehaviorSanitizer, without
# recovery, into build-sanitize/, and runs them. Run tools/setup.sh (or
# tools/test.sh) first: it installs what the build needs.
# Usage: tools/test-sanitize.sh [build-folder]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build-sanitize}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSUITE_SANITIZE=ON -DSUITE_BUILD_BENCH=OFF
cmake --build "$build" -j"$(nproc)" --target core_tests
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
ctest --test-dir "$build" -L '^core$' -j"$(nproc)" --output-on-failure
