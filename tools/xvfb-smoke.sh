#!/usr/bin/env bash
# Starts Quelvor32 on the sample record in a virtual X display, waits for its
# main window, chooses File > Exit with the keyboard and checks that the
# program ends by itself with exit status 0.
# Usage: tools/xvfb-smoke.sh <program folder>
set -euo pipefail
bin="${1:?program folder}"
if [ -z "${SMOKE_INSIDE_XVFB:-}" ]; then
  export SMOKE_INSIDE_XVFB=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
# A program folder of its own, so the run leaves the build's Haldrix.ini alone.
# The sample carries its relay's settings: Dandrix32 beside it reports them.
cp "$bin/Quelvor32" "$bin/Dandrix32" "$bin/Sample.krv" "$home/"
QT_QPA_PLATFORM=xcb "$home/Quelvor32" "$home/Sample.krv" &
pid=$!
window=$(timeout 20 xdotool search --sync --name "Quelvor - Fault Analysis Program" | head -n 1)
[ -n "$window" ] || { echo "no main window"; kill "$pid"; exit 1; }
sleep 1
xdotool windowfocus --sync "$window"
xdotool key --window "$window" alt+f
sleep 0.5
xdotool key --window "$window" x
for _ in $(seq 1 100); do
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"
    status=$?
    echo "Quelvor32 ended with status $status"
    grep -q "WinScale=100" "$home/Haldrix.ini" || { echo "no WinScale written"; exit 1; }
    exit "$status"
  fi
  sleep 0.1
done
echo "Quelvor32 did not end"
kill "$pid"
exit 1
