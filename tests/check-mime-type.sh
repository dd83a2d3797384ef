#!/bin/sh
# SPDX-License-Identifier: MIT
# The search-file type as the desktop sees it: a *.sea file is one by its
# name, and a file that begins with the search file's six signature bytes is
# one whatever its name. Runs with a data folder of its own (XDG_DATA_HOME).
#   check-mime-type.sh MIME-XML
set -eu
xml=$1
mkdir -p "$XDG_DATA_HOME/mime/packages"
cp "$xml" "$XDG_DATA_HOME/mime/packages/"
update-mime-database "$XDG_DATA_HOME/mime"
work=$(mktemp -d)
printf '\376nAUz\377\022rest of a search file' >"$work/saved search"
printf '\376nAUz\377\022rest of a search file' >"$work/named.sea"
type_of() { gio info -a standard::content-type "$1" | sed -n 's/^ *standard::content-type: //p'; }
fail=0
for f in "saved search" named.sea; do
  t=$(type_of "$work/$f")
  echo "$f: $t"
  [ "$t" = application/x-quindle-search ] || fail=1
done
rm -rf "$work"
exit $fail
