#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-fuzz/, and optionally runs one.
# Usage: fuzz/build.sh [target [seconds]]   e.g. fuzz/build.sh fuzz_ini 60
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build-fuzz"
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -g -O1"
CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DSUITE_FUZZ=ON \
  -DSUITE_BUILD_TESTS=OFF -DSUITE_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
targets=$(grep -o 'suite_fuzz_target(fuzz_[a-z0-9_]*' "$here/fuzz/CMakeLists.txt" | sed 's/.*(//')
cmake --build "$build" -j"$(nproc)" --target $targets
if [ $# -ge 1 ]; then
  name="$1"; seconds="${2:-60}"
  corpus="$here/fuzz/corpus/${name#fuzz_}"
  work="$build/corpus-${name#fuzz_}"
  mkdir -p "$work"
  "$build/bin/$name" -max_total_time="$seconds" "$work" "$corpus"
  echo "New inputs are in $work; copy interesting ones (and every crash) into $corpus."
fi
