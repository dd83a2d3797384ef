// SPDX-License-Identifier: MIT
#include "engine/WordCharacters.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The returned pointer borrows the string's buffer, so it is valid only while the string lives
// unchanged. The cast lets rows hold bytes such as 0xC3 in plain string literals.
const unsigned char* bytes(const std::string& s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

TEST(WordCharacters, DecodedCharacters) {
    struct Row {
        const char* name;
        std::string text;
        // 1 means a word character and 0 means none. -1 means the bytes end before the character
        // is decided: "\xe4\xb8" could still go on, while "\xb8\x80" cannot begin a character and
        // gives 0.
        int at;      // word_character_at the start
        // Has no third value: a sequence that is cut short, -1 above, is simply false here.
        bool before; // word_character_before the end
    };
    const Row rows[] = {
        {"ASCII letter", "a", 1, true},
        {"underscore is connector punctuation", "_", 1, true},
        {"ASCII punctuation", "-", 0, false},
        {"Latin letter", "\xc3\xa9", 1, true},
        {"Latin-1 byte before a blank is not UTF-8", "\xe9 ", 0, false},
        {"Latin-1 byte at the end may still begin a sequence", "\xe9", -1, false},
        {"ideographic comma", "\xe3\x80\x81", 0, false},
        {"CJK ideograph", "\xe4\xb8\x80", 1, true},
        {"combining accent is a mark", "\xcc\x81", 1, true},
        {"zero-width joiner is a join control", "\xe2\x80\x8d", 1, true},
        {"Arabic-Indic digit", "\xd9\xa0", 1, true},
        {"emoji", "\xf0\x9f\x98\x80", 0, false},
        {"overlong form", "\xc0\xaf", 0, false},
        {"surrogate", "\xed\xa0\x80", 0, false},
        {"past U+10FFFF", "\xf4\x90\x80\x80", 0, false},
        {"sequence cut short", "\xe4\xb8", -1, false},
        {"continuation bytes only", "\xb8\x80", 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // In the row "\xe9 " the two calls judge different characters: this one the 0xE9 byte, the
        // next one the blank.
        EXPECT_EQ(word_character_at(bytes(row.text), row.text.size()), row.at);
        EXPECT_EQ(word_character_before(bytes(row.text), bytes(row.text) + row.text.size()),
                  row.before);
    }
}

TEST(WordCharacters, BeforeLooksAtTheLastCharacterOnly) {
    const std::string text = "a\xe3\x80\x81";
    EXPECT_FALSE(word_character_before(bytes(text), bytes(text) + text.size()));
    EXPECT_TRUE(word_character_before(bytes(text), bytes(text) + 1));
    // An empty range has no last character, so the answer is false.
    EXPECT_FALSE(word_character_before(bytes(text), bytes(text)));
    // A letter whose first byte lies before `begin` cannot be decoded.
    EXPECT_FALSE(word_character_before(bytes(text) + 2, bytes(text) + text.size()));
}

} // namespace
