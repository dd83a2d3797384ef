#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the golden files of the stored formats from their written-down
layout, independently of the program's own writers: the tests then check that
the program writes exactly these bytes and reads them back.

Run it only to add or deliberately change a format; it asks before it
replaces a file that exists."""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SIGNATURE = bytes([0xFE, 0x6E, 0x41, 0x55, 0x7A, 0xFF])


def counted(text):
    data = text.encode("latin-1") if isinstance(text, str) else text
    return str(len(data)).encode() + b" " + data


def listed(elements):
    return str(len(elements)).encode() + b" " + b"".join(elements)


def raw4(n):
    return struct.pack("<i", n)


def header(label, creator):
    return SIGNATURE + counted(label) + counted(creator) + struct.pack("<d", 1.0)


FILTER_NAMES = ["DETECT all files", "DETECT text files only", "SELECT by attribute ...",
                "SELECT by date/time ...", "SELECT by contents ...", "SELECT by name pattern ..."]


def filter_entry(kind):
    return FILTER_NAMES[kind] + " " * 16 + "\t\t\tver_1\t" + str(kind)


def term(qualifier, text, found=0):
    return raw4(qualifier) + struct.pack("<I", found) + counted(text)


def place(status, path):
    return raw4(status) + counted(path)


def word_list(words, any_word, inner_words):
    return ("ENHANCE(" + ", ".join(words) + ")" + " " * 29 + "\t" +
            listed([counted(w) for w in words]).decode("latin-1") + "\v" +
            ("+" if any_word else "-") + ("+" if inner_words else "-"))


def search_body(filters, rule, moment, scan, selected, mode, terms, locations, masks):
    return (listed([counted(f) for f in filters]) + raw4(rule) + b" " +
            b"".join(str(n).encode() + b" " for n in moment) +
            counted(scan) + counted(selected) + counted(mode) +
            listed(terms) + listed(locations) + listed(masks))


def search_new():
    return header("Morlin", "Quindle") + search_body(
        [], 0, [0] * 6, "+" * 10, "." * 10, "." * 10, [], [], [])


def search_full():
    filters = [filter_entry(k) for k in (0, 2, 3, 4, 5)]
    # month, day, year, hour, minute, second: 21 April 2001, 09:05:07
    moment = [4, 21, 2001, 9, 5, 7]
    terms = [
        term(1, "old report"),
        term(2, " lead blank\tand tab"),
        term(3, "line one\r\nline two\n", 1),
        term(1, word_list(["alpha", "beta gamma"], 0, 1)),
        term(4, ""),
    ]
    locations = [place(0, "/home/user/My Documents"),
                 place(1, "/home/user/My Documents/old stuff"),
                 place(0, "/")]
    masks = [place(0, "*.txt"), place(1, "report ?.doc"), place(0, "name with blanks.md")]
    return header("Morlin", "Quindle") + search_body(
        filters, 1, moment, ".+++++++++", "+..+......", "+.........", terms, locations, masks)


EXTENSION_MARKER = b"QXT1"


def search_extended():
    """A definition using every key of the extension section, and one key a
    later version might add (kept and written back as it stands)."""
    filters = [filter_entry(0)]
    locations = [place(0, "/home/user"), place(1, "/home/user/.cache"),
                 place(1, "/home/user/Old")]
    masks = [place(1, "*.o")]
    extensions = [counted(b"exclude-below=/home/user/.cache"),
                  counted(b"skip-folder=.git"),
                  counted(b"later-key=a=b c\n\xff"),
                  counted(b"skip-folder=node_modules"),
                  counted(b"one-file-system=1")]
    return (header("Morlin", "Quindle") + search_body(
        filters, 0, [0] * 6, "+" * 10, "." * 10, "." * 10, [], locations, masks) +
        EXTENSION_MARKER + listed(extensions))


def narrowed(extensions, kinds=(0, 4)):
    """A definition with the fixed filters "DETECT all files" and "SELECT by
    contents ..." (unless told other kinds) that a narrowing filter's entries
    narrow."""
    filters = [filter_entry(k) for k in kinds]
    terms = [term(1, "report")]
    locations = [place(0, "/home/user")]
    return (header("Morlin", "Quindle") + search_body(
        filters, 0, [0] * 6, "." + "+" * 9, "." * 10, "." * 10, terms, locations, []) +
        EXTENSION_MARKER + listed([counted(e) for e in extensions]))


def search_size():
    """At least 1 KiB and at most 1 MB; a file without the lower side would
    store "size=-1000000"."""
    return narrowed([b"size=1024-1000000"])


def search_file_type():
    """Documents or source code: one entry per kind, any of them takes a file."""
    return narrowed([b"file-type=document", b"file-type=source"])


def search_name_regex():
    """Two name expressions, any of them takes a name; the bytes stay as typed."""
    return narrowed([b"name-regex=\\.(c|h)$", b"name-regex=(?-i)^README"])


def search_recent():
    """Changed in the last two weeks but more than a day ago. The entries
    belong to the date filter's line, whose own rule takes every file (0), so
    an older reader finds files of any age."""
    return narrowed([b"changed-within=1209600", b"changed-before=86400"], kinds=(0, 3, 4))


def search_depth():
    """The second and third levels below each location: an older reader
    searches every level."""
    return narrowed([b"max-depth=3", b"min-depth=2"])


def special_items():
    return listed([place(0, "README.*"), place(1, "*.TMP")])


def std_date_time(sec, minute, hour, mday, mon, year, wday, yday, isdst, is_set):
    return b"+2" + struct.pack("<9i", sec, minute, hour, mday, mon, year, wday, yday, isdst) + raw4(is_set)


def setup():
    # 21 April 2001 09:05:07, a Saturday, day 110 of the year, no summer time.
    when = std_date_time(7, 5, 9, 21, 3, 101, 6, 110, 0, 1)
    return (header("Search Result", "ProgramSetupInfo") +
            counted("/home/user") + counted("*.*") + raw4(0) + raw4(1) + raw4(2) +
            listed([counted("first text"), counted("second\ttext")]) + raw4(15) +
            bytes([1]) + when + raw4(2) + raw4(3))


FILES = {
    "search_new.sea": search_new,
    "search_full.sea": search_full,
    "search_extended.sea": search_extended,
    "search_size.sea": search_size,
    "search_file_type.sea": search_file_type,
    "search_name_regex.sea": search_name_regex,
    "search_recent.sea": search_recent,
    "search_depth.sea": search_depth,
    "special_items.lst": special_items,
    "setup.zYz": setup,
}


def main():
    for name, make in FILES.items():
        path = os.path.join(HERE, name)
        data = make()
        if os.path.exists(path):
            with open(path, "rb") as f:
                if f.read() == data:
                    continue
            answer = input(f"{name} differs; replace it? [y/N] ")
            if answer.strip().lower() != "y":
                continue
        with open(path, "wb") as f:
            f.write(data)
        print("wrote", name)


if __name__ == "__main__":
    sys.exit(main())
