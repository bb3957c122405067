#!/usr/bin/env bash
# Sets up, builds the programs (not the tests) and starts Quelvor32 on the
# sample record.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/tools/setup.sh" --programs "$here/build"
sample="$here/build/bin/Sample.krv"
args=()
[ -f "$sample" ] && args+=("$sample")
exec "$here/build/bin/Quelvor32" "${args[@]}"
