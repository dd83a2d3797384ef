#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Opens the windows of a running Quindle one after the other as a user
# does (buttons and menu items through AT-SPI's actions, double clicks
# through xdotool), lists each as a screen reader sees it
# (scripts/list-accessible.py) and closes it again: the main window on
# each of its pages, the search robot window, every filter dialog, the
# folder chooser, the About and help windows and the file dialog of
# "Test a File...". On the locations page it works the status radios with
# AT-SPI's Toggle and reads the location's status back, after each page
# change it finds the focus on the page shown; after a search from
# the robot window it reads the results count. Prints the
# listings; the exit status is 1 when a control has no name or a Toggle did
# not give the location its status, 3 when a window did not open.
#   scripts/list-every-window.py [APPLICATION]
# Needs python3-pyatspi, xdotool and a running accessibility bus.
import importlib.util
import os
import re
import subprocess
import sys
import time

import pyatspi

here = os.path.dirname(os.path.abspath(__file__))
found = importlib.util.spec_from_file_location("lister", os.path.join(here, "list-accessible.py"))
lister = importlib.util.module_from_spec(found)
found.loader.exec_module(lister)

# An action that opens a modal dialog returns only when the dialog closes:
# a short timeout lets the call go and the dialog be listed meanwhile.
pyatspi.setTimeout(1500, 15000)

WINDOW_ROLES = {pyatspi.ROLE_DIALOG, pyatspi.ROLE_FRAME, pyatspi.ROLE_WINDOW,
                pyatspi.ROLE_FILLER, pyatspi.ROLE_FILE_CHOOSER}


def application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name:
            return app
    sys.exit("list-every-window: no application named %s" % name)


def windows(app):
    out = []
    for i in range(app.childCount):
        w = app.getChildAtIndex(i)
        if w is not None and w.getRole() in WINDOW_ROLES and lister.is_shown(w):
            out.append(w)
    return out


def find(root, role, name, shown=True):
    return pyatspi.findDescendant(
        root, lambda a: a.getRole() == role and (a.name or "").strip() == name and
        (not shown or lister.is_shown(a)))


def act(acc, action=0):
    try:
        acc.queryAction().doAction(action)
    except Exception:
        pass  # the modal dialog it opened still runs


def press(root, name, role=pyatspi.ROLE_PUSH_BUTTON):
    target = find(root, role, name)
    if target is None:
        raise LookupError("no %s \"%s\"" % (pyatspi.Accessible.getRoleName(root), name))
    act(target)


def click(acc, times=1):
    box = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", str(box.x + box.width // 2),
                    str(box.y + box.height // 2), "click", "--repeat", str(times), "1"],
                   check=True)


def new_window(app, before, seconds=5):
    for _ in range(int(seconds * 10)):
        fresh = [w for w in windows(app) if w not in before]
        if fresh:
            time.sleep(0.3)  # its controls are made by now
            return fresh[0]
        time.sleep(0.1)
    return None


class Walk:
    def __init__(self, app):
        self.app = app
        self.out = []
        self.unnamed = []
        self.missing = []
        self.wrong = []

    def listing(self, title, acc):
        self.out.append("== " + title)
        lister.walk(acc, 0, self.out, self.unnamed, title)

    def dialog(self, title, opens, close=("Cancel", "Close", "OK")):
        before = windows(self.app)
        opens()
        w = new_window(self.app, before)
        if w is None:
            self.missing.append(title)
            return
        self.listing(title, w)
        for name in close:
            button = find(w, pyatspi.ROLE_PUSH_BUTTON, name)
            if button is not None:
                act(button)
                break
        else:
            subprocess.run(["xdotool", "key", "Escape"], check=False)
        for _ in range(30):
            if w not in windows(self.app):
                break
            time.sleep(0.1)


def toggle_statuses(walk, main_window):
    # AT-SPI's Toggle on a status radio gives the selected location that
    # status, as a click does; the location's line says which it has.
    tree = find(main_window, pyatspi.ROLE_TREE, "Search Locations")
    line = pyatspi.findDescendant(tree, lambda a: a.getRole() == pyatspi.ROLE_TABLE_CELL)
    if line is None:
        walk.wrong.append("no location to toggle")
        return
    click(line)
    time.sleep(0.3)
    for radio, status in (("Exclude with sub-folders", "Exclude with sub-folders:"),
                          ("Exclude", "Exclude:"), ("Include", "Include:")):
        button = find(main_window, pyatspi.ROLE_RADIO_BUTTON, radio)
        action = button.queryAction()
        names = [action.getName(i).lower() for i in range(action.nActions)]
        action.doAction(names.index("toggle"))
        time.sleep(0.3)
        said = line.description or ""
        checked = button.getState().contains(pyatspi.STATE_CHECKED)
        walk.out.append("toggle \"%s\": %s; location read as \"%s\"" %
                        (radio, "checked" if checked else "not checked", said))
        if not checked or not said.startswith(status):
            walk.wrong.append("Toggle on \"%s\" left the location \"%s\"" % (radio, said))


def spoken_count(walk, main_window, robot):
    # A search from the robot window, then the results page: its count
    # line is read with the number of files found.
    press(robot, "Search")
    tab = find(main_window, pyatspi.ROLE_PAGE_TAB, "Search Results", shown=False)
    act(tab)
    for _ in range(100):
        count = pyatspi.findDescendant(
            main_window, lambda a: a.getRole() == pyatspi.ROLE_LABEL and lister.is_shown(a) and
            re.search(r"[0-9]+ .* [0-9.]+ s", a.name or ""))
        if count is not None:
            walk.out.append("results count read as \"%s\"" % count.name)
            return
        time.sleep(0.1)
    labels = pyatspi.findAllDescendants(
        main_window, lambda a: a.getRole() == pyatspi.ROLE_LABEL and lister.is_shown(a))
    walk.wrong.append("no results count read with its number (labels: %s)" %
                      ", ".join("\"%s\"" % (a.name or "") for a in labels))


def main():
    app = application(sys.argv[1] if len(sys.argv) > 1 else "quindle")
    walk = Walk(app)
    main_window = next(w for w in windows(app) if w.getRole() == pyatspi.ROLE_FRAME)
    tabs = pyatspi.findDescendant(main_window, lambda a: a.getRole() == pyatspi.ROLE_PAGE_TAB_LIST)
    for i in range(tabs.childCount):
        tab = tabs.getChildAtIndex(i)
        if tab.getRole() != pyatspi.ROLE_PAGE_TAB:
            continue
        act(tab)
        time.sleep(0.3)
        walk.listing("main window, page \"%s\"" % tab.name, main_window)
        # The control with the focus is on the page shown (or is its tab).
        # Qt marks the current cell of every list focused whether or not its
        # list has the focus, so cells do not count.
        focused = [a for a in pyatspi.findAllDescendants(
            main_window, lambda a: a.getState().contains(pyatspi.STATE_FOCUSED))
            if a.getRole() not in lister.CELL_ROLES and a.getRole() != pyatspi.ROLE_PAGE_TAB]
        for f in focused:
            walk.out.append("focus after page \"%s\": %s \"%s\"" %
                            (tab.name, f.getRoleName(), f.name))
            if not lister.is_shown(f):
                walk.wrong.append("focus left on hidden %s \"%s\" after page \"%s\"" %
                                  (f.getRoleName(), f.name, tab.name))
        if tab.name == "Search Locations":
            walk.dialog("folder chooser", lambda: press(main_window, "Browse..."))
            toggle_statuses(walk, main_window)
        if tab.name == "Search File Filters":
            available = find(main_window, pyatspi.ROLE_LIST, "File Filters Available")
            for j in range(available.childCount):
                item = available.getChildAtIndex(j)
                text = (item.name or "").strip()
                if not text.startswith("SELECT"):
                    continue

                def opens(item=item, text=text):
                    # A fixed filter is added at once and then modified;
                    # the others open their dialog to be added.
                    before = windows(app)
                    click(item, 2)
                    if new_window(app, before, 1.5) is None:
                        used = find(main_window, pyatspi.ROLE_LIST, "File Filters Used")
                        line = pyatspi.findDescendant(used, lambda a: (a.name or "") == text)
                        click(line)
                        time.sleep(0.3)
                        press(main_window, "Modify Filter Attributes")
                walk.dialog("dialog of \"%s\"" % text, opens)
            # The filters go again (a double click stops using one), so the
            # search below finds the files of the home folder.
            used = find(main_window, pyatspi.ROLE_LIST, "File Filters Used")
            for _ in range(20):
                line = pyatspi.findDescendant(
                    used, lambda a: (a.name or "").startswith("SELECT") and lister.is_shown(a))
                if line is None:
                    break
                click(line, 2)
                time.sleep(0.3)
    # Opened after the clicks into the main window: without a window
    # manager it would stand in front of it.
    before = windows(app)
    press(main_window, "Show Search Robot")
    robot = new_window(app, before)
    if robot is None:
        walk.missing.append("search robot window")
    else:
        walk.listing("search robot window", robot)
        spoken_count(walk, main_window, robot)
    menu_bar = pyatspi.findDescendant(main_window, lambda a: a.getRole() == pyatspi.ROLE_MENU_BAR)

    def menu_item(menu, item):
        top = find(menu_bar, pyatspi.ROLE_MENU_ITEM, menu, shown=False)
        return pyatspi.findDescendant(top, lambda a: (a.name or "").split("\t")[0] == item)
    walk.dialog("About window", lambda: act(menu_item("Help", "About ...")))
    walk.dialog("help window", lambda: act(menu_item("Help", "Page Help...")))
    walk.dialog("Test a File", lambda: act(menu_item("Automation", "Test a File...")))
    print("\n".join(walk.out))
    for u in walk.unnamed:
        print("unnamed: " + u, file=sys.stderr)
    for m in walk.missing:
        print("did not open: " + m, file=sys.stderr)
    for w in walk.wrong:
        print("wrong: " + w, file=sys.stderr)
    return 3 if walk.missing else 1 if walk.unnamed or walk.wrong else 0


if __name__ == "__main__":
    sys.exit(main())
