#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the whole test suite of an existing build with a read-only home and a
# temporary folder of its own, traces every file the tests create, change or
# remove, and fails when one lies outside the temporary folders they are given
# and the build folder (ctest's records, the layer probes). Needs root (a
# private mount namespace makes the home read-only) and strace.
#   scripts/check-test-isolation.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-${QUINDLE_BUILD_DIR:-$root/build}}" && pwd)
work=$(mktemp -d)
trap 'umount "$work/home" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -m 555 "$work/home"
mkdir "$work/tmp" "$work/trace"

unshare -m bash -c '
  set -e
  mount --bind "$1/home" "$1/home"
  mount -o remount,bind,ro "$1/home"
  cd "$2"
  env -u XDG_CONFIG_HOME -u XDG_STATE_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME \
      -u XDG_RUNTIME_DIR HOME="$1/home" TMPDIR="$1/tmp" \
    strace -ff -qq -o "$1/trace/t" \
      -e trace=execve,open,openat,creat,mkdir,mkdirat,rename,renameat,renameat2,unlink,unlinkat,rmdir,symlink,symlinkat,link,linkat,truncate,chmod,fchmodat \
      ctest --parallel "$(nproc)" --timeout 600 >"$1/ctest.log" 2>&1 || { tail -30 "$1/ctest.log"; exit 1; }
' _ "$work" "$build"

# Successful calls that write, with an absolute path (relative ones are the
# tests' own trees, reached through folder handles or a folder they moved into).
# GoogleTest 1.12 puts the stderr of a death test in /tmp whatever TMPDIR says
# and removes it at once: that one is GoogleTest's, not ours.
# One trace file per process (-ff), so no call is split over two lines.
# A test that runs a program as another user opens up the folders above its
# tree (chmod o+x) and closes them again: the check's own folder is one of them.
outside=$(find "$work/trace" -type f -exec cat {} + | grep -v '^execve(' |
  grep -E 'O_WRONLY|O_RDWR|O_CREAT|mkdir|rename|unlink|rmdir|symlink|link\(|truncate|chmod' |
  grep -v ' = -1 E' | grep -oE '"/[^"]*"' | tr -d '"' |
  grep -vE "^$work(/tmp/.*)?\$|^$build/|^/dev/(null|full|tty|ptmx|pts/)|^/tmp/gtest_captured_stream\.[A-Za-z0-9]{6}\$" | sort -u || true)
left=$(find "$work/tmp" -mindepth 1 | head -20)
tail -3 "$work/ctest.log"
if [ -n "$outside" ]; then
  echo "written outside the tests' temporary folders:"
  while IFS= read -r path; do
    # The program that wrote it: the first program its process ran.
    for t in $(grep -lF "\"$path\"" "$work"/trace/t.* | head -3); do
      echo "  $path  by $(grep -m1 -o 'execve("[^"]*"' "$t" | cut -d'"' -f2)"
    done
  done <<<"$outside"
  exit 1
fi
if [ -n "$left" ]; then
  echo "left behind in the temporary folder:"; echo "$left"; exit 1
fi
echo "no test wrote outside its temporary folders; none left anything behind"
