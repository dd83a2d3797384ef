#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Configures with a preset of CMakePresets.json ($QUINDLE_PRESET, release unless told) and builds
# into the preset's folder (build/ for release) or $QUINDLE_BUILD_DIR; extra arguments go to cmake.
# Prints only warnings and errors. $QUINDLE_JOBS caps the parallel jobs (all cores unless told).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
preset=${QUINDLE_PRESET:-release}
if [ -n "${QUINDLE_BUILD_DIR:-}" ]; then
  dir=$QUINDLE_BUILD_DIR
elif [ "$preset" = release ]; then
  dir=$root/build
else
  dir=$root/build-$preset
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# A preset named on purpose is applied again, so an old cache does not outlive it.
if [ ! -f "$dir/CMakeCache.txt" ] || [ $# -gt 0 ] || [ -n "${QUINDLE_PRESET:-}" ]; then
  if ! (cd "$root" && cmake --preset "$preset" -B "$dir" "$@") >"$log" 2>&1; then
    cat "$log"; exit 1
  fi
fi
if ! cmake --build "$dir" --parallel "${QUINDLE_JOBS:-$(nproc)}" >"$log" 2>&1; then
  cat "$log"; exit 1
fi
grep -E 'warning:' "$log" || true
