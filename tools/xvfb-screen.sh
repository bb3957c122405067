#!/usr/bin/env bash
# Runs a command on a virtual X display of the size given, under the openbox
# window manager, with Qt's xcb platform: windows get real frames, title bars
# and a real screen, as a user's desktop gives them. Exits with the command's
# status, or 77 (skipped) when the display or the window manager is missing.
# Usage: tools/xvfb-screen.sh <width>x<height> command [arguments...]
set -euo pipefail
size="${1:?size, such as 1024x768}"
shift
[ $# -gt 0 ] || { echo "usage: $0 <width>x<height> command [arguments...]" >&2; exit 2; }
if [ -z "${SCREEN_INSIDE_XVFB:-}" ]; then
  for tool in xvfb-run Xvfb xauth openbox; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "skipped: $tool is missing (tools/setup.sh installs it)"
      exit 77
    fi
  done
  export SCREEN_INSIDE_XVFB=1
  # -br: a plain black desktop behind the windows.
  exec xvfb-run -a -s "-screen 0 ${size}x24 -nolisten tcp -br" "$0" "$size" "$@"
fi

work="$(mktemp -d)"
wm=""
cleanup() {
  if [ -n "$wm" ]; then
    kill "$wm" 2>/dev/null || true
    wait "$wm" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
# The window manager's own defaults, not the user's configuration; it tells
# when it manages the screen by running its start-up command.
config=()
[ -f /etc/xdg/openbox/rc.xml ] && config=(--config-file /etc/xdg/openbox/rc.xml)
# Its log and session files go to the run's folder, not the user's home.
HOME="$work" XDG_CACHE_HOME="$work/cache" XDG_CONFIG_HOME="$work/config" \
  openbox "${config[@]}" --startup "touch $work/ready" >"$work/openbox.log" 2>&1 &
wm=$!
for _ in $(seq 1 200); do
  [ -e "$work/ready" ] && break
  sleep 0.05
done
if [ ! -e "$work/ready" ]; then
  echo "openbox did not start:"
  cat "$work/openbox.log"
  exit 1
fi
status=0
QT_QPA_PLATFORM=xcb "$@" || status=$?
exit "$status"
