// SPDX-License-Identifier: MIT
// The six fixed filter kinds, the text entry that stands for a filter in the
// main window's lists and in a search definition, and the rules of the list of
// filters in use.
//
// An entry is the kind's name text, a marker of 16 blanks, three tabs, "ver_1"
// and a tab, then the kind number in decimal; the list boxes show it as it is
// and the blanks and tabs push the marker out of sight.
//
// Plain functions over values; no shared state.
#pragma once

#include "core/array.h"
#include "core/zstring.h"

#include <cstdint>

using FilterList = Array<CountedText, unsigned int>;

// The number is the one an entry stores; a number read back may be any int,
// named here or not.
enum class FilterKind : int32_t {
    all_files = 0,    // "DETECT all files"
    text_only = 1,    // "DETECT text files only"
    attributes = 2,   // "SELECT by attribute ..."
    date = 3,         // "SELECT by date/time ..."
    contents = 4,     // "SELECT by contents ..."
    name_pattern = 5, // "SELECT by name pattern ..."
    several = 6,      // single_filter_kind of two or more entries
    no_kind = 99,     // an entry without the marker, or an empty list
};
// The fixed kinds are 0 to filter_kind_count - 1, usable as an index.
constexpr int filter_kind_count = 6;
constexpr int filter_index(FilterKind kind) {
    return static_cast<int>(kind);
}

// Between the name text and the kind number of every entry.
inline constexpr const char filter_marker[] = "                \t\t\tver_1\t";

// The name text of a kind 0..5; nullptr for any other value.
const char* filter_name(FilterKind kind);

// What the Help button says for a kind: either a message shown with the caption
// filter_help_caption (kinds 0 and 1), or a help topic (message nullptr).
struct FilterHelp {
    const char* message;
    int topic;
};
inline constexpr const char filter_help_caption[] = "Help";
FilterHelp filter_help(FilterKind kind);

// The six entries, kinds 0 to 5 in order.
FilterList filter_catalogue();
// Name text + marker + number; the empty text for a kind outside 0..5.
CountedText filter_entry(FilterKind kind);
// The number after the last tab (standard decimal prefix, no digits gives 0);
// FilterKind::no_kind when the text holds no tab. Never fails.
FilterKind filter_kind(const char* entry);
bool has_filter_kind(const FilterList& used, FilterKind kind);
// FilterKind::no_kind for an empty list, FilterKind::several for two or more entries,
// else the kind of the one entry.
FilterKind single_filter_kind(const FilterList& used);

// What adding one catalogue entry to the used list did, for the caller to carry
// out on the definition and the window.
struct UsedFilterChange {
    // The definition now differs from the saved one: mark it as changed.
    bool changed = false;
    // -1: leave the content-scan switch alone; 0: turn it off; 1: turn it on.
    int scan = -1;
    // When an entry already in use was moved to the front by a swap: the
    // position the used list's selection moves to (it now holds the former
    // first entry); else -1.
    int select = -1;
};

// Adds `entry` to the used list by these rules: an entry without kind is
// ignored; an empty list takes it as it is (the switch stays); a kind already
// in use is swapped to the front instead of added (nothing is marked changed);
// "DETECT all files" turns the content scan off and replaces a "DETECT text
// files only" in place, and vice versa; anything else is appended. The list
// so never holds a kind twice, nor kinds 0 and 1 together.
UsedFilterChange add_used_filter(FilterList& used, const zstring& entry);
