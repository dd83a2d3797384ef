// SPDX-License-Identifier: MIT
#include "search/ContentsLine.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

// Assigning to the index equal to count() adds one element at the end, so the words keep their
// order.
WordList list_of(std::initializer_list<const char*> words) {
    WordList list;
    for (const char* w : words)
        list[list.count()] = w;
    return list;
}

// A failed ASSERT leaves only this helper, not the calling test. It has to come first, so that the
// loop does not read past the end of a shorter list.
void expect_words(const WordList& got, const WordList& want) {
    ASSERT_EQ(got.count(), want.count());
    for (unsigned i = 0; i < want.count(); ++i)
        EXPECT_STREQ(got[i], want[i]) << "word " << i;
}

const std::string blanks29(29, ' ');

} // namespace

// "not" counts only before the first '>', so " <must contain> is not here" stays positive. Without
// a '>' the whole line is the text and positive keeps its value, here the 0 of a new object.
TEST(ContentsLineText, SetTextAndWords) {
    const struct {
        const char* name;
        const char* line;
        int32_t positive;
        const char* word;
    } rows[] = {
        {"must", " <must contain> old report", 1, "old report"},
        {"must not", " <must not contain> old", 0, "old"},
        {"not inside the text", " <must contain> is not here", 1, "is not here"},
        {"no >: whole text, positive untouched", "plain words", 0, "plain words"},
        {"later > in the text", " <must contain> a>b", 1, "a>b"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ContentsLine d;
        EXPECT_EQ(d.set_text(row.line), 1);
        EXPECT_EQ(d.state(), ContentsLine::state_line);
        EXPECT_EQ(d.positive(), row.positive);
        zstring text;
        EXPECT_EQ(d.get_text(text), 1);
        EXPECT_STREQ(text, row.line);
        // words() must replace these entries. It also returns a plain text as one word, so "old
        // report" is not split at the blank.
        WordList w = list_of({"stale", "entries"});
        EXPECT_EQ(d.words(w), 1);
        expect_words(w, list_of({row.word}));
    }
}

TEST(ContentsLineText, EmptyAndCleared) {
    ContentsLine d;
    d.set_text(" <must contain> x");
    d.clear();
    EXPECT_EQ(d.state(), ContentsLine::state_empty);
    EXPECT_EQ(d.positive(), 0);
    // The two getters treat an empty line differently: get_text() returns 0 and leaves its
    // argument alone, whereas words() returns 0 and empties the list.
    zstring out("untouched");
    EXPECT_EQ(d.get_text(out), 0);
    EXPECT_STREQ(out, "untouched");
    WordList w = list_of({"stale"});
    EXPECT_EQ(d.words(w), 0);
    EXPECT_EQ(w.count(), 0u);
}

// After the tab come the word count and a blank, then each word as length, blank and text with
// nothing between words: "2 5 alpha4 beta". A vertical tab and two signs follow, first any_word
// and then inner_words, + for 1 and - for 0.
TEST(WordListTermWords, BuildsTheWordListTextByteForByte) {
    WordListTerm d;
    d.set_any_word(1);
    d.set_inner_words(0);
    EXPECT_EQ(d.set_words(list_of({"alpha", "beta"})), 1);
    EXPECT_EQ(std::string(d.text()), "ENHANCE(alpha, beta)" + blanks29 + "\t2 5 alpha4 beta\v+-");

    d.set_any_word(0);
    d.set_inner_words(1);
    d.set_words(list_of({"one word"}));
    EXPECT_EQ(std::string(d.text()), "ENHANCE(one word)" + blanks29 + "\t1 8 one word\v-+");

    // An empty list still gives a complete text with the count 0, and the switches set earlier
    // stay in force.
    d.set_words(WordList());
    EXPECT_EQ(std::string(d.text()), "ENHANCE()" + blanks29 + "\t0 \v-+");
}

// Words are taken from the counted part after the tab, not from the readable part in parentheses.
// That is why commas, parentheses, tabs and vertical tabs inside a word do no harm: the length
// says where the word ends.
TEST(WordListTermWords, WordsComeBackFromTheTextAndTheDisplayLine) {
    const struct {
        const char* name;
        WordList words;
    } rows[] = {
        {"two words", list_of({"alpha", "beta"})},
        {"blanks and a comma", list_of({" a, b ", "c  d"})},
        {"tab, vertical tab and line break in words", list_of({"a\tb", "v\vt", "x\r\ny"})},
        {"closing parenthesis", list_of({"f(x)", ")"})},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        WordListTerm built;
        built.set_words(row.words);
        WordList got;
        EXPECT_EQ(built.words(got), 1);
        expect_words(got, row.words);

        // The dialog line (label first) and a term's stored text alike.
        for (const zstring& line : {zstring(" <must contain> ") + built.text(), built.text()}) {
            // got still holds the words of the call before, so a words() that added to the list
            // would double the count here.
            WordListTerm shown;
            shown.set_text(line);
            EXPECT_EQ(shown.state(), ContentsLine::state_word_list);
            EXPECT_EQ(shown.words(got), 1);
            expect_words(got, row.words);
        }
    }
}

TEST(WordListTermWords, SetTextRestoresTheSwitches) {
    for (int32_t any = 0; any <= 1; ++any) {
        for (int32_t inner = 0; inner <= 1; ++inner) {
            SCOPED_TRACE(testing::Message() << "any " << any << " inner " << inner);
            WordListTerm built;
            built.set_any_word(any);
            built.set_inner_words(inner);
            // The second word contains a vertical tab, so the text ends in "3 v\vt\v+-" or the
            // like. The switches follow the last vertical tab; reading after the first one would
            // meet "t".
            built.set_words(list_of({"alpha", "v\vt"}));
            WordListTerm back;
            // Starting with both switches reversed makes sure that the values checked below come
            // from set_text().
            back.set_any_word(1 - any);
            back.set_inner_words(1 - inner);
            back.set_text(zstring(" <must not contain> ") + built.text());
            EXPECT_EQ(back.any_word(), any);
            EXPECT_EQ(back.inner_words(), inner);
            EXPECT_EQ(back.positive(), 0);
        }
    }
}

TEST(WordListTermWords, OtherLines) {
    const struct {
        const char* name;
        const char* line;
        int32_t state;
        int32_t any_word;
        int32_t inner_words;
        int words_result;
        WordList words;
    } rows[] = {
        {"plain term", " <must contain> old", 1, 1, 0, 1, list_of({"old"})},
        {"tab without a list", " <must contain> a\tb", 1, 1, 0, 0, WordList()},
        {"list cut short", "ENHANCE(a, b)\t2 1 a5 bc", 1, 1, 0, 1, list_of({"a"})},
        {"vertical tab at the very end", "x\t1 1 a\v", 3, 0, 0, 1, list_of({"a"})},
        {"one switch only", "x\t1 1 a\v+", 3, 1, 0, 1, list_of({"a"})},
        {"huge count", "x\t4000000000 1 a", 1, 1, 0, 1, list_of({"a"})},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        WordListTerm d;
        // These are the opposite of the defaults 1 and 0, so rows that expect 1 and 0 show that a
        // line without a vertical tab resets the switches. With a vertical tab, a missing sign
        // counts as 0.
        d.set_any_word(0);
        d.set_inner_words(1);
        d.set_text(row.line);
        EXPECT_EQ(d.state(), row.state);
        EXPECT_EQ(d.any_word(), row.any_word);
        EXPECT_EQ(d.inner_words(), row.inner_words);
        WordList got = list_of({"stale"});
        // A damaged list gives the words that are whole. In "2 1 a5 bc" the second word claims 5
        // characters but only 2 are left, so just "a" is returned. A count of 4000000000 likewise
        // ends where the text does. A tab with no count after it gives 0 and an empty list.
        EXPECT_EQ(d.words(got), row.words_result);
        expect_words(got, row.words);
    }
}

TEST(WordListTermWords, ClearSetsTheDefaultSwitches) {
    WordListTerm d;
    d.set_any_word(0);
    d.set_inner_words(1);
    d.set_words(list_of({"a"}));
    d.clear();
    EXPECT_EQ(d.any_word(), 1);
    EXPECT_EQ(d.inner_words(), 0);
    EXPECT_EQ(d.state(), ContentsLine::state_empty);
    EXPECT_TRUE(d.text().empty());
    // The text must be a stored one. Unlike set_text(), this check does not skip a label in front,
    // and the readable part without the list behind it is not enough.
    EXPECT_TRUE(is_word_list_text(zstring("ENHANCE(a)") + blanks29.c_str() + "\t1 1 a\v+-"));
    EXPECT_FALSE(is_word_list_text(" <must contain> ENHANCE(a)"));
    EXPECT_FALSE(is_word_list_text("ENHANCE(a) without the list"));
}

// A term's word list is a stored list too: no more words than any stored list
// may hold are built from it, however many it holds.
TEST(WordListTermWords, NoMoreThanAStoredListHolds) {
    // Held in 64 bits, so that limit + 1 cannot wrap round to 0 if the maximum is a full 32-bit
    // value.
    const unsigned long long limit = WordList::max_elements;
    std::string line = "x\t" + std::to_string(limit + 1) + ' ';
    // The <= is meant: it adds limit + 1 words, matching the count in front, so exactly one word
    // is too many.
    for (unsigned long long i = 0; i <= limit; ++i)
        line += "1 w";
    WordListTerm d;
    d.set_text(zstring(line));
    WordList got;
    // Going over the limit is not an error: words() still returns 1 and keeps the first words up
    // to the limit.
    EXPECT_EQ(d.words(got), 1);
    EXPECT_EQ(got.count(), limit);
    EXPECT_STREQ(got[0], "w");
}
