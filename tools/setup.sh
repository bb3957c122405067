#!/usr/bin/env bash
# Installs what the build needs (Debian 12), then configures and builds.
# Usage: tools/setup.sh [--programs] [build-folder [cmake options...]]   (default: build)
#   --programs   build the three programs and the files beside them only,
#                not the tests and benchmarks
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
targets=()
programs_only=""
if [ "${1:-}" = "--programs" ]; then
  targets=(--target Quelvor32 Dandrix32 Tembrak32 suite_data)
  programs_only=1
  shift
fi
build="${1:-$here/build}"
if [ $# -gt 0 ]; then shift; fi

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

packages=(g++ cmake ninja-build qt6-base-dev libgl-dev libxcb1-dev libgtest-dev libgmock-dev
          libbenchmark-dev clang-format xvfb xauth xdotool openbox x11-utils poppler-utils
          locales libcups2-dev)
# The test run's own print server (tools/print-server.sh): the scheduler and
# its client tools alone, without the printer discovery and drivers that
# cups-daemon recommends.
server_packages=(cups-daemon cups-client)
[ -z "$programs_only" ] || server_packages=()
missing=()
missing_server=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
for p in "${server_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
    missing_server+=("$p")
done
if [ ${#missing[@]} -gt 0 ] || [ ${#missing_server[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]} ${missing_server[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
if [ ${#missing_server[@]} -gt 0 ]; then
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing_server[@]}"
fi

# The tests run once more under a decimal-comma locale (tools/test.sh).
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  echo "Generating the locale de_DE.UTF-8"
  "${sudo_cmd[@]}" sed -i 's/^# *\(de_DE\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^de_DE\.UTF-8 UTF-8' /etc/locale.gen ||
    echo 'de_DE.UTF-8 UTF-8' | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
  "${sudo_cmd[@]}" locale-gen >/dev/null
fi

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$build" -j"$(nproc)" "${targets[@]}"
