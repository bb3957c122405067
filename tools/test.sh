#!/usr/bin/env bash
# Sets up, builds (warnings are errors) and runs every test, then runs them
# again under a decimal-comma locale (de_DE.UTF-8), so that a number read or
# written through the locale cannot hide; ends with the test runner's summary.
# The tests run beside a print server of the run's own (tools/print-server.sh),
# never the machine's: the run fails when a job reached a queue no test made.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/tools/setup.sh" "$here/build" -DSUITE_WERROR=ON
export QT_QPA_PLATFORM=offscreen

# In the temporary folder: a socket's path has at most 107 bytes.
server="$(mktemp -d "${TMPDIR:-/tmp}/suite-print.XXXXXX")"
stop_server() {
  # Its log stays with the build for a look.
  cp "$server/logs/access_log" "$here/build/print-server-access_log" 2>/dev/null || true
  "$here/tools/print-server.sh" stop "$server"
}
trap stop_server EXIT
SUITE_PRINT_SERVER="$("$here/tools/print-server.sh" start "$server" "$here/build/print-server")"
export SUITE_PRINT_SERVER

status=0
ctest --test-dir "$here/build" -j"$(nproc)" --output-on-failure || status=$?
if [ "$status" -eq 0 ]; then
  echo
  echo "Every test again under the locale de_DE.UTF-8:"
  LC_ALL=de_DE.UTF-8 ctest --test-dir "$here/build" -j"$(nproc)" --output-on-failure \
    -E '^clang_format_check$' || status=$?
fi
echo
"$here/tools/print-server.sh" check "$server" || status=1
exit "$status"
