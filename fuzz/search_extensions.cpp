// SPDX-License-Identifier: MIT
// The extension section of a search file, built from the input: every count,
// key and value comes from the fuzzer, values with any byte. The input is
//   byte 0     how the section is damaged: 0 not at all, 1 the list announces
//              one entry more than it holds, 2 a byte follows the list, 3 the
//              last entry announces one byte more than it holds
//   byte 1     which entry's key the accessors are asked for
//   then each entry: key length (1 byte), key, value length (2 bytes, least
//              significant first), value; cut short where the input ends
// A file that is whole and whose every entry has "=" after a key of at least
// one byte must load; read and written once, it is the same bytes, and the
// accessors see every byte of each value, but for a term's options naming
// a term the file does not hold (the base holds none), which the writer
// leaves out. Any other must be refused and change nothing. A narrowing
// filter's value is either made into a test or reported as one this build
// cannot read, never both and never neither.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/NarrowingTests.h"
#include "engine/NodeResult.h"
#include "fuzz/FuzzSupport.h"
#include "search/NarrowingFilters.h"
#include "search/SearchDefinition.h"
#include "search/TermOptions.h"

namespace {

struct Built {
    std::string section; // the marker and the list, as stored
    std::vector<std::string> entries;
    bool whole = true;
    unsigned asked = 0;
};

std::string counted(std::string_view text) {
    return std::to_string(text.size()) + ' ' + std::string(text);
}

Built build(const uint8_t* data, size_t size) {
    Built built;
    if (size < 2)
        return built;
    const unsigned damage = data[0] & 3u;
    built.asked = data[1];
    size_t at = 2;
    const auto take = [&](size_t n) {
        const size_t got = n < size - at ? n : size - at;
        std::string bytes(reinterpret_cast<const char*>(data) + at, got);
        at += got;
        return bytes;
    };
    while (at < size) {
        const std::string key = take(data[at++]);
        const std::string low = take(1), high = take(1);
        const size_t value_length = (low.empty() ? 0u : static_cast<uint8_t>(low[0])) |
                                    (high.empty() ? 0u : static_cast<uint8_t>(high[0]) << 8);
        built.entries.push_back(key + '=' + take(value_length));
    }
    std::string list;
    for (size_t i = 0; i < built.entries.size(); ++i) {
        if (damage == 3 && i + 1 == built.entries.size()) {
            list += std::to_string(built.entries[i].size() + 1) + ' ' + built.entries[i];
            built.whole = false;
        } else {
            list += counted(built.entries[i]);
        }
    }
    const size_t announced = built.entries.size() + (damage == 1 ? 1 : 0);
    built.section = extension_marker + std::to_string(announced) + ' ' + list;
    if (damage == 1)
        built.whole = false;
    if (damage == 2) {
        built.section += 'x';
        built.whole = false;
    }
    return built;
}

// An entry the reader takes: "=" after a key of at least one byte.
bool well_formed(const std::string& entry) {
    const size_t equals = entry.find('=');
    return equals != std::string::npos && equals != 0;
}

// The section as the writer puts it back: without the options of terms the
// definition does not hold.
std::string rewritten(const std::vector<std::string>& entries) {
    const std::string term_key = std::string(extension_term) + '=';
    std::vector<std::string> kept;
    for (const std::string& entry : entries) {
        int32_t qualifier = 0;
        TermOptions options;
        zstring text;
        if (entry.compare(0, term_key.size(), term_key) == 0 &&
            parse_term_entry(zstring(entry.substr(term_key.size())), qualifier, options, text))
            continue;
        kept.push_back(entry);
    }
    if (kept.empty())
        return {};
    std::string list;
    for (const std::string& entry : kept)
        list += counted(entry);
    return extension_marker + std::to_string(kept.size()) + ' ' + list;
}

std::string written(const SearchDefinition& d) {
    std::ostringstream out;
    d.write_file(out);
    return out.str();
}

void check_values(const SearchDefinition& d, const std::vector<std::string>& entries,
                  const std::string& key) {
    Array<CountedText, unsigned int> values;
    d.get_extension_values(key, values);
    std::vector<std::string> expected;
    for (const std::string& entry : entries)
        if (entry.size() > key.size() && entry.compare(0, key.size(), key) == 0 &&
            entry[key.size()] == '=')
            expected.push_back(entry.substr(key.size() + 1));
    if (values.count() != expected.size())
        fuzz_failure("a key's values are not the entries that hold it");
    for (unsigned i = 0; i < values.count(); ++i)
        if (values[i].bytes() != expected[i])
            fuzz_failure("a value lost or changed bytes");
}

// The keys whose every entry is a test of its own. (File types are one test
// for all their entries and depend on the MIME database; depth acts on the
// walk.)
bool tested_per_entry(const zstring& entry) {
    return extension_has_key(entry, extension_size) ||
           extension_has_key(entry, extension_changed_within) ||
           extension_has_key(entry, extension_changed_before);
}

// What a load reports and what a run applies agree: a value left out of a run
// without a word would widen the results behind the user's back.
void check_narrowing(const SearchDefinition& d) {
    const ExtensionList unreadable = unreadable_extensions(d);
    const std::vector<NarrowingStep> steps =
        make_narrowing_tests(d, NarrowingContext{.run_start = 1797850000});
    for (unsigned i = 0; i < d.extensions().count(); ++i) {
        const zstring& entry = d.extensions()[i];
        if (!tested_per_entry(entry))
            continue;
        bool tested = false;
        for (const NarrowingStep& step : steps)
            tested = tested || step.entry == i;
        bool reported = false;
        for (unsigned j = 0; j < unreadable.count(); ++j)
            reported = reported || unreadable[j] == entry;
        if (tested == reported)
            fuzz_failure(tested ? "a narrowing value is reported unreadable and applied"
                                : "a narrowing value is left out of a run without a word");
    }
    const NodeResult record;
    for (const NarrowingStep& step : steps)
        static_cast<void>(step.test->passes(record));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const SearchDefinition untouched = [] {
        SearchDefinition d;
        FilterList filters;
        filters[0] = filter_entry(FilterKind::all_files);
        d.set_filters(filters);
        LocationList locations;
        locations[0] = Location(status_include, "/home/user");
        d.set_locations(locations);
        return d;
    }();
    static const std::string base = written(untouched);

    const Built built = build(data, size);
    bool loads = built.whole;
    for (const std::string& entry : built.entries)
        loads = loads && well_formed(entry);
    const std::string input = base + built.section;

    SearchDefinition d = untouched;
    std::istringstream in(input);
    const bool loaded = d.read_file(in) == 1;
    if (loaded != loads)
        fuzz_failure(loads ? "a whole, well-formed section was refused"
                           : "a damaged section was accepted");
    if (!loaded) {
        if (!(d == untouched))
            fuzz_failure("a refused file changed the definition");
        return 0;
    }
    // An empty list is written as no section at all.
    if (written(d) != base + rewritten(built.entries))
        fuzz_failure("read and written once, the file is not what it was");
    if (d.extensions().count() != built.entries.size())
        fuzz_failure("entries lost or added");
    for (unsigned i = 0; i < d.extensions().count(); ++i)
        if (d.extensions()[i].bytes() != built.entries[i])
            fuzz_failure("an entry lost or changed bytes");
    check_narrowing(d);
    if (built.entries.empty())
        return 0;

    const std::string& chosen = built.entries[built.asked % built.entries.size()];
    const std::string key = chosen.substr(0, chosen.find('='));
    check_values(d, built.entries, key);

    // Replacing a key's values moves them to the end, in the order given, and
    // leaves every other entry as it was.
    Array<CountedText, unsigned int> values;
    d.get_extension_values(key, values);
    Array<CountedText, unsigned int> reversed;
    for (unsigned i = values.count(); i-- > 0;)
        reversed[reversed.count()] = values[i];
    d.set_extension_values(key, reversed);
    std::vector<std::string> expected;
    for (const std::string& entry : built.entries)
        if (!extension_has_key(zstring(entry), key))
            expected.push_back(entry);
    for (unsigned i = 0; i < reversed.count(); ++i)
        expected.push_back(key + '=' + std::string(reversed[i].bytes()));
    if (d.extensions().count() != expected.size())
        fuzz_failure("replacing a key's values lost or added entries");
    for (unsigned i = 0; i < d.extensions().count(); ++i)
        if (d.extensions()[i].bytes() != expected[i])
            fuzz_failure("replacing a key's values changed another entry");
    check_round_trip(
        d, [](SearchDefinition& t, std::istream& s) { return t.read_file(s) == 1; },
        [](const SearchDefinition& t, std::ostream& s) { t.write_file(s); });
    return 0;
}
