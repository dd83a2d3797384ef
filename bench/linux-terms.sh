#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Whole words, case and expressions on a Linux source tree, beside ripgrep:
# unpacks Debian's linux-source-6.1 into a temporary folder, runs each search
# with quindle-run and with rg, and prints per row the files each found, the
# files where the two sets differ (a link to a file, which rg does not
# follow, is marked as one) and both times. Needs linux-source-6.1 and
# ripgrep (scripts/install-deps.sh bench).
#   bench/linux-terms.sh [BUILD_DIR]
# LINUX_TREE=FOLDER uses a tree unpacked already.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
run=${QUINDLE_RUN:-$build/app/quindle-run}
tarball=/usr/src/linux-source-6.1.tar.xz
[ -f "$tarball" ] || { echo "linux-terms.sh: $tarball is missing (apt-get install linux-source-6.1)" >&2; exit 2; }
command -v rg >/dev/null || { echo "linux-terms.sh: rg is missing (apt-get install ripgrep)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -n "${LINUX_TREE:-}" ]; then
  tree=$LINUX_TREE
else
  tar xf "$tarball" -C "$work"
  tree=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -1)
fi

seconds() { # command... : runs it, output to $out, prints the seconds taken
  local start end
  start=$(date +%s.%N)
  "$@" >"$out" 2>/dev/null || true
  end=$(date +%s.%N)
  echo "$end - $start" | bc
}

row() { # name, quindle-run options, rg options (a "--" between the two lists)
  local name=$1; shift
  local q=() r=()
  while [ "$1" != -- ]; do q+=("$1"); shift; done
  shift
  r=("$@")
  out=$work/q; local tq; tq=$(seconds "$run" -j 4 --in "$tree" "${q[@]}")
  sort "$work/q" >"$work/q.sorted"
  out=$work/r; local tr; tr=$(seconds rg -l -uuu -j 4 "${r[@]}" "$tree")
  sort "$work/r" >"$work/r.sorted"
  local nq nr
  nq=$(wc -l <"$work/q.sorted")
  nr=$(wc -l <"$work/r.sorted")
  printf '%-28s quindle %6d files %6.2f s   rg %6d files %6.2f s   ratio %.2f\n' \
    "$name" "$nq" "$tq" "$nr" "$tr" "$(echo "$tq / $tr" | bc -l)"
  comm -3 "$work/q.sorted" "$work/r.sorted" | while IFS= read -r line; do
    local f=${line#$'\t'} who=quindle
    [ "$line" != "$f" ] && who=rg
    local kind=""
    [ -L "$f" ] && kind=" (a link)"
    echo "    only $who: ${f#"$tree"/}$kind"
  done
}

row "-w PowerPC" -w --contains PowerPC -- -i -w PowerPC
row "-s PowerPC" -s --contains PowerPC -- PowerPC
row "-w -s PowerPC" -w -s --contains PowerPC -- -w PowerPC
row "alternation" -s --regex --contains 'spin_lock_irqsave|raw_spin_trylock' -- 'spin_lock_irqsave|raw_spin_trylock'
row "anchors" -s --regex --contains '^#include <linux/module\.h>$' -- '^#include <linux/module\.h>$'
row "literal prefix, regex" -s --regex --contains 'EXPORT_SYMBOL_GPL\([A-Za-z0-9_]+_irq\)' -- 'EXPORT_SYMBOL_GPL\([A-Za-z0-9_]+_irq\)'
# A must/must-not pair: ripgrep's side is the difference of two lists.
out=$work/q; tq=$(seconds "$run" -j 4 --in "$tree" -s --contains MODULE_LICENSE --lacks MODULE_AUTHOR)
sort "$work/q" >"$work/q.sorted"
start=$(date +%s.%N)
rg -l -uuu -j 4 MODULE_LICENSE "$tree" | sort >"$work/r1"
rg -l -uuu -j 4 MODULE_AUTHOR "$tree" | sort >"$work/r2"
end=$(date +%s.%N)
comm -23 "$work/r1" "$work/r2" >"$work/r.sorted"
printf '%-28s quindle %6d files %6.2f s   rg %6d files %6.2f s (two runs)\n' "must/must-not pair" \
  "$(wc -l <"$work/q.sorted")" "$tq" "$(wc -l <"$work/r.sorted")" "$(echo "$end - $start" | bc)"
comm -3 "$work/q.sorted" "$work/r.sorted" | sed 's/^/    differs: /'
