// SPDX-License-Identifier: MIT
#include "app/cli/Json.h"

#include <cstdio>

// Builds pieces of JSON text by appending them to the caller's string; what is already there
// stays. append_json_path asks is_utf8 about the bytes and then writes them escaped or as base64.
// is_utf8 takes the number of following bytes, and the range of the first of them, from the lead
// byte. append_iso_time gets the UTC offset from LocalOffsets, which calls mktime once for an hour
// and then answers from its map.
bool is_utf8(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        const unsigned c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        unsigned need = 0;
        unsigned low = 0x80, high = 0xBF; // range of the first continuation byte
        // C0 and C1 could only begin overlong forms, so they fall through to the refusal. E2 82 AC
        // has lead byte E2 and needs 2 more.
        if (c >= 0xC2 && c <= 0xDF) {
            need = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            need = 2;
            if (c == 0xE0)
                low = 0xA0; // overlong
            if (c == 0xED)
                high = 0x9F; // surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            need = 3;
            if (c == 0xF0)
                low = 0x90; // overlong
            if (c == 0xF4)
                high = 0x8F; // past U+10FFFF
        } else {
            return false;
        }
        // Must come before p[1] is read: a sequence cut off by the end is refused, not read past
        // it.
        if (static_cast<std::size_t>(end - p) <= need)
            return false;
        // Only the first following byte has a narrowed range: ED A0 80 fails here because A0 is
        // above 9F.
        if (p[1] < low || p[1] > high)
            return false;
        for (unsigned i = 2; i <= need; ++i)
            if ((p[i] & 0xC0) != 0x80)
                return false;
        p += need + 1;
    }
    return true;
}

void append_json_string(std::string& out, std::string_view utf8) {
    out += '"';
    std::size_t plain_from = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // Bytes from 0x80 up pass unchanged, so UTF-8 sequences are not split into escapes.
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        // Runs of plain bytes go in whole.
        out.append(utf8, plain_from, i - plain_from);
        plain_from = i + 1;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default: {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", c);
            out += code;
        }
        }
    }
    // Writes the run behind the last escaped byte, or the whole text if nothing was escaped.
    out.append(utf8, plain_from, utf8.size() - plain_from);
    out += '"';
}

void append_base64(std::string& out, std::string_view bytes) {
    static constexpr char digits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t n = bytes.size();
    // Three bytes make 24 bits, written as four digits of 6 bits: "Man" becomes "TWFu".
    for (; n >= 3; n -= 3, p += 3) {
        const unsigned v = (p[0] << 16) | (p[1] << 8) | p[2];
        out += digits[v >> 18];
        out += digits[(v >> 12) & 63];
        out += digits[(v >> 6) & 63];
        out += digits[v & 63];
    }
    if (n > 0) {
        // Missing bytes count as zero bits, and "=" fills the group to four: "M" gives "TQ==",
        // "Ma" gives "TWE=".
        const unsigned v = (p[0] << 16) | (n > 1 ? p[1] << 8 : 0);
        out += digits[v >> 18];
        out += digits[(v >> 12) & 63];
        out += n > 1 ? digits[(v >> 6) & 63] : '=';
        out += '=';
    }
}

void append_json_path(std::string& out, std::string_view path) {
    if (is_utf8(path)) {
        out += "{\"text\":";
        append_json_string(out, path);
    } else {
        // Base64 has no quote or backslash, so it needs no escaping.
        out += "{\"bytes\":\"";
        append_base64(out, path);
        out += '"';
    }
    out += '}';
}

long LocalOffsets::offset(int year, int month, int day, int hour) {
    // Month fits below 16, day and hour below 32, so two different hours cannot share a key:
    // 2024-03-10, hour 14, gives 33164622.
    const int64_t key = ((static_cast<int64_t>(year) * 16 + month) * 32 + day) * 32 + hour;
    const auto known = known_.find(key);
    if (known != known_.end())
        return known->second;
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    // Lets mktime find out whether summer time applies.
    local.tm_isdst = -1;
    const std::time_t when = std::mktime(&local);
    std::tm back{};
    const long offset =
        when != static_cast<std::time_t>(-1) && localtime_r(&when, &back) ? back.tm_gmtoff : 0;
    // An hour whose conversion failed is remembered too, with offset 0.
    known_.emplace(key, offset);
    return offset;
}

namespace {

// Appends the number with at least `width` digits, zeros in front.
void append_digits(std::string& out, long value, int width) {
    char text[24];
    // Collects the digits from the last to the first, pads, then writes them backwards: 5 with
    // width 2 gives "05". The value must not be negative; a longer number is not cut.
    int n = 0;
    do {
        text[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0 && n < 20);
    while (n < width)
        text[n++] = '0';
    while (n > 0)
        out += text[--n];
}

} // namespace

void append_iso_time(std::string& out, LocalOffsets& offsets, int year, int month, int day,
                     int hour, int minute, int second) {
    // Asked for before a negative year loses its sign below.
    const long offset = offsets.offset(year, month, day, hour);
    const long magnitude = offset < 0 ? -offset : offset;
    if (year < 0) {
        out += '-';
        year = -year;
    }
    append_digits(out, year, 4);
    out += '-';
    append_digits(out, month, 2);
    out += '-';
    append_digits(out, day, 2);
    out += 'T';
    append_digits(out, hour, 2);
    out += ':';
    append_digits(out, minute, 2);
    out += ':';
    append_digits(out, second, 2);
    out += offset < 0 ? '-' : '+';
    // The sign is already written, so the parts come from the magnitude: -12600 seconds give
    // -03:30.
    append_digits(out, magnitude / 3600, 2);
    out += ':';
    append_digits(out, magnitude / 60 % 60, 2);
}
