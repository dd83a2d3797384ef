// SPDX-License-Identifier: MIT
// FileTypeLabels: how the windows show a file's type. The type itself comes
// from the file's name through the shared MIME database reader below the
// windows (MimeGlobs, never a look into the file); its description ("C source
// code") and icon come from Qt's QMimeDatabase and the icon theme, worked out
// once per type. Where the theme has no icon for a type, a small generic set
// of the program's own stands in.
//
// Window thread only.
#pragma once

#include <QIcon>
#include <QString>

#include <string_view>
#include <vector>

#include "search/MimeGlobs.h"

class FileTypeLabels {
public:
    // The program's one set, over the process's database (shared_mime_globs);
    // without a database every name has no type.
    static FileTypeLabels& shared();

    explicit FileTypeLabels(const MimeGlobs* globs);

    // The type of a file with this name (no "/").
    MimeGlobs::TypeId type_of_name(std::string_view name) const;
    // The MIME type's name ("text/x-csrc"); "application/octet-stream" for a
    // name no pattern takes, as the desktop calls a file it knows nothing of.
    QString mime_name(MimeGlobs::TypeId type) const;
    // The description in the user's language, first letter in capitals
    // ("Plain text document"); "Unknown" in the user's language for no type.
    QString description(MimeGlobs::TypeId type);
    QIcon icon(MimeGlobs::TypeId type);

private:
    struct Entry {
        QString description;
        QIcon icon;
        bool described = false;
        bool has_icon = false;
    };
    Entry& entry(MimeGlobs::TypeId type);

    const MimeGlobs* globs_;
    // One per type of the database, made with the labels, so it never moves.
    std::vector<Entry> entries_;
};

// Where the desktop names no icon theme (Qt's "hicolor", which holds no
// file-type icons: a bare window manager, a test), use an installed full
// theme (Adwaita, breeze) as the fallback, so file types still get the
// desktop's icons. Call once, after the application object exists.
void UseInstalledIconThemeAsFallback();
