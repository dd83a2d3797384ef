// SPDX-License-Identifier: MIT
#include "engine/WordCharacters.h"

#include <unicode/uchar.h>

namespace {

bool is_ascii_word(unsigned char b) {
    return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == '_';
}

} // namespace

bool is_word_character(char32_t c) {
    if (c < 0x80)
        return is_ascii_word(static_cast<unsigned char>(c));
    const auto u = static_cast<UChar32>(c);
    if (u_hasBinaryProperty(u, UCHAR_ALPHABETIC) || u_hasBinaryProperty(u, UCHAR_JOIN_CONTROL))
        return true;
    // The mask has the one bit of the character's general category, so a single test covers marks,
    // decimal digits and connector punctuation.
    return (U_GET_GC_MASK(u) & (U_GC_M_MASK | U_GC_ND_MASK | U_GC_PC_MASK)) != 0;
}

int decode_utf8(const unsigned char* p, std::size_t n, char32_t& c) {
    if (n == 0)
        return -1;
    const unsigned char b = p[0];
    if (b < 0x80) {
        c = b;
        return 1;
    }
    // The second byte's range rules out overlong forms, surrogates and
    // characters past U+10FFFF.
    int length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    char32_t value = 0;
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
        value = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        value = b & 0x0F;
        // E0 9F would be overlong, ED A0 would begin the surrogates at U+D800, and F4 90 would
        // begin U+110000.
        low = b == 0xE0 ? 0xA0 : 0x80;
        high = b == 0xED ? 0x9F : 0xBF;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        value = b & 0x07;
        low = b == 0xF0 ? 0x90 : 0x80;
        high = b == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    for (int i = 1; i < length; ++i) {
        // Reached only while the bytes so far fit: E2 82 alone gives -1, but E2 41 gives 0.
        if (static_cast<std::size_t>(i) >= n)
            return -1;
        const unsigned char x = p[i];
        if (x < low || x > high)
            return 0;
        // The narrowed range holds for the second byte only.
        low = 0x80;
        high = 0xBF;
        // E2 82 AC goes from 2 to 0x82 to 0x20AC.
        value = (value << 6) | (x & 0x3F);
    }
    c = value;
    return length;
}

int word_character_at(const unsigned char* p, std::size_t n) {
    char32_t c = 0;
    const int length = decode_utf8(p, n, c);
    if (length < 0)
        return -1;
    return length > 0 && is_word_character(c) ? 1 : 0;
}

bool word_character_before(const unsigned char* begin, const unsigned char* end) {
    if (end <= begin)
        return false;
    if (end[-1] < 0x80)
        return is_ascii_word(end[-1]);
    // Back over at most three continuation bytes to the byte that begins
    // the sequence; it must end exactly at `end`.
    const unsigned char* p = end - 1;
    while (p > begin && end - p < 4 && (*p & 0xC0) == 0x80)
        --p;
    char32_t c = 0;
    const int length = decode_utf8(p, static_cast<std::size_t>(end - p), c);
    // The length check refuses stray continuation bytes: in C3 A9 A9 the walk reaches C3, whose
    // sequence ends one byte before `end`.
    return length > 0 && p + length == end && is_word_character(c);
}

bool is_whole_match(const unsigned char* text, std::size_t n, std::size_t begin, std::size_t end) {
    // An empty match has no character that could touch a word, so it counts as whole anywhere.
    if (end == begin)
        return true;
    // Both tests decode the match's own character from the match's bytes alone and its neighbour
    // from outside. "foo" is refused in "foo_bar" but accepted in "foo-bar".
    if (word_character_at(text + begin, end - begin) == 1 &&
        word_character_before(text, text + begin))
        return false;
    // At the end of the text word_character_at gets no bytes and gives -1, which is not 1, so the
    // end counts as a boundary, as does a sequence cut short there.
    if (word_character_before(text + begin, text + end) &&
        word_character_at(text + end, n - end) == 1)
        return false;
    return true;
}
