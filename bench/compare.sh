#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs quindle-run beside GNU find, grep, fd and ripgrep on the same warm trees
# with hyperfine, checks that they report the same files, and prints for each
# job the median and the spread (slowest run / fastest run) of every command
# and each peer's median as a ratio of quindle-run's. Every command, ours and
# the peers', runs pinned to the same cores (--cpus, all of the machine's
# unless told): the jobs run once on all of them, once on two of them, and
# once with each of them busy with other work (one busy loop pinned to each).
# A Linux source tree (Debian's linux-source-6.1, unpacked once into
# BENCH_DIR) is searched beside /usr, and a word search through `| head -1`
# shows how soon the first result leaves. Then whether quindle-run gives the
# same bytes at one, two and all threads (md5), and its peak memory at each,
# on the large tree and on a search file of eleven million masks.
#
#   bench/compare.sh [--files N] [--runs R] [--quick] [--no-generated] [--no-busy]
#                    [--cpus LIST] [--two LIST] [--base BIN] [--keep] [--terms]
#
# --files N       the generated tree's size (default 1000000 files)
# --runs R        runs of each command (default 10)
# --quick         /usr and /usr/include only, no generated tree, no Linux tree
# --no-generated  everything but the generated tree
# --no-busy       leave out the runs with every core busy
# --cpus LIST     the cores every command runs on, as taskset takes them
#                 (11-14); on a shared machine, the ones other work leaves free
# --two LIST      the two cores of the two-core runs (default: the last two
#                 of --cpus)
# --base BIN      an earlier build of quindle-run, run beside this one in
#                 every job (before and after in one hyperfine run)
# --keep          keep the generated tree (it is removed at the end otherwise)
# --terms         only the content-term jobs: whole word, match case and a
#                 literal written as an expression beside the plain substring
#                 on /usr/share, and expressions with a literal part beside rg
#
# QUINDLE_RUN   the runner (default: build/app/quindle-run)
# BENCH_DIR     where the generated trees go (default: /tmp/quindle-bench)
# Needs: scripts/install-deps.sh bench (hyperfine, ripgrep, fd-find, time,
# linux-source-6.1).
# Other work on the machine moves the figures: compare the ratios of one
# run (the commands of a job alternate), and repeat when the machine is busy.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
qr=${QUINDLE_RUN:-$root/build/app/quindle-run}
bench=${BENCH_DIR:-/tmp/quindle-bench}
files=1000000
runs=10
quick=0
generated=1
busy=1
cpus=0-$(($(nproc) - 1))
two=
base=
keep=0
terms_only=0
while [ $# -gt 0 ]; do
  case $1 in
    --files) files=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --quick) quick=1; generated=0; shift ;;
    --no-generated) generated=0; shift ;;
    --no-busy) busy=0; shift ;;
    --cpus) cpus=$2; shift 2 ;;
    --two) two=$2; shift 2 ;;
    --base) base=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    --terms) terms_only=1; shift ;;
    *) echo "usage: $0 [--files N] [--runs R] [--quick] [--no-generated] [--no-busy] [--cpus LIST] [--two LIST] [--base BIN] [--keep] [--terms]" >&2; exit 2 ;;
  esac
done
# The cores of a taskset list, one a line.
each_cpu() {
  python3 - "$1" <<'PY'
import sys
for part in sys.argv[1].split(","):
    a, _, b = part.partition("-")
    for c in range(int(a), int(b or a) + 1):
        print(c)
PY
}
if [ -z "$two" ]; then
  two=$(each_cpu "$cpus" | tail -2 | paste -sd,)
fi
[ -z "$base" ] || [ -x "$base" ] || { echo "no runner at $base" >&2; exit 2; }
for tool in hyperfine rg find grep python3 taskset; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (scripts/install-deps.sh bench)" >&2; exit 2; }
done
[ -x /usr/bin/time ] || { echo "missing: /usr/bin/time (scripts/install-deps.sh bench)" >&2; exit 2; }
[ -x "$qr" ] || { echo "build quindle-run first: $qr" >&2; exit 2; }
fd=$(command -v fdfind || command -v fd || true)

# Any run log quindle-run writes goes to a scratch folder, emptied before
# each run so it does not grow over the repetitions.
export TMPDIR=$bench/tmp
mkdir -p "$TMPDIR"
export XDG_STATE_HOME=$bench/state
mkdir -p "$XDG_STATE_HOME"
clean_logs="rm -rf $TMPDIR/SearchLog.TXT $XDG_STATE_HOME/quindle"
results=$bench/results
mkdir -p "$results"
: >"$results/table.txt"
say() { echo "$*" | tee -a "$results/table.txt"; }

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

# The Linux source tree, unpacked once.
linux_tree() {
  local dir=$bench/linux
  if [ ! -f "$dir/.complete" ]; then
    local archive=/usr/src/linux-source-6.1.tar.xz
    [ -f "$archive" ] || { echo "missing: $archive (scripts/install-deps.sh bench)" >&2; exit 2; }
    rm -rf "$dir"
    mkdir -p "$dir"
    tar -xaf "$archive" -C "$dir"
    touch "$dir/.complete"
  fi
  echo "$dir/$(ls "$dir" | head -1)"
}

# One busy loop pinned to each core the runs use, for as long as the jobs
# between busy_start and busy_stop run.
busy_pids=()
busy_start() {
  local c
  for c in $(each_cpu "$cpus"); do
    taskset -c "$c" sh -c 'while :; do :; done' &
    busy_pids+=($!)
  done
}
busy_stop() {
  for pid in "${busy_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${busy_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  busy_pids=()
}
trap busy_stop EXIT

# hyperfine over the commands (the first is quindle-run); prints each
# command's median and spread and the peers' ratios to quindle-run. With
# --base, the earlier build runs second, with the same arguments.
# HYPERFINE_SHELL: run the commands through that shell (for pipes).
compare() {
  local title=$1; shift
  local json=$results/$(echo "$title" | tr -c 'A-Za-z0-9' _).json
  local commands=("$@")
  if [ -n "$base" ]; then
    commands=("$1" "${1//$qr/$base}" "${@:2}")
  fi
  local mode=(-N)
  [ -n "${HYPERFINE_SHELL:-}" ] && mode=(--shell "$HYPERFINE_SHELL")
  hyperfine "${mode[@]}" -i --warmup 2 --runs "$runs" --prepare "$clean_logs" --export-json "$json" \
    "${commands[@]}" >/dev/null 2>&1
  python3 - "$title" "$json" "$base" <<'PY' | tee -a "$results/table.txt"
import json, statistics, sys
title, path, base_runner = sys.argv[1], sys.argv[2], sys.argv[3]
r = json.load(open(path))["results"]
def median(x):
    return statistics.median(x["times"])
base = median(r[0])
print(f"## {title}")
for x in r:
    t = x["times"]
    spread = max(t) / min(t)
    print(f"  {median(x) * 1000:8.1f} ms median  spread {spread:4.2f}  "
          f"{median(x) / base:5.2f} x quindle-run   {x['command']}")
def name(command):
    words = command.split()
    if words[0] == "taskset":
        words = words[3:]
    return "the earlier build" if base_runner and words[0] == base_runner else words[0]
print("  quindle-run / peer: " + ", ".join(
    f"{base / median(x):.2f} vs {name(x['command'])}" for x in r[1:]))
PY
}

# The same set of files from two listings (NUL separated).
same_files() {
  local what=$1 a=$2 b=$3
  python3 - "$what" "$a" "$b" <<'PY' | tee -a "$results/table.txt"
import sys
what, a, b = sys.argv[1:]
def load(p):
    return set(x for x in open(p, "rb").read().split(b"\0") if x)
A, B = load(a), load(b)
# quindle-run reads through links to files, which rg and find -type f do not
# follow: those are told apart.
import os
links = {x for x in A - B if os.path.islink(x)}
extra = f" (and {len(links)} links to files, which the peer does not follow)" if links else ""
A -= links
state = ("same files" if A == B else f"DIFFER: {len(A - B)} only quindle-run, {len(B - A)} only the peer") + extra
print(f"  check {what}: {len(A)} vs {len(B)} files, {state}")
PY
}

# Regular files and links to them, as quindle-run reports "all files" (a
# FIFO, socket or device is found too; /usr holds none).
find_all() { find "$1" \( -type f -o \( -type l -xtype f \) \) -print0; }

# The name of a job's cores in its title: nothing for all of --cpus.
on_cores() { [ "$1" = "$cpus" ] || echo " @ 2 cores"; }

# cores: a taskset list, $cpus or $two.
jobs_on() {
  local tree=$1 label=$2 cores=$3
  local p="taskset -c $cores "
  say "== $label ($tree) on cores $cores"
  if [ "$cores" = "$cpus" ]; then
    "$qr" --in "$tree" -0 >"$results/q_all" || true
    find_all "$tree" >"$results/f_all"
    same_files "all files vs find (files and links to files)" "$results/q_all" "$results/f_all"
  fi
  local peers=("${p}find $tree -type f")
  [ -n "$fd" ] && peers+=("${p}$fd -u -t f . $tree")
  peers+=("${p}rg -uuu --files $tree")
  compare "$label$(on_cores "$cores"): all files" "${p}$qr --in $tree" "${peers[@]}"

  if [ "$cores" = "$cpus" ]; then
    "$qr" --in "$tree" --name '*.h' --not-name '*' -0 >"$results/q_mask" || true
    find "$tree" \( -type f -o \( -type l -xtype f \) \) -iname '*.h' -print0 >"$results/f_mask"
    same_files "name mask vs find -iname" "$results/q_mask" "$results/f_mask"
  fi
  peers=("${p}find $tree -iname *.h")
  [ -n "$fd" ] && peers+=("${p}$fd -u -i -g *.h $tree")
  compare "$label$(on_cores "$cores"): name mask *.h" "${p}$qr --in $tree --name *.h --not-name *" "${peers[@]}"
}

word_on() {
  local tree=$1 label=$2 word=$3 cores=$4
  local p="taskset -c $cores "
  say "== $label, word \"$word\" ($tree) on cores $cores${busy_pids[0]:+, each busy with a loop}"
  if [ "$cores" = "$cpus" ] && [ -z "${busy_pids[0]:-}" ]; then
    "$qr" --in "$tree" --contains "$word" -0 >"$results/q_word" || true
    rg -uuu -l -i -F -0 "$word" "$tree" >"$results/r_word" 2>/dev/null || true
    same_files "word vs rg -uuu -l -i -F" "$results/q_word" "$results/r_word"
  fi
  compare "$label$(on_cores "$cores")${busy_pids[0]:+ busy}: word" "${p}$qr --in $tree --contains $word" \
    "${p}rg -uuu -l -i -F $word $tree" "${p}rg -j1 -uuu -l -i -F $word $tree" \
    "${p}env LC_ALL=C grep -rliF $word $tree"
}

# How soon the first result leaves: the whole pipeline ends when head has
# its line and the writer's next write fails.
first_on() {
  local tree=$1 label=$2 word=$3
  local p="taskset -c $cpus "
  say "== $label, first result of word \"$word\" through | head -1 ($tree) on cores $cpus"
  HYPERFINE_SHELL=bash compare "$label: first result" \
    "${p}$qr --in $tree --contains $word | head -1" "${p}rg -uuu -l -i -F $word $tree | head -1"
}

# The same bytes at one, two and all threads.
same_at_any_threads() {
  local what=$1; shift
  local sums=() t
  for t in 1 2 0; do
    local threads=(); [ "$t" != 0 ] && threads=(-j "$t")
    eval "$clean_logs"
    sums+=("$(taskset -c "$cpus" "$qr" "$@" "${threads[@]}" 2>/dev/null | md5sum | cut -c1-12)")
  done
  local state="DIFFER"
  [ "${sums[0]}" = "${sums[1]}" ] && [ "${sums[0]}" = "${sums[2]}" ] && state="same"
  say "  $what at 1, 2, all threads: ${sums[*]} ($state)"
}

# The options of a content term, each beside the plain substring search of
# the same word (the first command, so the ratios read as "x substring"; rg
# last, for the substring's own ratio to it), and
# an expression with a literal part beside rg; every command on --cpus. The
# file sets are checked against rg's first.
terms_on() {
  local tree=$1 label=$2 word=$3 expression=$4
  local p="taskset -c $cpus "
  say "== $label, content-term options, word \"$word\" ($tree) on cores $cpus"
  local row flags rflags
  # quindle-run's options, then rg's for the same search.
  for row in "-w:-i -w -F" "-s:-F" "--regex:-i" "-w -s:-w -F"; do
    flags=${row%%:*} rflags=${row#*:}
    # shellcheck disable=SC2086
    "$qr" --in "$tree" $flags --contains "$word" -0 >"$results/q_term" || true
    # shellcheck disable=SC2086
    rg -uuu -l -0 $rflags "$word" "$tree" >"$results/r_term" 2>/dev/null || true
    same_files "$flags vs rg $rflags" "$results/q_term" "$results/r_term"
  done
  compare "$label: term options against the substring" "${p}$qr --in $tree --contains $word" \
    "${p}$qr --in $tree -w --contains $word" "${p}$qr --in $tree -s --contains $word" \
    "${p}$qr --in $tree --regex --contains $word" "${p}rg -uuu -l -i -F $word $tree"
  "$qr" --in "$tree" -s --regex --contains "$expression" -0 >"$results/q_term" || true
  rg -uuu -l -0 "$expression" "$tree" >"$results/r_term" 2>/dev/null || true
  same_files "expression vs rg" "$results/q_term" "$results/r_term"
  # Quoted: hyperfine splits the command as a shell would.
  compare "$label: expression $expression" "${p}$qr --in $tree -s --regex --contains '$expression'" \
    "${p}rg -uuu -l '$expression' $tree"
}

if [ "$terms_only" = 1 ]; then
  say "machine: $(nproc) cores, runs on cores $cpus, load average $(cut -d' ' -f1-3 /proc/loadavg) at the start"
  terms_on /usr/share "/usr/share" "mutex" "mutex_[a-z]+lock"
  [ "$quick" = 0 ] && terms_on "$(linux_tree)" "Linux 6.1 source" "PowerPC" "spin_lock_irq[a-z]*\\(&[a-z_]+->lock"
  say "load average $(cut -d' ' -f1-3 /proc/loadavg) at the end"
  exit 0
fi

gen=$bench/tree-$files
[ "$generated" = 1 ] && make_tree "$gen" "$files"
linux=
[ "$quick" = 0 ] && linux=$(linux_tree)
say "machine: $(nproc) cores, runs on cores $cpus (two-core runs on $two), load average $(cut -d' ' -f1-3 /proc/loadavg) at the start"

for cores in "$cpus" "$two"; do
  jobs_on /usr "/usr" "$cores"
  word_on /usr/include "/usr/include" "uint32_t" "$cores"
  if [ "$quick" = 0 ]; then
    jobs_on /usr/include "/usr/include" "$cores"
    jobs_on /usr/share "/usr/share" "$cores"
    word_on /usr/include "/usr/include" "mutex" "$cores"
    word_on /usr/share "/usr/share" "copyright" "$cores"
    word_on /usr/share "/usr/share" "mutex" "$cores"
    word_on /usr "/usr" "mutex" "$cores"
    jobs_on "$linux" "Linux 6.1 source" "$cores"
    word_on "$linux" "Linux 6.1 source" "mutex" "$cores"
  fi
  if [ "$generated" = 1 ]; then
    jobs_on "$gen" "generated $files files" "$cores"
    word_on "$gen" "generated $files files" "quindlemarker" "$cores"
  fi
done

first_on /usr "/usr" "mutex"
[ "$quick" = 0 ] && first_on /usr/share "/usr/share" "mutex"

if [ "$busy" = 1 ]; then
  busy_start
  word_on /usr/include "/usr/include" "mutex" "$cpus"
  word_on /usr/share "/usr/share" "mutex" "$cpus"
  [ "$quick" = 0 ] && word_on "$linux" "Linux 6.1 source" "mutex" "$cpus"
  busy_stop
fi

say "== the same results at any number of threads (md5 of the output)"
same_at_any_threads "word on /usr" --in /usr --contains mutex
same_at_any_threads "all files on /usr" --in /usr
if [ "$quick" = 0 ]; then
  same_at_any_threads "word on the Linux tree" --in "$linux" --contains mutex
  same_at_any_threads "*.h on the Linux tree" --in "$linux" --name '*.h' --not-name '*'
  same_at_any_threads "names no mask decides, on the Linux tree" --in "$linux" --not-name '*.c'
fi

say "== peak memory (maximum resident set)"
memory() {
  local what=$1; shift
  for t in 1 2 0; do
    local threads=(); [ "$t" != 0 ] && threads=(--threads "$t")
    eval "$clean_logs"
    local kib
    /usr/bin/time -f %M -o "$results/peak" taskset -c "$cpus" "$qr" "$@" "${threads[@]}" >/dev/null 2>&1 || true
    kib=$(tail -1 "$results/peak")
    say "  $what, ${t/#0/all} thread(s): $((kib / 1024)) MiB"
  done
}
[ "$generated" = 1 ] && memory "all files on the generated tree" --in "$gen" --count
[ "$quick" = 0 ] && memory "word on the Linux tree" --in "$linux" --contains mutex --count
# A search file of eleven million six-byte mask records (64 MiB): refused,
# as every list past a million elements is, without building it.
sea=$bench/masks.sea
python3 - "$root/tests/data/search_new.sea" "$sea" <<'PY'
import sys
body = open(sys.argv[1], "rb").read()
assert body.endswith(b"0 ")
with open(sys.argv[2], "wb") as out:
    out.write(body[:-2] + b"11000000 ")
    out.write(b"\0\0\0\0" b"0 " * 11000000)
PY
say "  search file of 11 M masks: $(( $(stat -c %s "$sea") / 1048576 )) MiB"
memory "with that search file" "$sea" --in /usr/include --text --count
rm -f "$sea"
eval "$clean_logs"
[ "$keep" = 1 ] || rm -rf "$gen"
echo "results in $results/table.txt"
