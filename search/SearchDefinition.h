// SPDX-License-Identifier: MIT
// SearchDefinition: one complete search definition (filters in use, date rule
// and moment, content-scan switch, attribute criterion, content terms,
// locations, name masks) and its file.
//
// The file is the header (signature, label, creator "Quindle", version 1.0)
// followed by the body:
//   filters        list of counted entries
//   date rule      4 raw bytes, least significant first
//                  one blank
//   moment         month day year hour minute second, each decimal + blank
//   scan switch    counted
//   attributes     selected, mode: counted
//   terms, locations, masks: lists of their records
//   extensions     optional: the 4 bytes "QXT1", then a list of counted
//                  "key=value" texts
// Lists are "<count> " and the elements back to back; nothing stands between
// items and nothing follows the last one.
//
// The extension section holds what the older layout cannot say; a reader that
// stops after the masks still reads the file, and a definition without
// extensions is written exactly as before (no marker at all). Keys this
// program does not know are kept and written back unchanged, in their order.
//
// Reading is all or nothing: a definition that fails to read (wrong header,
// damaged or cut short anywhere) keeps every field it had. A file from
// anywhere cannot make the reader allocate for lengths it does not hold.
//
// The window thread owns the current definition; a search works on a copy.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string_view>

#include "core/DataFileHeader.h"
#include "core/zstring.h"
#include "search/ContentTerm.h"
#include "search/Criteria.h"
#include "search/FilterCatalogue.h"

inline constexpr const char search_file_label[] = "Morlin";
inline constexpr const char search_file_creator[] = "Quindle";
constexpr double search_file_version = 1.0;
// No real search file comes near this; a larger one is refused unread.
constexpr unsigned long search_file_limit = 64ul << 20;

inline constexpr const char extension_marker[] = "QXT1";
// A folder not entered at all; the location is also in the location list as
// an exclude, so a reader that ignores the key still rejects its files.
inline constexpr const char extension_exclude_below[] = "exclude-below";
// Folders whose name the mask covers are not entered anywhere (repeatable).
inline constexpr const char extension_skip_folder[] = "skip-folder";
// "1": the walk stays on the file system of each root.
inline constexpr const char extension_one_file_system[] = "one-file-system";

// The "key=value" entries of the extension section, in their stored order.
using ExtensionList = Array<CountedText, unsigned int>;

class SearchDefinition {
public:
    explicit SearchDefinition(const char* label = search_file_label,
                              double format_version = search_file_version);
    SearchDefinition(const SearchDefinition&) = default;
    SearchDefinition& operator=(const SearchDefinition&) = default;
    SearchDefinition(SearchDefinition&&) = default;
    SearchDefinition& operator=(SearchDefinition&&) = default;

    // A name without "/" goes into the current folder. The old file survives a
    // save that fails, and no partial file is left.
    int save(const zstring& file_name) const;
    // 1 and the file's definition, or 0 and this one unchanged.
    int load(const zstring& file_name);

    // Header and body, as save writes them and load reads them.
    int write_file(std::ostream& out) const;
    int read_file(std::istream& in);
    int write_body(std::ostream& out) const;
    // The body into a fresh definition, taken over only when all of it read.
    int read_body(std::istream& in);

    void get_filters(FilterList& out) const { out = filters_; }
    void set_filters(const FilterList& filters) { filters_ = filters; }
    void get_date(DateRuleMoment& moment, int32_t& rule) const;
    void set_date(const DateRuleMoment& moment, int32_t rule);
    bool has_date_rule() const { return date_rule_ != date_none; }
    bool scan_enabled() const { return scan_switch_[0] == '+'; }
    void set_scan(bool on);
    void get_terms(TermList& out) const { out = terms_; }
    void set_terms(const TermList& terms) { terms_ = terms; }
    void get_attributes(FileAttributes& out) const { out = attributes_; }
    void set_attributes(const FileAttributes& attributes);
    void get_locations(LocationList& out) const { out = locations_; }
    void set_locations(const LocationList& locations) { locations_ = locations; }
    void get_masks(MaskList& out) const { out = masks_; }
    void set_masks(const MaskList& masks) { masks_ = masks; }
    const ExtensionList& extensions() const { return extensions_; }
    void set_extensions(const ExtensionList& extensions) { extensions_ = extensions; }
    // The values of every entry with this key, in order.
    void get_extension_values(std::string_view key, Array<CountedText, unsigned int>& out) const;
    // Replaces the entries of this key (they go to the end, in the given
    // order); entries of other keys keep their places.
    void set_extension_values(std::string_view key, const Array<CountedText, unsigned int>& values);

    // Locations excluded with everything below them (compared byte for byte).
    bool excludes_below(const zstring& location) const;
    void set_excludes_below(const zstring& location, bool on);
    void get_skip_folders(Array<CountedText, unsigned int>& masks) const {
        get_extension_values(extension_skip_folder, masks);
    }
    void set_skip_folders(const Array<CountedText, unsigned int>& masks) {
        set_extension_values(extension_skip_folder, masks);
    }
    bool one_file_system() const;
    void set_one_file_system(bool on);

    bool has_filter_kind(FilterKind kind) const { return ::has_filter_kind(filters_, kind); }
    FilterKind single_filter_kind() const { return ::single_filter_kind(filters_); }

    // Read-only views for the engine, which reads every file's criteria.
    const FilterList& filters() const { return filters_; }
    int32_t date_rule() const { return date_rule_; }
    const DateRuleMoment& moment() const { return moment_; }
    const zstring& scan_switch() const { return scan_switch_; }
    const FileAttributes& attributes() const { return attributes_; }
    const TermList& terms() const { return terms_; }
    const LocationList& locations() const { return locations_; }
    const MaskList& masks() const { return masks_; }
    const DataFileHeader& version() const { return version_; }

private:
    int32_t date_rule_ = date_none;
    DateRuleMoment moment_;
    zstring scan_switch_ = "++++++++++";
    FilterList filters_;
    DataFileHeader version_;
    FileAttributes attributes_;
    TermList terms_;
    LocationList locations_;
    MaskList masks_;
    ExtensionList extensions_;
};

// Whether the entry's key is `key`; `value` then views its value, every byte
// of it (a value may hold NUL).
bool extension_has_key(const zstring& entry, std::string_view key,
                       std::string_view* value = nullptr);

// Every field equal (the header's label, creator and version included).
bool operator==(const SearchDefinition& a, const SearchDefinition& b);
