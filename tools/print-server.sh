#!/usr/bin/env bash
# The test run's own print server: Debian's CUPS scheduler with a
# configuration of its own, listening on a socket in a folder of its own and
# nowhere else, with one queue, SuiteDefault, the default, which prints
# nothing. The tests' mains point libcups at it (tests/support/RunPrintServer.h),
# so that a printout no test means to send lands here, never on a queue of the
# machine; the tests of the print commands' real paths make queues of their
# own on it, named SuiteTest-... The machine's own server, queues and
# configuration play no part, nor do the user's printer settings (a default
# of their own, options per queue: ~/.cups/lpoptions, /etc/cups/lpoptions):
# its client commands run with a home and a client configuration of its own.
#
# Usage: tools/print-server.sh start FOLDER [BIN]
#                                             start it; prints the socket's path
#                                             (BIN: where the scheduler's copy
#                                             runs from; default FOLDER/bin)
#        tools/print-server.sh stop FOLDER    stop it and remove FOLDER
#        tools/print-server.sh check FOLDER   fail, listing them, when any job
#                                             reached a queue no test made
set -euo pipefail
# cupsd and lpadmin live in /usr/sbin, which a user's path may lack.
PATH="$PATH:/usr/sbin:/sbin"
command="${1:?start, stop or check}"
folder="${2:?the folder of the server}"
socket="$folder/cups.sock"
log="$folder/logs/access_log"

jobs_no_test_made() {
  # Every job request the scheduler took, by the queue it named.
  [ -f "$log" ] || return 0
  grep -E '"POST [^ ]* HTTP/[0-9.]+" [0-9]+ [0-9]+ (Print-Job|Create-Job) ' "$log" |
    grep -vE '"POST /printers/SuiteTest-[^ ]* HTTP' || true
}

case "$command" in
start)
  cupsd="$(command -v cupsd || true)"
  [ -n "$cupsd" ] && [ -x "$cupsd" ] || { echo "print-server: cupsd is missing (tools/setup.sh installs it)" >&2; exit 1; }
  bin="${3:-$folder/bin}"
  rm -rf "$folder"
  mkdir -p "$folder"/{root,cache,state,spool,logs} "$bin"
  # A copy: the distribution's confinement of /usr/sbin/cupsd (AppArmor)
  # keeps that path out of any folder but the machine's own. (BIN: a
  # temporary folder may forbid running programs from it.)
  cp "$cupsd" "$bin/cupsd"
  cat >"$folder/root/cupsd.conf" <<EOF
Listen $socket
Browsing No
WebInterface No
LogLevel warn
AccessLogLevel actions
MaxLogSize 0
PreserveJobHistory Yes
PreserveJobFiles No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
EOF
  cat >"$folder/root/cups-files.conf" <<EOF
ServerRoot $folder/root
CacheDir $folder/cache
StateDir $folder/state
RequestRoot $folder/spool
TempDir $folder/spool
AccessLog $folder/logs/access_log
ErrorLog $folder/logs/error_log
PageLog $folder/logs/page_log
Printcap $folder/state/printcap
ServerBin /usr/lib/cups
DataDir /usr/share/cups
DocumentRoot /usr/share/cups/doc-root
EOF
  "$bin/cupsd" -f -c "$folder/root/cupsd.conf" -s "$folder/root/cups-files.conf" \
    >"$folder/logs/cupsd.out" 2>&1 &
  echo $! >"$folder/pid"
  export CUPS_SERVER="$socket"
  mkdir -p "$folder/home"
  export HOME="$folder/home" CUPS_SERVERROOT="$folder/home/cups"
  unset LPDEST PRINTER
  for _ in $(seq 100); do
    lpstat -r >/dev/null 2>&1 && break
    sleep 0.1
  done
  if ! lpstat -r >/dev/null 2>&1; then
    echo "print-server: the scheduler did not start:" >&2
    cat "$folder/logs/cupsd.out" "$folder/logs/error_log" >&2 2>/dev/null || true
    exit 1
  fi
  # A queue without a driver (lpadmin calls it raw and deprecated) to no
  # device: it takes any job and prints nothing. A scheduler that answers
  # may still refuse a request while it starts on a busy machine.
  for _ in $(seq 100); do
    lpadmin -p SuiteDefault -E -v file:///dev/null -m raw 2>"$folder/logs/lpadmin.err" &&
      lpadmin -d SuiteDefault 2>>"$folder/logs/lpadmin.err" && break
    sleep 0.1
  done
  if ! lpstat -d 2>/dev/null | grep -q SuiteDefault; then
    echo "print-server: the queue SuiteDefault could not be made:" >&2
    grep -v -i deprecated "$folder/logs/lpadmin.err" >&2 || true
    exit 1
  fi
  echo "$socket"
  ;;
stop)
  if [ -f "$folder/pid" ]; then
    pid="$(cat "$folder/pid")"
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
  fi
  rm -rf "$folder"
  ;;
check)
  stray="$(jobs_no_test_made)"
  if [ -n "$stray" ]; then
    echo "A test sent a print job that no test meant to send (the run's print server took it):" >&2
    echo "$stray" >&2
    exit 1
  fi
  echo "No test sent a print job to a queue it did not make."
  ;;
*)
  echo "usage: $0 start|stop|check FOLDER" >&2
  exit 2
  ;;
esac
