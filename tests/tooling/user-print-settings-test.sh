#!/usr/bin/env bash
# A user's own printer settings (a default printer of their own and options
# per queue, as `lpoptions -d` and `lpoptions -p` write them) play no part in
# the test run and stay as they were: the run's print server starts, and a
# test's default printer is the run's own.
# Usage: user-print-settings-test.sh TEST-EXECUTABLE
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
tests="${1:?the test executable holding TheDefaultPrinterIsTheRunsOwn}"
command -v cupsd >/dev/null 2>&1 || PATH="$PATH:/usr/sbin:/sbin"
if ! command -v cupsd >/dev/null 2>&1 || ! command -v lpstat >/dev/null 2>&1; then
  echo "skipped: the CUPS scheduler is missing (tools/setup.sh installs it)"
  exit 77
fi
work="$(mktemp -d "${TMPDIR:-/tmp}/suite-lpoptions.XXXXXX")"
trap '"$here/tools/print-server.sh" stop "$work/server" >/dev/null 2>&1 || true; rm -rf "$work"' EXIT

# The user's (lpoptions as a user) and the machine's (lpoptions as root).
mkdir -p "$work/home/.cups" "$work/etc-cups"
printf 'Default Elsewhere\nDest Elsewhere media=A5 sides=two-sided-long-edge\nDest SuiteDefault media=Letter\n' \
  >"$work/home/.cups/lpoptions"
printf 'Default Elsewhere\nDest Elsewhere media=A5\n' >"$work/etc-cups/lpoptions"
cp "$work/home/.cups/lpoptions" "$work/user-before"
cp "$work/etc-cups/lpoptions" "$work/machine-before"
export HOME="$work/home" CUPS_SERVERROOT="$work/etc-cups"

socket="$("$here/tools/print-server.sh" start "$work/server" "$work/bin")"
SUITE_PRINT_SERVER="$socket" QT_QPA_PLATFORM=offscreen \
  "$tests" --gtest_filter='PrintOnTheRunsServerDefault.TheDefaultPrinterIsTheRunsOwn' >"$work/test.out" 2>&1 || { cat "$work/test.out"; exit 1; }
grep -q '\[  PASSED  \] 1 test' "$work/test.out" || { cat "$work/test.out"; exit 1; }
cmp "$work/user-before" "$work/home/.cups/lpoptions"
cmp "$work/machine-before" "$work/etc-cups/lpoptions"
echo "The user's printer settings played no part and are as they were."
