// SPDX-License-Identifier: MIT
#include "search/NarrowingFilters.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "search/FilterCatalogue.h"
#include "tests/support/Golden.h"

namespace {

// Assigning at index 0 of the empty list makes it one entry long, and set_extensions then hands it
// to the definition. The entry has the "key=value" form that the extension functions look up.
SearchDefinition with(const char* entry) {
    SearchDefinition d;
    ExtensionList extensions;
    extensions[0] = entry;
    d.set_extensions(extensions);
    return d;
}

} // namespace

// Reading and writing back are tested together: a readable text gives its two optional sides, and
// size_range_text must return the very same text. "5-" gives a lower side of 5 and no upper side,
// then comes out as "5-" again.
TEST(SizeRange, ReadsDecimalSidesAroundOneDash) {
    const struct {
        const char* name;
        const char* value;
        bool readable;
        // nullopt stands for a side with no limit. In the unreadable rows the two values are
        // fillers, since the loop leaves such a row before comparing them.
        std::optional<uint64_t> least, most;
    } rows[] = {
        {"both sides", "1024-1000000", true, 1024, 1000000},
        {"lower side only", "5-", true, 5, std::nullopt},
        {"upper side only", "-5", true, std::nullopt, 5},
        {"neither side: any size", "-", true, std::nullopt, std::nullopt},
        {"the largest size", "18446744073709551615-", true, UINT64_MAX, std::nullopt},
        {"one past the largest", "18446744073709551616-", false, {}, {}},
        {"no dash", "1024", false, {}, {}},
        {"two dashes", "1-2-3", false, {}, {}},
        {"a unit", "10k-", false, {}, {}},
        {"a sign", "+10-", false, {}, {}},
        {"a blank", " 10-", false, {}, {}},
        {"empty", "", false, {}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SizeRange range;
        // The 77 is a marker. A refused text must leave it alone, while a readable one must
        // overwrite it even when that side is absent: after "-5" the lower side has to be nullopt,
        // not 77.
        range.at_least = 77;
        ASSERT_EQ(parse_size_range(row.value, range), row.readable);
        if (!row.readable) {
            EXPECT_EQ(range.at_least, 77u); // untouched
            continue;
        }
        EXPECT_EQ(range.at_least, row.least);
        EXPECT_EQ(range.at_most, row.most);
        EXPECT_STREQ(size_range_text(range), row.value);
    }
}

// Both ends belong to the range: with "10-20", sizes 10 and 20 are held, 9 and 21 are not.
TEST(SizeRange, HoldsItsEdges) {
    SizeRange range;
    ASSERT_TRUE(parse_size_range("10-20", range));
    const struct {
        uint64_t size;
        bool holds;
    } rows[] = {{9, false}, {10, true}, {20, true}, {21, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.size);
        EXPECT_EQ(range.holds(row.size), row.holds);
    }
    EXPECT_FALSE(range.is_empty());
    // The order of the two sides is no matter for the parser. "21-20" is read successfully and
    // is_empty then reports that no size can fit, so a caller has to ask for that separately.
    // "20-20" still holds one size and is not empty.
    ASSERT_TRUE(parse_size_range("21-20", range));
    EXPECT_TRUE(range.is_empty());
    ASSERT_TRUE(parse_size_range("20-20", range));
    EXPECT_FALSE(range.is_empty());
}

// Each key as make_golden.py writes it: the program writes the same bytes and
// reads them back, the filter list holds the fixed kinds alone, and every
// value is one this build reads.
TEST(NarrowingFilters, GoldenFilesWriteAndReadBack) {
    const struct {
        const char* file;
        // The definition a row builds serves twice, as input for the writer and as the expected
        // result of the reader.
        SearchDefinition written;
        const char* key;
        const char* first_value;
    } rows[] = {
        {"search_size.sea", narrowed({"size=1024-1000000"}), extension_size, "1024-1000000"},
        {"search_recent.sea",
         narrowed({"changed-within=1209600", "changed-before=86400"},
                  {FilterKind::all_files, FilterKind::date, FilterKind::contents}),
         extension_changed_before, "86400"},
        {"search_depth.sea", narrowed({"max-depth=3", "min-depth=2"}), extension_min_depth, "2"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        // The writer is compared with the stored file first. The reader below then starts from the
        // stored file, not from the bytes just written, so a mistake made alike in writing and
        // reading can't cancel itself out.
        EXPECT_EQ(file_bytes(row.written), golden(row.file));
        SearchDefinition read;
        std::istringstream in(golden(row.file));
        ASSERT_EQ(read.read_file(in), 1);
        EXPECT_TRUE(read == row.written);
        EXPECT_EQ(read.filters().count(), row.written.filters().count());
        // A definition with more than one filter has no single kind to report and answers with
        // several, which holds for all three files.
        EXPECT_EQ(read.single_filter_kind(), FilterKind::several);
        EXPECT_STREQ(*extension_value(read, row.key), row.first_value);
        EXPECT_EQ(unreadable_extensions(read).count(), 0u);
    }
    // Relative dates leave the date filter's own rule taking every file.
    SearchDefinition recent;
    std::istringstream in(golden("search_recent.sea"));
    ASSERT_EQ(recent.read_file(in), 1);
    // The list in this file does contain FilterKind::date, so the filter can be present while
    // has_date_rule is false. Code that wants to know about the rule can't go by the filter list.
    EXPECT_FALSE(recent.has_date_rule());
}

// The expressions hold a backslash, a bar, brackets and a leading option group. They must pass
// through the file unaltered and come back from name_expressions_of in the order in which they
// were set.
TEST(NarrowingFilters, NameExpressionGoldenFileWritesAndReadsBack) {
    SearchDefinition d = narrowed({});
    set_name_expressions(d, {"\\.(c|h)$", "(?-i)^README"});
    EXPECT_EQ(file_bytes(d), golden("search_name_regex.sea"));
    SearchDefinition read;
    std::istringstream in(golden("search_name_regex.sea"));
    ASSERT_EQ(read.read_file(in), 1);
    EXPECT_TRUE(read == d);
    EXPECT_EQ(read.filters().count(), 2u);
    const std::vector<zstring> back = name_expressions_of(read);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_STREQ(back[0].c_str(), "\\.(c|h)$");
    EXPECT_STREQ(back[1].c_str(), "(?-i)^README");
}

// set_name_expressions removes all the old name-regex entries and puts the new ones after whatever
// is left. From "name-regex=old", "skip-folder=.git" and the new expression "new" come
// "skip-folder=.git", "name-regex=new": the other key moves to the front, its value unchanged.
TEST(NarrowingFilters, NameExpressionsReplaceTheirEntriesOnly) {
    using V = std::vector<std::string>;
    const struct {
        const char* name;
        std::initializer_list<const char*> stored;
        std::vector<zstring> expressions;
        V written;
    } rows[] = {
        {"in the order given", {}, {"b$", "^a"}, {"name-regex=b$", "name-regex=^a"}},
        {"others stay, the old expressions go",
         {"name-regex=old", "skip-folder=.git"},
         {"new"},
         {"skip-folder=.git", "name-regex=new"}},
        {"none removes the filter's entries", {"name-regex=old", "size=1-"}, {}, {"size=1-"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SearchDefinition d = narrowed(row.stored);
        set_name_expressions(d, row.expressions);
        V written;
        // The strings are built from pointer and length, so a NUL byte inside an entry would show
        // in the comparison instead of ending the text early.
        for (unsigned i = 0; i < d.extensions().count(); ++i)
            written.emplace_back(d.extensions()[i].c_str(), d.extensions()[i].length());
        EXPECT_EQ(written, row.written);
    }
}

// An entry is reported when its key is known and its value can't be read. An unknown key is never
// reported here, whatever its value, and keys are compared whole: "sizes" is not taken for "size".
// The count that is too large, 9223372036854775808, is 2^63, one more than a signed 64-bit number
// can hold.
TEST(NarrowingFilters, UnreadableValuesOfKnownKeysAreFound) {
    using namespace std::string_view_literals;
    const struct {
        const char* name;
        // The sv suffix keeps the full length of the literal. As a plain C string "size=1\0-"
        // would end after the 1 and lose the bytes that the row is about.
        std::string_view entry; // may hold a NUL byte
        bool unreadable;
    } rows[] = {
        {"a size", "size=1-2", false},
        {"a size in a later unit", "size=1Q-", true},
        {"a size with a NUL byte", "size=1\0-"sv, true},
        {"a count", "max-depth=3", false},
        {"a negative count", "min-depth=-1", true},
        {"a duration with a unit", "changed-within=3d", true},
        {"a count too large", "changed-before=9223372036854775808", true},
        {"a name expression", "name-regex=\\.txt$", false},
        // Kept and loaded, so it can be mended; its run is refused instead.
        {"a name expression that does not compile", "name-regex=(abc", false},
        {"a key this build does not know", "later-key=anything", false},
        {"a key that begins like a known one", "sizes=abc", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SearchDefinition d;
        ExtensionList extensions;
        // A good entry goes in front so that the result can't simply be the whole list: a bad
        // entry at index 1 must turn up at index 0 of the result, alone.
        extensions[0] = "skip-folder=.git";
        extensions[1] = zstring(row.entry);
        d.set_extensions(extensions);
        const ExtensionList found = unreadable_extensions(d);
        ASSERT_EQ(found.count(), row.unreadable ? 1u : 0u);
        if (row.unreadable) {
            EXPECT_TRUE(found[0] == extensions[1]);
        }
    }
}

TEST(NarrowingFilters, CatalogueLinesAreNoFixedEntries) {
    // The next line takes the first element, so an empty list has to end the test here.
    ASSERT_FALSE(narrowing_lines().empty());
    EXPECT_STREQ(narrowing_lines()[0]->line, "SELECT by size ...");
    for (const NarrowingKey* row : narrowing_lines()) {
        SCOPED_TRACE(row->line);
        const CountedText entry = narrowing_entry(*row);
        // narrowing_line_of undoes narrowing_entry. The comparison is of pointers: it must return
        // the same row, not one with equal contents.
        EXPECT_EQ(narrowing_line_of(entry), row);
        // Its number is no fixed kind, so the fixed lists' rules never take it for one.
        const FilterKind kind = filter_kind(entry);
        // The entry does carry a kind, so it differs from no_kind, but filter_name has no text for
        // it. Both conditions together mark it as a number outside the fixed kinds.
        EXPECT_TRUE(kind != FilterKind::no_kind && filter_name(kind) == nullptr);
    }
    // The reverse check: no entry of the fixed catalogue may be mistaken for a narrowing line.
    for (unsigned i = 0; i < filter_catalogue().count(); ++i)
        EXPECT_EQ(narrowing_line_of(filter_catalogue()[i]), nullptr);
    // The visible text alone is not enough. Without the number that narrowing_entry puts into the
    // entry, the same words match no row.
    EXPECT_EQ(narrowing_line_of("SELECT by size ..."), nullptr);
    // Keys shown elsewhere have no line.
    EXPECT_EQ(narrowing_key(extension_max_depth)->line, nullptr);
    // An unknown key gives no row at all, whereas a known key without a line gives a row whose
    // line is null. Callers need to test for both.
    EXPECT_EQ(narrowing_key("later-key"), nullptr);
}

// ensure_detect_filter adds all_files when the list has neither all_files nor text_only, and
// returns whether it did. The new entry goes behind those in use: {date} becomes {date,
// all_files}.
TEST(NarrowingFilters, DetectAllFilesComesFirstWhenNoDetectFilterIsInUse) {
    const struct {
        const char* name;
        std::vector<FilterKind> used;
        bool added;
        std::vector<FilterKind> after;
        bool scan;
    } rows[] = {
        {"no filter at all", {}, true, {FilterKind::all_files}, true},
        {"the date filter",
         {FilterKind::date},
         true,
         {FilterKind::date, FilterKind::all_files},
         false},
        {"all files already", {FilterKind::all_files}, false, {FilterKind::all_files}, true},
        {"text files only",
         {FilterKind::contents, FilterKind::text_only},
         false,
         {FilterKind::contents, FilterKind::text_only},
         true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SearchDefinition d;
        FilterList used;
        // Writing at the index equal to count() appends, so the list takes the order of the row.
        for (const FilterKind kind : row.used)
            used[used.count()] = filter_entry(kind);
        d.set_filters(used);
        EXPECT_EQ(ensure_detect_filter(d), row.added);
        ASSERT_EQ(d.filters().count(), row.after.size());
        for (unsigned i = 0; i < row.after.size(); ++i)
            EXPECT_EQ(filter_kind(d.filters()[i]), row.after[i]);
        // Adding all_files does not by itself mean scanning: the date row ends up with that filter
        // and scan_enabled is still false.
        EXPECT_EQ(d.scan_enabled(), row.scan);
    }
}

// A key holds one value: setting size again turns "size=1-" into "size=-9" and the count stays at
// 1. Passing nullopt removes the entry altogether, after which extension_value returns an empty
// optional.
TEST(NarrowingFilters, OneValuePerKeyReplacedInPlaceOfTheOld) {
    SearchDefinition d = with("size=1-");
    EXPECT_TRUE(uses_extension(d, extension_size));
    EXPECT_FALSE(uses_extension(d, extension_max_depth));
    set_extension_value(d, extension_size, zstring("-9"));
    ASSERT_EQ(d.extensions().count(), 1u);
    EXPECT_STREQ(d.extensions()[0], "size=-9");
    set_extension_value(d, extension_size, std::nullopt);
    EXPECT_EQ(d.extensions().count(), 0u);
    EXPECT_FALSE(extension_value(d, extension_size).has_value());
}
