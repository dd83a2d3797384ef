// SPDX-License-Identifier: MIT
#include "search/ContentTerm.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// The found mark defaults to 0, which stands for not found in the verdict tests below.
ContentTerm term(int32_t qualifier, const char* text, uint32_t found = 0) {
    ContentTerm t;
    t.set(qualifier, text, found);
    return t;
}

// The result is a std::string because a record contains zero bytes, at which a C string would end.
std::string bytes_of(const ContentTerm& t) {
    std::ostringstream out;
    t.write(out);
    return out.str();
}

} // namespace

// Qualifiers 1 to 4 have labels and any other number, 0 included, shows <ERROR>. The blank after
// the label is there even when the text is empty.
TEST(ContentTermDisplay, LabelThenText) {
    const struct {
        const char* name;
        int32_t qualifier;
        const char* text;
        const char* line;
    } rows[] = {
        {"must", 1, "old report", " <must contain> old report"},
        {"can", 2, "x", " <can contain> x"},
        {"must not", 3, "memo", " <must not contain> memo"},
        {"everything", 4, "", " <match everything> "},
        {"unknown", 7, "memo", " <ERROR> memo"},
        {"new term", 0, "", " <ERROR> "},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The old content shows that display() replaces the string instead of adding to it. The
        // filled string and the returned value must both hold the line.
        zstring out("stale");
        EXPECT_STREQ(term(row.qualifier, row.text).display(out), row.line);
        EXPECT_STREQ(out, row.line);
    }
}

// The line is cut at its first '>', qualifier words are looked for only before it, and one blank
// after it is dropped. So " <must contain> a>b" gives 1 and "a>b", while "x> must contain" has no
// qualifier word where it counts and is refused.
TEST(ContentTermParse, QualifierWordsAndText) {
    const struct {
        const char* name;
        const char* line;
        int result;
        int32_t qualifier;
        const char* text;
    } rows[] = {
        {"must", " <must contain> hello world", 1, 1, "hello world"},
        {"can", " <can contain> x", 1, 2, "x"},
        {"can not", " <can not contain> y", 1, 3, "y"},
        {"must not", " <must not contain> memo", 1, 3, "memo"},
        {"everything", " <match everything> x", 1, 4, "x"},
        {"later > kept", " <must contain> a>b", 1, 1, "a>b"},
        {"word-list text", " <must contain> ENHANCE(a)\t1 1 a\v+-", 1, 1, "ENHANCE(a)\t1 1 a\v+-"},
        {"nothing after >", " <must contain>", 1, 1, ""},
        {"only the blank after >", " <must contain> ", 1, 1, ""},
        {"qualifier word after > is not looked at", "x> must contain", 0, 9, "kept"},
        {"case matters", " <MUST contain> x", 0, 9, "kept"},
        {"no >", "must contain hello", 0, 9, "kept"},
        {"error label", " <ERROR> memo", 0, 9, "kept"},
        {"empty line", "", 0, 9, "kept"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // These starting values appear in no accepted row's result, so a refused line must leave 9
        // and "kept" as they are. The found mark stays 1 in both cases, because parse() does not
        // touch it.
        ContentTerm t = term(9, "kept", 1);
        EXPECT_EQ(t.parse(row.line), row.result);
        EXPECT_EQ(t.qualifier(), row.qualifier);
        EXPECT_STREQ(t, row.text);
        EXPECT_EQ(t.found(), 1u);
    }
}

TEST(ContentTermParse, DisplayLineParsesBack) {
    // Only 1 to 4 are tried, as the <ERROR> label of other qualifiers does not parse. The text
    // starts with a blank of its own, which survives because parse() drops just the one that
    // display() added.
    for (int32_t q = 1; q <= 4; ++q) {
        SCOPED_TRACE(q);
        zstring line;
        ContentTerm back;
        ASSERT_EQ(back.parse(term(q, " two  words\tand a tab").display(line)), 1);
        EXPECT_EQ(back.qualifier(), q);
        EXPECT_STREQ(back, " two  words\tand a tab");
    }
}

// A record is the qualifier and the found mark as 4 little-endian bytes each, then the text length
// in decimal, a blank and the text: 4 + 4 + 1 + 1 + 5 = 15 for "hello". The lengths are given
// because the zero bytes would end the literal early. The literals are split because \0 followed
// directly by the digit 5 would be read as one octal escape.
TEST(ContentTermRecord, ExactBytes) {
    EXPECT_EQ(bytes_of(term(1, "hello")), std::string("\x01\0\0\0\0\0\0\0"
                                                      "5 hello",
                                                      15));
    EXPECT_EQ(bytes_of(term(2, "", 1)), std::string("\x02\0\0\0\x01\0\0\0"
                                                    "0 ",
                                                    10));
    EXPECT_EQ(bytes_of(term(-2, "a")), std::string("\xfe\xff\xff\xff\0\0\0\0"
                                                   "1 a",
                                                   11));
}

TEST(ContentTermRecord, ListReadsBackUnchanged) {
    TermList list;
    list[0] = term(2, "");
    // The text is read by its length, so leading blanks, tabs and line breaks cannot end it early.
    // The empty text in front checks that the next record starts right after "0 ".
    list[1] = term(1, " lead\tand\r\nbreaks ", 1);
    list[2] = term(3, "gamma");
    // An unknown negative qualifier and the largest 32-bit mark must come back as stored, neither
    // corrected nor refused.
    list[3] = term(-7, "odd qualifier", 0xFFFFFFFFu);
    std::ostringstream out;
    list.write(out);
    std::istringstream in(out.str());
    TermList back;
    back.read(in);
    EXPECT_FALSE(in.fail());
    ASSERT_EQ(back.count(), list.count());
    for (unsigned i = 0; i < list.count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back[i].qualifier(), list[i].qualifier());
        EXPECT_EQ(back[i].found(), list[i].found());
        EXPECT_STREQ(back[i], list[i]);
    }
}

TEST(ContentTermRecord, CutShortAtAnyByteFailsTheStream) {
    const std::string whole = bytes_of(term(1, "hello", 1));
    // The record has 15 bytes, so the cuts fall in the qualifier (0 to 3), the found mark (4 to
    // 7), the length and its blank (8 and 9) and the text (10 to 14).
    for (std::size_t n = 0; n < whole.size(); ++n) {
        SCOPED_TRACE(n);
        std::istringstream in(whole.substr(0, n));
        ContentTerm t = term(4, "before");
        t.read(in);
        EXPECT_TRUE(in.fail());
        // Only the counted text may have been replaced; the numbers stay.
        EXPECT_EQ(t.qualifier(), 4);
        // From n = 8 on, both numbers have been read in full as 1 and 1, yet the term must still
        // show 4 and 0. read() may therefore store them only once the text has been read as well.
        EXPECT_EQ(t.found(), 0u);
    }
}

// A found must-not (3) gives 0 whatever else was found. Otherwise, if there are musts (1), all of
// them have to be found and the cans (2) do not matter. Without musts, one found can is enough. A
// list of absent must-nots passes, but a lone qualifier 4 gives 0 even with its mark set.
TEST(TermsVerdict, DecidesFromTheFoundMarks) {
    struct Term {
        int32_t qualifier;
        bool found;
    };
    const struct {
        const char* name;
        std::vector<Term> terms;
        int verdict;
        bool early;
    } rows[] = {
        {"empty list passes", {}, 1, false},
        {"two musts, both found", {{1, true}, {1, true}}, 1, false},
        {"two musts, one found", {{1, true}, {1, false}}, 0, false},
        {"two cans, second found", {{2, false}, {2, true}}, 1, false},
        {"two cans, none found", {{2, false}, {2, false}}, 0, false},
        {"must and must-not, both found", {{1, true}, {3, true}}, 0, true},
        {"must and must-not, must found", {{1, true}, {3, false}}, 1, false},
        {"must-not only, absent", {{3, false}}, 1, false},
        {"must-not only, present", {{3, true}}, 0, true},
        {"can and must-not, neither found", {{2, false}, {3, false}}, 0, false},
        {"must-not found after a found must", {{1, true}, {2, true}, {3, true}}, 0, true},
        {"must found, can absent", {{1, true}, {2, false}}, 1, false},
        {"can found, must absent", {{1, false}, {2, true}}, 0, false},
        {"everything found alone", {{4, true}}, 0, false},
        {"everything with found can", {{4, false}, {2, true}}, 1, false},
        {"everything, nothing found", {{4, false}}, 0, false},
        {"must-nots absent, nothing found", {{3, false}, {3, false}}, 1, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TermList terms;
        for (unsigned i = 0; i < row.terms.size(); ++i)
            terms[i] = term(row.terms[i].qualifier, "t", row.terms[i].found ? 1 : 0);
        EXPECT_EQ(terms_verdict(terms), row.verdict);
        // Only a found must-not settles the result early, since no later find can undo it. A
        // missing must is not early, because it may still turn up.
        EXPECT_EQ(terms_decided_early(terms), row.early);
    }
}
