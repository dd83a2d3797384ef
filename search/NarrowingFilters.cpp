// SPDX-License-Identifier: MIT
#include "search/NarrowingFilters.h"

#include "search/TermOptions.h"

#include <array>
#include <cstring>
#include <limits>
#include <sstream>
#include <string_view>

#include "search/FileCategory.h"

namespace {

// Works from one table of extension keys, each row pairing a key with the check that says whether
// a stored value can be read. The table answers which row a key or a catalogue entry belongs to,
// and which stored entries fail their check. The checks are thin wrappers over the same parsers
// other code calls, such as parse_size_range and parse_count, and those two set their output only
// on success. The remaining helpers read and write the definition's extension section one key at a
// time, and a write hands over the key's whole new set of values.
constexpr int size_topic = 1230;
constexpr int file_type_topic = 1231;
constexpr int name_regex_topic = 1232;

// The view borrows the string's buffer, so it must not outlive the string or a change to it.
std::string_view view(const zstring& text) {
    return {text.c_str(), text.length()};
}

// Empty text is refused, so a caller that allows a missing number has to test for it first, as
// parse_size_range does for each side.
bool parse_digits(std::string_view text, uint64_t& out) {
    if (text.empty())
        return false;
    uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        const auto digit = static_cast<uint64_t>(c - '0');
        // Tested before multiplying, because unsigned overflow would wrap silently. With
        // 1844674407370955161 read so far, a next digit 5 gives exactly the 64-bit maximum and
        // passes; a 6 lowers the limit to 1844674407370955160 and is refused.
        if (value > (std::numeric_limits<uint64_t>::max() - digit) / 10)
            return false;
        value = value * 10 + digit;
    }
    out = value;
    return true;
}

bool readable_size(const zstring& value) {
    SizeRange range;
    return parse_size_range(value, range);
}

bool readable_file_type(const zstring& value) {
    return file_category_from_name(view(value)).has_value();
}

// Any bytes: an expression that does not compile is kept and loads (so it can
// be mended); its run is refused then.
bool readable_any(const zstring&) {
    return true;
}

bool readable_count(const zstring& value) {
    uint64_t n = 0;
    return parse_count(value, n);
}

// Only a result of exactly 1 counts as readable; the parsed parts are thrown away.
bool readable_term(const zstring& value) {
    int32_t qualifier = 0;
    TermOptions options;
    zstring text;
    return parse_term_entry(value, qualifier, options, text) == 1;
}

const std::array<NarrowingKey, 8> keys = {{
    {extension_size, readable_size, "SELECT by size ...", 100, size_topic},
    {extension_changed_within, readable_count, nullptr, 0, 1217},
    {extension_changed_before, readable_count, nullptr, 0, 1217},
    {extension_max_depth, readable_count, nullptr, 0, 1206},
    {extension_min_depth, readable_count, nullptr, 0, 1206},
    {extension_file_type, readable_file_type, "SELECT by file type ...", 101, file_type_topic},
    {extension_name_regex, readable_any, "SELECT by name expression ...", 102, name_regex_topic},
    // Options of a contents term, shown on the term's line.
    {extension_term, readable_term, nullptr, 0, 1219},
}};

// Rows are picked by their position in the table: 0, 5 and 6. Adding or moving a row there means
// changing these indexes too, and each row named here needs a line text, since narrowing_entry
// gives an empty entry without one.
const std::array<const NarrowingKey*, 3> lines = {&keys[0], &keys[5], &keys[6]};

} // namespace

std::span<const NarrowingKey> narrowing_keys() {
    return keys;
}

const NarrowingKey* narrowing_key(const char* key) {
    for (const NarrowingKey& row : keys)
        if (std::strcmp(row.key, key) == 0)
            return &row;
    return nullptr;
}

std::span<const NarrowingKey* const> narrowing_lines() {
    return lines;
}

CountedText narrowing_entry(const NarrowingKey& row) {
    if (!row.line)
        return CountedText();
    std::ostringstream text;
    text << row.line << filter_marker << row.number;
    return CountedText(zstring(text));
}

// Builds each row's entry afresh and compares it whole, so text, marker and number must all agree,
// and the format stays defined in narrowing_entry alone.
const NarrowingKey* narrowing_line_of(const zstring& entry) {
    for (const NarrowingKey* row : lines)
        if (narrowing_entry(*row) == entry)
            return row;
    return nullptr;
}

bool uses_extension(const SearchDefinition& definition, const char* key) {
    const ExtensionList& entries = definition.extensions();
    for (unsigned i = 0; i < entries.count(); ++i)
        if (extension_has_key(entries[i], key))
            return true;
    return false;
}

std::optional<zstring> extension_value(const SearchDefinition& definition, const char* key) {
    Array<CountedText, unsigned int> values;
    definition.get_extension_values(key, values);
    if (values.count() == 0)
        return std::nullopt;
    return zstring(values[0]);
}

void set_extension_value(SearchDefinition& definition, const char* key,
                         const std::optional<zstring>& value) {
    Array<CountedText, unsigned int> values;
    // Writing to the element past the end grows the array, here from none to one. Without a value
    // it stays empty, and handing over an empty set is what removes the key's entries.
    if (value)
        values[0] = *value;
    definition.set_extension_values(key, values);
}

ExtensionList unreadable_extensions(const SearchDefinition& definition) {
    ExtensionList out;
    const ExtensionList& entries = definition.extensions();
    // Entries form the outer loop, which keeps the result in stored order whatever the order of
    // the table.
    for (unsigned i = 0; i < entries.count(); ++i) {
        for (const NarrowingKey& row : keys) {
            std::string_view value;
            if (!extension_has_key(entries[i], row.key, &value))
                continue;
            // The check sees just the bytes after the "=": size=10-20 passes, while size=10 has no
            // dash and is listed.
            if (!row.readable(zstring(value)))
                out[out.count()] = entries[i];
        }
    }
    return out;
}

bool ensure_detect_filter(SearchDefinition& definition) {
    if (definition.has_filter_kind(FilterKind::all_files) ||
        definition.has_filter_kind(FilterKind::text_only))
        return false;
    // The change is made on a copy of the list, which takes effect when it is handed back through
    // set_filters.
    FilterList used = definition.filters();
    const UsedFilterChange change = add_used_filter(used, filter_entry(FilterKind::all_files));
    definition.set_filters(used);
    // A negative scan leaves the content scan setting as it is; 1 turns it on and 0 turns it off.
    if (change.scan >= 0)
        definition.set_scan(change.scan == 1);
    return true;
}

std::vector<zstring> name_expressions_of(const SearchDefinition& definition) {
    Array<CountedText, unsigned int> values;
    definition.get_extension_values(extension_name_regex, values);
    std::vector<zstring> out;
    out.reserve(values.count());
    for (unsigned i = 0; i < values.count(); ++i)
        out.emplace_back(values[i]);
    return out;
}

// Replaces the whole set, so an expression to be kept must be in the list passed in.
void set_name_expressions(SearchDefinition& definition, const std::vector<zstring>& expressions) {
    Array<CountedText, unsigned int> values;
    for (const zstring& expression : expressions)
        values[values.count()] = CountedText(expression);
    definition.set_extension_values(extension_name_regex, values);
}

bool parse_size_range(const zstring& value, SizeRange& out) {
    const std::string_view text = view(value);
    const std::size_t dash = text.find('-');
    // Exactly one dash is required: "100" and "1-2-3" are both refused.
    if (dash == std::string_view::npos || text.find('-', dash + 1) != std::string_view::npos)
        return false;
    SizeRange range;
    uint64_t n = 0;
    const std::string_view low = text.substr(0, dash);
    const std::string_view high = text.substr(dash + 1);
    // An empty side leaves its bound unset: "100-" means 100 or more, and "-" alone sets no bound.
    // The two bounds are not compared, so "20-10" reads successfully and is_empty() is then true
    // for it.
    if (!low.empty()) {
        if (!parse_digits(low, n))
            return false;
        range.at_least = n;
    }
    if (!high.empty()) {
        if (!parse_digits(high, n))
            return false;
        range.at_most = n;
    }
    out = range;
    return true;
}

// The dash is written even when both bounds are unset, so the result always reads back through
// parse_size_range to the same range.
zstring size_range_text(const SizeRange& range) {
    std::ostringstream text;
    if (range.at_least)
        text << *range.at_least;
    text << '-';
    if (range.at_most)
        text << *range.at_most;
    return zstring(text);
}

bool parse_count(const zstring& value, uint64_t& out) {
    uint64_t n = 0;
    // The digits are first read as unsigned, then capped so that the count also fits a signed
    // 64-bit number: 9223372036854775807 passes and 9223372036854775808 is refused.
    if (!parse_digits(view(value), n) ||
        n > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
        return false;
    out = n;
    return true;
}
