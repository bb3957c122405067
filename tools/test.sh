#!/usr/bin/env bash
# Sets up, builds (warnings are errors) and runs every test; ends with the
# test runner's summary.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/tools/setup.sh" "$here/build" -DSUITE_WERROR=ON
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$here/build" -j"$(nproc)" --output-on-failure
