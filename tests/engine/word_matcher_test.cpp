// SPDX-License-Identifier: MIT
#include "engine/WordMatcher.h"

#include "engine/WordCharacters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// ---- The plain algorithm, kept as simple as it can be: the oracle. ----

// Whether the oracle compares letters exactly; set per random row.
bool oracle_match_case = false;

// Maps a byte to the value that comparisons use. Tab, line feed, vertical tab and carriage return
// join the space at 32, while form feed (12) stays itself. Lower-case ASCII becomes upper case
// unless case counts, so 'a' (97) gives 65.
int fold(char c) {
    const auto b = static_cast<unsigned char>(c);
    if (b == 9 || b == 10 || b == 11 || b == 13)
        return 32;
    if (!oracle_match_case && b >= 'a' && b <= 'z')
        return b - 32;
    // The explicit signed cast gives the same result whether plain char is signed or not: 0xE9
    // becomes -23 and 0xFF becomes -1, the value plain_match refuses on either side.
    return static_cast<signed char>(c);
}

const unsigned char* bytes(const std::string& s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

// The word character that begins at i, or ends just before i.
bool word_at(const std::string& s, std::size_t i) {
    // Comparing with 1 also turns away -1, so a sequence cut off by the end of the data counts as
    // no word character. The size test comes first because i may equal s.size().
    return i < s.size() && word_character_at(bytes(s) + i, s.size() - i) == 1;
}
// At i == 0 the range is empty and the result is false, so the start of the data is a word edge.
bool word_before(const std::string& s, std::size_t i) {
    return word_character_before(bytes(s), bytes(s) + i);
}

// plain_match needs the text with single blanks. Keys handed to the matcher itself may still hold
// blank runs, as the "new  york" hand case does.
struct PlainKey {
    std::string text; // blank runs already made single
    int id;
    bool whole_word;
};

// Keeps the first blank of each run as it stands, so "a\t\n b" becomes "a\tb". Without this step
// plain_match would refuse such a key, because it counts a run as one step but compares the count
// with the key's size in bytes.
std::string single_blanks(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (fold(c) == 32 && !out.empty() && fold(out.back()) == 32)
            continue;
        out += c;
    }
    return out;
}

// Compares the key at p, step by step; gives the end a stream reports (one
// past the last byte, or past the first blank of a final blank run), or -1.
long plain_match(const std::string& data, std::size_t p, const std::string& key) {
    const std::size_t n = data.size();
    // A zero byte ends the data just as its size does, so no match can cross one.
    auto ended = [&](std::size_t i) { return i >= n || data[i] == 0; };
    if (ended(p))
        return -1;
    // Counts compared steps, not data bytes: a whole blank run in the data is one step.
    std::size_t m = 0;
    std::size_t q = 0;
    std::size_t last = p;
    while (!ended(p) && q < key.size()) {
        // Taken before the blank run is skipped, so it marks the first byte of the last step
        // rather than the run's last blank.
        last = p;
        const int x = fold(data[p]);
        if (x == 32)
            while (p + 1 < n && fold(data[p + 1]) == 32)
                ++p;
        const int y = fold(key[q]);
        if (y == 32)
            while (q + 1 < key.size() && fold(key[q + 1]) == 32)
                ++q;
        // The -1 tests are needed besides x != y: 0xFF folds to -1 on both sides and would
        // otherwise match itself.
        if (x == -1 || y == -1 || x != y)
            return -1;
        ++m;
        ++p;
        ++q;
    }
    // The data ended before the key did. For "abc" at position 1 of "xab" two steps succeeded out
    // of three, so there is no match.
    if (m < key.size())
        return -1;
    // An empty key matches wherever the data has not ended, and its end is one past that byte.
    // This must come before the loop below, which relies on a last compared byte.
    if (key.empty())
        return static_cast<long>(p + 1);
    // A hit that ends in a blank run ends at the run's first blank.
    while (fold(data[last]) == 32 && last > 0 && fold(data[last - 1]) == 32)
        --last;
    // The loop above matters for a key that is a single blank. In "a   b" it matches at 1, 2 and
    // 3, and each time the end comes out as 2, so a stream counts the run once.
    return static_cast<long>(last + 1);
}

// A whole word must not touch word characters where the key ends in one.
bool plain_whole_word(const std::string& data, std::size_t p, long end, const std::string& key) {
    if (key.empty())
        return true;
    // Looks at the key's own first character before the data. The key ".x" may therefore follow a
    // letter, as in "a.x".
    if (word_at(key, 0) && word_before(data, p))
        return false;
    // The end is one past the last matched byte, so it is also the index of the character that
    // follows. In "b.xy" the key ".x" ends at 4, where 'y' makes the match fail.
    const auto e = static_cast<std::size_t>(end);
    if (word_before(key, key.size()) && word_at(data, e))
        return false;
    return true;
}

struct Hit {
    std::size_t position; // block position, or stream end
    // Index of the key in the order of adding, not its id, since several keys may share an id.
    unsigned key;
    bool operator==(const Hit& o) const { return position == o.position && key == o.key; }
    // Orders by position and then by key index, the same order in which the nested loops of
    // plain_hits produce block hits.
    bool operator<(const Hit& o) const {
        return position != o.position ? position < o.position : key < o.key;
    }
};

// Lets gtest print a hit in readable form when two hit lists differ.
std::ostream& operator<<(std::ostream& out, const Hit& h) {
    return out << "(" << h.position << ", key " << h.key << ")";
}

// Every position, every key in order: block hits by position; or, for a
// stream, one hit per occurrence, by its end.
std::vector<Hit> plain_hits(const std::string& data, const std::vector<PlainKey>& keys,
                            bool by_end) {
    std::vector<Hit> hits;
    for (std::size_t p = 0; p < data.size(); ++p)
        for (unsigned k = 0; k < keys.size(); ++k) {
            const long end = plain_match(data, p, keys[k].text);
            if (end >= 0 && (!keys[k].whole_word || plain_whole_word(data, p, end, keys[k].text)))
                hits.push_back({by_end ? static_cast<std::size_t>(end) : p, k});
        }
    // Several starts can share one end. The key " b" in "a   b" matches at 1, 2 and 3, which are
    // three block hits, but all of them end at 5 and make one stream hit.
    if (by_end) {
        // std::unique removes only neighbouring duplicates, so the sort has to come first.
        std::sort(hits.begin(), hits.end());
        hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
    }
    return hits;
}

// ---- Driving the matcher. ----

std::vector<Hit> block_hits(WordMatcher& m, const std::string& data) {
    std::vector<Hit> hits;
    // search gives the first hit and next_hit each later one until -1. position() and key_index()
    // describe the current hit, so they are read before the next call. The hits are not sorted
    // here, which makes their order part of what the tests check.
    for (int id = m.search(data.data(), static_cast<unsigned>(data.size())); id != -1;
         id = m.next_hit()) {
        EXPECT_EQ(id, m.key(m.key_index()).id());
        hits.push_back({m.position(), m.key_index()});
        // Ends the loop if the matcher never returns -1. The largest random profile can give at
        // most 200 positions times 40 keys, or 8000 hits, far below this bound.
        if (hits.size() > 100000)
            break;
    }
    return hits;
}

// Keeps the hits in the order they are reported and gives the same answer to each one, so a test
// chooses between going on, dropping keys and stopping by setting `answer` before it feeds.
class Recorder : public MatchSink {
public:
    std::vector<Hit> hits;
    std::vector<int> ids;
    int answer = keep_going;
    int on_hit(const MatchHit& hit) override {
        // A stream hit is known by its end, so Hit::position holds an end offset here, as in
        // plain_hits with by_end set.
        hits.push_back({static_cast<std::size_t>(hit.end), hit.key});
        ids.push_back(hit.id);
        return answer;
    }
};

// Feeds the data in chunks that end at the cuts, then the rest in a last chunk, which may be
// empty. The cuts must ascend and stay within the data, because cut - from is unsigned and would
// wrap around.
std::vector<Hit> stream_hits(WordMatcher& m, const std::string& data,
                             const std::vector<std::size_t>& cuts,
                             int answer = MatchSink::keep_going) {
    Recorder r;
    r.answer = answer;
    m.begin_stream();
    std::size_t from = 0;
    for (std::size_t cut : cuts) {
        m.feed(data.data() + from, cut - from, r);
        from = cut;
    }
    m.feed(data.data() + from, data.size() - from, r);
    // Needed for a whole word at the very end of the data: its hit waits for the next character,
    // and only the end of the stream settles that there is none.
    m.end_stream(r);
    // In order, but a whole word whose next character a chunk's end cuts may
    // come up to three bytes late.
    std::size_t latest = 0;
    for (const Hit& h : r.hits) {
        // A UTF-8 character has at most four bytes, so at most three can arrive while it is still
        // incomplete. A hit ending at 5 may thus follow one ending at 8, but not one ending at 9.
        EXPECT_GE(h.position + 3, latest);
        latest = std::max(latest, h.position);
    }
    // Puts late hits in the order of plain_hits. Duplicates are kept on purpose, so a hit reported
    // twice still makes the comparison fail.
    std::sort(r.hits.begin(), r.hits.end());
    return r.hits;
}

// Adds the keys in order, so a key's index in the vector is its index in the matcher as long as
// none is refused. c_str() ends at the first zero byte, so a key text must not contain one.
void add_keys(WordMatcher& m, const std::vector<PlainKey>& keys) {
    for (const PlainKey& k : keys)
        m.add_key(k.text.c_str(), k.id, k.whole_word);
}

// ---- Hand cases. ----

struct BlockRow {
    const char* name;
    std::vector<PlainKey> keys;
    std::string data;
    std::vector<Hit> want; // (position, key index)
};

TEST(WordMatcherBlock, HandCases) {
    using S = std::string;
    // Data with a zero byte is built with an explicit length, since a plain literal would end
    // there. Literals such as "\xff" "a\xff" are split because 'a' is a hex digit and would be
    // read as part of the escape.
    const BlockRow rows[] = {
        {"key inside a longer word, any case", {{"cat", 7, false}}, "Concatenate", {{3, 0}}},
        {"phrase across a line end and blanks", {{"new york", 0, false}}, "new\n  york", {{0, 0}}},
        {"two blanks in a key match one", {{"new  york", 0, false}}, "new york", {{0, 0}}},
        {"two keys at one position, key order",
         {{"a", 0, false}, {"ab", 1, false}},
         "ab",
         {{0, 0}, {0, 1}}},
        {"key order is add order, not length",
         {{"ab", 0, false}, {"a", 1, false}},
         "xab",
         {{1, 0}, {1, 1}}},
        {"a zero byte ends the data", {{"cat", 0, false}}, S("ca\0t cat", 8), {{5, 0}}},
        {"the block end ends the data", {{"abc", 0, false}}, "xab", {}},
        {"0xFF in a key never matches", {{"a\xff", 0, false}}, "a\xff", {}},
        {"0xFF in the data never matches",
         {{"a", 0, false}},
         "\xff"
         "a\xff",
         {{1, 0}}},
        {"form feed is not a blank", {{"a b", 0, false}}, "a\fb", {}},
        {"tab, carriage return, vertical tab are blanks",
         {{"a b", 0, false}},
         "a\t\r\v b",
         {{0, 0}}},
        {"empty key hits every non-zero byte", {{"", 0, false}}, S("a\0\xff", 3), {{0, 0}, {2, 0}}},
        {"leading blank hits every byte of the run",
         {{" b", 0, false}},
         "a   b",
         {{1, 0}, {2, 0}, {3, 0}}},
        {"trailing blank hits once", {{"a ", 0, false}}, "a   b", {{0, 0}}},
        {"overlapping occurrences", {{"aa", 0, false}}, "aaaa", {{0, 0}, {1, 0}, {2, 0}}},
        {"bytes above 127 are not folded", {{"\xe9t", 0, false}}, "\xc9T \xe9T", {{3, 0}}},
        {"whole word found between punctuation", {{"cat", 0, true}}, "a cat.", {{2, 0}}},
        {"whole word not found inside a word",
         {{"cat", 0, true}},
         "concatenate cats _cat cat\xc3\xa9",
         {}},
        {"whole word at the block edges and at a zero byte",
         {{"cat", 0, true}},
         S("cat\0cat", 7),
         {{0, 0}, {4, 0}}},
        {"whole word only checks word edges of the key", {{".x", 0, true}}, "a.x b.xy", {{1, 0}}},
    };
    for (const BlockRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Skipping may change only how the matcher walks the data, never its hits, so both
        // settings share one expected list.
        for (bool skip : {false, true}) {
            WordMatcher m;
            m.set_skipping(skip);
            add_keys(m, row.keys);
            EXPECT_EQ(block_hits(m, row.data), row.want);
        }
    }
}

// Whole words by Unicode word characters: ASCII, Latin-1 bytes (not UTF-8,
// so no word character), UTF-8 letters and marks, CJK punctuation and
// ideographs.
TEST(WordMatcherBlock, WholeWordsByCharacter) {
    struct Row {
        const char* name;
        const char* key;
        std::string data;
        std::vector<unsigned> want; // positions
    };
    // Positions count bytes, not characters. In the row with the key of UTF-8 letters, the first
    // occurrence starts at 1 and is refused because 'M' stands before it; the second starts at 7,
    // after a blank.
    const Row rows[] = {
        {"ASCII punctuation and edges", "cat", "cat,cat_ (cat)", {0, 10}},
        {"ASCII digit is a word character", "cat", "cat9 9cat cat", {10}},
        {"Latin-1 byte beside it is not UTF-8",
         "cat",
         "\xe9"
         "cat cat\xe9",
         {1, 5}},
        {"UTF-8 letter before",
         "cat",
         "\xc3\xa9"
         "cat cat",
         {6}},
        {"UTF-8 letter after", "cat", "cat\xc3\xa9 cat", {6}},
        {"combining accent after is a mark", "cat", "cat\xcc\x81 cat", {6}},
        {"CJK punctuation around", "PowerPC", "\xe3\x80\x81PowerPC\xe3\x80\x81", {3}},
        {"CJK ideograph is a word character", "PowerPC", "\xe4\xb8\x80PowerPC PowerPC", {11}},
        {"key of UTF-8 letters",
         "\xc3\xbc"
         "ber",
         "M\xc3\xbc"
         "ber \xc3\xbc"
         "ber.",
         {7}},
        {"key that ends in punctuation checks its word end only", "cat.", "cat.x bcat.", {0}},
        {"cut sequence before is no character",
         "cat",
         "\xe4\xb8"
         "cat",
         {2}},
        {"key with a blank run and a letter before",
         "new york",
         "\xc3\xa9new  york new york",
         {12}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WordMatcher m;
        m.add_key(row.key, 0, true);
        std::vector<unsigned> positions;
        for (const Hit& h : block_hits(m, row.data))
            positions.push_back(static_cast<unsigned>(h.position));
        EXPECT_EQ(positions, row.want);
    }
}

TEST(WordMatcherBlock, MatchCase) {
    struct Row {
        const char* name;
        const char* key;
        bool match_case;
        const char* data;
        std::vector<unsigned> want;
    };
    // With exact case, "a b" matches "a\n\tb" at 0 but not "A B" at 5. In the last row the two
    // letters differ only in their second byte, 0x89 against 0xA9, and are not folded together.
    const Row rows[] = {
        {"folded by default", "PowerPC", false, "powerpc POWERPC PowerPC", {0, 8, 16}},
        {"exact when asked", "PowerPC", true, "powerpc POWERPC PowerPC", {16}},
        {"blanks still fold with match case", "a b", true, "a\n\tb A B", {0}},
        {"bytes from 128 up compare exactly either way", "\xc3\xa9", true, "\xc3\x89\xc3\xa9", {2}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WordMatcher m;
        m.set_match_case(row.match_case);
        m.add_key(row.key, 0);
        std::vector<unsigned> positions;
        for (const Hit& h : block_hits(m, row.data))
            positions.push_back(static_cast<unsigned>(h.position));
        EXPECT_EQ(positions, row.want);
    }
}

TEST(WordMatcherBlock, RefusalsAndEmptyInput) {
    WordMatcher m;
    EXPECT_EQ(m.search("abc", 3), -1); // no keys
    EXPECT_EQ(m.next_hit(), -1);
    // search and next_hit return -1 for "no hit", so a key with that id could not be told from the
    // end of the hits. It is refused and leaves the key count at 0.
    EXPECT_EQ(m.add_key("a", -1), 0);
    EXPECT_EQ(m.key_count(), 0u);
    EXPECT_EQ(m.add_key("a", 5), 1);
    EXPECT_EQ(m.search(nullptr, 3), -1);
    EXPECT_EQ(m.search("a", 0), -1);
    EXPECT_EQ(m.search("xa", 2), 5);
    EXPECT_EQ(m.position(), 1u);
    EXPECT_EQ(m.next_hit(), -1);
    // Asking again after the last hit keeps giving -1.
    EXPECT_EQ(m.next_hit(), -1);
}

TEST(WordMatcherBlock, EachBlockStandsAlone) {
    WordMatcher m;
    m.add_key("abc", 0);
    EXPECT_EQ(m.search("xab", 3), -1);
    // The block before ended with "ab". If that partial match were carried over, this "c" would
    // complete the key, which is what a stream does and a block must not.
    EXPECT_EQ(m.search("c", 1), -1);
    EXPECT_EQ(m.search("abc", 3), 0);
}

TEST(WordMatcherKey, PlainComparison) {
    const MatcherKey key("new york", 3, false);
    const std::string hit = "New \r\n York!";
    const std::string zero("new\0york", 8);
    EXPECT_TRUE(key.matches_at(hit.data(), hit.data() + hit.size()));
    // The first six bytes are "New \r\n", so the range ends inside the blank run, before "york"
    // can be compared.
    EXPECT_FALSE(key.matches_at(hit.data(), hit.data() + 6));
    EXPECT_FALSE(key.matches_at(zero.data(), zero.data() + zero.size()));
    EXPECT_EQ(key.fold('\f'), '\f');
    EXPECT_EQ(key.fold('\v'), ' ');
    // The same value as in the oracle's fold, which marks a byte that matches nothing.
    EXPECT_EQ(key.fold('\xff'), -1);
}

// ---- Streams. ----

TEST(WordMatcherStream, HitsStraddleChunks) {
    struct Row {
        const char* name;
        PlainKey key;
        std::vector<std::string> chunks;
        // Ends are counted from the start of the stream, not of the chunk. The chunks "new \n", ""
        // and "\t york" have 5, 0 and 6 bytes, so the hit ends at 11.
        std::vector<std::size_t> ends;
    };
    const Row rows[] = {
        {"split inside the key", {"abc", 0, false}, {"xab", "c"}, {4}},
        {"split inside a blank run", {"new york", 0, false}, {"new \n", "", "\t york"}, {11}},
        {"whole word waits for the next chunk", {"cat", 0, true}, {"a cat", "s cat", "."}, {10}},
        {"whole word at the end of the stream", {"cat", 0, true}, {"a ", "cat"}, {5}},
        {"letter after cut by the chunk's end", {"cat", 0, true}, {"a cat\xc3", "\xa9 x"}, {}},
        {"punctuation after cut by two chunk ends",
         {"cat", 0, true},
         {"a cat\xe3", "\x80", "\x81"},
         {5}},
        {"sequence cut by the stream's end", {"cat", 0, true}, {"a cat\xe3\x80"}, {5}},
        {"letter before in the chunk before",
         {"cat", 0, true},
         {"a \xc3", "\xa9"
                    "cat "},
         {}},
        {"punctuation before in the chunk before",
         {"cat", 0, true},
         {"\xe3\x80", "\x81"
                      "cat "},
         {6}},
        {"zero byte between chunks", {"abc", 0, false}, {"ab", std::string("\0c", 2)}, {}},
        {"leading blank run over three chunks", {" b", 0, false}, {"a ", "   ", " b"}, {7}},
        {"trailing blank ends at the run's first blank", {"a ", 0, false}, {"xa", "  ", " "}, {3}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WordMatcher m;
        m.add_key(row.key.text.c_str(), row.key.id, row.key.whole_word);
        Recorder r;
        m.begin_stream();
        // An empty chunk must also return 1 and leave a match in progress untouched.
        for (const std::string& c : row.chunks)
            EXPECT_EQ(m.feed(c.data(), c.size(), r), 1);
        EXPECT_EQ(m.end_stream(r), 1);
        std::vector<std::size_t> ends;
        // The hits are not sorted first, so they must also arrive in the expected order.
        for (const Hit& h : r.hits)
            ends.push_back(h.position);
        EXPECT_EQ(ends, row.ends);
    }
}

TEST(WordMatcherStream, SinkAnswers) {
    WordMatcher m;
    m.add_key("a", 10);
    m.add_key("", 11);
    m.add_key("b", 12);
    const std::string data = "aab b";

    Recorder dropping;
    dropping.answer = MatchSink::drop_key;
    m.begin_stream();
    EXPECT_EQ(m.feed(data.data(), data.size(), dropping), 1);
    // Each key is reported once: 10 and 11 at the end of the first byte, 12 at the first "b". A
    // dropped key does not affect the others.
    EXPECT_EQ(dropping.ids, (std::vector<int>{10, 11, 12}));

    Recorder stopping;
    stopping.answer = MatchSink::stop;
    m.begin_stream();
    // feed returns 0 once the sink has stopped it. The empty key 11 also ends at offset 1 but
    // comes later in key order, so it is no longer reported.
    EXPECT_EQ(m.feed(data.data(), data.size(), stopping), 0);
    EXPECT_EQ(stopping.ids, (std::vector<int>{10}));
    EXPECT_EQ(m.stream_offset(), 1u);

    // A new stream starts clean: nothing dropped, offsets from 0.
    Recorder all;
    m.begin_stream();
    m.feed(data.data(), data.size(), all);
    // "a" and "b" occur twice each, which gives 4, and the empty key hits each of the 5 bytes. No
    // key is a whole word, so nothing waits for end_stream.
    EXPECT_EQ(all.ids.size(), 4u + 5u);
}

// ---- Against the plain algorithm on random rows. ----

struct Profile {
    const char* name;
    std::string data_bytes; // drawn from uniformly
    std::string key_bytes;
    std::size_t max_data;
    std::size_t max_key;
    unsigned max_keys;
};

// The length is drawn from 0 to max_length inclusive. `from` must not be empty, or size() - 1
// would wrap around. A byte listed several times is drawn more often, as with "xyz" in the sparse
// profile.
std::string draw(std::mt19937& rng, const std::string& from, std::size_t max_length) {
    std::string out(std::uniform_int_distribution<std::size_t>(0, max_length)(rng), ' ');
    std::uniform_int_distribution<std::size_t> pick(0, from.size() - 1);
    for (char& c : out)
        c = from[pick(rng)];
    return out;
}

// Writes blanks, control bytes and bytes from 127 up as hex, so a space shows as \x20 and blank
// runs can be counted in a failure message.
std::string printable(const std::string& s) {
    std::string out;
    for (char c : s) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 33 && b < 127) {
            out += c;
        } else {
            // Holds a backslash, 'x', two digits and the closing zero, five bytes in all.
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", b);
            out += hex;
        }
    }
    return out;
}

std::string describe(const std::vector<PlainKey>& keys, const std::string& data) {
    std::string out = "keys:";
    for (const PlainKey& k : keys)
        out += " [" + printable(k.text) + (k.whole_word ? "]w" : "]");
    return out + "\ndata: " + printable(data);
}

TEST(WordMatcherRandom, AgreesWithPlainAlgorithm) {
    using namespace std::string_literals; // the alphabets hold NUL bytes
    const Profile profiles[] = {
        // Few letters, every special byte: hits and edge cases everywhere.
        {"dense", "aAbB  \t\n\r\v\f\0\xff\xe9._1"s, "abB \t\n\xff\xe9._"s, 70, 5, 5},
        // Pieces of UTF-8 (\xc3\xa9 "é", \xe3\x80\x81 "、", \xcc\x81 a combining
        // accent), whole and cut, next to whole words.
        {"utf-8", "aAb _.\xc3\xa9\xe3\x80\x81\xcc\x81"s, "aAb\xc3\xa9\x81 "s, 60, 4, 4},
        // Long runs of bytes no key holds, so the vector skip does the work.
        {"sparse", "xyzXYZxyzxyz0123456789aB \n\0\xff"s, "abAB \n"s, 400, 6, 4},
        // Many keys.
        {"many", "abcdABCD ..\n\0\xff"s, "abcdAB ."s, 200, 4, 40},
    };
    for (const Profile& profile : profiles) {
        for (unsigned seed = 1; seed <= 500; ++seed) {
            // The seed alone decides the row, so a failure can be repeated from the seed in its
            // trace. The standard leaves the distributions' algorithm open, so another standard
            // library may draw other rows.
            std::mt19937 rng(seed);
            std::vector<PlainKey> keys;
            const unsigned nkeys =
                std::uniform_int_distribution<unsigned>(1, profile.max_keys)(rng);
            for (unsigned k = 0; k < nkeys; ++k) {
                // Empty keys hit nearly everywhere; keep them rare.
                std::size_t max_key = (rng() % 20 == 0) ? 0 : profile.max_key;
                std::string text = draw(rng, profile.key_bytes, max_key);
                // draw can return an empty text by chance as well. Replacing it leaves empty keys
                // only to the one-in-twenty case above.
                if (text.empty() && max_key != 0)
                    text = "a";
                // With ids from 0 to 6 and up to 40 keys, ids repeat often, which is why hits are
                // compared by key index.
                keys.push_back({text, static_cast<int>(rng() % 7), rng() % 3 == 0});
            }
            const std::string data = draw(rng, profile.data_bytes, profile.max_data);
            // fold reads this global, so it must be set before any oracle call for the row, and
            // the matcher gets the same value below.
            oracle_match_case = rng() % 4 == 0;
            // Chunks of one or two bytes, of a few, of many.
            const unsigned cut_odds = std::vector<unsigned>{2, 16, 200}[rng() % 3];
            std::vector<std::size_t> cuts;
            // Starting at 1 and staying below the size gives ascending cuts with no empty chunk
            // between them, as stream_hits needs. Odds of 2 give chunks of about two bytes.
            for (std::size_t i = 1; i < data.size(); ++i)
                if (rng() % cut_odds == 0)
                    cuts.push_back(i);

            // Only the oracle gets the shortened keys. The matcher gets the originals and has to
            // treat their blank runs as single blanks itself.
            std::vector<PlainKey> single = keys;
            for (PlainKey& k : single)
                k.text = single_blanks(k.text);
            // Left out when case counts, because the MatcherKey built here is given no such
            // setting while the oracle would compare exactly. Whole word is false since
            // plain_match does not check word edges either.
            for (std::size_t k = 0; k < keys.size() && !oracle_match_case; ++k) {
                const MatcherKey key(keys[k].text.c_str(), keys[k].id, false);
                for (std::size_t p = 0; p < data.size(); ++p)
                    ASSERT_EQ(key.matches_at(data.data() + p, data.data() + data.size()),
                              plain_match(data, p, single[k].text) >= 0)
                        << describe(keys, data) << "\nat " << p;
            }
            const std::vector<Hit> want_block = plain_hits(data, single, false);
            const std::vector<Hit> want_stream = plain_hits(data, single, true);

            for (bool skip : {false, true}) {
                SCOPED_TRACE(std::string(profile.name) + " seed " + std::to_string(seed) +
                             (skip ? " skipping" : " every byte"));
                WordMatcher m;
                m.set_skipping(skip);
                m.set_match_case(oracle_match_case);
                add_keys(m, keys);
                ASSERT_EQ(block_hits(m, data), want_block) << describe(keys, data);
                // The same matcher has just run a block search and goes on to a second stream
                // below, so state left over from an earlier run would show as wrong hits.
                ASSERT_EQ(stream_hits(m, data, cuts), want_stream) << describe(keys, data);
                // Dropping each key at its first hit leaves the first hits.
                std::vector<Hit> first;
                // want_stream is sorted by end, so the first entry found for a key is its earliest
                // hit, the one after which the sink drops it.
                for (const Hit& h : want_stream)
                    if (std::none_of(first.begin(), first.end(),
                                     [&](const Hit& f) { return f.key == h.key; }))
                        first.push_back(h);
                std::sort(first.begin(), first.end());
                ASSERT_EQ(stream_hits(m, data, cuts, MatchSink::drop_key), first)
                    << describe(keys, data);
            }
        }
    }
}

} // namespace
