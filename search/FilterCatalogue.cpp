// SPDX-License-Identifier: MIT
#include "search/FilterCatalogue.h"

#include <climits>
#include <cstring>
#include <sstream>

namespace {

// Converts filter kinds to list entries and back, and applies the rules of the list of filters in
// use. filter_entry writes the kind number behind the last tab and filter_kind reads it from
// there, so the name text plays no part in telling entries apart. add_used_filter edits the list
// itself and returns what is left for the caller to carry out. The array below is indexed by kind
// number, so its order must follow FilterKind.
constexpr const char* names[filter_kind_count] = {
    "DETECT all files",        "DETECT text files only", "SELECT by attribute ...",
    "SELECT by date/time ...", "SELECT by contents ...", "SELECT by name pattern ...",
};

constexpr int unknown_kind_topic = 1213;

bool is_blank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The standard decimal conversion of a text prefix, saturating instead of
// overflowing on absurd digit runs.
int decimal_prefix(const char* p) {
    while (is_blank(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        // The cap is one above INT_MAX so that a negative number can still reach INT_MIN:
        // "99999999999" ends as 2147483647, "-99999999999" as -2147483648. Capping at each digit
        // also keeps the long long from overflowing.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        return static_cast<int>(-value);
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

int find_kind(const FilterList& used, FilterKind kind) {
    for (unsigned i = 0; i < used.count(); ++i)
        if (filter_kind(used[i]) == kind)
            return static_cast<int>(i);
    return -1;
}

} // namespace

const char* filter_name(FilterKind kind) {
    const int index = filter_index(kind);
    // A kind read back from an entry can be any int, so the range is checked before it is used as
    // an index.
    if (index < 0 || index >= filter_kind_count)
        return nullptr;
    return names[index];
}

FilterHelp filter_help(FilterKind kind) {
    switch (kind) {
    case FilterKind::all_files:
        return {"All files will be selected.", 0};
    case FilterKind::text_only:
        return {"Only files containing text (ASCII or UTF-8) will be selected.", 0};
    case FilterKind::attributes:
        return {nullptr, 1212};
    case FilterKind::date:
        return {nullptr, 1217};
    case FilterKind::contents:
        return {nullptr, 1219};
    case FilterKind::name_pattern:
        return {nullptr, 1216};
    default:
        return {nullptr, unknown_kind_topic};
    }
}

FilterList filter_catalogue() {
    FilterList list;
    for (int kind = 0; kind < filter_kind_count; ++kind)
        list[static_cast<unsigned>(kind)] = filter_entry(static_cast<FilterKind>(kind));
    return list;
}

CountedText filter_entry(FilterKind kind) {
    const char* name = filter_name(kind);
    if (!name)
        return CountedText();
    std::ostringstream text;
    text << name << filter_marker << filter_index(kind);
    return CountedText(zstring(text));
}

FilterKind filter_kind(const char* entry) {
    if (!entry)
        return FilterKind::no_kind;
    // The marker holds tabs of its own. Reading from the first one would stop at the "v" of
    // "ver_1" and give 0 for every catalogue entry.
    const char* tab = std::strrchr(entry, '\t');
    if (!tab)
        return FilterKind::no_kind;
    return static_cast<FilterKind>(decimal_prefix(tab + 1));
}

bool has_filter_kind(const FilterList& used, FilterKind kind) {
    return find_kind(used, kind) >= 0;
}

FilterKind single_filter_kind(const FilterList& used) {
    if (used.count() == 0)
        return FilterKind::no_kind;
    if (used.count() >= 2)
        return FilterKind::several;
    return filter_kind(used[0]);
}

UsedFilterChange add_used_filter(FilterList& used, const zstring& entry) {
    UsedFilterChange change;
    const FilterKind kind = filter_kind(entry);
    if (kind == FilterKind::no_kind)
        return change;
    if (used.count() == 0) {
        used[0] = entry;
        change.changed = true;
        return change;
    }
    const int present = find_kind(used, kind);
    if (present >= 0) {
        if (present != 0) {
            // The copy keeps the first entry while its slot is overwritten. With kinds 2, 3, 4 in
            // use, adding 4 gives 4, 3, 2 and select becomes 2.
            const CountedText first = used[0];
            used[0] = used[static_cast<unsigned>(present)];
            used[static_cast<unsigned>(present)] = first;
            change.select = present;
        }
        return change;
    }
    change.changed = true;
    // "All files" and "text files only" exclude each other: the one added
    // takes the other's place and sets the content scan to match.
    int rival = -1;
    if (kind == FilterKind::all_files) {
        change.scan = 0;
        rival = find_kind(used, FilterKind::text_only);
    } else if (kind == FilterKind::text_only) {
        change.scan = 1;
        rival = find_kind(used, FilterKind::all_files);
    }
    // Replacing in place keeps the count and the other positions: kinds 2, 1 with 0 added become
    // 2, 0, and scan is 0.
    if (rival >= 0)
        used[static_cast<unsigned>(rival)] = entry;
    else
        used[used.count()] = entry;
    return change;
}
