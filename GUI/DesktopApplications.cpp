// SPDX-License-Identifier: MIT
#include "GUI/DesktopApplications.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLocale>
#include <QMimeDatabase>

#include <algorithm>

#include "core/platform/spawn.h"

namespace {

// A .desktop file larger than this is not one.
constexpr qint64 entry_limit = 1024 * 1024;

// An unset and an empty variable both mean the fallback. Relative and empty parts are dropped:
// "/usr/share/:share:" gives only "/usr/share". The order is kept, as it is the order of
// precedence.
QStringList folders_of(const char* variable, const QString& fallback) {
    const QString value = QFile::decodeName(qgetenv(variable));
    QStringList folders;
    for (const QString& f : (value.isEmpty() ? fallback : value).split(QLatin1Char(':')))
        if (!f.isEmpty() && f.startsWith(QLatin1Char('/')))
            folders << QDir::cleanPath(f);
    return folders;
}

// A relative path in the variable is ignored like an unset one, and the folder below the home
// folder is used.
QString home_folder(const char* variable, const char* below_home) {
    const QString value = QFile::decodeName(qgetenv(variable));
    if (value.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(value);
    return QDir::homePath() + QLatin1Char('/') + QLatin1String(below_home);
}

// An alias ("text/x-c") stands for its type's own name ("text/x-csrc").
QString canonical_type(const QMimeDatabase& db, const QString& name) {
    const QMimeType type = db.mimeTypeForName(name);
    // A name the database does not know is kept as it is, so an application and a list file that
    // both use it still meet under the same key.
    return type.isValid() ? type.name() : name;
}

// A file that is missing, unreadable or too large gives an empty result, which callers treat like
// an empty file. The read has its own limit as well, in case the file holds more than size() said.
QByteArray read_small(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > entry_limit)
        return QByteArray();
    return file.read(entry_limit);
}

// The groups of a mimeapps.list: group -> key -> the IDs listed.
QHash<QString, QHash<QString, QStringList>> read_list_file(const QString& path) {
    QHash<QString, QHash<QString, QStringList>> groups;
    QString group;
    for (const QByteArray& raw : read_small(path).split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            group = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Skips lines without "=", lines with nothing before it, and anything ahead of the first
        // group header.
        if (eq <= 0 || group.isEmpty())
            continue;
        QStringList ids;
        for (const QString& id : line.mid(eq + 1).split(QLatin1Char(';')))
            if (!id.trimmed().isEmpty())
                ids << id.trimmed();
        // Appends, so a key or group that occurs twice adds up. "text/plain=a.desktop;b.desktop;"
        // gives two IDs; the empty piece after the last semicolon was dropped above.
        groups[group][line.left(eq).trimmed()] += ids;
    }
    return groups;
}

// With no current desktop known, an entry that has an OnlyShowIn list is left out, while a
// NotShowIn list keeps nothing out.
bool shown_on(const DesktopEntry& entry, const QStringList& desktops) {
    if (!entry.only_show_in.isEmpty() &&
        std::none_of(desktops.begin(), desktops.end(),
                     [&](const QString& d) { return entry.only_show_in.contains(d); }))
        return false;
    return std::none_of(desktops.begin(), desktops.end(),
                        [&](const QString& d) { return entry.not_show_in.contains(d); });
}

} // namespace

// Builds the folder lists in order of precedence, which both readers rely on: the user's own
// folder comes before the system's.
DesktopApplications::DesktopApplications() {
    const QStringList desktops = QString::fromUtf8(qgetenv("XDG_CURRENT_DESKTOP"))
                                     .split(QLatin1Char(':'), Qt::SkipEmptyParts);
    QStringList data = {home_folder("XDG_DATA_HOME", ".local/share")};
    data += folders_of("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
    read_applications(data, desktops);

    QStringList lists;
    QStringList config = {home_folder("XDG_CONFIG_HOME", ".config")};
    config += folders_of("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
    QStringList places = config;
    for (const QString& d : data)
        places << d + QStringLiteral("/applications");
    for (const QString& place : places) {
        // Within each folder the desktop's own list goes before the plain one. For the desktop
        // "GNOME" that is gnome-mimeapps.list, then mimeapps.list.
        for (const QString& desktop : desktops)
            lists << place + QLatin1Char('/') + desktop.toLower() +
                         QStringLiteral("-mimeapps.list");
        lists << place + QStringLiteral("/mimeapps.list");
    }
    read_associations(lists);
}

void DesktopApplications::read_applications(const QStringList& data_folders,
                                            const QStringList& desktops) {
    const QMimeDatabase db;
    const QString locale = QLocale().name();
    QSet<QString> seen; // IDs met, also those hidden or left out
    for (const QString& data : data_folders) {
        const QString root = data + QStringLiteral("/applications");
        QStringList files;
        QDirIterator it(root, {QStringLiteral("*.desktop")}, QDir::Files,
                        QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
        while (it.hasNext())
            files << it.next();
        // The same order on every system, whatever the folder's.
        files.sort();
        for (const QString& file : files) {
            // The ID is the path below the applications folder with its slashes turned into
            // dashes: "kde/viewer.desktop" becomes "kde-viewer.desktop".
            QString id = file.mid(root.size() + 1);
            id.replace(QLatin1Char('/'), QLatin1Char('-'));
            if (seen.contains(id))
                continue;
            // Marked before the file is read, so a hidden or unusable entry in an earlier folder
            // still masks one with the same ID in a later folder.
            seen.insert(id);
            DesktopEntry entry;
            if (!ReadDesktopEntry(read_small(file), locale, entry) || entry.hidden ||
                entry.exec.isEmpty() || !shown_on(entry, desktops))
                continue;
            if (!entry.try_exec.isEmpty() &&
                find_executable(QFile::encodeName(entry.try_exec).toStdString()).empty())
                continue;
            entry.id = id;
            entry.file = file;
            // The names are replaced inside the entry, so the stored copy holds them in canonical
            // form too. Two aliases in one entry can become the same type, hence the check for a
            // repeated ID.
            for (QString& type : entry.mime_types) {
                type = canonical_type(db, type);
                if (!declared_[type].contains(id))
                    declared_[type] << id;
            }
            entries_.insert(id, entry);
        }
    }
    // Sorting waits until every folder is read, since the names come from entries_. Every ID in
    // declared_ has an entry by then, so the lookups with [] add none. Equal names fall back to
    // the ID, which keeps the order fixed.
    for (QStringList& ids : declared_)
        std::sort(ids.begin(), ids.end(), [this](const QString& a, const QString& b) {
            const int c = QString::localeAwareCompare(entries_[a].name, entries_[b].name);
            return c != 0 ? c < 0 : a < b;
        });
}

void DesktopApplications::read_associations(const QStringList& files) {
    const QMimeDatabase db;
    // From the most important file to the least: a removal holds for the
    // files after it, not for its own additions or those before it.
    for (const QString& file : files) {
        const auto groups = read_list_file(file);
        const auto added = groups.value(QStringLiteral("Added Associations"));
        for (auto it = added.begin(); it != added.end(); ++it) {
            const QString type = canonical_type(db, it.key());
            for (const QString& id : it.value())
                if (!removed_[type].contains(id) && !added_[type].contains(id))
                    added_[type] << id;
        }
        const auto defaults = groups.value(QStringLiteral("Default Applications"));
        // Later files append, so the IDs of the more important files are tried first. IDs of
        // applications that are not installed stay in the list and are passed over by default_for.
        for (auto it = defaults.begin(); it != defaults.end(); ++it)
            defaults_[canonical_type(db, it.key())] += it.value();
        const auto removed = groups.value(QStringLiteral("Removed Associations"));
        for (auto it = removed.begin(); it != removed.end(); ++it)
            for (const QString& id : it.value())
                removed_[canonical_type(db, it.key())].insert(id);
    }
}

// The first listed ID that has an entry wins, so a default that is not installed gives way to the
// next. removed_ is not consulted here.
QString DesktopApplications::default_for(const QString& type) const {
    for (const QString& id : defaults_.value(type))
        if (entries_.contains(id))
            return id;
    return QString();
}

QList<DesktopEntry> DesktopApplications::for_types(const QStringList& types) const {
    QStringList order;
    // The list files may name applications that were not read, and one application can turn up
    // under several types; the first place it is met decides its rank.
    const auto take = [&](const QString& id) {
        if (entries_.contains(id) && !order.contains(id))
            order << id;
    };
    for (const QString& type : types) {
        const QString chosen = default_for(type);
        if (!chosen.isEmpty())
            take(chosen);
        for (const QString& id : added_.value(type))
            take(id);
        // Removals filter only the declared applications here. The added ones were already checked
        // against them in read_associations, where the order of the files is known.
        const QSet<QString> removed = removed_.value(type);
        for (const QString& id : declared_.value(type))
            if (!removed.contains(id))
                take(id);
    }
    QList<DesktopEntry> out;
    for (const QString& id : order)
        out << entries_.value(id);
    return out;
}
