#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Lists every control of a running program as a screen reader sees it over
# AT-SPI: one line per object (depth, role, name, the object name where Qt
# gives it), window by window. A control that a user can reach (a button, a
# box, a list, a tab, a menu item, a label with text to read) and that has no
# name is marked "UNNAMED"; the exit status is 1 when there is one.
#   scripts/list-accessible.py [APPLICATION] [--quiet]
# Needs python3-pyatspi and a running accessibility bus (at-spi2-core).
import sys

import pyatspi

# Roles a screen reader announces by their name; an empty name leaves the
# user with the role alone ("push button").
NAMED_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY,
    pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_SPIN_BUTTON,
    pyatspi.ROLE_SLIDER, pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_BOX, pyatspi.ROLE_TABLE,
    pyatspi.ROLE_TREE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_MENU,
    pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_CHECK_MENU_ITEM, pyatspi.ROLE_RADIO_MENU_ITEM,
    pyatspi.ROLE_LABEL, pyatspi.ROLE_STATIC,
    pyatspi.ROLE_LINK, pyatspi.ROLE_PROGRESS_BAR, pyatspi.ROLE_SCROLL_BAR,
    pyatspi.ROLE_DIALOG, pyatspi.ROLE_FRAME, pyatspi.ROLE_WINDOW, pyatspi.ROLE_TOOL_BAR,
    pyatspi.ROLE_MENU_BAR, pyatspi.ROLE_PAGE_TAB_LIST, pyatspi.ROLE_STATUS_BAR,
}
# Rows and cells of tables and lists take their name from their text; a
# million of them are not listed one by one.
CELL_ROLES = {pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_TABLE_ROW,
              pyatspi.ROLE_TABLE_COLUMN_HEADER, pyatspi.ROLE_TREE_ITEM}
CELLS_LISTED = 12


def object_name(acc):
    try:
        return dict(a.split(":", 1) for a in acc.getAttributes() if ":" in a).get("id", "")
    except Exception:
        return ""


def is_shown(acc):
    states = acc.getState()
    return states.contains(pyatspi.STATE_VISIBLE) or states.contains(pyatspi.STATE_SHOWING)


def walk(acc, depth, out, unnamed, path):
    role = acc.getRole()
    name = (acc.name or "").strip()
    shown = is_shown(acc)
    mark = ""
    # A hidden control cannot be reached; it is only listed.
    if role in NAMED_ROLES and not name and shown:
        mark = "  UNNAMED"
        unnamed.append("%s %s (%s)" % (path, acc.getRoleName(), object_name(acc)))
    out.append("%s%s \"%s\"%s%s%s" % ("  " * depth, acc.getRoleName(), name,
                                      " #" + object_name(acc) if object_name(acc) else "",
                                      "" if shown else " [hidden]", mark))
    # A table's cells are asked for only as far as they are listed: a table
    # of a million rows has six million.
    count = acc.childCount
    cells = 0
    for i in range(count):
        child = acc.getChildAtIndex(i)
        if child is None:
            continue
        if child.getRole() in CELL_ROLES:
            cells += 1
            if cells > CELLS_LISTED:
                out.append("%s... %d children in all" % ("  " * (depth + 1), count))
                break
        walk(child, depth + 1, out, unnamed, path + "/" + (name or acc.getRoleName()))


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    quiet = "--quiet" in sys.argv
    wanted = args[0] if args else "quindle"
    desktop = pyatspi.Registry.getDesktop(0)
    apps = [desktop.getChildAtIndex(i) for i in range(desktop.childCount)]
    apps = [a for a in apps if a is not None and a.name == wanted]
    if not apps:
        print("list-accessible: no application named %s on the accessibility bus" % wanted,
              file=sys.stderr)
        return 2
    out, unnamed = [], []
    for app in apps:
        walk(app, 0, out, unnamed, app.name)
    if not quiet:
        print("\n".join(out))
    for u in unnamed:
        print("unnamed: " + u, file=sys.stderr)
    return 1 if unnamed else 0


if __name__ == "__main__":
    sys.exit(main())
