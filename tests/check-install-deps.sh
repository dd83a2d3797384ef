#!/bin/bash
# SPDX-License-Identifier: MIT
# scripts/install-deps.sh as users with and without sudo rights, at a terminal
# and without one, against stand-ins for dpkg-query (nothing is installed),
# id, sudo and apt-get that record how they were called. Nobody without
# rights is asked for a password, and each is told the apt-get line.
#   check-install-deps.sh SCRIPT
set -u
script=$1
bash=$(command -v bash)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The tools the script may use, and nothing else: a PATH without a real sudo.
mkdir "$work/tools"
for t in grep tr env cat; do ln -s "$(command -v $t)" "$work/tools/$t"; done

# fake KIND: a folder of stand-ins. KIND: none (no sudo), denied (sudo needs
# a password and refuses it), free (sudo without a password).
fake() {
  local dir=$work/fake-$row
  mkdir -p "$dir"
  cat >"$dir/dpkg-query" <<'X'
#!/bin/sh
exit 1
X
  cat >"$dir/id" <<X
#!/bin/sh
case \$1 in -u) echo 1000 ;; -nG) echo "$2" ;; esac
X
  cat >"$dir/apt-get" <<X
#!/bin/sh
echo "apt-get \$*" >>"$work/calls"
X
  if [ "$1" != none ]; then
    cat >"$dir/sudo" <<X
#!/bin/sh
echo "sudo \$*" >>"$work/calls"
if [ "$1" = free ]; then [ "\$1" = -n ] && exit 0; exec "\$@"; fi
exit 1
X
  fi
  chmod +x "$dir"/*
  echo "$dir"
}

fail=0
row=0
# name | sudo | groups | terminal | expected status | expected calls | expected message
while IFS='|' read -r name kind groups terminal status calls message; do
  row=$((row + 1))
  : >"$work/calls"
  dir=$(fake "$kind" "$groups")
  run="env PATH=$dir:$work/tools $bash $script package"
  if [ "$terminal" = yes ]; then
    out=$(script -qec "$run" /dev/null </dev/null 2>&1)
    got=$?
  else
    out=$($run </dev/null 2>&1)
    got=$?
  fi
  recorded=$(tr '\n' ';' <"$work/calls")
  if [ "$got" != "$status" ] || [ "$recorded" != "$calls" ] ||
    ! printf '%s' "$out" | grep -q -- "$message"; then
    echo "FAIL $name: status $got (want $status), calls '$recorded' (want '$calls')"
    printf '%s\n' "$out" | sed 's/^/    /'
    fail=1
  else
    echo "ok   $name"
  fi
done <<'ROWS'
no sudo at all|none|user|yes|1||apt-get update && apt-get install --no-install-recommends dpkg-dev file fakeroot lintian
at a terminal, not in the sudo group|denied|user users|yes|1|sudo -n true;|Install them as root with:
no terminal, not in the sudo group|denied|user|no|1|sudo -n true;|These packages are missing: dpkg-dev file fakeroot lintian
no terminal, in the sudo group|denied|user sudo|no|1|sudo -n true;|apt-get update && apt-get install
at a terminal, in the sudo group, sudo refuses|denied|user sudo|yes|1|sudo -n true;sudo apt-get update -qq;|Install them as root with:
sudo without a password|free|user|no|0|sudo -n true;sudo apt-get update -qq;apt-get update -qq;sudo apt-get install -y -qq --no-install-recommends dpkg-dev file fakeroot lintian;apt-get install -y -qq --no-install-recommends dpkg-dev file fakeroot lintian;|Installing with sudo: dpkg-dev
ROWS
exit $fail
