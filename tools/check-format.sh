#!/usr/bin/env bash
# Fails when a C++ file of the tree does not follow .clang-format.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
mapfile -t files < <(find common quelvor dandrix tembrak tests bench fuzz tools \
  \( -name '*.cpp' -o -name '*.h' \) -type f 2>/dev/null | sort)
clang-format --dry-run -Werror "${files[@]}"
