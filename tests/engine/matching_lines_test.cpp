// SPDX-License-Identifier: MIT
#include "engine/MatchingLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/ContentsLine.h"
#include "search/SearchDefinition.h"
#include "search/TermOptions.h"
#include "tests/support/TempTree.h"

namespace {

// Checks which lines of a text are reported as matching, and which byte ranges in them. with_terms
// turns a row's Terms into a SearchDefinition, matching_lines_in or matching_lines yields a
// FileLines, and shown flattens that into strings so that one comparison covers line numbers, text
// and spans. The in-memory tests cover matching, the cap and binary detection; the last test goes
// through real files.
struct Term {
    int32_t qualifier;
    std::string text;
    TermOptions options = {};
};

SearchDefinition with_terms(const std::vector<Term>& terms) {
    SearchDefinition d;
    TermList list;
    std::vector<TermOptions> options;
    // Options are tied to terms by position, so both lists are filled in the same pass: options[i]
    // belongs to list[i].
    for (unsigned i = 0; i < terms.size(); ++i) {
        list[i].set(terms[i].qualifier, zstring(std::string_view(terms[i].text)), 0);
        options.push_back(terms[i].options);
    }
    d.set_terms(list);
    set_term_options(d, options);
    return d;
}

// Builds the text form of a word list through WordListTerm itself, so the test does not have to
// spell out that form by hand.
std::string word_list(const std::vector<std::string>& words) {
    WordListTerm list;
    WordList w;
    for (unsigned i = 0; i < words.size(); ++i)
        w[i] = zstring(std::string_view(words[i]));
    list.set_words(w);
    zstring text;
    list.get_text(text);
    return std::string(text.bytes());
}

// "N:text[spans]" per line, spans as b-e.
std::vector<std::string> shown(const FileLines& f) {
    std::vector<std::string> out;
    for (const MatchingLine& l : f.lines) {
        std::string s = std::to_string(l.number) + ":" + l.text;
        for (const auto& [b, e] : l.spans)
            s += " " + std::to_string(b) + "-" + std::to_string(e);
        out.push_back(s);
    }
    return out;
}

TEST(MatchingLines, WhichLinesAndWhere) {
    struct Row {
        const char* name;
        std::vector<Term> terms;
        std::string data;
        std::vector<std::string> want;
    };
    // Spans are offsets from the start of the entry's text, end excluded. In "xx ab c ab" the hits
    // 3-5 and 4-7 overlap and become 3-7, while 8-10 stays apart. For "new york" the blank also
    // matches a line end with indentation, and the offsets run on across it: "new" starts at 3,
    // "york" ends at 13.
    const Row rows[] = {
        {"one literal, any case",
         {{qualifier_must, "cat"}},
         "a\nthe Cat sat\nno\ncat",
         {"2:the Cat sat 4-7", "4:cat 0-3"}},
        {"two hits on one line merge into it",
         {{qualifier_must, "ab"}, {qualifier_can, "b c"}},
         "xx ab c ab\n",
         {"1:xx ab c ab 3-7 8-10"}},
        {"a hit across a line end continues the line",
         {{qualifier_must, "new york"}},
         "in new\n  york city\nend",
         {"1:in new\n  york city 3-13"}},
        {"must-not terms are not shown",
         {{qualifier_must_not, "cat"}, {qualifier_must, "dog"}},
         "cat\ndog\n",
         {"2:dog 0-3"}},
        {"whole word and match case",
         {{qualifier_must, "Cat", {true, true}}},
         "Cats cat Cat.\n",
         {"1:Cats cat Cat. 9-12"}},
        {"expression, whole word",
         {{qualifier_must, "ca[tb]", {true, false, true}}},
         "concat\ncab!\n",
         {"2:cab! 0-3"}},
        {"anchored expression",
         {{qualifier_must, "^x$", {false, false, true}}},
         "x\nax\nx",
         {"1:x 0-1", "3:x 0-1"}},
        {"word list words",
         {{qualifier_must, word_list({"a", "b"})}},
         "b\nc\na\n",
         {"1:b 0-1", "3:a 0-1"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(shown(matching_lines_in(row.data, with_terms(row.terms))), row.want);
    }
}

TEST(MatchingLines, CapAndBinary) {
    std::string data;
    for (int i = 0; i < 250; ++i)
        data += "line " + std::to_string(i) + " hit\n";
    const FileLines capped = matching_lines_in(data, with_terms({{qualifier_must, "hit"}}), 200);
    EXPECT_EQ(capped.lines.size(), 200u);
    // Matches beyond the cap are still counted: 250 matching lines less the 200 kept leaves 50.
    EXPECT_EQ(capped.more, 50u);
    EXPECT_EQ(capped.lines.back().number, 200u);

    // The length is given because a string built from the bare literal would stop at the zero
    // byte.
    const FileLines binary =
        matching_lines_in(std::string("hit\0", 4), with_terms({{qualifier_must, "hit"}}));
    EXPECT_TRUE(binary.binary);
    EXPECT_TRUE(binary.lines.empty());
    // The byte E9 would start a multi-byte UTF-8 sequence, but a blank follows it, so the text is
    // not valid UTF-8 and counts as binary even without a zero byte.
    EXPECT_TRUE(matching_lines_in("caf\xe9 hit", with_terms({{qualifier_must, "hit"}})).binary);
}

TEST(MatchingLines, FilesOnDisk) {
    TempTree tree;
    const std::string text = tree.file("a.txt", "one\ntwo hit\nthree\n");
    const FileLines found =
        matching_lines(zstring(text.c_str()), with_terms({{qualifier_must, "hit"}}));
    EXPECT_EQ(shown(found), std::vector<std::string>{"2:two hit 4-7"});
    EXPECT_EQ(shown(first_lines(zstring(text.c_str()), 2)),
              (std::vector<std::string>{"1:one", "2:two hit"}));
    // A file that cannot be opened is reported through a non-zero error, not as an empty result.
    EXPECT_NE(matching_lines(zstring(tree.path("gone").c_str()), SearchDefinition()).error, 0);
}

} // namespace
