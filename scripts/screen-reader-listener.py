#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Listens on the accessibility bus as a screen reader does: it registers for
# the events Orca registers for, so that Qt's AT-SPI bridge sends them, and
# for each event asks the source for its name and role, as a reader does
# before it speaks. Runs until SIGTERM or SIGINT, then prints how many events
# of each kind came and how long its own calls back took.
#   scripts/screen-reader-listener.py [--ready FILE]
# FILE is created once the listener is registered.
# Needs python3-pyatspi and a running accessibility bus (at-spi2-core).
import collections
import signal
import sys
import time

import pyatspi
from gi.repository import GLib

EVENTS = [
    "focus:", "window:activate", "window:deactivate", "window:create", "window:destroy",
    "object:children-changed", "object:state-changed", "object:property-change",
    "object:text-changed", "object:text-caret-moved", "object:text-selection-changed",
    "object:text-attributes-changed", "object:selection-changed",
    "object:active-descendant-changed", "object:value-changed", "object:row-reordered",
    "object:column-reordered", "object:announcement",
]

counts = collections.Counter()
asking = [0.0, 0]


def on_event(event):
    counts[event.type] += 1
    start = time.monotonic()
    try:
        source = event.source
        if source is not None:
            source.name
            source.getRole()
    except Exception:
        pass
    asking[0] += time.monotonic() - start
    asking[1] += 1


def stop(*_):
    pyatspi.Registry.stop()
    return GLib.SOURCE_REMOVE


def main():
    ready = None
    if "--ready" in sys.argv:
        ready = sys.argv[sys.argv.index("--ready") + 1]
    pyatspi.Registry.registerEventListener(on_event, *EVENTS)
    # The main loop runs in C; GLib's handlers see the signal there.
    for number in (signal.SIGTERM, signal.SIGINT):
        GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, number, stop)
    if ready:
        open(ready, "w").close()
    pyatspi.Registry.start()
    total = sum(counts.values())
    print("screen reader: %d events, %.0f ms asking their sources" % (total, asking[0] * 1000))
    for kind, n in counts.most_common(12):
        print("  %-50s %d" % (kind, n))
    return 0


if __name__ == "__main__":
    sys.exit(main())
