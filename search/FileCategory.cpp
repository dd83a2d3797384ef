// SPDX-License-Identifier: MIT
#include "search/FileCategory.h"

#include <algorithm>
#include <deque>
#include <unordered_set>

#include "search/NarrowingFilters.h"
#include "search/SearchDefinition.h"

namespace {

// The types whose category the media type does not say. A name ending in
// "*" takes every type it begins (the office formats come in families).
// Parents carry the rest: C++ is a kind of C, a compressed tar of its
// compressor, a zip-based format that is listed nowhere is an archive.
struct TableRow {
    // A view of a string literal in type_table, so it stays valid for the whole run and the table
    // can be constexpr.
    std::string_view type;
    FileCategory category;
};
// Rows are tried from top to bottom and the first that fits decides, so a starred row must stand
// below any narrower row meant to give another category. A row without a star fits only the
// identical type: text/x-python does not cover text/x-python3, so both are listed.
constexpr TableRow type_table[] = {
    // documents
    {"text/plain", FileCategory::document},
    {"text/markdown", FileCategory::document},
    {"text/csv", FileCategory::document},
    {"text/tab-separated-values", FileCategory::document},
    {"text/x-rst", FileCategory::document},
    {"text/org", FileCategory::document},
    {"text/x-tex", FileCategory::document},
    {"text/x-bibtex", FileCategory::document},
    {"text/rtf", FileCategory::document},
    {"application/rtf", FileCategory::document},
    {"application/pdf", FileCategory::document},
    {"application/postscript", FileCategory::document},
    {"application/x-dvi", FileCategory::document},
    {"application/msword", FileCategory::document},
    {"application/vnd.ms-word*", FileCategory::document},
    {"application/vnd.ms-excel*", FileCategory::document},
    {"application/vnd.ms-powerpoint*", FileCategory::document},
    {"application/vnd.openxmlformats-officedocument.*", FileCategory::document},
    {"application/vnd.oasis.opendocument.*", FileCategory::document},
    {"application/vnd.sun.xml.*", FileCategory::document},
    {"application/x-abiword", FileCategory::document},
    {"application/x-gnumeric", FileCategory::document},
    {"application/epub+zip", FileCategory::document},
    {"application/x-mobipocket-ebook", FileCategory::document},
    {"application/x-fictionbook+xml", FileCategory::document},
    {"application/vnd.ms-xpsdocument", FileCategory::document},
    {"application/oxps", FileCategory::document},
    {"image/vnd.djvu", FileCategory::document},
    {"image/vnd.djvu+multipage", FileCategory::document},
    // archives and compressed files
    {"application/zip", FileCategory::archive},
    {"application/x-tar", FileCategory::archive},
    {"application/gzip", FileCategory::archive},
    {"application/x-bzip", FileCategory::archive},
    {"application/x-bzip2", FileCategory::archive},
    {"application/x-xz", FileCategory::archive},
    {"application/zstd", FileCategory::archive},
    {"application/x-lzma", FileCategory::archive},
    {"application/x-lzip", FileCategory::archive},
    {"application/x-lzop", FileCategory::archive},
    {"application/x-lz4", FileCategory::archive},
    {"application/x-compress", FileCategory::archive},
    {"application/x-7z-compressed", FileCategory::archive},
    {"application/vnd.rar", FileCategory::archive},
    {"application/x-rar", FileCategory::archive},
    {"application/x-cpio", FileCategory::archive},
    {"application/x-archive", FileCategory::archive},
    {"application/x-arj", FileCategory::archive},
    {"application/x-lha", FileCategory::archive},
    {"application/x-ace", FileCategory::archive},
    {"application/x-stuffit", FileCategory::archive},
    {"application/vnd.ms-cab-compressed", FileCategory::archive},
    {"application/x-rpm", FileCategory::archive},
    {"application/vnd.debian.binary-package", FileCategory::archive},
    {"application/x-cd-image", FileCategory::archive},
    {"application/x-apple-diskimage", FileCategory::archive},
    {"application/vnd.squashfs", FileCategory::archive},
    // source code, scripts, build files and the text formats programmers write
    {"text/x-csrc", FileCategory::source},
    {"text/x-chdr", FileCategory::source},
    {"text/x-c++src", FileCategory::source},
    {"text/x-c++hdr", FileCategory::source},
    {"text/x-objcsrc", FileCategory::source},
    {"text/x-objc++src", FileCategory::source},
    {"text/x-csharp", FileCategory::source},
    {"text/x-java", FileCategory::source},
    {"text/x-kotlin", FileCategory::source},
    {"text/x-scala", FileCategory::source},
    {"text/x-python", FileCategory::source},
    {"text/x-python3", FileCategory::source},
    {"application/x-shellscript", FileCategory::source},
    {"application/x-perl", FileCategory::source},
    {"application/x-ruby", FileCategory::source},
    {"application/x-php", FileCategory::source},
    {"text/rust", FileCategory::source},
    {"text/x-go", FileCategory::source},
    {"text/x-dsrc", FileCategory::source},
    {"text/x-dart", FileCategory::source},
    {"text/x-lua", FileCategory::source},
    {"text/x-tcl", FileCategory::source},
    {"text/x-haskell", FileCategory::source},
    {"text/x-ocaml", FileCategory::source},
    {"text/x-erlang", FileCategory::source},
    {"text/x-elixir", FileCategory::source},
    {"text/x-emacs-lisp", FileCategory::source},
    {"text/x-common-lisp", FileCategory::source},
    {"text/x-scheme", FileCategory::source},
    {"text/x-vala", FileCategory::source},
    {"text/x-fortran", FileCategory::source},
    {"text/x-pascal", FileCategory::source},
    {"text/x-adasrc", FileCategory::source},
    {"text/x-asm", FileCategory::source},
    {"text/x-matlab", FileCategory::source},
    {"text/x-r", FileCategory::source},
    {"text/x-swift", FileCategory::source},
    {"text/javascript", FileCategory::source},
    {"application/javascript", FileCategory::source},
    {"application/x-typescript", FileCategory::source},
    {"application/sql", FileCategory::source},
    {"text/html", FileCategory::source},
    {"application/xhtml+xml", FileCategory::source},
    {"text/css", FileCategory::source},
    {"application/xml", FileCategory::source},
    {"application/json", FileCategory::source},
    {"application/x-yaml", FileCategory::source},
    {"application/toml", FileCategory::source},
    {"text/x-makefile", FileCategory::source},
    {"text/x-cmake", FileCategory::source},
    {"text/x-meson", FileCategory::source},
    {"text/x-qml", FileCategory::source},
    {"text/vnd.trolltech.linguist", FileCategory::source},
    {"text/x-patch", FileCategory::source},
};

// The order is tied to the numeric values of FileCategory: the entry at index i belongs to value i
// + 1, because none takes no name. Reordering one without the other would silently give categories
// the wrong names.
constexpr std::string_view names[] = {"document", "image",  "audio",     "video",
                                      "archive",  "source", "executable"};

// The category the type says by itself: the table, then the media type.
FileCategory own_category(std::string_view type) {
    // A linear scan with plain, case-sensitive comparison, so a type has to arrive spelled as in
    // the table.
    for (const TableRow& row : type_table) {
        const bool prefix = row.type.ends_with('*');
        // The star is cut off before comparing, so "application/vnd.ms-excel*" takes the bare
        // application/vnd.ms-excel as well as any longer type that begins with it.
        if (prefix ? type.starts_with(row.type.substr(0, row.type.size() - 1)) : type == row.type)
            return row.category;
    }
    // The general prefixes come after the table so that its exceptions win: image/vnd.djvu has
    // already been returned as a document and never gets here as an image.
    if (type.starts_with("image/"))
        return FileCategory::image;
    if (type.starts_with("audio/"))
        return FileCategory::audio;
    if (type.starts_with("video/"))
        return FileCategory::video;
    // There is no such prefix rule for text/ or application/. An unlisted type of those kinds ends
    // here, and none tells mime_type_category to go on to its parents.
    return FileCategory::none;
}

} // namespace

// The list is built on the first call and then shared, so callers may keep the reference. Its
// order is that of names.
const std::vector<std::string_view>& file_category_names() {
    static const std::vector<std::string_view> list(std::begin(names), std::end(names));
    return list;
}

std::string_view file_category_name(FileCategory category) {
    const auto index = static_cast<std::size_t>(category);
    // None has index 0 and gives an empty view, as does a value past the last name; without the
    // lower bound, index - 1 would wrap round. Value 2 reads names[1], "image".
    return index >= 1 && index <= std::size(names) ? names[index - 1] : std::string_view();
}

// The inverse of file_category_name. The match is exact and case-sensitive: "audio" is found at i
// = 2 and becomes value 3, while "Audio" gives nullopt.
std::optional<FileCategory> file_category_from_name(std::string_view name) {
    for (std::size_t i = 0; i < std::size(names); ++i)
        if (names[i] == name)
            return static_cast<FileCategory>(i + 1);
    return std::nullopt;
}

// Joins the names in table order, with a separator before each one but the first: "document,
// image, audio" and so on.
std::string known_file_categories() {
    std::string out;
    for (std::string_view name : names) {
        if (!out.empty())
            out += ", ";
        out += name;
    }
    return out;
}

// A breadth-first walk up the parent types that stops at the first one own_category can place. For
// an unlisted type whose parent is application/zip, the first round gives none and queues the
// parent, and the second returns archive.
FileCategory mime_type_category(const MimeGlobs& globs, std::string_view type_name) {
    // Level by level, so the nearest parent with a category decides; the
    // visited set ends a loop a damaged subclasses file might hold.
    std::deque<std::string> next{std::string(type_name)};
    // Starts with the type itself, so a parent chain leading back to it does not queue it again.
    std::unordered_set<std::string> seen{std::string(type_name)};
    while (!next.empty()) {
        // The text is moved out before pop_front destroys the element, and the local string stays
        // alive while its parents are looked up below.
        const std::string type = std::move(next.front());
        next.pop_front();
        const FileCategory category = own_category(type);
        if (category != FileCategory::none)
            return category;
        // A parent is queued only when its insertion into seen is new, so one reached by two
        // routes is looked at once. Parents join at the back of the queue, which keeps nearer
        // levels ahead of farther ones.
        for (std::string_view parent : globs.parents_of(type))
            if (seen.emplace(parent).second)
                next.emplace_back(parent);
    }
    // The queue ran empty: neither the type nor any ancestor has a category.
    return FileCategory::none;
}

// Walks the parents once for each type up front and keeps the results in a vector parallel to
// type_names, so an index into one is valid for the other.
FileCategoryTable::FileCategoryTable(const MimeGlobs& globs) {
    const std::vector<std::string>& types = globs.type_names();
    categories_.resize(types.size(), FileCategory::none);
    // Starts at 1, so slot 0 keeps none whatever name stands there. With an empty list the loop
    // does not run.
    for (std::size_t i = 1; i < types.size(); ++i)
        categories_[i] = mime_type_category(globs, types[i]);
}

// Turns the stored names of the extension_file_type entry into a set. Names that
// file_category_from_name does not know are skipped here; set_file_types is what keeps them in the
// definition.
FileCategorySet file_types_of(const SearchDefinition& definition) {
    FileCategorySet set;
    Array<CountedText, unsigned int> values;
    definition.get_extension_values(extension_file_type, values);
    for (unsigned i = 0; i < values.count(); ++i)
        if (const auto category = file_category_from_name({values[i].c_str(), values[i].length()}))
            set.add(*category);
    return set;
}

// Rebuilds the whole value list from the set. With "video", "other", "document" stored and a set
// of document and image, the result is "document", "image", "other": known names follow the order
// of names, not the stored order.
void set_file_types(SearchDefinition& definition, const FileCategorySet& set) {
    Array<CountedText, unsigned int> values;
    // Each name comes from names itself, so the lookup always succeeds and the optional can be
    // dereferenced unchecked.
    for (std::string_view name : names)
        if (set.holds(*file_category_from_name(name)))
            values[values.count()] = CountedText(zstring(name));
    // A later build's names stay, after the known ones.
    Array<CountedText, unsigned int> stored;
    // The old values have to be read before the set_extension_values call below, since the unknown
    // names exist only there.
    definition.get_extension_values(extension_file_type, stored);
    // Only names that do not translate are carried over. A known one is left out even when stored,
    // because the set alone decides about it; copying it would bring back a category the user has
    // switched off.
    for (unsigned i = 0; i < stored.count(); ++i)
        if (!file_category_from_name({stored[i].c_str(), stored[i].length()}))
            values[values.count()] = stored[i];
    // Called even when values is empty, so clearing the last category also reaches the definition.
    definition.set_extension_values(extension_file_type, values);
}
