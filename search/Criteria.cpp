// SPDX-License-Identifier: MIT
#include "search/Criteria.h"

#include "search/RawBytes.h"

#include <cstring>
#include <istream>
#include <ostream>

namespace {

char fold(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool is_continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Bytes of the character at s: one UTF-8 sequence when the bytes form one,
// else one byte. Never steps over the terminating NUL.
unsigned char_length(const char* s) {
    const auto c = static_cast<unsigned char>(*s);
    unsigned n = 1;
    if (c >= 0xC2 && c <= 0xDF)
        n = 2;
    else if (c >= 0xE0 && c <= 0xEF)
        n = 3;
    else if (c >= 0xF0 && c <= 0xF4)
        n = 4;
    for (unsigned i = 1; i < n; ++i)
        if (!is_continuation(static_cast<unsigned char>(s[i])))
            return 1;
    return n;
}

// One character of the mask against one of the name: equal bytes, A-Z folded.
bool same_character(const char* p, unsigned p_length, const char* s, unsigned s_length) {
    if (p_length != s_length)
        return false;
    if (p_length == 1)
        return fold(*p) == fold(*s);
    return std::memcmp(p, s, p_length) == 0;
}

// The usual masks end in a star and a plain ASCII text (*.TXT, PRE*.DOC): then
// the name's end is compared directly instead of trying every place for the
// star. An ASCII byte is a character of its own, so the comparison stays
// character by character. -1 when the tail is not of that kind.
int match_literal_tail(const char* tail, const char* s) {
    std::size_t n = 0;
    for (; tail[n]; ++n)
        if (tail[n] == '*' || tail[n] == '?' || static_cast<unsigned char>(tail[n]) >= 0x80)
            return -1;
    const std::size_t left = std::strlen(s);
    if (left < n)
        return 0;
    const char* end = s + (left - n);
    for (std::size_t i = 0; i < n; ++i)
        if (fold(tail[i]) != fold(end[i]))
            return 0;
    return 1;
}

// A folder against a location, byte for byte: the file systems this runs on
// tell /x/docs and /x/Docs apart. The location's trailing "/" is ignored,
// except that the root "/" stays itself.
bool same_folder(const zstring& folder, const zstring& location) {
    unsigned n = location.length();
    while (n > 1 && location[n - 1] == '/')
        --n;
    return folder.length() == n && std::memcmp(folder.c_str(), location.c_str(), n) == 0;
}

char mark(const zstring& marks, unsigned position) {
    return position < marks.length() ? marks[position] : FileAttributes::unchosen;
}

} // namespace

bool has_wildcard(const char* text) {
    return text && std::strpbrk(text, "?*") != nullptr;
}

// Iterative glob with one backtrack point: on a mismatch the most recent star
// takes one more character and the rest is tried again. Earlier stars never
// need to be revisited, so the cost stays at mask length times name length in
// the worst case and linear for the usual masks. Both texts are walked in
// whole characters, so every position lies on a character boundary; that is
// what makes the one backtrack point enough.
int mask_matches(const char* mask, const char* name) {
    if (!mask || !name)
        return 0;
    const char* p = mask;
    const char* s = name;
    const char* star_p = nullptr;
    const char* star_s = nullptr;
    while (*s) {
        if (*p == '*') {
            while (*p == '*')
                ++p;
            if (!*p)
                return 1;
            if (const int tail = match_literal_tail(p, s); tail >= 0)
                return tail;
            star_p = p;
            star_s = s;
            continue;
        }
        if (*p == '?') {
            ++p;
            s += char_length(s);
            continue;
        }
        const unsigned p_length = char_length(p);
        const unsigned s_length = char_length(s);
        if (*p && same_character(p, p_length, s, s_length)) {
            p += p_length;
            s += s_length;
            continue;
        }
        if (!star_p)
            return 0;
        star_s += char_length(star_s);
        // The star can only end where the text after it can begin.
        if (static_cast<unsigned char>(*star_p) < 0x80 && *star_p != '?')
            while (*star_s && fold(*star_s) != fold(*star_p))
                star_s += char_length(star_s);
        s = star_s;
        p = star_p;
    }
    while (*p == '*')
        ++p;
    return *p == 0 ? 1 : 0;
}

MatchResult Location::match(const Node& node) const {
    if (path().empty())
        return match_none;
    return same_folder(node.path(), path()) ? verdict() : match_none;
}

int Location::is_valid(zstring& message) const {
    if (is_valid_file_name(path(), 1) == 1) {
        message = "";
        return 1;
    }
    message = invalid_location_message;
    return 0;
}

std::ostream& IncludeExcludeEntry::write(std::ostream& out) const {
    write_raw32(out, status_);
    text_.write_stream(out);
    return out;
}

std::istream& IncludeExcludeEntry::read(std::istream& in) {
    int32_t status;
    if (read_raw32(in, status))
        status_ = status;
    text_.read_stream(in);
    return in;
}

MatchResult NameMask::match(const Node& node) const {
    if (pattern().empty() || node.name().empty())
        return match_none;
    return mask_matches(pattern(), node.name()) ? verdict() : match_none;
}

int NameMask::is_valid(zstring& message) const {
    message = "";
    if (has_wildcard(pattern()) || is_valid_file_name(pattern(), 1) == 1)
        return 1;
    message = invalid_mask_message;
    return 0;
}

bool operator==(const Location& a, const Location& b) {
    return a.status() == b.status() && a.path() == b.path();
}

bool operator==(const NameMask& a, const NameMask& b) {
    return a.status() == b.status() && a.pattern() == b.pattern();
}

bool same_location(const zstring& a, const zstring& b) {
    unsigned n = a.length();
    while (n > 1 && a[n - 1] == '/')
        --n;
    return same_folder(a.substr(0, n), b);
}

bool is_excluded(const LocationList& locations, const Node& node) {
    for (unsigned i = 0; i < locations.count(); ++i)
        if (locations[i].match(node) == match_exclude)
            return true;
    return false;
}

MatchResult match_masks(const MaskList& masks, const Node& node) {
    for (unsigned i = 0; i < masks.count(); ++i) {
        const MatchResult result = masks[i].match(node);
        if (result != match_none)
            return result;
    }
    return match_none;
}

bool is_reject_all(const NameMask& mask) {
    return mask.is_exclude() && mask.pattern() == "*";
}

bool ends_with_reject_all(const MaskList& masks) {
    return masks.count() > 0 && is_reject_all(masks[masks.count() - 1]);
}

void set_only_matching(MaskList& masks, bool on) {
    while (ends_with_reject_all(masks))
        masks.remove(masks.count() - 1);
    if (on)
        masks[masks.count()] = NameMask(status_exclude, "*");
}

// "Normal" stands for having none of the other chosen attributes; the folder
// bit takes no part.
MatchResult FileAttributes::match(const Node& node) const {
    static constexpr struct {
        uint8_t bit;
        unsigned position;
    } checks[] = {{attribute_archive, 4},
                  {attribute_hidden, 3},
                  {attribute_read_only, 0},
                  {attribute_system, 2}};
    constexpr unsigned normal_position = 1;

    char file[marks + 1];
    std::memset(file, unchosen, marks);
    file[marks] = 0;
    unsigned n = 0;
    for (const auto& check : checks) {
        if ((node.attributes() & check.bit) && mark(selected_, check.position) == chosen) {
            file[check.position] = chosen;
            ++n;
        }
    }
    if (n == 0 && mark(selected_, normal_position) == chosen) {
        file[normal_position] = chosen;
        n = 1;
    }
    bool pass;
    if (mark(mode_, 0) != chosen)
        pass = n > 0;
    else
        pass = std::strcmp(file, selected_.c_str()) == 0;
    return pass ? match_include : match_exclude;
}

int FileAttributes::is_valid(zstring& message) const {
    constexpr unsigned attribute_marks = 5;
    for (unsigned i = 0; i < attribute_marks; ++i)
        if (mark(selected_, i) == chosen)
            return 1;
    message = invalid_attributes_message;
    return 0;
}

bool operator==(const FileAttributes& a, const FileAttributes& b) {
    return a.selected() == b.selected() && a.mode() == b.mode();
}

bool operator==(const DateRuleMoment& a, const DateRuleMoment& b) {
    return a.year() == b.year() && a.month() == b.month() && a.day() == b.day() &&
           a.hour() == b.hour() && a.minute() == b.minute() && a.second() == b.second();
}

bool date_passes(int32_t rule, const DateRuleMoment& moment, const Node& node) {
    if (rule != date_before && rule != date_on_or_after)
        return true;
    const int32_t file[] = {node.year(), node.month(),  node.day(),
                            node.hour(), node.minute(), node.second()};
    const int32_t when[] = {moment.year(), moment.month(),  moment.day(),
                            moment.hour(), moment.minute(), moment.second()};
    for (unsigned i = 0; i < 6; ++i) {
        if (file[i] == when[i])
            continue;
        return rule == date_before ? file[i] < when[i] : file[i] > when[i];
    }
    return true;
}
