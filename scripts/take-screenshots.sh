#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Takes the screenshots the AppStream file names (data/screenshots/): the main
# window with a search opened from a file, and the results page after a
# quick search of a small sample tree. Runs the built program under a virtual
# X server with a setup of its own; LANG chooses the language.
#   LANG=de_DE.UTF-8 scripts/take-screenshots.sh [OUT_DIR]
# Needs xvfb, xdotool and imagemagick (import).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUINDLE_BUILD_DIR:-$root/build}
out=$(mkdir -p "${1:-$root/data/screenshots}" && cd "${1:-$root/data/screenshots}" && pwd)
# A fixed, short folder, so the paths in the pictures read well; made anew
# (mkdir refuses one that is there already).
work=${TMPDIR:-/tmp}/quindle-demo
mkdir -m 700 "$work"
server=
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A small tree to search: notes and sources of a few projects.
tree=$work/home/Documents
for p in garden-planner photo-album tax-2026; do
  mkdir -p "$tree/$p/notes" "$tree/$p/src"
  printf 'Meeting notes for %s\nbudget and schedule\n' "$p" >"$tree/$p/notes/meeting.txt"
  printf 'TODO: budget review\n' >"$tree/$p/notes/todo.txt"
  printf 'int main() { return 0; }\n' >"$tree/$p/src/main.cpp"
done
printf 'Shopping list\n' >"$tree/shopping.txt"
"$build/app/quindle-run" --in "$tree" --text --name '*.txt' --not-name '*' \
  --contains budget --save "$work/Budget notes.sea"

export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state TMPDIR=$work
mkdir -p "$HOME"
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x640x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
export DISPLAY=$display
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

QT_QPA_PLATFORM=xcb "$build/app/quindle" "$work/Budget notes.sea" &
program=$!
window=$(xdotool search --sync --onlyvisible --class quindle | head -1)
sleep 1.5
import -window "$window" "$out/main-window.png"

# Quick search: the Automation menu's first entry.
xdotool windowfocus --sync "$window" key --clearmodifiers alt+a
sleep 0.5
xdotool key Return
sleep 4
# Select the first line, so its details show above the list.
xdotool mousemove --window "$window" 120 237 click 1
sleep 1
import -window "$window" "$out/results-page.png"
kill "$program" 2>/dev/null || true
wait "$program" 2>/dev/null || true
echo "screenshots in $out"
