// SPDX-License-Identifier: MIT
#include "engine/TermScanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Keeps the hits in the order the scanner reports them and gives every hit the same answer. The
// default lets all keys go on; SinkAnswers changes it and counts how many hits still arrive.
class Recorder : public MatchSink {
public:
    // The end is the byte offset just past the match, counted from the start of the stream and not
    // of the chunk: "cat" at the very start ends at 3.
    std::vector<std::pair<unsigned, uint64_t>> hits; // (key, end)
    int answer = keep_going;
    int on_hit(const MatchHit& hit) override {
        hits.emplace_back(hit.key, hit.end);
        return answer;
    }
};

// Rows fill this by position, so {"Cat", true, false, true} is an expression that matches case but
// not whole words. Swapping two of the flags here would still compile and change what the rows
// test.
struct Key {
    std::string text;
    bool regex = false;
    bool whole_word = false;
    bool match_case = false;
};

// Feeds the data in chunks of `chunk` bytes (0: one chunk); the ends of every
// key's hits, by key.
std::vector<std::vector<uint64_t>> ends_of(const std::vector<Key>& keys, const std::string& data,
                                           std::size_t chunk = 0, TermScanner* out = nullptr) {
    // A caller's own scanner can carry a line limit in and line_too_long() out. It should come
    // without keys, as the numbers given below start at 0.
    TermScanner local;
    TermScanner& s = out ? *out : local;
    for (unsigned k = 0; k < keys.size(); ++k) {
        const zstring text{std::string_view(keys[k].text)};
        if (keys[k].regex)
            s.add_expression(text, static_cast<int>(k), keys[k].whole_word, keys[k].match_case);
        else
            s.add_literal(text, static_cast<int>(k), keys[k].whole_word, keys[k].match_case);
    }
    Recorder r;
    s.begin_stream();
    // Empty data makes the step 0, which cannot loop forever because the loop is then never
    // entered.
    const std::size_t step = chunk == 0 ? data.size() : chunk;
    for (std::size_t at = 0; at < data.size(); at += step)
        s.feed(data.data() + at, std::min(step, data.size() - at), r);
    // Some hits hang on what follows them: the last "cat" of "concat cat" could still become
    // "cats" in another chunk. Only the end of the stream settles that, so hits may arrive here
    // too.
    s.end_stream(r);
    std::vector<std::vector<uint64_t>> out_ends(keys.size());
    for (const auto& [key, end] : r.hits)
        out_ends[key].push_back(end);
    // The key numbers index the result, so a key without hits keeps an empty list in its place.
    return out_ends;
}

using Ends = std::vector<std::vector<uint64_t>>;

TEST(TermScanner, Expressions) {
    struct Row {
        const char* name;
        Key key;
        std::string data;
        std::vector<uint64_t> want; // ends of the hits
    };
    // Offsets count bytes, not characters. In the Unicode whole word row the first letter takes
    // bytes 0 and 1 and makes the PowerPC after it part of a longer word; the ideographic comma
    // takes bytes 10 to 12 and is no word character, so PowerPC at 13 to 19 hits and ends at 20.
    const Row rows[] = {
        {"alternation", {"cat|dog", true}, "a dog, a cat", {5, 12}},
        {"anchors stand at line ends", {"^cat$", true}, "cat\nx cat\ncat", {3, 13}},
        {"a class does not cross a line end", {"a[^x]b", true}, "a\nb a-b", {7}},
        {"a pattern with \\n may cross one", {"a\\nb", true}, "a\nb a\nb", {3, 7}},
        {"no blank folding", {"a b", true}, "a  b a b", {8}},
        {"case folds by Unicode", {"\xc3\xa9t\xc3\xa9", true}, "\xc3\x89T\xc3\x89", {5}},
        {"match case", {"Cat", true, false, true}, "cat Cat", {7}},
        {"(?-i) in the pattern", {"(?-i)Cat", true}, "cat Cat", {7}},
        {"whole word retries after a part of a word", {"cat", true, true}, "concat cat", {10}},
        {"whole word by Unicode characters",
         {"PowerPC", true, true},
         "\xc3\xa9PowerPC \xe3\x80\x81PowerPC\xe3\x80\x81",
         {20}},
        {"whole word keeps a match that ends in punctuation", {"cat\\.", true, true}, "cat.x", {4}},
        {"literal whole word and match case", {"Cat", false, true, true}, "Cat cat Cats", {3}},
        {"literal folds blanks", {"a b", false}, "a\n\tb", {4}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Chunks of one byte cut every longer match and every multi-byte character apart, and the
        // ends must still be those of the uncut data.
        for (std::size_t chunk : {std::size_t{0}, std::size_t{1}, std::size_t{3}}) {
            SCOPED_TRACE("chunk " + std::to_string(chunk));
            EXPECT_EQ(ends_of({row.key}, row.data, chunk), Ends{row.want});
        }
    }
}

// A line cut by a chunk's end is searched whole, and hits keep their stream
// offsets.
TEST(TermScanner, LinesAcrossChunks) {
    // The second line starts at 11 and "half-line" at 18, so "half" ends at 22 and "half-line" at
    // 27; "third" starts at 33 and ends at 38.
    const std::string data = "first line\nsecond half-line here\nthird\n";
    for (std::size_t chunk = 1; chunk <= data.size(); ++chunk) {
        SCOPED_TRACE("chunk " + std::to_string(chunk));
        EXPECT_EQ(ends_of({{"half-line", true}, {"^third$", true}, {"half", false}}, data, chunk),
                  (Ends{{27}, {38}, {22}}));
    }
}

TEST(TermScanner, LineLongerThanTheLimitEndsTheExpressions) {
    // The first line has 101 bytes, over the limit of 50 but under 200. "needle" starts at 102 and
    // ends at 108. Its own line is short, yet the expression misses it, because the long line
    // before has ended the expressions for the rest of the stream.
    const std::string data = "x" + std::string(100, 'a') + "\nneedle\n";
    TermScanner s;
    s.set_line_limit(50);
    const Ends ends = ends_of({{"ne+dle", true}, {"needle", false}}, data, 16, &s);
    EXPECT_TRUE(s.line_too_long());
    EXPECT_EQ(ends, (Ends{{}, {108}}));

    TermScanner roomy;
    roomy.set_line_limit(200);
    EXPECT_EQ(ends_of({{"ne+dle", true}}, data, 16, &roomy), Ends{{108}});
    EXPECT_FALSE(roomy.line_too_long());

    // A literal written as an expression streams through, as literal keys do.
    TermScanner literal;
    literal.set_line_limit(50);
    EXPECT_EQ(ends_of({{"needle", true}}, data, 16, &literal), Ends{{108}});
    EXPECT_FALSE(literal.line_too_long());
}

// An expression that is a plain literal takes the literal keys' way; its hits
// are RE2's all the same (the oracle: the same pattern in a group, which
// RE2 searches itself). k and s keep RE2's Unicode folding.
TEST(TermScanner, PlainLiteralExpressionsMatchAsRE2Does) {
    // The literal is split after \xaa because the "e" that follows is a hex digit and would be
    // read as part of the escape.
    const std::string data = "powerpc POWERPC PowerPCs xPowerPC\n\xe2\x84\xaa"
                             "ernel \xc5\xbf"
                             "ystem KERNEL a-b.c a-b\tc";
    const struct {
        const char* name;
        const char* pattern;
        std::size_t folded; // hits folded, not whole word: the rows are not empty
    } rows[] = {
        {"letters", "PowerPC", 4},
        {"digits and punctuation", "a-b", 2},
        {"k: the Kelvin sign folds to it", "kernel", 2},
        {"s: the long s folds to it", "system", 1},
        {"a dot is special: it takes the tab too", "a-b.c", 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        for (const bool whole : {false, true})
            for (const bool match_case : {false, true}) {
                SCOPED_TRACE(std::string(whole ? "whole word " : "") +
                             (match_case ? "match case" : "folded"));
                // PowerPC has 7 letters, so with chunks of 5 bytes each of its matches crosses a
                // chunk's end.
                const Ends fast = ends_of({{row.pattern, true, whole, match_case}}, data, 5);
                const Ends re2 = ends_of(
                    {{std::string("(?:") + row.pattern + ")", true, whole, match_case}}, data, 5);
                EXPECT_EQ(fast, re2);
                if (!whole && !match_case) {
                    EXPECT_EQ(fast[0].size(), row.folded);
                }
            }
    }
}

TEST(TermScanner, SinkAnswers) {
    TermScanner s;
    s.add_expression(zstring("a"), 0, false, false);
    s.add_literal(zstring("b"), 1, false, true);
    const std::string data = "a b a b\n";
    Recorder dropping;
    dropping.answer = MatchSink::drop_key;
    s.begin_stream();
    // The data holds four possible hits, but each key is dropped at its first, which leaves two.
    // Running out of keys is not a stop: both calls still return 1.
    EXPECT_EQ(s.feed(data.data(), data.size(), dropping), 1);
    EXPECT_EQ(s.end_stream(dropping), 1);
    EXPECT_EQ(dropping.hits.size(), 2u);

    Recorder stopping;
    stopping.answer = MatchSink::stop;
    // A new stream brings dropped keys back; otherwise there would be no hit here to answer with
    // stop, and feed() would not return 0.
    s.begin_stream();
    EXPECT_EQ(s.feed(data.data(), data.size(), stopping), 0);
    EXPECT_EQ(stopping.hits.size(), 1u);
}

TEST(TermScanner, BadExpressions) {
    struct Row {
        const char* name;
        const char* pattern;
        const char* message;
    };
    // A message is the pattern, a colon and the reason RE2 gives. In the last row each repetition
    // is within the size RE2 accepts, so it parses and fails only when compiled.
    const Row rows[] = {
        {"unclosed group", "(abc", "(abc: missing ): (abc"},
        {"bad range", "[z-a]", "[z-a]: invalid character class range: z-a"},
        {"repetition too big", "a{2000}", "a{2000}: invalid repetition size: {2000}"},
        {"too big for the memory budget", "\\pL{1000}\\pL{1000}\\pL{1000}",
         "\\pL{1000}\\pL{1000}\\pL{1000}: pattern too large - compile failed"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        zstring message;
        EXPECT_EQ(check_expression(zstring(row.pattern), false, message), 0);
        EXPECT_EQ(std::string(message.bytes()), row.message);
        // Kept, never hits, and the rest of the keys work.
        EXPECT_EQ(ends_of({{row.pattern, true}, {"x", false}}, "abc x"), (Ends{{}, {5}}));
    }
    zstring message;
    EXPECT_EQ(check_expression(zstring("a+b"), false, message), 1);
}

} // namespace
