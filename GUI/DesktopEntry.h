// SPDX-License-Identifier: MIT
// DesktopEntry: one application as its .desktop file describes it (the
// freedesktop.org Desktop Entry format), read by a small parser of
// our own, and its Exec line turned into an argument list for one file.
//
// The Exec line is split as desktop environments split it (arguments separated by
// blanks; double quotes, inside which \" \` \$ \\ stand for the character;
// single quotes and a backslash outside quotes as the shells and GLib take
// them), and its field codes are expanded: %f %F the file's path, %u %U its
// file: address, %i "--icon" and the icon, %c the name, %k the .desktop file,
// %% a percent sign; the deprecated %d %D %n %N %v %m are dropped. A field
// code inside quotes stays as written, so a quoted shell command can never
// have a file name spliced into its text. A line with an unknown field code
// or an open quote is refused. The result is only ever handed to the system
// as an argument list (no shell reads it), so the first field is the one
// program that runs.
//
// Window thread only (no state).
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct DesktopEntry {
    QString id;   // the desktop file ID: "org.gnome.gedit.desktop", "kde4-kate.desktop"
    QString file; // where it was read
    QString name; // in the user's language where the file has it
    QString icon;
    QString exec;
    QString try_exec;
    QStringList mime_types;
    QStringList only_show_in;
    QStringList not_show_in;
    bool terminal = false;
    bool no_display = false;
    bool hidden = false; // "deleted": hides entries of that ID further down the search path
};

// Reads the [Desktop Entry] group of a .desktop file. false when the bytes
// are not an application entry (no such group, another Type, no Name). The
// locale is "de_DE" as QLocale::name() gives it.
bool ReadDesktopEntry(const QByteArray& bytes, const QString& locale, DesktopEntry& out);

// Splits an Exec value (after the general unescaping of the file) into its
// arguments. `quoted` tells for each whether any of it was inside quotes.
// false when a quote is left open or the line is empty.
bool SplitExec(const QString& exec, QStringList& fields, QList<bool>& quoted);

// The argument list that opens `path` (the file system's bytes) with the
// entry: argv[0] first. A line without a file's field code gets the path
// as its last argument. false, with nothing in `argv`, for an Exec line that
// cannot be used (empty, an open quote, an unknown field code).
bool ExpandExec(const DesktopEntry& entry, const QByteArray& path, QList<QByteArray>& argv);
