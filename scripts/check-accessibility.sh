#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Starts the window program as a screen-reader user runs it (an accessibility
# bus, Qt's AT-SPI bridge on), under a virtual X server of its own, opens its
# windows one after the other and lists every control of each with its role
# and name (scripts/list-every-window.py, scripts/list-accessible.py): the
# main window's pages, the search robot window, the filter dialogs, the folder
# chooser, About, help and a file dialog; Toggle on the location status radios
# and the results count after a search are read back. Fails when a control
# has no name, a window does not open or what is read back is wrong. The
# program gets a home and setup of its own in the temporary folder.
#   scripts/check-accessibility.sh [BUILD_DIR] [LISTING_FILE]
# Needs xvfb, xdotool, dbus-daemon, at-spi2-core and python3-pyatspi
# (scripts/install-deps.sh test).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-${QUINDLE_BUILD_DIR:-$root/build}}
listing=${2:-}

if [ -z "${QUINDLE_A11Y_INSIDE:-}" ]; then
  display=:$((200 + RANDOM % 300))
  Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
  server=$!
  trap 'kill "$server" 2>/dev/null || true' EXIT
  for _ in $(seq 100); do
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.1
  done
  # A session bus of its own; the accessibility bus is started from it.
  QUINDLE_A11Y_INSIDE=1 DISPLAY=$display dbus-run-session -- "$0" "$build" "$listing"
  exit $?
fi

export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
# A home and setup of its own: a first start, whose search of the home
# folder finds three files.
own=$(mktemp -d "${TMPDIR:-/tmp}/quindle-a11y.XXXXXX")
for d in home config state data cache; do mkdir "$own/$d"; done
for n in 1 2 3; do echo text >"$own/home/file$n.txt"; done
export HOME=$own/home XDG_CONFIG_HOME=$own/config XDG_STATE_HOME=$own/state
export XDG_DATA_HOME=$own/data XDG_CACHE_HOME=$own/cache
"$build/app/quindle" &
program=$!
trap 'kill "$program" 2>/dev/null || true; wait "$program" 2>/dev/null || true; rm -rf "$own"' EXIT
lister=$root/scripts/list-accessible.py
python=/usr/bin/python3
found=
for _ in $(seq 100); do
  if "$python" "$lister" quindle --quiet >/dev/null 2>&1 || [ $? -eq 1 ]; then
    found=1
    break
  fi
  sleep 0.2
done
if [ -z "$found" ]; then
  echo "check-accessibility: the program did not appear on the accessibility bus" >&2
  exit 2
fi
rc=0
every=$root/scripts/list-every-window.py
if [ -n "$listing" ]; then
  "$python" "$every" quindle >"$listing" || rc=$?
else
  "$python" "$every" quindle || rc=$?
fi
exit "$rc"
