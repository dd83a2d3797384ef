// SPDX-License-Identifier: MIT
#include "search/TermOptions.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "search/ContentsLine.h"
#include "search/NarrowingFilters.h"
#include "search/SearchDefinition.h"

namespace {

// Checks how options of single terms are kept as extension entries of a SearchDefinition.
// set_term_options takes one set of flags per term, in term order, and writes entries made of
// qualifier, flag letters and text; term_options turns them back into a vector of the same shape.
// An entry names its term by qualifier and text, not by position, which decides what happens to
// equal terms and to entries whose term is gone.
SearchDefinition with_terms(const std::vector<std::pair<int32_t, std::string>>& terms) {
    SearchDefinition d;
    TermList list;
    for (unsigned i = 0; i < terms.size(); ++i)
        list[i].set(terms[i].first, zstring(std::string_view(terms[i].second)), 0);
    d.set_terms(list);
    return d;
}

std::vector<std::string> entries(const SearchDefinition& d) {
    std::vector<std::string> out;
    for (unsigned i = 0; i < d.extensions().count(); ++i)
        out.emplace_back(d.extensions()[i].bytes());
    return out;
}

SearchDefinition written_and_read(const SearchDefinition& d) {
    std::ostringstream out;
    EXPECT_EQ(d.write_file(out), 1);
    std::istringstream in(out.str());
    SearchDefinition back;
    EXPECT_EQ(back.read_file(in), 1);
    return back;
}

TEST(TermOptions, EntryValues) {
    struct Row {
        const char* name;
        std::string value;
        int readable;
        int32_t qualifier;
        TermOptions options;
        std::string text;
    };
    // The letters w, s and r set the first, second and third flag. A value is split at its first
    // two colons only, so 2:w:a:b, NUL, c gives qualifier 2, flag w and a text of five bytes. One
    // unknown letter makes the whole value unreadable, and the outputs then hold 0, no flags and
    // an empty text.
    const Row rows[] = {
        {"all flags", "1:wsr:a|b", 1, 1, {true, true, true}, "a|b"},
        {"no flags", "3::x", 1, 3, {}, "x"},
        {"text holds colons and a NUL",
         std::string("2:w:a:b\0c", 9),
         1,
         2,
         {true},
         std::string("a:b\0c", 5)},
        {"empty text", "1:s:", 1, 1, {false, true}, ""},
        {"a later flag letter", "1:wx:x", 0, 0, {}, ""},
        {"no qualifier number", "must:w:x", 0, 0, {}, ""},
        {"no second colon", "1:w", 0, 0, {}, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        int32_t qualifier = 0;
        TermOptions options;
        zstring text;
        EXPECT_EQ(parse_term_entry(zstring(std::string_view(row.value)), qualifier, options, text),
                  row.readable);
        EXPECT_EQ(qualifier, row.qualifier);
        EXPECT_TRUE(options == row.options);
        EXPECT_EQ(std::string(text.bytes()), row.text);
    }
}

TEST(TermOptions, StoredPerQualifierAndTextAndReadBack) {
    SearchDefinition d = with_terms({{1, "cat"}, {3, "cat"}, {1, "dog"}, {1, "cat"}});
    // The third term has no flag set and gets no entry. The flag of the fourth is dropped, since
    // the first term has the same qualifier and text and comes earlier.
    set_term_options(d, {{true}, {false, true}, {}, {false, false, true}});
    // The second "must cat" shares the first one's entry: no index is stored.
    EXPECT_EQ(entries(d), (std::vector<std::string>{"term=1:w:cat", "term=3:s:cat"}));
    const SearchDefinition back = written_and_read(d);
    const std::vector<TermOptions> options = term_options(back);
    ASSERT_EQ(options.size(), 4u);
    EXPECT_TRUE(options[0] == (TermOptions{true}));
    EXPECT_TRUE(options[1] == (TermOptions{false, true}));
    EXPECT_FALSE(options[2].any());
    // Reading gives the shared entry to the first matching term only.
    EXPECT_FALSE(options[3].any());
}

TEST(TermOptions, WordListsTakeNone) {
    WordListTerm list;
    WordList words;
    words[0] = "alpha";
    list.set_words(words);
    zstring text;
    list.get_text(text);
    SearchDefinition d = with_terms({{1, std::string(text.bytes())}});
    // The term is recognised as a word list by its text alone, so even all three flags leave no
    // entry.
    set_term_options(d, {{true, true, true}});
    EXPECT_TRUE(entries(d).empty());
}

TEST(TermOptions, UnreadableEntriesStayAndStaleOnesGo) {
    SearchDefinition d = with_terms({{1, "cat"}});
    ExtensionList ext;
    ext[0] = "term=1:wz:cat"; // a later build's flag
    ext[1] = "term=1:w:gone"; // its term was deleted by an older build
    ext[2] = "skip-folder=.git";
    d.set_extensions(ext);
    // Reported once at loading, with the other narrowing keys' values.
    const ExtensionList unreadable = unreadable_extensions(d);
    ASSERT_EQ(unreadable.count(), 1u);
    EXPECT_EQ(std::string(unreadable[0].bytes()), "term=1:wz:cat");
    // The entry names this very term, but its unknown letter z keeps the known w from taking
    // effect too.
    EXPECT_FALSE(term_options(d)[0].any());
    // Writing and reading back is enough to drop the entry for gone, which matches no term; the
    // others keep their order.
    EXPECT_EQ(entries(written_and_read(d)),
              (std::vector<std::string>{"term=1:wz:cat", "skip-folder=.git"}));
    // Term entries move behind the other keys: the unreadable one is carried over unchanged and
    // the new one follows it.
    set_term_options(d, {{false, true}});
    EXPECT_EQ(entries(d),
              (std::vector<std::string>{"skip-folder=.git", "term=1:wz:cat", "term=1:s:cat"}));
}

} // namespace
