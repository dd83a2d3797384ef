#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Configures and builds into build/ (or $QUINDLE_BUILD_DIR); extra arguments go to cmake.
# Prints only warnings and errors.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${QUINDLE_BUILD_DIR:-$root/build}
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if [ ! -f "$dir/CMakeCache.txt" ] || [ $# -gt 0 ]; then
  if ! cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >"$log" 2>&1; then
    cat "$log"; exit 1
  fi
fi
if ! cmake --build "$dir" --parallel "$(nproc)" >"$log" 2>&1; then
  cat "$log"; exit 1
fi
grep -E 'warning:' "$log" || true
