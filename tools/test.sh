#!/usr/bin/env bash
# Sets up, builds (warnings are errors) and runs every test, then runs them
# again under a decimal-comma locale (de_DE.UTF-8), so that a number read or
# written through the locale cannot hide; ends with the test runner's summary.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/tools/setup.sh" "$here/build" -DSUITE_WERROR=ON
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$here/build" -j"$(nproc)" --output-on-failure
echo
echo "Every test again under the locale de_DE.UTF-8:"
LC_ALL=de_DE.UTF-8 ctest --test-dir "$here/build" -j"$(nproc)" --output-on-failure \
  -E '^clang_format_check$'
