// SPDX-License-Identifier: MIT
// Word characters for whole-word matching: the characters of a "\w" in
// ripgrep and the Unicode regular-expression report (Alphabetic, Mark,
// Decimal_Number, Connector_Punctuation, Join_Control), taken from ICU's
// tables. Text is decoded as UTF-8; a byte that is not part of a well-formed
// sequence is no word character. Plain functions; any thread.
#pragma once

#include <cstddef>

bool is_word_character(char32_t c);

// One UTF-8 sequence at p (n bytes there): its length and the character, 0
// when the bytes cannot begin a well-formed sequence, -1 when they may but n
// is too short to tell.
int decode_utf8(const unsigned char* p, std::size_t n, char32_t& c);

// Whether the character that begins at p is a word character: 1 yes, 0 no
// (also for bytes that are not UTF-8), -1 when the n bytes there are too few
// to tell.
int word_character_at(const unsigned char* p, std::size_t n);

// Whether the character that ends just before `end` is a word character;
// `begin` is as far back as the bytes go. Bytes that are not UTF-8 are no
// word character, nor is the start of the data.
bool word_character_before(const unsigned char* begin, const unsigned char* end);

// The whole-word rule for a match [begin, end) of text: it touches no word
// character on a side where it ends in one.
bool is_whole_match(const unsigned char* text, std::size_t n, std::size_t begin, std::size_t end);
