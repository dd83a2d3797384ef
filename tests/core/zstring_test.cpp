// SPDX-License-Identifier: MIT
#include "core/array.h"
#include "core/zstring.h"
#include "tests/core/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace {
// Checks zstring, the derived CountedText and two free text functions, from growth and empty
// values to searching, cutting, stream forms, embedded NULs and moves. Many tests walk a table of
// rows and put the row under SCOPED_TRACE, so a failure tells which case broke. Where the rows
// hold function or member pointers, one loop puts the same checks on different ways of making,
// reading, carrying or moving a value. The stream tests write values back to back and read them in
// the same order, so a reader that takes one byte too many or too few spoils the next value. The
// constant is the highest unsigned value, used as a length no text has and as an index far past
// the end.
constexpr unsigned all = std::numeric_limits<unsigned>::max();
}

TEST(ZstringBuffer, LengthIsKeptAndRoomGrows) {
    zstring s;
    EXPECT_TRUE(s.empty());
    EXPECT_EQ(s.length(), 0u);
    EXPECT_EQ(s.word_limit(), 10240u);
    s = "abc";
    EXPECT_EQ(s.length(), 3u);
    s += "defg";
    s += std::string(30, 'x').c_str();
    // 3 bytes from "abc", 4 from "defg" and 30 x's make 37.
    EXPECT_EQ(s.length(), 37u);
    EXPECT_GE(s.capacity(), s.length());
    // A null pointer counts as an empty text here, whereas constructing a std::string from one is
    // undefined.
    EXPECT_TRUE(zstring(nullptr).empty());
}

// An empty text is the inline room of its std::string: making, copying or
// emptying one takes no heap memory (a walk makes millions of them).
TEST(ZstringBuffer, EmptyValuesAllocateNothing) {
    // The lambdas capture nothing, so they convert to plain function pointers, and each value is
    // built only when make is called, inside the counted stretch of the loop.
    struct Row {
        const char* name;
        zstring (*make)();
    } rows[] = {
        {"default", [] { return zstring(); }},
        {"from nullptr", [] { return zstring(nullptr); }},
        {"from an empty text", [] { return zstring(""); }},
        {"from no bytes", [] { return zstring(std::string_view()); }},
        {"copy of an empty value",
         [] {
             // A named source makes this a real copy; a temporary would be built straight into the
             // result and no copy would run.
             const zstring e;
             return zstring(e);
         }},
        {"substr past the end", [] { return zstring("abc").substr(5, 1); }},
        {"empty counted text", [] { return zstring(CountedText()); }},
        {"empty sum", [] { return zstring() + ""; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Starts after SCOPED_TRACE, so memory the trace takes for its message is not charged to
        // the value.
        AllocationCounter allocations;
        const zstring value = row.make();
        EXPECT_EQ(allocations.count(), 0u);
        EXPECT_TRUE(value.empty());
        // The same capacity as a fresh default value shows that no larger room was taken along the
        // way.
        EXPECT_EQ(value.capacity(), zstring().capacity());
    }

    // The readers are member functions, so the rows hold member pointers, and one loop covers both
    // the counted form and the plain word form.
    struct StreamRow {
        const char* name;
        const char* bytes;
        void (zstring::*read)(std::istream&);
    } reads[] = {
        {"counted text of length 0", "0 ", &zstring::read_stream},
        {"damaged counted text", "zz", &zstring::read_stream},
        {"no word left", "   ", &zstring::read},
    };
    for (const StreamRow& row : reads) {
        SCOPED_TRACE(row.name);
        // The stream copies the row's bytes, which may allocate, so it is built before the counter
        // starts.
        std::istringstream in(row.bytes);
        zstring value;
        AllocationCounter allocations;
        (value.*row.read)(in);
        EXPECT_EQ(allocations.count(), 0u);
        EXPECT_TRUE(value.empty());
    }
}

// assign keeps the buffer while the text fits (a record's strings are
// refilled for every file), takes a larger one when it does not, and copes
// with a text from the string itself.
TEST(ZstringBuffer, AssignKeepsTheBufferWhileTheTextFits) {
    // Forty bytes exceed the inline room of the common std::string implementations, so the address
    // kept below is that of a heap buffer.
    zstring s(std::string(40, 'x').c_str());
    const char* buffer = s.c_str();
    s.assign("short", 5);
    EXPECT_STREQ(s, "short");
    EXPECT_EQ(s.c_str(), buffer);
    // Source and target overlap: three bytes from offset 2 of "short" are "ort", and they must be
    // moved down within the same buffer.
    s.assign(s.c_str() + 2, 3);
    EXPECT_STREQ(s, "ort");
    const std::string longer(200, 'y');
    s.assign(longer.c_str(), 200);
    EXPECT_EQ(std::string(s.c_str()), longer);
    EXPECT_GE(s.capacity(), 200u);
}

TEST(ZstringBuffer, SelfAppendAndSelfAssignAreSafe) {
    zstring s("abc");
    // The source is the string's own buffer, so growing must not release the old bytes before they
    // have been copied.
    s += s;
    EXPECT_STREQ(s, "abcabc");
    // The pointer leads into the text being replaced: offset 3 of "abcabc" is the second "abc".
    s = s.c_str() + 3;
    EXPECT_STREQ(s, "abc");
    const zstring& same = s;
    s = same;
    EXPECT_STREQ(s, "abc");
    zstring t("q");
    for (int i = 0; i < 6; ++i)
        t += t; // repeatedly through the reallocating path
    // One byte doubled six times is 2 to the 6th, 64.
    EXPECT_EQ(t.length(), 64u);
    // Appending a null pointer adds nothing, just as appending an empty text does.
    s += nullptr;
    s += "";
    EXPECT_STREQ(s, "abc");
}

TEST(ZstringCompare, OrderAndFolding) {
    // At the first differing character the sign is that of strcmp, but when one text is the start
    // of the other the shorter one gives 1: "ab" against "abc" is 1, "abc" against "ab" is -1. The
    // byte 0x80 sorts below 'a', as a signed char does. The "[" row pins folding to lower case:
    // '[' is 91, which is below 'a' (97) but above 'A' (65).
    struct Row {
        const char* a;
        const char* b;
        int ignore_case;
        int expected;
    } rows[] = {
        {"", "", 0, 0},       {"", "a", 0, 1},       {"a", "", 0, -1},     {"ab", "abc", 0, 1},
        {"abc", "ab", 0, -1}, {"ABC", "abd", 1, -1}, {"ABC", "abc", 1, 0}, {"ABC", "abc", 0, -1},
        {"b", "a", 0, 1},     {"\x80", "a", 0, -1},  {nullptr, "", 0, 0},  {"[", "A", 1, -1},
    };
    zstring z;
    for (const Row& r : rows) {
        // The null row needs the guard because a std::string cannot be built from a null pointer;
        // b is never null in the table.
        SCOPED_TRACE(std::string(r.a ? r.a : "(null)") + " vs " + r.b);
        // Both texts come in as arguments, so z only supplies the method and stays empty.
        EXPECT_EQ(z.ci_strcmp(r.a, r.b, r.ignore_case), r.expected);
    }
}

TEST(ZstringSearch, CharactersAndPatterns) {
    zstring z("xABc");
    // An empty pattern is not found, unlike strstr, which would return the start of the text.
    EXPECT_EQ(z.ci_strstr("anything", "", 1), nullptr);
    EXPECT_EQ(z.ci_strstr("", "a", 1), nullptr);
    const char* text = "xABc";
    // The result points into the text passed in, not into z, so it can be compared with text + 1.
    EXPECT_EQ(z.ci_strstr(text, "abc", 1), text + 1);
    EXPECT_EQ(z.ci_strstr(text, "abc", 0), nullptr);
    // The terminating NUL does not count as a match, unlike in strchr.
    EXPECT_EQ(z.ci_strchr(text, 0, 0), nullptr);
    EXPECT_EQ(z.ci_strchr(text, 'b', 1), text + 2);
    // find searches z's own text and gives an index or -1; without the second argument case
    // matters, so 'B' is at 2 and 'b' is missing.
    EXPECT_EQ(z.find('B'), 2);
    EXPECT_EQ(z.find('b'), -1);
    EXPECT_EQ(z.find("bc", 1), 2);
    EXPECT_EQ(zstring().find('a'), -1);
    const char* overlap = "aaab";
    // At offset 0 "aa" matches and then 'a' meets 'b'. The search has to go back to offset 1,
    // since going on from the mismatch would miss the match.
    EXPECT_EQ(z.ci_strstr(overlap, "aab", 1), overlap + 1);
}

TEST(ZstringCut, SubstrAndRemove) {
    zstring h("hello");
    // A length beyond the end is clipped to what is left, here the three bytes from index 2.
    EXPECT_STREQ(h.substr(2, all), "llo");
    EXPECT_STREQ(h.substr(5, 1), "");
    EXPECT_STREQ(h.substr(9, 1), "");
    EXPECT_STREQ(h.substr(1, 100), "ello");
    // Start plus length is exactly the highest unsigned value, so a bound computed with one more
    // would wrap to 0 and lose the text.
    EXPECT_STREQ(h.substr(1, all - 1), "ello");
    EXPECT_STREQ(h.substr(0, 0), "");
    zstring r("abcdef");
    r.remove(1, 2);
    EXPECT_STREQ(r, "adef");
    // Only "ef" is left from index 2 of "adef", so a count of 100 removes two bytes.
    r.remove(2, 100);
    EXPECT_STREQ(r, "ad");
    // Index 2 is now the length, so there is nothing to remove; a count of 0 changes nothing
    // either.
    r.remove(2, 1);
    r.remove(0, 0);
    EXPECT_STREQ(r, "ad");
}

TEST(ZstringReplace, EveryOccurrenceOnceNeverOverlapping) {
    // The search goes on behind the inserted text, so "xx" with x replaced by "xyx" ends after two
    // replacements although the new text holds x again. In "aaaa" the pattern "aa" is taken at 0
    // and 2, not at 1. An empty pattern replaces nothing and returns 0.
    struct Row {
        const char* text;
        const char* what;
        const char* with;
        int ignore_case;
        int count;
        const char* result;
    } rows[] = {
        {"banana", "a", "aa", 0, 3, "baanaanaa"},
        {"banana", "", "x", 0, 0, "banana"},
        {"", "a", "x", 0, 0, ""},
        {"aaaa", "aa", "a", 0, 2, "aa"},
        {"BaNaNa", "a", "_", 1, 3, "B_N_N_"},
        {"BaNaNa", "A", "_", 0, 0, "BaNaNa"},
        {"abab", "ab", "", 0, 2, ""},
        {"xx", "x", "xyx", 0, 2, "xyxxyx"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text + std::string(" / ") + r.what);
        zstring s(r.text);
        EXPECT_EQ(s.replace(r.what, r.with, r.ignore_case), r.count);
        EXPECT_STREQ(s, r.result);
    }
}

TEST(ZstringCase, OnlyAsciiLettersChange) {
    // The byte 0xe4 lies outside ASCII and must pass both conversions unchanged. The hex escape
    // ends at '-', which is not a hex digit.
    zstring s("aZ\xe4-9");
    s.to_upper();
    EXPECT_STREQ(s, "AZ\xe4-9");
    s.to_lower();
    EXPECT_STREQ(s, "az\xe4-9");
    char text[] = "abc";
    EXPECT_STREQ(s.strrev(text), "cba");
    char none[] = "";
    // An empty text comes back as the very pointer that was passed in.
    EXPECT_EQ(s.strrev(none), none);
}

TEST(ZstringStream, ThreeForms) {
    zstring s("two words");
    std::ostringstream w, c, z;
    // The plain form is the bare bytes, the counted form puts the length and one space in front,
    // and the string form puts a NUL behind.
    s.write(w);
    s.write_stream(c);
    s.write_string(z);
    EXPECT_EQ(w.str(), "two words");
    EXPECT_EQ(c.str(), "9 two words");
    // The length 10 is given because a std::string built from the literal alone would end before
    // the NUL: 9 bytes of text and the terminator.
    EXPECT_EQ(z.str(), std::string("two words\0", 10));

    std::ostringstream e;
    zstring().write_stream(e);
    zstring().write_string(e);
    EXPECT_EQ(e.str(), std::string("0 \0", 3));

    std::ostringstream three;
    zstring("a").write_stream(three);
    zstring("bc").write_stream(three);
    zstring().write_stream(three);
    // Nothing separates one counted text from the next, so a reader must take exactly the
    // announced number of bytes: "1 a", "2 bc", "0 ".
    EXPECT_EQ(three.str(), "1 a2 bc0 ");
}

TEST(ZstringStream, CountedFormKeepsEveryByte) {
    // Blanks at both ends, a tab and line ends would be lost or split by a reader that works by
    // words.
    zstring s(" lead\ttab\nline\r\nend ");
    std::stringstream io;
    s.write_stream(io);
    zstring("x").write_stream(io);
    zstring back, next;
    back.read_stream(io);
    next.read_stream(io);
    EXPECT_STREQ(back, s);
    EXPECT_STREQ(next, "x");
    EXPECT_EQ(back.length(), s.length());

    std::istringstream words("  first second");
    zstring word;
    word.read(words);
    EXPECT_STREQ(word, "first");

    CountedText n("via virtual");
    std::stringstream nio;
    // Called through the base reference, write still gives the counted form, so it is dispatched
    // to CountedText; "via virtual" has 11 bytes.
    static_cast<zstring&>(n).write(nio);
    EXPECT_EQ(nio.str(), "11 via virtual");
}

TEST(ZstringStream, DamagedCountedInputFailsTheStream) {
    // 4000000000 fits in 32 bits, so only the lack of data can refuse it. "4 abc" announces one
    // byte more than follows.
    struct Row {
        const char* name;
        std::string bytes;
    } rows[] = {
        {"length beyond the stream", "4000000000 abc"},
        {"length past 32 bits", "99999999999999 abc"},
        {"negative length", "-5 abcdef"},
        {"garbage instead of a number", "zz abc"},
        {"short by one", "4 abc"},
        {"no separator", "3"},
        {"empty stream", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::istringstream in(r.bytes);
        zstring s("old");
        s.read_stream(in);
        EXPECT_TRUE(in.fail());
        zstring after("keep");
        after.read_stream(in); // a failed stream reads nothing
        // The old value is dropped rather than kept, so a caller never takes "keep" for something
        // that was read.
        EXPECT_STREQ(after, "");
    }
}

TEST(ZstringStream, LongWordIsCutAtTheScratchLimit) {
    std::istringstream in(std::string(20000, 'w') + " tail");
    zstring s;
    s.read(in);
    // One less than the word_limit of 10240 that a fresh value reports; the cut is not a failure
    // of the stream.
    EXPECT_EQ(s.length(), 10239u);
    EXPECT_FALSE(in.fail());
}

TEST(TextFunctions, GroupDigits) {
    // The sign is not counted as a digit, so -100 gets no comma while -1000 gets one.
    struct Row {
        int32_t n;
        const char* text;
    } rows[] = {{0, "0"},
                {999, "999"},
                {1000, "1,000"},
                {100000, "100,000"},
                {1234567, "1,234,567"},
                {-1000, "-1,000"},
                {-100, "-100"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.n);
        EXPECT_STREQ(group_digits(r.n), r.text);
    }
    // The highest 64-bit value has 20 digits, two in front and six groups of three.
    EXPECT_STREQ(group_digits(uint64_t{18446744073709551615ULL}), "18,446,744,073,709,551,615");
}

TEST(TextFunctions, FileNameTestOnPosix) {
    // Only the empty name and those with '*' or '?' are refused; colons, backslashes, angle
    // brackets and slashes pass, whatever the second argument is.
    struct Row {
        const char* name;
        int valid;
    } rows[] = {{"data.txt", 1}, {"a:b", 1}, {"C:\\x", 1},   {"C:", 1},          {"*.txt", 0},
                {"a?b", 0},      {"", 0},    {"a<b>|\"", 1}, {"back\\slash", 1}, {"dir/name", 1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(is_valid_file_name(r.name, 0), r.valid);
        EXPECT_EQ(is_valid_file_name(r.name, 1), r.valid);
    }
}

namespace {
// Three bytes with a NUL in the middle: what the C form would cut to "a".
const std::string_view with_nul("a\0b", 3);
} // namespace

// A text holding a NUL keeps every byte through every way of carrying it; only
// the C form ends at the NUL.
TEST(ZstringBytes, NulInTheMiddleSurvives) {
    struct Row {
        const char* name;
        zstring (*carry)(const zstring&);
    } rows[] = {
        {"copy", [](const zstring& v) { return zstring(v); }},
        {"copy assignment",
         [](const zstring& v) {
             zstring out("old");
             out = v;
             return out;
         }},
        {"move",
         [](const zstring& v) {
             zstring from(v);
             return zstring(std::move(from));
         }},
        {"move assignment",
         [](const zstring& v) {
             zstring from(v);
             // The target already holds 40 bytes, so the move has to replace existing text and not
             // just fill an empty value.
             zstring out(std::string(40, 'o').c_str());
             out = std::move(from);
             return out;
         }},
        {"append to empty",
         [](const zstring& v) {
             zstring out;
             out += v;
             return out;
         }},
        {"sum", [](const zstring& v) { return zstring() + v; }},
        {"assign",
         [](const zstring& v) {
             zstring out("x");
             out.assign(v.bytes().data(), v.length());
             return out;
         }},
        {"whole substr", [](const zstring& v) { return v.substr(0, all); }},
        {"counted text", [](const zstring& v) { return zstring(CountedText(v)); }},
        {"counted stream form",
         [](const zstring& v) {
             std::stringstream io;
             v.write_stream(io);
             // The second text shows that the first read ended at its last byte; stopping at the
             // NUL would leave "b" in front of the next length.
             zstring("after").write_stream(io);
             zstring out, after;
             out.read_stream(io);
             after.read_stream(io);
             EXPECT_STREQ(after, "after");
             EXPECT_FALSE(io.fail());
             return out;
         }},
        {"list of counted texts",
         [](const zstring& v) {
             Array<CountedText, unsigned int> list;
             // Writing at the index one past the last entry makes the list grow.
             list[0] = v;
             list[1] = "next";
             std::stringstream io;
             list.write(io);
             Array<CountedText, unsigned int> back;
             back.read(io);
             EXPECT_EQ(back.count(), 2u);
             EXPECT_STREQ(back[1], "next");
             return zstring(back[0]);
         }},
    };
    const zstring value(with_nul);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const zstring out = row.carry(value);
        // bytes() covers the whole length, whereas the c_str() check below sees only "a".
        EXPECT_EQ(out.bytes(), with_nul);
        EXPECT_EQ(out.length(), 3u);
        EXPECT_TRUE(out == value);
        EXPECT_STREQ(out.c_str(), "a");
    }

    std::ostringstream counted, bare, ended;
    value.write_stream(counted);
    value.write(bare);
    value.write_string(ended);
    // Five bytes: the digit, the space and the three of the text, NUL included.
    EXPECT_EQ(counted.str(), std::string("3 a\0b", 5));
    EXPECT_EQ(bare.str(), with_nul);
    EXPECT_EQ(ended.str(), std::string("a\0b\0", 4));
}

// Searching, cutting, comparing and folding see the bytes after a NUL too.
TEST(ZstringBytes, OperationsSeeEveryByte) {
    // Built from a view with its length, since a plain literal would end at the NUL and leave
    // "aB".
    const zstring value(std::string_view("aB\0aB", 5));
    EXPECT_EQ(value.find('\0'), 2);
    EXPECT_EQ(value.find("ab", 1), 0);
    // The text begins with a NUL, so a search that ended there would never reach index 1.
    EXPECT_EQ(zstring(std::string_view("\0ab", 3)).find("AB", 1), 1);
    EXPECT_FALSE(value == "aB");
    EXPECT_FALSE(value == zstring("aB"));
    EXPECT_FALSE(zstring(std::string_view("\0", 1)).empty());
    EXPECT_EQ(value.substr(3, all).bytes(), "aB");

    zstring replaced(value);
    // One b stands on each side of the NUL; two single bytes become two pairs, so 5 bytes grow to
    // 7.
    EXPECT_EQ(replaced.replace("b", "cc", 1), 2);
    EXPECT_EQ(replaced.bytes(), std::string_view("acc\0acc", 7));

    zstring upper(value);
    upper.to_upper();
    EXPECT_EQ(upper.bytes(), std::string_view("AB\0AB", 5));

    zstring cut(value);
    // Takes out the B and the NUL, which joins "a" and "aB" to "aaB".
    cut.remove(1, 2);
    EXPECT_EQ(cut.bytes(), "aaB");

    EXPECT_EQ(is_valid_file_name(value, 0), 0);
}

// Past the end of the text a read gives NUL and a write changes nothing, inside
// or outside the room the text happens to have.
TEST(ZstringBytes, WritesPastTheEndAreRefused) {
    struct Row {
        const char* name;
        const char* text;
        unsigned index;
    } rows[] = {
        {"empty, at 0", "", 0},         {"at the end", "abc", 3},
        {"one past the end", "abc", 4}, {"inside the spare room", "abc", 10},
        {"far past", "abc", 100000},    {"highest index", "abc", all},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        zstring s(row.text);
        // The index operator has to return a reference even here, so the write lands on a byte
        // that is not part of the text.
        s[row.index] = 'x';
        EXPECT_STREQ(s, row.text);
        EXPECT_EQ(s.length(), std::strlen(row.text));
        EXPECT_EQ(s[row.index], '\0'); // the refused byte does not keep the write
        const zstring& same = s;
        EXPECT_EQ(same[row.index], '\0');
        zstring other("other");
        other += s;
        // Appending goes by the stored length and bytes, so a stray 'x' or a grown length would
        // show up in the sum.
        EXPECT_EQ(other, (std::string("other") + row.text).c_str());
    }
    zstring inside("abc");
    inside[1] = '\0';
    // Inside the text a NUL is an ordinary byte: the length stays 3 and the "c" behind it is kept.
    EXPECT_EQ(inside.bytes(), std::string_view("a\0c", 3));
}

// A moved-from text is empty, owns nothing and takes a new value as any other.
TEST(ZstringMove, MovedFromIsEmptyAndUsable) {
    struct Row {
        const char* name;
        void (*move)(zstring& from, zstring& to);
    } rows[] = {
        {"move construction", [](zstring& from, zstring& to) { to = zstring(std::move(from)); }},
        {"move assignment", [](zstring& from, zstring& to) { to = std::move(from); }},
        {"into a counted text",
         [](zstring& from, zstring& to) { to = CountedText(std::move(from)); }},
    };
    for (const Row& row : rows) {
        // The short text fits the inline room of common std::string implementations and the long
        // one needs the heap, two cases a move treats differently.
        for (const std::string& text : {std::string("short"), std::string(100, 'L')}) {
            SCOPED_TRACE(std::string(row.name) + ", " + std::to_string(text.size()) + " bytes");
            zstring from(text.c_str());
            zstring to(std::string(60, 't').c_str());
            row.move(from, to);
            EXPECT_EQ(to.bytes(), text);
            EXPECT_TRUE(from.empty());
            // A move that merely swapped would leave the target's 60-byte room here.
            EXPECT_EQ(from.capacity(), zstring().capacity());
            from += "again";
            EXPECT_STREQ(from, "again");
        }
    }

    // Counted texts move as texts do: the lists of the stored files hold them.
    CountedText a(std::string(100, 'c').c_str());
    CountedText b(std::move(a));
    // What a moved-from value holds is the point here.
    // NOLINTNEXTLINE(bugprone-use-after-move)
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(b.length(), 100u);
    CountedText c("old");
    c = std::move(b);
    // NOLINTNEXTLINE(bugprone-use-after-move)
    EXPECT_TRUE(b.empty());
    EXPECT_EQ(b.capacity(), zstring().capacity());
    EXPECT_EQ(c.length(), 100u);
    b = "usable";
    EXPECT_STREQ(b, "usable");
    // std::vector moves copyable elements while growing only if their move constructor cannot
    // throw; otherwise it copies them.
    static_assert(std::is_nothrow_move_constructible_v<CountedText>);
    static_assert(std::is_nothrow_move_assignable_v<CountedText>);
    static_assert(std::is_nothrow_move_constructible_v<zstring>);
}
