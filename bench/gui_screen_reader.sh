#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# bench_gui_windows (a million results: filter keystrokes, sorts, the worst
# window event) on a virtual X server as a screen-reader user runs it, and
# without the accessibility bridge beside it:
#   off   the xcb platform, no accessibility bridge
#   on    an accessibility bus, Qt's AT-SPI bridge on, and a listener that
#         registers for what a screen reader does (scripts/screen-reader-listener.py)
# With --busy, every core the benchmark may use also runs a busy loop of its
# own. Pin the whole script (taskset -c 0-10 bench/gui_screen_reader.sh ...):
# the benchmark and the busy loops keep to the cores it is given.
#   bench/gui_screen_reader.sh [BUILD_DIR] [--files N] [--busy] [--mode off|on]
# Needs xvfb, dbus-daemon, at-spi2-core and python3-pyatspi. Run it with a
# throw-away HOME (tests/isolated-home.sh does that).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
files=1000000
busy=
modes="off on"
while [ $# -gt 0 ]; do
  case $1 in
    --files) files=$2; shift 2 ;;
    --busy) busy=1; shift ;;
    --mode) modes=$2; shift 2 ;;
    *) build=$1; shift ;;
  esac
done
bench=$build/bench/bench_gui_windows
[ -x "$bench" ] || { echo "gui_screen_reader: no $bench (needs Google Benchmark)" >&2; exit 2; }

if [ -z "${QUINDLE_SR_INSIDE:-}" ]; then
  display=${QUINDLE_DISPLAY:-:$((200 + RANDOM % 300))}
  Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
  server=$!
  loops=()
  stop_all() {
    for pid in "${loops[@]}"; do kill "$pid" 2>/dev/null || true; done
    kill "$server" 2>/dev/null || true
  }
  trap stop_all EXIT
  for _ in $(seq 100); do
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.1
  done
  if [ -n "$busy" ]; then
    # One loop per core of this process's affinity, each pinned to its core.
    for core in $(python3 -c 'import os; print(*sorted(os.sched_getaffinity(0)))'); do
      taskset -c "$core" sh -c 'while :; do :; done' &
      loops+=($!)
    done
    echo "busy loops: ${#loops[@]}"
  fi
  uptime
  # A session bus of its own; the accessibility bus is started from it.
  QUINDLE_SR_INSIDE=1 DISPLAY=$display dbus-run-session -- "$0" "$build" --files "$files" \
    --mode "$modes"
  exit $?
fi

export QT_QPA_PLATFORM=xcb
for mode in $modes; do
  echo "== accessibility bridge $mode, $files files"
  if [ "$mode" = on ]; then
    ready=$(mktemp -u)
    /usr/bin/python3 "$root/scripts/screen-reader-listener.py" --ready "$ready" &
    listener=$!
    for _ in $(seq 100); do
      [ -e "$ready" ] && break
      sleep 0.1
    done
    rm -f "$ready"
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$bench" "$files"
    kill "$listener"
    wait "$listener" || true
  else
    env -u QT_LINUX_ACCESSIBILITY_ALWAYS_ON "$bench" "$files"
  fi
done
