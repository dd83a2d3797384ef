// SPDX-License-Identifier: MIT
// Narrowing filters: the filters beyond the six fixed kinds (size, recent
// changes, depth, and those that plug in beside them). They live only in the
// extension section of a search definition, one or more "key=value" entries
// each, and never in its filter list, so the fixed kinds keep their numbers
// and an older reader still reads the file. They narrow: a file must pass the
// fixed filters and then every narrowing one.
//
// Each key a narrowing filter stores has a row in one table here: its key,
// whether this build can read a value, and, for a filter with a line of its
// own in the catalogue, the line's text and kind number. A value this build
// cannot read (a later unit, a later type name) is kept unchanged on save,
// takes no part in a run and is reported once when the file is loaded.
//
// Plain functions over values; no shared state.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/zstring.h"
#include "search/FilterCatalogue.h"
#include "search/SearchDefinition.h"

// "MIN-MAX": sizes in bytes, decimal; either side may be empty.
inline constexpr const char extension_size[] = "size";
// Seconds before the run's start: changed since then, or not since then.
inline constexpr const char extension_changed_within[] = "changed-within";
inline constexpr const char extension_changed_before[] = "changed-before";
// Levels below each include location (1: its own files); 0: no limit.
inline constexpr const char extension_max_depth[] = "max-depth";
inline constexpr const char extension_min_depth[] = "min-depth";
// One kind of file (document, image, audio, video, archive, source,
// executable; search/FileCategory.h); repeatable, a file of any of them passes.
inline constexpr const char extension_file_type[] = "file-type";
// A regular expression (RE2) for the file's name, unanchored, letters of
// either case unless it says (?-i); repeatable, a name any of them matches
// passes.
inline constexpr const char extension_name_regex[] = "name-regex";

// One key of a narrowing filter.
struct NarrowingKey {
    const char* key;
    // Whether this build can read the value (the bytes after "key=").
    bool (*readable)(const zstring& value);
    // The catalogue line of a filter shown as a line of its own ("SELECT by
    // size ..."); nullptr for a key shown with a fixed filter or elsewhere
    // (relative dates with the date filter, depth on the locations page).
    const char* line;
    // The kind number after the line's marker: outside the fixed kinds, so
    // no fixed entry is ever mistaken for one of these.
    int32_t number;
    int help_topic;
};

// Every key, catalogue lines in catalogue order.
std::span<const NarrowingKey> narrowing_keys();
// The row of a key; nullptr for a key no narrowing filter stores.
const NarrowingKey* narrowing_key(const char* key);
// The rows that have a catalogue line, in catalogue order.
std::span<const NarrowingKey* const> narrowing_lines();
// The entry that stands for a catalogue line in the lists (line, marker,
// number), as filter_entry builds a fixed one.
CountedText narrowing_entry(const NarrowingKey& row);
// The row whose entry this is, exactly; nullptr for any other text (a fixed
// entry among them).
const NarrowingKey* narrowing_line_of(const zstring& entry);

// Whether the definition holds an entry of the key.
bool uses_extension(const SearchDefinition& definition, const char* key);
// The first value of the key; nullopt when the definition holds none.
std::optional<zstring> extension_value(const SearchDefinition& definition, const char* key);
// Puts `value` as the key's one entry (nullopt removes every entry of it).
void set_extension_value(SearchDefinition& definition, const char* key,
                         const std::optional<zstring>& value);

// The entries of known keys whose value this build cannot read, in stored
// order: what a load reports once. Unknown keys are not reported.
ExtensionList unreadable_extensions(const SearchDefinition& definition);

// "DETECT all files" is added first when no DETECT filter is in use, so a
// definition whose only test is a narrowing filter can run; true when it was
// added (the content scan then goes off, as the list's rules say).
bool ensure_detect_filter(SearchDefinition& definition);

// ---- size= ----

struct SizeRange {
    std::optional<uint64_t> at_least;
    std::optional<uint64_t> at_most;
    bool holds(uint64_t size) const {
        return (!at_least || size >= *at_least) && (!at_most || size <= *at_most);
    }
    // No size can lie in it.
    bool is_empty() const { return at_least && at_most && *at_least > *at_most; }
};
// "MIN-MAX", decimal digits only on either side; false for anything else.
bool parse_size_range(const zstring& value, SizeRange& out);
zstring size_range_text(const SizeRange& range);

// ---- name-regex= ----

// The expressions, in stored order.
std::vector<zstring> name_expressions_of(const SearchDefinition& definition);
// Puts the expressions as the key's entries (none removes the filter's).
void set_name_expressions(SearchDefinition& definition, const std::vector<zstring>& expressions);

// ---- max-depth=, min-depth=, changed-within=, changed-before= ----

// Decimal digits, no sign, at most 2^63 - 1; false for anything else.
bool parse_count(const zstring& value, uint64_t& out);
