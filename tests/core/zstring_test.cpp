// SPDX-License-Identifier: MIT
#include "core/zstring.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>

namespace {
constexpr unsigned all = std::numeric_limits<unsigned>::max();
}

TEST(ZstringBuffer, CapacityFollowsTheBufferRules) {
    zstring s;
    EXPECT_TRUE(s.empty());
    EXPECT_EQ(s.capacity(), 19u);
    EXPECT_EQ(s.word_limit(), 10240u);
    s = "abc";
    EXPECT_EQ(s.capacity(), 22u);
    s += "defg";
    EXPECT_EQ(s.capacity(), 22u);
    s += std::string(30, 'x').c_str();
    EXPECT_EQ(s.capacity(), 56u);
    EXPECT_EQ(s.length(), 37u);
    EXPECT_EQ(zstring(nullptr).capacity(), 19u);
}

// assign keeps the buffer while the text fits (a record's strings are
// refilled for every file), takes a larger one when it does not, and copes
// with a text from the string itself.
TEST(ZstringBuffer, AssignKeepsTheBufferWhileTheTextFits) {
    zstring s(std::string(40, 'x').c_str());
    const char* buffer = s.c_str();
    s.assign("short", 5);
    EXPECT_STREQ(s, "short");
    EXPECT_EQ(s.c_str(), buffer);
    s.assign(s.c_str() + 2, 3);
    EXPECT_STREQ(s, "ort");
    const std::string longer(200, 'y');
    s.assign(longer.c_str(), 200);
    EXPECT_EQ(std::string(s.c_str()), longer);
    EXPECT_GT(s.capacity(), 200u);
}

TEST(ZstringBuffer, SelfAppendAndSelfAssignAreSafe) {
    zstring s("abc");
    s += s;
    EXPECT_STREQ(s, "abcabc");
    s = s.c_str() + 3;
    EXPECT_STREQ(s, "abc");
    const zstring& same = s;
    s = same;
    EXPECT_STREQ(s, "abc");
    zstring t("q");
    for (int i = 0; i < 6; ++i)
        t += t; // repeatedly through the reallocating path
    EXPECT_EQ(t.length(), 64u);
    s += nullptr;
    s += "";
    EXPECT_STREQ(s, "abc");
}

TEST(ZstringCompare, OrderAndFolding) {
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
        SCOPED_TRACE(std::string(r.a ? r.a : "(null)") + " vs " + r.b);
        EXPECT_EQ(z.ci_strcmp(r.a, r.b, r.ignore_case), r.expected);
    }
}

TEST(ZstringSearch, CharactersAndPatterns) {
    zstring z("xABc");
    EXPECT_EQ(z.ci_strstr("anything", "", 1), nullptr);
    EXPECT_EQ(z.ci_strstr("", "a", 1), nullptr);
    const char* text = "xABc";
    EXPECT_EQ(z.ci_strstr(text, "abc", 1), text + 1);
    EXPECT_EQ(z.ci_strstr(text, "abc", 0), nullptr);
    EXPECT_EQ(z.ci_strchr(text, 0, 0), nullptr);
    EXPECT_EQ(z.ci_strchr(text, 'b', 1), text + 2);
    EXPECT_EQ(z.find('B'), 2);
    EXPECT_EQ(z.find('b'), -1);
    EXPECT_EQ(z.find("bc", 1), 2);
    EXPECT_EQ(zstring().find('a'), -1);
    const char* overlap = "aaab";
    EXPECT_EQ(z.ci_strstr(overlap, "aab", 1), overlap + 1);
}

TEST(ZstringCut, SubstrAndRemove) {
    zstring h("hello");
    EXPECT_STREQ(h.substr(2, all), "llo");
    EXPECT_STREQ(h.substr(5, 1), "");
    EXPECT_STREQ(h.substr(9, 1), "");
    EXPECT_STREQ(h.substr(1, 100), "ello");
    EXPECT_STREQ(h.substr(1, all - 1), "ello");
    EXPECT_STREQ(h.substr(0, 0), "");
    zstring r("abcdef");
    r.remove(1, 2);
    EXPECT_STREQ(r, "adef");
    r.remove(2, 100);
    EXPECT_STREQ(r, "ad");
    r.remove(2, 1);
    r.remove(0, 0);
    EXPECT_STREQ(r, "ad");
}

TEST(ZstringReplace, EveryOccurrenceOnceNeverOverlapping) {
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
    zstring s("aZ\xe4-9");
    s.to_upper();
    EXPECT_STREQ(s, "AZ\xe4-9");
    s.to_lower();
    EXPECT_STREQ(s, "az\xe4-9");
    char text[] = "abc";
    EXPECT_STREQ(s.strrev(text), "cba");
    char none[] = "";
    EXPECT_EQ(s.strrev(none), none);
}

TEST(ZstringStream, ThreeForms) {
    zstring s("two words");
    std::ostringstream w, c, z;
    s.write(w);
    s.write_stream(c);
    s.write_string(z);
    EXPECT_EQ(w.str(), "two words");
    EXPECT_EQ(c.str(), "9 two words");
    EXPECT_EQ(z.str(), std::string("two words\0", 10));

    std::ostringstream e;
    zstring().write_stream(e);
    zstring().write_string(e);
    EXPECT_EQ(e.str(), std::string("0 \0", 3));

    std::ostringstream three;
    zstring("a").write_stream(three);
    zstring("bc").write_stream(three);
    zstring().write_stream(three);
    EXPECT_EQ(three.str(), "1 a2 bc0 ");
}

TEST(ZstringStream, CountedFormKeepsEveryByte) {
    zstring s(" lead\ttab\nline\r\nend ");
    std::stringstream io;
    s.write_stream(io);
    zstring("x").write_stream(io);
    zstring back, next;
    back.read_stream(io);
    next.read_stream(io);
    EXPECT_STREQ(back, s);
    EXPECT_STREQ(next, "x");
    EXPECT_EQ(back.capacity(), back.length() + 19);

    std::istringstream words("  first second");
    zstring word;
    word.read(words);
    EXPECT_STREQ(word, "first");

    CountedText n("via virtual");
    std::stringstream nio;
    static_cast<zstring&>(n).write(nio);
    EXPECT_EQ(nio.str(), "11 via virtual");
}

TEST(ZstringStream, DamagedCountedInputFailsTheStream) {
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
        EXPECT_STREQ(after, "");
    }
}

TEST(ZstringStream, LongWordIsCutAtTheScratchLimit) {
    std::istringstream in(std::string(20000, 'w') + " tail");
    zstring s;
    s.read(in);
    EXPECT_EQ(s.length(), 10239u);
    EXPECT_FALSE(in.fail());
}

TEST(TextFunctions, GroupDigits) {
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
    EXPECT_STREQ(group_digits(uint64_t{18446744073709551615ULL}), "18,446,744,073,709,551,615");
}

TEST(TextFunctions, FileNameTestOnPosix) {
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
