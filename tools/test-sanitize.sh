#!/usr/bin/env bash
# Builds what it runs (target headless_tests: no benchmarks, no screen tests)
# with AddressSanitizer and UndefinedBehaviorSanitizer, without recovery, into
# build-sanitize/, and runs the core tests with the fuzz corpus replay, the
# window tests (offscreen) and the tests that run the programs, with leak
# checking. Run tools/setup.sh (or tools/test.sh) first: it installs what the
# build needs.
# Usage: tools/test-sanitize.sh [build-folder]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build-sanitize}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSUITE_SANITIZE=ON -DSUITE_BUILD_BENCH=OFF
cmake --build "$build" -j"$(nproc)" --target headless_tests
# The programs the tests start inherit these. intercept_tls_get_addr=0: with
# a CUPS server to talk to, the printer support's libraries use thread-local
# storage that LeakSanitizer (GCC 12's) tracks with a wrong size and then
# crashes on; glibc keeps those blocks on the heap, where it finds them anyway.
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:intercept_tls_get_addr=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" -L '^(core|window|programs)$' -j"$(nproc)" --output-on-failure
