// SPDX-License-Identifier: MIT
// DesktopApplications: the applications installed for the user, as the
// freedesktop.org specifications describe them: the .desktop files under
// $XDG_DATA_HOME/applications and each $XDG_DATA_DIRS/applications (the
// first of an ID wins; Hidden=true removes it), and the associations of the
// mimeapps.list files in $XDG_CONFIG_HOME, $XDG_CONFIG_DIRS and those data
// folders, each also in its desktop's "$desktop-mimeapps.list" form, in
// that order of precedence ([Default Applications], [Added Associations],
// [Removed Associations]). Entries whose TryExec program is missing, or
// that OnlyShowIn/NotShowIn keep from $XDG_CURRENT_DESKTOP, are left out.
//
// Read once when made; window thread only.
#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "GUI/DesktopEntry.h"

class DesktopApplications {
public:
    DesktopApplications();

    // The applications that open a file of the first type; the types after
    // it are the ones it is a subclass of, nearest first. Best first: the
    // default, the added associations, then those whose MimeType holds the
    // type, by name; then the same for each parent type. Each application
    // once.
    QList<DesktopEntry> for_types(const QStringList& types) const;
    // The ID of the default application of the type, or an empty text.
    QString default_for(const QString& type) const;
    // Every application read, by ID.
    const QHash<QString, DesktopEntry>& all() const { return entries_; }

private:
    void read_applications(const QStringList& data_folders, const QStringList& desktops);
    void read_associations(const QStringList& files);

    QHash<QString, DesktopEntry> entries_;
    QHash<QString, QStringList> declared_; // type -> IDs whose MimeType holds it
    QHash<QString, QStringList> added_;    // type -> IDs, in precedence order
    QHash<QString, QSet<QString>> removed_;
    QHash<QString, QStringList> defaults_; // type -> IDs to try, in order
};
