// SPDX-License-Identifier: MIT
// File categories: the few kinds of file a user asks for ("photos", "source
// code") made from MIME types. Image, audio and video go by the media type;
// document, archive and source by one table of types; a type none of these
// name takes the category of its nearest parent (an OpenDocument text is a
// document although it is a zip inside). Executable is not a MIME category:
// it is a regular file with an execute bit, on top of its type's category.
//
// Plain values and functions; a FileCategoryTable is read-only once made and
// may be shared by threads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "search/MimeGlobs.h"

class SearchDefinition;

enum class FileCategory : uint8_t {
    none = 0,
    document,
    image,
    audio,
    video,
    archive,
    source,
    executable,
};

// The names as the search file and the command line spell them, in this
// order: document, image, audio, video, archive, source, executable.
const std::vector<std::string_view>& file_category_names();
std::string_view file_category_name(FileCategory category);
std::optional<FileCategory> file_category_from_name(std::string_view name);
// "document, image, audio, video, archive, source, executable"
std::string known_file_categories();

// The category of a MIME type by name, through its parents where the type
// itself has none; never executable.
FileCategory mime_type_category(const MimeGlobs& globs, std::string_view type_name);

// The category of every type of one database, worked out once.
class FileCategoryTable {
public:
    FileCategoryTable() = default;
    explicit FileCategoryTable(const MimeGlobs& globs);
    FileCategory of(MimeGlobs::TypeId type) const {
        return type < categories_.size() ? categories_[type] : FileCategory::none;
    }

private:
    std::vector<FileCategory> categories_;
};

// A set of categories, as a filter asks for them ("any of these").
class FileCategorySet {
public:
    void add(FileCategory category) { bits_ |= bit(category); }
    bool holds(FileCategory category) const { return (bits_ & bit(category)) != 0; }
    bool empty() const { return bits_ == 0; }
    // Whether a kind other than executable is asked for: one the MIME
    // database must tell.
    bool needs_mime_types() const { return (bits_ & ~bit(FileCategory::executable)) != 0; }
    // Whether a file of this type category, executable or not, is one the set asks for.
    bool takes(FileCategory type_category, bool executable) const {
        return holds(type_category) || (executable && holds(FileCategory::executable));
    }

private:
    static uint32_t bit(FileCategory category) {
        return category == FileCategory::none ? 0u : 1u << static_cast<unsigned>(category);
    }
    uint32_t bits_ = 0;
};

// The categories the definition's file-type entries ask for; names this build
// cannot read are left out (they are kept in the definition).
FileCategorySet file_types_of(const SearchDefinition& definition);
// Puts one file-type entry per category of the set, in the order of
// file_category_names(), in place of the definition's file-type entries
// (none for an empty set). Entries this build cannot read are kept.
void set_file_types(SearchDefinition& definition, const FileCategorySet& set);
