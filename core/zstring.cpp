// SPDX-License-Identifier: MIT
#include "core/zstring.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <istream>
#include <limits>
#include <memory>
#include <ostream>
#include <string>

namespace {

constexpr unsigned reserve_extra = 4; // NUL and the few bytes the buffer rule adds

char fold(char c, int ignore_case) {
    if (ignore_case && c >= 'A' && c <= 'Z')
        return static_cast<char>(c - 'A' + 'a');
    return c;
}

const char* safe(const char* text) {
    return text ? text : "";
}

// Counted texts are read in pieces of at most this size, so a damaged length
// never makes us allocate more than the stream actually holds.
constexpr std::size_t counted_read_piece = 64 * 1024;

} // namespace

zstring::zstring()
    : data_(new char[default_growth + reserve_extra]), capacity_(default_growth + reserve_extra) {
    data_[0] = 0;
}

zstring::zstring(const char* text) : data_(nullptr), capacity_(0) {
    text = safe(text);
    adopt_copy(text, static_cast<unsigned>(std::strlen(text)));
}

zstring::zstring(const zstring& other) : data_(nullptr), capacity_(0) {
    adopt_copy(other.data_, other.length());
}

zstring::zstring(std::ostringstream& formatted) : data_(nullptr), capacity_(0) {
    const std::string text = formatted.str();
    // Texts stop at the first NUL, as everywhere else.
    adopt_copy(text.c_str(), static_cast<unsigned>(std::strlen(text.c_str())));
}

zstring::~zstring() {
    delete[] data_;
}

void zstring::adopt_copy(const char* text, unsigned n) {
    const unsigned size = n + growth_ + reserve_extra;
    char* fresh = new char[size];
    std::memcpy(fresh, text, n);
    fresh[n] = 0;
    delete[] data_;
    data_ = fresh;
    capacity_ = size;
}

void zstring::assign(const char* text, unsigned n) {
    if (n < capacity_) {
        std::memmove(data_, text, n);
        data_[n] = 0;
        return;
    }
    adopt_copy(text, n);
}

zstring& zstring::operator=(const char* text) {
    text = safe(text);
    adopt_copy(text, static_cast<unsigned>(std::strlen(text)));
    return *this;
}

zstring& zstring::operator=(const zstring& other) {
    if (this != &other)
        adopt_copy(other.data_, other.length());
    return *this;
}

zstring& zstring::operator+=(const char* text) {
    text = safe(text);
    const unsigned m = static_cast<unsigned>(std::strlen(text));
    if (m == 0)
        return *this;
    const unsigned n = length();
    if (capacity_ < n + m + reserve_extra) {
        const unsigned size = n + m + growth_ + reserve_extra;
        char* fresh = new char[size];
        std::memcpy(fresh, data_, n);
        std::memcpy(fresh + n, text, m); // text may live in the old buffer
        fresh[n + m] = 0;
        delete[] data_;
        data_ = fresh;
        capacity_ = size;
    } else {
        std::memmove(data_ + n, text, m);
        data_[n + m] = 0;
    }
    return *this;
}

zstring& zstring::operator+=(const zstring& other) {
    return *this += other.data_;
}

zstring& zstring::operator+=(char c) {
    const char text[2] = {c, 0};
    return *this += text;
}

unsigned zstring::length() const {
    return static_cast<unsigned>(std::strlen(data_));
}

char& zstring::operator[](unsigned index) {
    // Callers stay inside the text or at its NUL; anything further is pinned to
    // the last byte of the buffer so nothing outside it is touched.
    return data_[std::min(index, capacity_ - 1)];
}

char zstring::operator[](unsigned index) const {
    return data_[std::min(index, capacity_ - 1)];
}

int zstring::ci_strcmp(const char* a, const char* b, int ignore_case) const {
    a = safe(a);
    b = safe(b);
    if (!*a && !*b)
        return 0;
    if (!*a)
        return 1;
    if (!*b)
        return -1;
    while (*a && *b) {
        const signed char ca = static_cast<signed char>(fold(*a, ignore_case));
        const signed char cb = static_cast<signed char>(fold(*b, ignore_case));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        ++a;
        ++b;
    }
    if (*a)
        return -1; // the longer text sorts first
    if (*b)
        return 1;
    return 0;
}

const char* zstring::ci_strchr(const char* text, char c, int ignore_case) const {
    text = safe(text);
    const char fc = fold(c, ignore_case);
    for (; *text; ++text)
        if (fold(*text, ignore_case) == fc)
            return text;
    return nullptr;
}

const char* zstring::ci_strstr(const char* text, const char* pattern, int ignore_case) const {
    text = safe(text);
    pattern = safe(pattern);
    if (!*pattern || !*text)
        return nullptr;
    if (!ignore_case)
        return std::strstr(text, pattern);
    for (; *text; ++text) {
        const char* t = text;
        const char* p = pattern;
        while (*p && *t && fold(*t, 1) == fold(*p, 1)) {
            ++t;
            ++p;
        }
        if (!*p)
            return text;
        if (!*t)
            return nullptr;
    }
    return nullptr;
}

int zstring::find(char c) const {
    const char* hit = ci_strchr(data_, c, 0);
    return hit ? static_cast<int>(hit - data_) : -1;
}

int zstring::find(const char* text, int ignore_case) const {
    const char* hit = ci_strstr(data_, text, ignore_case);
    return hit ? static_cast<int>(hit - data_) : -1;
}

void zstring::remove(unsigned position, unsigned count) {
    const unsigned n = length();
    if (position >= n || count == 0)
        return;
    const unsigned end = (count > n - position) ? n : position + count;
    std::memmove(data_ + position, data_ + end, n - end + 1);
}

zstring zstring::substr(unsigned start, unsigned count) const {
    const unsigned n = length();
    unsigned end;
    if (count == std::numeric_limits<unsigned>::max())
        end = n;
    else
        end = (count > n || start + count > n || start + count < start) ? n : start + count;
    if (start > n || start >= end)
        return zstring();
    std::string part(data_ + start, end - start);
    return zstring(part.c_str());
}

int zstring::replace(const zstring& what, const zstring& with, int ignore_case) {
    if (empty() || what.empty())
        return 0;
    const char* hit = ci_strstr(data_, what.data_, ignore_case);
    if (!hit)
        return 0;
    const unsigned what_len = what.length();
    const unsigned with_len = with.length();
    const std::string with_text(with.data_); // with may be this very string
    int count = 0;
    std::string text(data_);
    std::size_t p = static_cast<std::size_t>(hit - data_);
    while (true) {
        text.replace(p, what_len, with_text);
        ++count;
        const std::size_t from = p + with_len;
        if (from >= text.size())
            break;
        const char* next = ci_strstr(text.c_str() + from, what.data_, ignore_case);
        if (!next)
            break;
        p = static_cast<std::size_t>(next - text.c_str());
    }
    *this = text.c_str();
    return count;
}

void zstring::to_upper() {
    for (char* p = data_; *p; ++p)
        if (*p >= 'a' && *p <= 'z')
            *p = static_cast<char>(*p - 'a' + 'A');
}

void zstring::to_lower() {
    for (char* p = data_; *p; ++p)
        if (*p >= 'A' && *p <= 'Z')
            *p = static_cast<char>(*p - 'A' + 'a');
}

char* zstring::strrev(char* text) const {
    if (!text || !*text)
        return text;
    std::reverse(text, text + std::strlen(text));
    return text;
}

void zstring::write(std::ostream& out) const {
    out.write(data_, length());
}

void zstring::read(std::istream& in) {
    // Word form: skip white space, then at most word_limit - 1 bytes up to the
    // next white space; a longer word is cut there.
    std::string word;
    std::istream::sentry ok(in);
    if (!ok) {
        *this = "";
        return;
    }
    const unsigned limit = word_limit_ - 1;
    std::streambuf* sb = in.rdbuf();
    while (word.size() < limit) {
        const int c = sb->sgetc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            break;
        }
        if (std::isspace(static_cast<unsigned char>(c)))
            break;
        word.push_back(static_cast<char>(c));
        sb->sbumpc();
    }
    if (word.empty())
        in.setstate(std::ios::failbit);
    *this = word.c_str();
}

void zstring::write_stream(std::ostream& out) const {
    const unsigned n = length();
    out << n << ' ';
    out.write(data_, n);
}

void zstring::read_stream(std::istream& in) {
    if (in.fail()) {
        *this = "";
        return;
    }
    long long announced = -1;
    in >> announced;
    if (!in || announced < 0 ||
        announced > static_cast<long long>(std::numeric_limits<unsigned>::max() - growth_ -
                                           reserve_extra)) {
        in.setstate(std::ios::failbit);
        *this = "";
        return;
    }
    char separator;
    if (!in.get(separator)) {
        *this = "";
        return;
    }
    std::string text;
    std::size_t left = static_cast<std::size_t>(announced);
    while (left > 0) {
        const std::size_t piece = std::min(left, counted_read_piece);
        const std::size_t had = text.size();
        text.resize(had + piece);
        in.read(text.data() + had, static_cast<std::streamsize>(piece));
        const std::size_t got = static_cast<std::size_t>(in.gcount());
        if (got < piece) {
            text.resize(had + got);
            in.setstate(std::ios::failbit);
            break;
        }
        left -= piece;
    }
    // The text keeps every byte read; a NUL inside it ends it as a zstring.
    const unsigned n = static_cast<unsigned>(text.size());
    const unsigned size = n + growth_ + reserve_extra;
    char* fresh = new char[size];
    std::memcpy(fresh, text.data(), n);
    fresh[n] = 0;
    delete[] data_;
    data_ = fresh;
    capacity_ = size;
}

void zstring::write_string(std::ostream& out) const {
    out.write(data_, length() + 1);
}

// Equal texts are equal byte for byte, whatever order ci_strcmp gives
// unequal ones: the library's comparison is the fast way to tell.
bool operator==(const zstring& a, const zstring& b) {
    return std::strcmp(a.c_str(), b.c_str()) == 0;
}
bool operator==(const zstring& a, const char* b) {
    return std::strcmp(a.c_str(), b ? b : "") == 0;
}

zstring operator+(const zstring& a, const char* b) {
    zstring r(a);
    r += b;
    return r;
}

zstring operator+(const zstring& a, const zstring& b) {
    zstring r(a);
    r += b;
    return r;
}

namespace {
zstring group_text(std::string digits) {
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0 && digits[i - 1] != '-')
            out.push_back(',');
        out.push_back(digits[i]);
    }
    return zstring(out.c_str());
}
} // namespace

zstring group_digits(int32_t number) {
    return group_text(std::to_string(number));
}
zstring group_digits(uint64_t number) {
    return group_text(std::to_string(number));
}

int is_valid_file_name(const zstring& name, int /*mode*/) {
    if (name.empty())
        return 0;
    for (const char* p = name; *p; ++p)
        if (*p == '*' || *p == '?')
            return 0;
    return 1;
}
