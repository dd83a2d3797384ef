#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds a tree that makes walking hard, and checks that quindle-run gives
# the same lines in the same order on 1, 2 and all threads, as an
# unprivileged user (so unreadable folders really are unreadable); then runs
# it while files are replaced by FIFOs and links under it and checks that no
# FIFO or device was ever opened for reading (strace).
#
#   bench/hostile_tree.sh [DIR]     (default /tmp/quindle-hostile; removed after)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
qr=${QUINDLE_RUN:-$root/build/app/quindle-run}
dir=${1:-/tmp/quindle-hostile}
user=${HOSTILE_USER:-nobody}
rm -rf "$dir"
mkdir -p "$dir"
python3 - "$dir" <<'PY'
import os, sys
root = sys.argv[1]
def write(path, body="x marker\n"):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(body)
# deep: 3000 levels, a file every 500
fd = os.open(root, os.O_RDONLY)
os.mkdir("deep", dir_fd=fd)
cur = os.open("deep", os.O_RDONLY, dir_fd=fd)
for i in range(3000):
    if i % 500 == 0:
        os.close(os.open("f", os.O_CREAT | os.O_WRONLY, 0o644, dir_fd=cur))
    os.mkdir("d", dir_fd=cur)
    nxt = os.open("d", os.O_RDONLY, dir_fd=cur)
    os.close(cur)
    cur = nxt
os.close(cur)
os.close(fd)
# wide: one folder of 20,000 files and 2,000 folders of 3 files
os.makedirs(os.path.join(root, "wide/flat"))
for i in range(20000):
    open(os.path.join(root, "wide/flat/n%05d" % i), "w").write("marker\n" if i % 3 == 0 else "plain\n")
for i in range(2000):
    for j in range(3):
        write(os.path.join(root, "wide/many/d%04d/f%d" % (i, j)), "marker\n" if j == 1 else "plain\n")
# unreadable folders and files, FIFOs, sockets, links of every kind
write(os.path.join(root, "locked/inside/secret"))
os.chmod(os.path.join(root, "locked/inside"), 0)
write(os.path.join(root, "locked/noread"))
os.chmod(os.path.join(root, "locked/noread"), 0)
os.mkdir(os.path.join(root, "odd"))
os.mkfifo(os.path.join(root, "odd/fifo"))
os.symlink("fifo", os.path.join(root, "odd/to_fifo"))
os.symlink("/dev/zero", os.path.join(root, "odd/to_zero"))
os.symlink("../wide", os.path.join(root, "odd/to_folder"))
os.symlink("..", os.path.join(root, "odd/loop"))
os.symlink("gone", os.path.join(root, "odd/dangling"))
write(os.path.join(root, "odd/real"))
os.symlink("real", os.path.join(root, "odd/to_real"))
os.link(os.path.join(root, "odd/real"), os.path.join(root, "odd/hard"))
write(os.path.join(root, "odd/name with\nnewline"))
write(os.path.join(root, "odd/\xe9t\xe9".encode("latin-1").decode("utf-8", "surrogateescape")))
PY
chmod -R o+rX "$dir" 2>/dev/null || true
chmod 0 "$dir/locked/inside" "$dir/locked/noread"
run() { setpriv --reuid="$user" --regid=nogroup --clear-groups "$qr" --in "$dir" "$@"; }
status=0
for job in "" "--contains marker" "--text"; do
  run $job --threads 1 >/tmp/hostile.1 2>/tmp/hostile.1e || true
  for t in 2 0; do
    if [ "$t" = 0 ]; then run $job >/tmp/hostile.t 2>/tmp/hostile.te || true; else run $job --threads $t >/tmp/hostile.t 2>/tmp/hostile.te || true; fi
    if cmp -s /tmp/hostile.1 /tmp/hostile.t; then
      echo "same order: '${job:-all files}' at 1 and ${t/#0/all} threads ($(wc -l </tmp/hostile.1) lines)"
    else
      echo "DIFFER: '${job:-all files}' at 1 and ${t/#0/all} threads"; status=1
    fi
  done
done
# Churn: files replaced by FIFOs and links while the walk runs.
mkdir -p "$dir/churn"
chmod 0777 "$dir/churn"
( for i in $(seq 1 4000); do
    n=$((i % 50)); f="$dir/churn/c$n"
    rm -f "$f"; case $((i % 3)) in 0) mkfifo "$f" ;; 1) echo marker >"$f" ;; 2) ln -s /dev/zero "$f" ;; esac
  done ) &
churner=$!
by_name=0
for i in $(seq 1 20); do
  strace -f -qq -e trace=openat,open -o /tmp/hostile.strace \
    setpriv --reuid="$user" --regid=nogroup --clear-groups "$qr" --in "$dir/churn" --contains marker >/dev/null 2>&1 || true
  # Files are opened for reading only through their checked O_PATH handle.
  n=$(grep -E '"c[0-9]+", O_RDONLY' /tmp/hostile.strace | grep -vc O_PATH || true)
  by_name=$((by_name + n))
done
wait $churner
echo "churn: 20 runs; files opened for reading by name (not through a checked handle): $by_name"
[ "$by_name" = 0 ] || status=1
rm -rf "$dir" /tmp/hostile.*
exit $status
