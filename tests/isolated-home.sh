#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs one test program with a home, XDG folders and a TMPDIR of its own, all
# in a fresh temporary folder that is removed when the program ends, so no
# test reads or writes the user's own setup, state or temporary files.
set -eu
base=$(mktemp -d "${TMPDIR:-/tmp}/quindle-test.XXXXXX")
cleanup() {
    # A test may leave folders without permissions behind; take them back first.
    chmod -R u+rwx "$base" 2>/dev/null || true
    rm -rf "$base"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
for d in home config state data cache tmp runtime; do
    mkdir -m 700 "$base/$d"
done
export HOME="$base/home"
export XDG_CONFIG_HOME="$base/config"
export XDG_STATE_HOME="$base/state"
export XDG_DATA_HOME="$base/data"
export XDG_CACHE_HOME="$base/cache"
export XDG_RUNTIME_DIR="$base/runtime"
export TMPDIR="$base/tmp"
# GoogleTest's own temporary files (captured output) go here, not to /tmp.
export TEST_TMPDIR="$base/tmp"
rc=0
"$@" || rc=$?
exit "$rc"
