// SPDX-License-Identifier: MIT
#include "search/SearchDefinition.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/platform/os.h"
#include "search/ContentsLine.h"
#include "tests/support/Golden.h"
#include "tests/support/TempTree.h"

namespace {

// Pins the file format and the accessors of SearchDefinition. Two builders fill a definition in
// memory, and golden files hold the bytes they must write and the bytes that must read back equal
// to them. The format tests splice, cut or damage those bytes and pass them to read_file through a
// string stream, expecting 1 on success, or 0 with the definition unchanged. The disk tests go
// through save and load in a temporary folder. A change to a builder has to go together with its
// golden file and with the fragments the damage tests search for.
int read_bytes(SearchDefinition& d, const std::string& bytes) {
    std::istringstream in(bytes);
    return d.read_file(in);
}

ContentTerm term(int32_t qualifier, const char* text, uint32_t found = 0) {
    ContentTerm t;
    t.set(qualifier, text, found);
    return t;
}

// One of everything, as tests/data/search_full.sea holds it.
SearchDefinition full_definition() {
    SearchDefinition d;
    FilterList filters;
    // Assigning at index count() appends, so the filters end up in the order of this list, which
    // is also their order in the file.
    for (FilterKind kind : {FilterKind::all_files, FilterKind::attributes, FilterKind::date,
                            FilterKind::contents, FilterKind::name_pattern})
        filters[filters.count()] = filter_entry(kind);
    d.set_filters(filters);
    d.set_date(DateRuleMoment(2001, 4, 21, 9, 5, 7), date_before);
    d.set_scan(false);
    d.set_attributes(FileAttributes("+..+......", "+........."));

    // A word list is stored as an ordinary term: words.text() encodes the words and both switches
    // into one string, which becomes the text of the fourth term below.
    WordListTerm words;
    WordList list;
    list[0] = "alpha";
    list[1] = "beta gamma";
    words.set_any_word(0);
    words.set_inner_words(1);
    words.set_words(list);
    TermList terms;
    // The texts include leading blanks, a tab, line breaks and an empty one. Numbers in the file
    // are followed by blanks, so a text can only be found again by the length written in front of
    // it.
    terms[0] = term(1, "old report");
    terms[1] = term(2, " lead blank\tand tab");
    terms[2] = term(3, "line one\r\nline two\n", 1);
    terms[3] = term(1, words.text());
    terms[4] = term(4, "");
    d.set_terms(terms);

    LocationList locations;
    locations[0] = Location(status_include, "/home/user/My Documents");
    locations[1] = Location(status_exclude, "/home/user/My Documents/old stuff");
    locations[2] = Location(status_include, "/");
    d.set_locations(locations);
    MaskList masks;
    masks[0] = NameMask(status_include, "*.txt");
    masks[1] = NameMask(status_exclude, "report ?.doc");
    masks[2] = NameMask(status_include, "name with blanks.md");
    d.set_masks(masks);
    return d;
}

// Every key of the extension section, as tests/data/search_extended.sea
// holds it: a later version's key stands between the known ones.
SearchDefinition extended_definition() {
    SearchDefinition d;
    FilterList filters;
    filters[0] = filter_entry(FilterKind::all_files);
    d.set_filters(filters);
    LocationList locations;
    locations[0] = Location(status_include, "/home/user");
    locations[1] = Location(status_exclude, "/home/user/.cache");
    locations[2] = Location(status_exclude, "/home/user/Old");
    d.set_locations(locations);
    MaskList masks;
    masks[0] = NameMask(status_exclude, "*.o");
    d.set_masks(masks);
    // The order matters, since the list is compared and written entry by entry. The unknown key
    // stands between two skip-folder entries, and its value holds a second =, a blank, a line
    // break and a byte above 127, none of which may end it early.
    ExtensionList extensions;
    extensions[0] = "exclude-below=/home/user/.cache";
    extensions[1] = "skip-folder=.git";
    extensions[2] = "later-key=a=b c\n\xff";
    extensions[3] = "skip-folder=node_modules";
    extensions[4] = "one-file-system=1";
    d.set_extensions(extensions);
    return d;
}

} // namespace

TEST(SearchDefinitionFields, NewDefinitionDefaults) {
    const SearchDefinition d;
    EXPECT_EQ(d.date_rule(), date_none);
    EXPECT_FALSE(d.has_date_rule());
    EXPECT_EQ(d.moment(), DateRuleMoment());
    EXPECT_STREQ(d.scan_switch(), "++++++++++");
    EXPECT_TRUE(d.scan_enabled());
    EXPECT_STREQ(d.attributes().selected(), "..........");
    EXPECT_STREQ(d.attributes().mode(), "..........");
    // The counts are unsigned, so a sum of 0 stands for four empty lists.
    EXPECT_EQ(d.filters().count() + d.terms().count() + d.locations().count() + d.masks().count(),
              0u);
    EXPECT_STREQ(d.version().label(), "Morlin");
    EXPECT_STREQ(d.version().creator(), "Quindle");
    EXPECT_EQ(d.version().format_version(), 1.0);
    EXPECT_EQ(d.single_filter_kind(), FilterKind::no_kind);
}

TEST(SearchDefinitionFields, AccessorsCopyInAndOut) {
    SearchDefinition d = full_definition();
    DateRuleMoment moment;
    int32_t rule = 0;
    d.get_date(moment, rule);
    EXPECT_EQ(moment, DateRuleMoment(2001, 4, 21, 9, 5, 7));
    EXPECT_EQ(rule, date_before);
    EXPECT_TRUE(d.has_date_rule());
    EXPECT_TRUE(d.has_filter_kind(FilterKind::date));
    EXPECT_FALSE(d.has_filter_kind(FilterKind::text_only));
    // The definition holds five filters of different kinds, hence several; an empty list gives
    // no_kind, as the test for a new definition shows.
    EXPECT_EQ(d.single_filter_kind(), FilterKind::several);

    // Switching the scan off changes the first of the ten characters only, and switching it on
    // again restores the string of a new definition.
    EXPECT_STREQ(d.scan_switch(), ".+++++++++");
    EXPECT_FALSE(d.scan_enabled());
    d.set_scan(true);
    EXPECT_STREQ(d.scan_switch(), "++++++++++");

    FilterList filters;
    TermList terms;
    LocationList locations;
    MaskList masks;
    FileAttributes attributes;
    d.get_filters(filters);
    d.get_terms(terms);
    d.get_locations(locations);
    d.get_masks(masks);
    d.get_attributes(attributes);
    EXPECT_EQ(filters.count(), 5u);
    EXPECT_STREQ(terms[1], " lead blank\tand tab");
    EXPECT_EQ(locations[1].status(), status_exclude);
    EXPECT_STREQ(masks[2].pattern(), "name with blanks.md");
    EXPECT_STREQ(attributes.selected(), "+..+......");

    // The copies are the caller's own.
    masks[0] = NameMask(status_exclude, "*");
    EXPECT_STREQ(d.masks()[0].pattern(), "*.txt");

    SearchDefinition copy(d);
    EXPECT_TRUE(copy == d);
    // The local list differs from the definition's in its first mask alone, so the comparison has
    // to look at the elements and not just at the count of three.
    copy.set_masks(masks);
    EXPECT_FALSE(copy == d);
    copy = d;
    EXPECT_TRUE(copy == d);
}

TEST(SearchDefinitionFormat, WritesTheGoldenFiles) {
    EXPECT_EQ(file_bytes(SearchDefinition()), golden("search_new.sea"));
    EXPECT_EQ(file_bytes(full_definition()), golden("search_full.sea"));
}

TEST(SearchDefinitionFormat, ReadsTheGoldenFiles) {
    SearchDefinition d = full_definition();
    // The target starts out full, so this passes only if reading replaces every list and field;
    // merging the file into the old content would leave terms and masks behind.
    ASSERT_EQ(read_bytes(d, golden("search_new.sea")), 1);
    EXPECT_TRUE(d == SearchDefinition());
    ASSERT_EQ(read_bytes(d, golden("search_full.sea")), 1);
    EXPECT_TRUE(d == full_definition());
}

TEST(SearchDefinitionExtensions, WritesAndReadsTheGoldenFile) {
    EXPECT_EQ(file_bytes(extended_definition()), golden("search_extended.sea"));
    SearchDefinition d;
    ASSERT_EQ(read_bytes(d, golden("search_extended.sea")), 1);
    EXPECT_TRUE(d == extended_definition());
    // The unknown key comes back in its place.
    EXPECT_EQ(file_bytes(d), golden("search_extended.sea"));
}

TEST(SearchDefinitionExtensions, AccessorsReadAndReplaceTheirKeysOnly) {
    SearchDefinition d = extended_definition();
    EXPECT_TRUE(d.excludes_below("/home/user/.cache"));
    EXPECT_FALSE(d.excludes_below("/home/user/Old"));
    EXPECT_FALSE(d.excludes_below("/home/user/.Cache")); // bytes, not folded
    EXPECT_TRUE(d.one_file_system());
    Array<CountedText, unsigned int> skip;
    d.get_skip_folders(skip);
    ASSERT_EQ(skip.count(), 2u);
    EXPECT_STREQ(skip[0], ".git");
    EXPECT_STREQ(skip[1], "node_modules");

    d.set_excludes_below("/home/user/Old", true);
    d.set_excludes_below("/home/user/Old", true); // once only
    d.set_excludes_below("/home/user/.cache", false);
    skip.clear();
    skip[0] = "build";
    d.set_skip_folders(skip);
    d.set_one_file_system(false);
    // The unknown entry stays, and newly set entries go behind it. Adding Old appends one entry,
    // dropping .cache removes the first, and the two skip-folder entries give way to a single one
    // for build. Switching one_file_system off removes its entry instead of writing a 0.
    const char* const expected[] = {"later-key=a=b c\n\xff", "exclude-below=/home/user/Old",
                                    "skip-folder=build"};
    ASSERT_EQ(d.extensions().count(), 3u);
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_STREQ(d.extensions()[i], expected[i]);
}

// Values are counted texts end to end: a NUL inside one is a byte like any
// other, on reading, on writing and in every accessor.
TEST(SearchDefinitionExtensions, EveryByteOfAValueIsKept) {
    using namespace std::string_literals;
    const std::string extended = golden("search_extended.sea");
    // Everything in front of the marker is a complete file without the extension section, so a
    // test can attach a section of its own.
    const std::string body = extended.substr(0, extended.find("QXT1"));
    // Builds one entry as the section stores it: the length in bytes, a blank, then the bytes. For
    // the first entry below that is 11, because unknown= takes 8 and a, NUL, b take 3.
    const auto counted = [](const std::string& text) {
        return std::to_string(text.size()) + ' ' + text;
    };
    // The 4 is the number of entries. The s suffix is needed on each literal with a NUL; a plain
    // literal would end at that byte when turned into a string.
    const std::string input = body + "QXT1" + "4 " + counted("unknown=a\0b"s) +
                              counted("skip-folder=.git\0rest"s) +
                              counted("exclude-below=/home/u\0x"s) + counted("\0key=\0\0\0"s);
    SearchDefinition d;
    ASSERT_EQ(read_bytes(d, input), 1);
    // Read and written once, the file is what it was.
    EXPECT_EQ(file_bytes(d), input);

    Array<CountedText, unsigned int> skip;
    d.get_skip_folders(skip);
    ASSERT_EQ(skip.count(), 1u);
    EXPECT_EQ(skip[0].bytes(), ".git\0rest"s);
    EXPECT_TRUE(d.excludes_below(zstring("/home/u\0x"s)));
    // A comparison that stopped at the NUL would take the two locations for the same one, and the
    // call after this would delete the wrong entry.
    EXPECT_FALSE(d.excludes_below("/home/u"));
    d.set_excludes_below("/home/u", false); // another location: the entry stays
    EXPECT_TRUE(d.excludes_below(zstring("/home/u\0x"s)));

    // Adding a folder name keeps the one that was there, bytes and all.
    skip[1] = "node_modules";
    d.set_skip_folders(skip);
    d.get_skip_folders(skip);
    ASSERT_EQ(skip.count(), 2u);
    EXPECT_EQ(skip[0].bytes(), ".git\0rest"s);
    EXPECT_EQ(d.extensions()[0].bytes(), "unknown=a\0b"s);
}

TEST(SearchDefinitionExtensions, NoEntryWritesTheOlderLayout) {
    SearchDefinition d = full_definition();
    d.set_excludes_below("/home/user/My Documents/old stuff", true);
    d.set_one_file_system(true);
    Array<CountedText, unsigned int> skip;
    skip[0] = ".git";
    d.set_skip_folders(skip);
    EXPECT_NE(file_bytes(d), golden("search_full.sea"));
    d.set_excludes_below("/home/user/My Documents/old stuff", false);
    d.set_one_file_system(false);
    d.set_skip_folders(Array<CountedText, unsigned int>());
    // With the last entry gone the marker is left out as well; an empty section would already make
    // the bytes differ from the golden file.
    EXPECT_EQ(file_bytes(d), golden("search_full.sea"));
}

TEST(SearchDefinitionExtensions, AReaderThatStopsAfterTheMasksGetsTheRest) {
    // What an older reader sees: the same file without the section, where the
    // folder excluded below is still an exclude location.
    const std::string extended = golden("search_extended.sea");
    SearchDefinition d;
    ASSERT_EQ(read_bytes(d, extended.substr(0, extended.find("QXT1"))), 1);
    EXPECT_EQ(d.extensions().count(), 0u);
    EXPECT_TRUE(d.locations()[1] == Location(status_exclude, "/home/user/.cache"));
}

TEST(SearchDefinitionExtensions, ADamagedSectionRefusesTheFile) {
    const std::string extended = golden("search_extended.sea");
    const std::string body = extended.substr(0, extended.find("QXT1"));
    // Each row starts from a body that reads well by itself, so the refusal has to come from what
    // follows it. In the list 1 3 a=b there is one entry of three bytes. With 2 in front the
    // second entry is missing, and with a length of 30 the entry runs past the end of the file.
    const struct {
        const char* name;
        std::string bytes;
    } rows[] = {
        {"other marker", body + "QXT2" + "1 5 a=b c"},
        {"stray byte after the masks", body + "x"},
        {"blank after the masks", body + " "},
        {"marker without a list", body + "QXT1"},
        {"count higher than the entries", body + "QXT1" + "2 3 a=b"},
        {"entry longer than the file", body + "QXT1" + "1 30 a=b"},
        {"entry without a key", body + "QXT1" + "1 2 =b"},
        {"entry without =", body + "QXT1" + "1 3 abc"},
        {"bytes after the list", extended + "1"},
        {"negative count", body + "QXT1" + "-1 3 a=b"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SearchDefinition d = full_definition();
        EXPECT_EQ(read_bytes(d, row.bytes), 0);
        // The section lies behind all the other lists, which have been read by the time the damage
        // shows. Equality here means that nothing is stored in the definition before the whole
        // file has proved readable.
        EXPECT_TRUE(d == full_definition());
    }
    // A key with an empty value is well formed.
    SearchDefinition d;
    EXPECT_EQ(read_bytes(d, body + "QXT1" + "1 2 a="), 1);
}

TEST(SearchDefinitionFormat, OneFilterBody) {
    SearchDefinition d;
    FilterList filters;
    filters[0] = filter_entry(FilterKind::all_files);
    d.set_filters(filters);
    std::ostringstream out;
    ASSERT_EQ(d.write_body(out), 1);
    // The first text has 16 characters and is followed by 16 blanks, 3 tabs, the 5 characters of
    // ver_1, one more tab and a 0: 16 + 16 + 3 + 5 + 2 = 42, the length written in front of the
    // entry.
    const std::string entry =
        std::string("DETECT all files") + std::string(16, ' ') + "\t\t\tver_1\t0";
    ASSERT_EQ(entry.size(), 42u);
    // A text has its length in front and no separator behind, which is why the plus signs run
    // straight into the next 10. The three zeros at the end are the counts of the empty term,
    // location and mask lists. No extension section follows, as there are no entries.
    EXPECT_EQ(out.str(), "1 42 " + entry + std::string(4, '\0') +
                             " 0 0 0 0 0 0 10 ++++++++++10 ..........10 ..........0 0 0 ");
}

TEST(SearchDefinitionFormat, FailedStreamWritesNothing) {
    std::ostringstream out;
    // A stream in this state ignores all output, so the return value is the only way a caller
    // learns of the failure.
    out.setstate(std::ios::failbit);
    EXPECT_EQ(full_definition().write_body(out), 0);
    EXPECT_EQ(full_definition().write_file(out), 0);
    EXPECT_TRUE(out.str().empty());
}

TEST(SearchDefinitionFormat, RefusesForeignHeaders) {
    const std::string full = golden("search_full.sea");
    // Skips the creator's 7 letters and the 8 raw bytes of the version, so that body starts with
    // the filter count and any header can be put in front of it.
    const std::string body = full.substr(full.find("Quindle") + 7 + 8);
    const auto with_header = [&](const std::string& head) { return head + body; };
    // The number 1.0 as a little-endian double. The explicit size is needed because the bytes
    // begin with NULs. The header accepted at the end of this test holds 2.0 in the same form.
    const std::string version("\0\0\0\0\0\0\xF0\x3F", 8);
    const std::string signature("\xFE\x6E\x41\x55\x7A\xFF");
    // Apart from the last three, the rows put a changed header before a good body, so only the
    // header can cause the refusal. The literal with the other six bytes is split after its last
    // escape, because a hex escape would take the following 6 as one more digit.
    const struct {
        const char* name;
        std::string bytes;
    } rows[] = {
        {"creator in lower case", with_header(signature + "6 Morlin7 quindle" + version)},
        {"other creator", with_header(signature + "6 Morlin16 ProgramSetupInfo" + version)},
        {"other six bytes", with_header("\xFE\x6E\x41\x55\x7A\xFE"
                                        "6 Morlin7 Quindle" +
                                        version)},
        {"no header at all", body},
        {"empty file", ""},
        {"header only", signature + "6 Morlin7 Quindle" + version},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SearchDefinition d = full_definition();
        // The body in the rows was written with the scan off. Turning it on makes the target
        // differ from the file, so a refused read that had already stored the switch would be
        // noticed.
        d.set_scan(true);
        const SearchDefinition before = d;
        EXPECT_EQ(read_bytes(d, row.bytes), 0);
        EXPECT_TRUE(d == before);
    }
    // Another label or version is accepted: only the creator identifies the file.
    SearchDefinition d;
    EXPECT_EQ(read_bytes(d, with_header(signature + "3 abc7 Quindle" +
                                        std::string("\0\0\0\0\0\0\0\x40", 8))),
              1);
    EXPECT_TRUE(d == full_definition());
}

TEST(SearchDefinitionFormat, EveryCutShortFileIsRefusedAndChangesNothing) {
    const std::string full = golden("search_full.sea");
    // Covers every proper beginning of the file, from no bytes at all to all but the last one.
    for (std::size_t n = 0; n < full.size(); ++n) {
        SCOPED_TRACE(n);
        SearchDefinition d;
        EXPECT_EQ(read_bytes(d, full.substr(0, n)), 0);
        // ASSERT stops at the first length that changes the definition, instead of reporting the
        // same fault for hundreds of lengths.
        ASSERT_TRUE(d == SearchDefinition());
    }
    // Cut inside the extension section; the one cut right before its marker
    // is the older layout and reads.
    const std::string extended = golden("search_extended.sea");
    const std::size_t marker = extended.find("QXT1");
    // The first cut keeps one letter of the marker: a partly present marker is damage, not the
    // layout without a section.
    for (std::size_t n = marker + 1; n < extended.size(); ++n) {
        SCOPED_TRACE(n);
        SearchDefinition d;
        EXPECT_EQ(read_bytes(d, extended.substr(0, n)), 0);
        ASSERT_TRUE(d == SearchDefinition());
    }
}

TEST(SearchDefinitionFormat, DamagedNumbersAreRefused) {
    using namespace std::string_literals; // the places to damage hold NUL bytes
    const std::string full = golden("search_full.sea");
    // Changes the first match only, so what must be long enough to hit the intended number. The
    // check for npos makes a row fail when its text is no longer in the golden file.
    const auto replaced = [&](const std::string& what, const std::string& with) {
        const std::size_t at = full.find(what);
        EXPECT_NE(at, std::string::npos) << what;
        return full.substr(0, at) + with + full.substr(at + what.size());
    };
    // The leading ? is the last byte of the version, 0x3F, and ties the pattern to the filter
    // count: 5 entries, the first 42 bytes long. In the location row 23 is the length of the first
    // path. That literal is split because \0 followed by 23 would be read as one octal escape.
    const struct {
        const char* name;
        std::string bytes;
    } rows[] = {
        {"huge filter count", replaced("?5 42 ", "?4294967295 42 ")},
        {"negative filter count", replaced("?5 42 ", "?-1 42 ")},
        {"count past 64 bits", replaced("?5 42 ", "?99999999999999999999999 42 ")},
        {"huge entry length", replaced("?5 42 ", "?5 4000000000 ")},
        {"negative entry length", replaced("?5 42 ", "?5 -42 ")},
        {"garbage for a length", replaced("?5 42 ", "?5 x2 ")},
        {"garbage in the moment", replaced(" 4 21 2001 ", " 4 2x 2001 ")},
        {"moment past 32 bits", replaced(" 4 21 2001 ", " 4 21 99999999999 ")},
        {"negative term count", replaced("..5 \x01", "..-5 \x01")},
        {"huge location count", replaced("0 3 \0\0\0\0"
                                         "23"s,
                                         "0 999999 \0\0\0\0"
                                         "23"s)},
        {"mask text longer than the file", replaced("19 name with", "99 name with")},
        {"mask count higher than the masks", replaced("/3 \0\0\0\0"s, "/4 \0\0\0\0"s)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SearchDefinition d;
        EXPECT_EQ(read_bytes(d, row.bytes), 0);
        EXPECT_TRUE(d == SearchDefinition());
    }
}

// A search file is refused, like a damaged one, when a list holds more than a
// million elements, even if all of them are there: the reader would otherwise
// build them all (a 64 MiB file of short masks took gigabytes).
TEST(SearchDefinitionFormat, ListsPastTheLimitAreRefused) {
    for (const unsigned n : {1000000u, 1000001u}) {
        SCOPED_TRACE(n);
        SearchDefinition d;
        MaskList masks;
        for (unsigned i = 0; i < n; ++i)
            masks[i] = NameMask(status_exclude, "a");
        d.set_masks(masks);
        SearchDefinition back;
        EXPECT_EQ(read_bytes(back, file_bytes(d)), n <= 1000000u ? 1 : 0);
        // A refused file leaves no masks at all, not a list cut off at the limit.
        EXPECT_EQ(back.masks().count(), n <= 1000000u ? n : 0u);
    }
}

// The limit holds for all the lists of a file together, the extension section
// among them: a file of 33 million empty extension entries once grew to
// gigabytes before its count was checked.
TEST(SearchDefinitionFormat, AllListsTogetherHoldAtMostAMillionElements) {
    // The other lists are empty, so the two numbers add up to the total: 999999 + 1 is exactly a
    // million and loads, 999999 + 2 is one too many although neither list alone passes the limit.
    const struct {
        const char* name;
        unsigned masks;
        unsigned extensions;
        bool loads;
    } rows[] = {
        {"a million extension entries", 0, 1000000, true},
        {"one extension entry more", 0, 1000001, false},
        {"masks and entries at the limit", 999999, 1, true},
        {"masks and entries past it", 999999, 2, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SearchDefinition d;
        MaskList masks;
        for (unsigned i = 0; i < row.masks; ++i)
            masks[i] = NameMask(status_exclude, "a");
        d.set_masks(masks);
        ExtensionList extensions;
        for (unsigned i = 0; i < row.extensions; ++i)
            extensions[i] = "k=";
        d.set_extensions(extensions);
        SearchDefinition back;
        EXPECT_EQ(read_bytes(back, file_bytes(d)), row.loads ? 1 : 0);
        EXPECT_EQ(back.masks().count() + back.extensions().count(),
                  row.loads ? row.masks + row.extensions : 0u);
    }
}

// Each list gets exactly the room its count asks for, once that count is
// known to fit the bytes left; a count they cannot back is refused unread.
TEST(SearchDefinitionFormat, ListsAreReservedExactly) {
    SearchDefinition d = full_definition();
    MaskList masks;
    for (unsigned i = 0; i < 1000; ++i)
        masks[i] = NameMask(status_include, "*.c");
    d.set_masks(masks);
    ExtensionList extensions;
    for (unsigned i = 0; i < 300; ++i)
        extensions[i] = "later-key=v";
    d.set_extensions(extensions);
    SearchDefinition back;
    ASSERT_EQ(read_bytes(back, file_bytes(d)), 1);
    // Lists that grew one element at a time while being read would normally keep some unused room
    // at the end. The 1000 masks and 300 entries make the lists long enough for that to show.
    EXPECT_EQ(back.filters().spare(), 0u);
    EXPECT_EQ(back.terms().spare(), 0u);
    EXPECT_EQ(back.locations().spare(), 0u);
    EXPECT_EQ(back.masks().spare(), 0u);
    EXPECT_EQ(back.extensions().spare(), 0u);

    const std::string extended = golden("search_extended.sea");
    const std::string body = extended.substr(0, extended.find("QXT1"));
    // The count stays below the limit of a million, so only the comparison with the 1000 bytes
    // left in the input can refuse it early.
    EXPECT_EQ(read_bytes(back, body + "QXT1" + "999999 " + std::string(1000, '0')), 0);
    // The earlier successful read is still in place after the failed one.
    EXPECT_TRUE(back == d);
}

TEST(SearchDefinitionDisk, SaveAndLoadBack) {
    TempTree tree;
    const zstring name = tree.path("Default.sea").c_str();
    ASSERT_EQ(full_definition().save(name), 1);
    EXPECT_EQ(tree.read("Default.sea"), golden("search_full.sea"));
    SearchDefinition d;
    ASSERT_EQ(d.load(name), 1);
    EXPECT_TRUE(d == full_definition());

    // Saving again replaces the content; only the one file is there.
    ASSERT_EQ(SearchDefinition().save(name), 1);
    EXPECT_EQ(tree.read("Default.sea"), golden("search_new.sea"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tree.root()), {}), 1);
}

TEST(SearchDefinitionDisk, NameWithoutFolderGoesIntoTheCurrentFolder) {
    TempTree tree;
    // The current folder belongs to the whole process. The checks before it is restored use
    // EXPECT, because an ASSERT would leave the test early and later tests would run in a deleted
    // folder.
    const std::string before = std::filesystem::current_path();
    std::filesystem::current_path(tree.root());
    EXPECT_EQ(SearchDefinition().save("plain.sea"), 1);
    // Starts out full so that loading the file of a new definition has something to replace.
    SearchDefinition d = full_definition();
    EXPECT_EQ(d.load("plain.sea"), 1);
    std::filesystem::current_path(before);
    EXPECT_EQ(tree.read("plain.sea"), golden("search_new.sea"));
    EXPECT_TRUE(d == SearchDefinition());
}

TEST(SearchDefinitionDisk, LoadRefusals) {
    TempTree tree;
    // The row for this file says that byte 650 falls inside the masks; a change to the golden file
    // can move that place.
    tree.file("damaged.sea", golden("search_full.sea").substr(0, 650));
    tree.file("foreign.sea", "just some text\n");
    // Opening a FIFO for reading normally waits for a writer, and none exists here. A load that
    // simply opened the name would hang the test instead of failing it.
    ASSERT_EQ(mkfifo(tree.path("pipe.sea").c_str(), 0600), 0);
    tree.folder("folder.sea");
    const struct {
        const char* name;
        std::string path;
    } rows[] = {
        {"missing", tree.path("missing.sea")},
        {"cut short inside the masks", tree.path("damaged.sea")},
        {"not a search file", tree.path("foreign.sea")},
        {"FIFO (never blocks)", tree.path("pipe.sea")},
        {"folder", tree.path("folder.sea")},
        {"invalid name", tree.path("*.sea")},
        {"empty name", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SearchDefinition d = full_definition();
        EXPECT_EQ(d.load(row.path.c_str()), 0);
        EXPECT_TRUE(d == full_definition());
    }
}

TEST(SearchDefinitionDisk, FailedSaveKeepsTheOldFileAndLeavesNoOther) {
    TempTree tree;
    const std::string old_bytes = golden("search_new.sea");
    tree.file("kept.sea", old_bytes);
    tree.folder("a folder.sea");
    // The fixtures are one file and one folder. A temporary file left behind by a failed save
    // would be a third entry.
    const auto only_the_fixtures = [&] {
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tree.root()), {}), 2);
        EXPECT_EQ(tree.read("kept.sea"), old_bytes);
    };

    EXPECT_EQ(full_definition().save(tree.path("a folder.sea").c_str()), 0);
    EXPECT_TRUE(std::filesystem::is_directory(tree.path("a folder.sea")));
    only_the_fixtures();

    EXPECT_EQ(full_definition().save(tree.path("missing/x.sea").c_str()), 0);
    // The folder exists and Linux allows * in a file name, so this refusal comes from the rules of
    // save and not from the system.
    EXPECT_EQ(full_definition().save(tree.path("bad*name.sea").c_str()), 0);
    only_the_fixtures();

    {
        // The disk fills up in the middle of the write.
        OsCalls full_disk = os();
        // A write of more than 100 bytes stores the first 100 and reports that, a legal short
        // write, so the caller has to come back with the rest. Once 100 or fewer are left the call
        // fails. Of 250 bytes, 100 and 100 would go through and the last 50 would meet ENOSPC.
        full_disk.write = [](int fd, const void* data, std::size_t size) -> ssize_t {
            if (size > 100) {
                return real_os_calls().write(fd, data, 100);
            }
            errno = ENOSPC;
            return -1;
        };
        // Lasts until the end of the block, so the check after it looks at the folder through the
        // real calls.
        ScopedOsCalls scoped(full_disk);
        EXPECT_EQ(full_definition().save(tree.path("kept.sea").c_str()), 0);
    }
    only_the_fixtures();
}

TEST(SearchDefinitionDisk, SaveKeepsTheModeAndWritesThroughALink) {
    TempTree tree;
    const std::string target = tree.file("real.sea", "old");
    // A mode that a new file would not get under the usual umask, so finding it again after the
    // save shows that it was carried over.
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    // The relative target is resolved from the folder of the link, not from the current folder.
    std::filesystem::create_symlink("real.sea", tree.path("link.sea"));
    ASSERT_EQ(full_definition().save(tree.path("link.sea").c_str()), 1);
    // Renaming a new file onto the link's own name would replace the link and leave real.sea with
    // its old content.
    EXPECT_TRUE(std::filesystem::is_symlink(tree.path("link.sea")));
    EXPECT_EQ(tree.read("real.sea"), golden("search_full.sea"));
    struct stat info;
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    // The mask drops the file type bits, which st_mode holds as well.
    EXPECT_EQ(info.st_mode & 07777, 0640u);

    // Fixes the umask for the new file, whatever the tests were started with: 0666 without the
    // bits of 022 is 0644.
    const mode_t mask = umask(022);
    ASSERT_EQ(full_definition().save(tree.path("fresh.sea").c_str()), 1);
    umask(mask);
    ASSERT_EQ(stat(tree.path("fresh.sea").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0644u);
}
