#!/usr/bin/env bash
# Runs two benchmarks of the suite whose counters differ (the first has none)
# and checks that the CSV report, on the standard output and in a file, holds
# a row for each, with a column for every counter, as many fields as the
# header in every row. A JSON report to a file must be whole too.
# Usage: tools/bench-report-check.sh <suite_bench> <work folder>
set -euo pipefail
bench="${1:?suite_bench}"
work="${2:?work folder}"
rm -rf "$work"
mkdir -p "$work"
filter='^leadingNumbers$|^PrintRun/RecordingSurface/samples:342/dpi:96$'
"$bench" --benchmark_filter="$filter" --benchmark_min_time=0.01 --benchmark_format=csv \
  --benchmark_out="$work/report.csv" --benchmark_out_format=csv >"$work/shown.csv" 2>"$work/err.txt"
"$bench" --benchmark_filter="$filter" --benchmark_min_time=0.01 \
  --benchmark_out="$work/report.json" --benchmark_out_format=json >/dev/null 2>>"$work/err.txt"

status=0
for f in "$work/report.csv" "$work/shown.csv"; do
  if ! awk -F, '
      NR == 1 { fields = NF; for (i = 1; i <= NF; i++) if ($i == "\"primitives\"") counter = i; next }
      NF != fields { print FILENAME ": line " NR " has " NF " fields, the header " fields; bad = 1 }
      $1 == "\"leadingNumbers\"" { plain = 1 }
      $1 == "\"PrintRun/RecordingSurface/samples:342/dpi:96\"" { counted = counter && $counter != "" }
      END {
        if (!counter) { print FILENAME ": no primitives column"; bad = 1 }
        if (!plain) { print FILENAME ": no leadingNumbers row"; bad = 1 }
        if (!counted) { print FILENAME ": no primitives in the PrintRun row"; bad = 1 }
        exit bad
      }' "$f"; then
    status=1
  fi
done
grep -q '"name": "PrintRun/RecordingSurface/samples:342/dpi:96"' "$work/report.json" &&
  tail -c 3 "$work/report.json" | grep -q '}' || { echo "report.json is not whole"; status=1; }
[ "$status" -eq 0 ] || { cat "$work/err.txt"; exit 1; }
echo "CSV and JSON reports hold every benchmark"
