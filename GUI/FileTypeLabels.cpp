// SPDX-License-Identifier: MIT
#include "GUI/FileTypeLabels.h"

#include <QDir>
#include <QMimeDatabase>

#include "search/FileCategory.h"

namespace {

// Shown for a file whose type is unknown, and also the last resort of description(), which needs a
// text that is not empty.
constexpr const char unknown_type[] = "application/octet-stream";

// One of the program's own icons, in the two sizes it is drawn in.
QIcon own_icon(const char* name) {
    QIcon icon;
    // Giving both files to one QIcon lets Qt choose by the size asked for; "audio" adds
    // audio-16.png and audio-32.png from the program's resources.
    for (int size : {16, 32})
        icon.addFile(QStringLiteral(":/icons/types/%1-%2.png").arg(QLatin1String(name)).arg(size),
                     QSize(size, size));
    return icon;
}

// The program's own icon for a type the theme has none for: by the generic
// icon the database names, else by the type's category.
const char* own_icon_name(const QMimeType& type, FileCategory category) {
    // The two generic names are tested before the category, so a script or a program gets its icon
    // even if its category says otherwise.
    const QString generic = type.genericIconName();
    if (generic == QLatin1String("application-x-executable"))
        return "executable";
    if (generic == QLatin1String("text-x-script"))
        return "source";
    switch (category) {
    case FileCategory::document:
        return type.name() == QLatin1String("text/plain") ? "text" : "document";
    case FileCategory::image:
        return "image";
    case FileCategory::audio:
        return "audio";
    case FileCategory::video:
        return "video";
    case FileCategory::archive:
        return "archive";
    case FileCategory::source:
        return "source";
    default:
        break;
    }
    // Reached only by types without one of the categories above. A text type with no special
    // generic icon reports "text-x-generic" and so still gets the text icon.
    if (generic.startsWith(QLatin1String("text-")) || generic.startsWith(QLatin1String("x-office")))
        return "text";
    return "file";
}

} // namespace

// Built on the first call and kept until the program ends, so its cached descriptions and icons
// are shared by all callers.
FileTypeLabels& FileTypeLabels::shared() {
    static FileTypeLabels labels(shared_mime_globs());
    return labels;
}

// One cache entry for each type id. Without a database there is a single entry, which serves every
// request, so MimeGlobs::no_type has to be index 0.
FileTypeLabels::FileTypeLabels(const MimeGlobs* globs)
    : globs_(globs), entries_(globs ? globs->type_names().size() : 1) {}

MimeGlobs::TypeId FileTypeLabels::type_of_name(std::string_view name) const {
    return globs_ ? globs_->type_of_name(name) : MimeGlobs::no_type;
}

QString FileTypeLabels::mime_name(MimeGlobs::TypeId type) const {
    const std::string_view name = globs_ ? globs_->name_of(type) : std::string_view();
    if (name.empty())
        return QString::fromLatin1(unknown_type);
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

// Returns a reference into the cache, which description() and icon() fill in place.
FileTypeLabels::Entry& FileTypeLabels::entry(MimeGlobs::TypeId type) {
    // An id the database did not give out is no type.
    return entries_[type < entries_.size() ? type : MimeGlobs::no_type];
}

QString FileTypeLabels::description(MimeGlobs::TypeId type) {
    Entry& e = entry(type);
    if (e.described)
        return e.description;
    // Marked before the lookup, so the work is done once per type whatever it yields.
    e.described = true;
    // By name only: QMimeDatabase is never asked to look into a file here.
    const QMimeType mime = QMimeDatabase().mimeTypeForName(mime_name(type));
    e.description = mime.isValid() ? mime.comment() : QString();
    // An unknown type or an empty comment falls back to the MIME name, which is never empty; the
    // access to the first character below depends on that.
    if (e.description.isEmpty())
        e.description = mime_name(type);
    e.description[0] = e.description[0].toUpper();
    return e.description;
}

QIcon FileTypeLabels::icon(MimeGlobs::TypeId type) {
    Entry& e = entry(type);
    if (e.has_icon)
        return e.icon;
    e.has_icon = true;
    const QMimeType mime = QMimeDatabase().mimeTypeForName(mime_name(type));
    if (mime.isValid()) {
        // The theme's icon for the exact type comes first, then its generic one, and last the
        // program's own.
        e.icon = QIcon::fromTheme(mime.iconName());
        if (e.icon.isNull())
            e.icon = QIcon::fromTheme(mime.genericIconName());
    }
    if (e.icon.isNull()) {
        // The category is looked up only with a database and a real type; the test also keeps the
        // null `globs_` from being dereferenced.
        const FileCategory category = globs_ && type != MimeGlobs::no_type
                                          ? mime_type_category(*globs_, globs_->name_of(type))
                                          : FileCategory::none;
        e.icon = own_icon(own_icon_name(mime, category));
    }
    return e.icon;
}

// Acts only when no theme is set or it is the bare "hicolor". Call it before icons are first
// requested, because icon() keeps what it found.
void UseInstalledIconThemeAsFallback() {
    const QString theme = QIcon::themeName();
    if (!theme.isEmpty() && theme != QLatin1String("hicolor"))
        return;
    const QStringList paths = QIcon::themeSearchPaths();
    // The candidate is the outer loop, so Adwaita in the last folder still wins over breeze in the
    // first. If neither has an index.theme, the fallback stays unchanged.
    for (const char* candidate : {"Adwaita", "breeze"})
        for (const QString& folder : paths)
            if (QDir(folder).exists(QLatin1String(candidate) + QLatin1String("/index.theme"))) {
                QIcon::setFallbackThemeName(QLatin1String(candidate));
                return;
            }
}
