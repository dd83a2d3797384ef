#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs quindle-run beside GNU find, grep, fd and ripgrep on the same warm trees
# with hyperfine, checks that they report the same files, and prints each
# peer's time as a ratio of quindle-run's. Also: how quindle-run's time grows
# with the number of files, and its peak memory.
#
#   bench/compare.sh [--files N] [--runs R] [--quick]
#
# QUINDLE_RUN   the runner (default: build/app/quindle-run)
# BENCH_DIR     where the generated trees go (default: /tmp/quindle-bench)
# Needs hyperfine and rg (apt-get install hyperfine ripgrep; fd-find optional).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
qr=${QUINDLE_RUN:-$root/build/app/quindle-run}
bench=${BENCH_DIR:-/tmp/quindle-bench}
files=1000000
runs=5
quick=0
while [ $# -gt 0 ]; do
  case $1 in
    --files) files=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --quick) quick=1; shift ;;
    *) echo "usage: $0 [--files N] [--runs R] [--quick]" >&2; exit 2 ;;
  esac
done
for tool in hyperfine rg find grep python3; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (apt-get install hyperfine ripgrep)" >&2; exit 2; }
done
[ -x "$qr" ] || { echo "build quindle-run first: $qr" >&2; exit 2; }
fd=$(command -v fdfind || command -v fd || true)

# quindle-run writes its run log into $TMPDIR; each run starts with an empty one
# so the log does not grow over the repetitions.
export TMPDIR=$bench/tmp
mkdir -p "$TMPDIR"
log=$TMPDIR/SearchLog.TXT
results=$bench/results
mkdir -p "$results"
: >"$results/table.txt"

# A tree of n files: folders of 100 files, 100 folders per upper folder; each
# file a few lines of words; one file in 97 holds the word "quindlemarker".
make_tree() {
  local dir=$1 n=$2
  [ -f "$dir/.complete" ] && return
  rm -rf "$dir"
  mkdir -p "$dir"
  python3 - "$dir" "$n" <<'PY'
import os, sys, random
root, n = sys.argv[1], int(sys.argv[2])
random.seed(1)
words = ("alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron "
         "pi rho sigma tau upsilon phi chi psi omega").split()
exts = [".txt", ".c", ".h", ".md", ".log"]
for i in range(n):
    folder = os.path.join(root, "u%03d" % (i // 10000), "f%03d" % (i // 100 % 100))
    if i % 100 == 0:
        os.makedirs(folder, exist_ok=True)
    body = " ".join(random.choice(words) for _ in range(40)) + "\n"
    if i % 97 == 0:
        body += "the quindlemarker is here\n"
    fd = os.open(os.path.join(folder, "file%07d%s" % (i, exts[i % 5])), os.O_WRONLY | os.O_CREAT, 0o644)
    os.write(fd, body.encode())
    os.close(fd)
PY
  touch "$dir/.complete"
}

# hyperfine over the commands; prints "name mean ratio-to-first" rows.
compare() {
  local title=$1; shift
  local json=$results/$(echo "$title" | tr -c 'A-Za-z0-9' _).json
  hyperfine -N --warmup 1 --runs "$runs" --prepare "rm -f $log" --export-json "$json" "$@" >/dev/null
  python3 - "$title" "$json" <<'PY' | tee -a "$results/table.txt"
import json, sys
title, path = sys.argv[1], sys.argv[2]
r = json.load(open(path))["results"]
base = r[0]["mean"]
print(f"## {title}")
for x in r:
    print(f"  {x['mean']:8.3f} s  {x['mean'] / base:5.2f} x quindle   {x['command']}")
print(f"  quindle-run / peer: " + ", ".join(f"{base / x['mean']:.2f} vs {x['command'].split()[0]}" for x in r[1:]))
PY
}

# The same set of files from two listings (NUL or line separated).
same_files() {
  local what=$1 a=$2 b=$3
  python3 - "$what" "$a" "$b" <<'PY' | tee -a "$results/table.txt"
import sys
what, a, b = sys.argv[1:]
def load(p):
    data = open(p, "rb").read()
    sep = b"\0" if b"\0" in data else b"\n"
    return set(x for x in data.split(sep) if x)
A, B = load(a), load(b)
state = "same files" if A == B else f"DIFFER: {len(A - B)} only quindle-run, {len(B - A)} only peer"
print(f"  check {what}: {len(A)} vs {len(B)} files, {state}")
PY
}

jobs_on() {
  local tree=$1 label=$2 word=${3:-}
  echo "== $label ($tree)" | tee -a "$results/table.txt"
  "$qr" --in "$tree" -0 >"$results/q_all" || true
  find "$tree" -type f -print0 >"$results/f_all"
  same_files "all files vs find -type f" "$results/q_all" "$results/f_all"
  # The last peer also reads each file's status, as every record needs.
  compare "$label: all files" "$qr --in $tree" "find $tree -type f" "find $tree -type f -printf '%s %T@ %m %p\n'"

  "$qr" --in "$tree" --name '*.h' --not-name '*' -0 >"$results/q_mask" || true
  find "$tree" -type f -iname '*.h' -print0 >"$results/f_mask"
  same_files "name mask vs find -iname" "$results/q_mask" "$results/f_mask"
  if [ -n "$fd" ]; then
    compare "$label: name mask" "$qr --in $tree --name '*.h' --not-name '*'" "find $tree -iname '*.h'" \
      "$fd -u -i -g '*.h' $tree"
  else
    compare "$label: name mask" "$qr --in $tree --name '*.h' --not-name '*'" "find $tree -iname '*.h'"
  fi
}

word_on() {
  local tree=$1 label=$2 word=$3
  echo "== $label, word \"$word\" ($tree)" | tee -a "$results/table.txt"
  "$qr" --in "$tree" --contains "$word" -0 >"$results/q_word" || true
  LC_ALL=C grep -rliFZ "$word" "$tree" >"$results/g_word" || true
  rg -uuu -l -i -F -0 "$word" "$tree" >"$results/r_word" || true
  same_files "word vs grep -rliF" "$results/q_word" "$results/g_word"
  same_files "word vs rg -uuu -l -i -F" "$results/q_word" "$results/r_word"
  compare "$label: word" "$qr --in $tree --contains $word" "env LC_ALL=C grep -rliF $word $tree" \
    "rg -uuu -l -i -F $word $tree" "rg -j1 -uuu -l -i -F $word $tree"
}

gen=$bench/tree-$files
make_tree "$gen" "$files"

jobs_on /usr "/usr"
word_on /usr/include "/usr/include" "uint32_t"
if [ "$quick" = 0 ]; then
  word_on /usr/share "/usr/share" "copyright"
fi
jobs_on "$gen" "generated $files files"
word_on "$gen" "generated $files files" "quindlemarker"

echo "== growth (all files, run log written)" | tee -a "$results/table.txt"
for n in 10000 100000 "$files"; do
  [ "$n" -gt "$files" ] && continue
  t=$bench/tree-$n
  make_tree "$t" "$n"
  hyperfine -N --warmup 1 --runs "$runs" --prepare "rm -f $log" --export-json "$results/growth-$n.json" \
    "$qr --in $t" >/dev/null 2>&1
  rm -f "$log"
  peak=$( { /usr/bin/time -f %M "$qr" --in "$t" >/dev/null; } 2>&1 | tail -1)
  python3 - "$n" "$results/growth-$n.json" "$peak" <<'PY' | tee -a "$results/table.txt"
import json, sys
n, path, peak = int(sys.argv[1]), sys.argv[2], int(sys.argv[3])
mean = json.load(open(path))["results"][0]["mean"]
print(f"  {n:>8} files: {mean:7.3f} s, {mean / n * 1e9:6.0f} ns per file, peak memory {peak / 1024:.1f} MiB")
PY
done
rm -f "$log"
echo "results in $results/table.txt"
