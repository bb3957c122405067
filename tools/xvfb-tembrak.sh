#!/usr/bin/env bash
# Starts Tembrak32 on a small .pl logic file in a virtual X display, waits for
# its main window, chooses File > Exit with the keyboard and checks that the
# program ends by itself with exit status 0 and kept its first-run keys.
# Usage: tools/xvfb-tembrak.sh <program folder>
set -euo pipefail
bin="${1:?program folder}"
if [ -z "${SMOKE_INSIDE_XVFB:-}" ]; then
  export SMOKE_INSIDE_XVFB=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
# A program folder of its own, so the run leaves the build's Haldrix.ini alone.
cp "$bin/Tembrak32" "$home/"
# An empty logic of version 2.30: tag, header value, version text, zeros.
{ printf 'plcd\0\0\0\0002.30  '; head -c 2034 /dev/zero; } > "$home/Smoke.pl"
QT_QPA_PLATFORM=xcb "$home/Tembrak32" "$home/Smoke.pl" &
pid=$!
window=$(timeout 20 xdotool search --sync --name "KRV720 Programmable Logic" | head -n 1)
[ -n "$window" ] || { echo "no main window"; kill "$pid"; exit 1; }
# The file opens once the main window has shown: its title follows a moment later.
shown=
for _ in $(seq 1 200); do
  if xdotool getwindowname "$window" | grep -q "Smoke.pl) Version: 2.30"; then shown=1; break; fi
  sleep 0.1
done
[ -n "$shown" ] || { echo "logic file not shown"; kill "$pid"; exit 1; }
sleep 1
xdotool windowfocus --sync "$window"
xdotool key --window "$window" alt+f
sleep 0.5
# Exit may close the window before the key is released: that send fails.
xdotool key --window "$window" x 2>/dev/null || true
for _ in $(seq 1 100); do
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"
    status=$?
    echo "Tembrak32 ended with status $status"
    grep -q "TembrakVersion=3.040000" "$home/Haldrix.ini" || { echo "no TembrakVersion"; exit 1; }
    grep -q "Recent0=$home/Smoke.pl,Smoke.pl,1" "$home/Haldrix.ini" \
      || { echo "file not in the recent list"; exit 1; }
    exit "$status"
  fi
  sleep 0.1
done
echo "Tembrak32 did not end"
kill "$pid"
exit 1
