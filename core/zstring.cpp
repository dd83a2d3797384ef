// SPDX-License-Identifier: MIT
#include "core/zstring.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <istream>
#include <limits>
#include <ostream>
#include <string>

namespace {

// Implements a byte text that may hold NULs: assignment, search, replacement, stream forms, and
// two helpers that group digits and check file names. Members working on text_ go by its kept
// length and so reach past a NUL, while the ci_ helpers and strrev work only on the C texts passed
// in. A null C text counts as empty in the constructor, the operators and the searches. Case-blind
// work goes through fold(), which changes A-Z alone, so UTF-8 bytes from 0x80 up compare as they
// are. Both readers clear the text first and report failure through the stream's state.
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

// The longest counted text a stream may announce: the length must fit the
// unsigned length() with room to spare.
constexpr long long longest_counted_text =
    std::numeric_limits<unsigned>::max() - zstring::default_growth - 4;

// Where `pattern` first occurs in `text` at or after `from`, folding A-Z when
// asked; npos when it does not, or when either is empty.
std::size_t find_bytes(std::string_view text, std::string_view pattern, std::size_t from,
                       int ignore_case) {
    // The empty pattern is refused here because pattern[0] is read below.
    if (pattern.empty() || from >= text.size())
        return std::string_view::npos;
    if (!ignore_case)
        return text.find(pattern, from);
    const char first = fold(pattern[0], 1);
    // The bound keeps text[at + i] inside the text: with 5 bytes and a pattern of 3, the last
    // start tried is 2.
    for (std::size_t at = from; at + pattern.size() <= text.size(); ++at) {
        if (fold(text[at], 1) != first)
            continue;
        std::size_t i = 1;
        while (i < pattern.size() && fold(text[at + i], 1) == fold(pattern[i], 1))
            ++i;
        if (i == pattern.size())
            return at;
    }
    return std::string_view::npos;
}

} // namespace

zstring::zstring(const char* text) : text_(safe(text)) {}

zstring::zstring(zstring&& other) noexcept : text_(std::move(other.text_)) {
    // The standard leaves a moved-from string valid but with unspecified content; clearing it
    // keeps the rule that a moved-from text is empty.
    other.text_.clear();
}

zstring::zstring(std::ostringstream& formatted) : text_(formatted.str()) {}

zstring::~zstring() = default;

char& zstring::refused_byte() {
    // One per thread, as a text is used by one thread at a time.
    thread_local char outside = 0;
    // Cleared on each call, so a byte written past the end by an earlier access is not read back
    // by this one.
    outside = 0;
    return outside;
}

void zstring::assign(const char* text, unsigned n) {
    text_.assign(text, n);
}

zstring& zstring::operator=(const char* text) {
    text_.assign(safe(text));
    return *this;
}

zstring& zstring::operator=(const zstring& other) {
    if (this != &other)
        text_.assign(other.text_);
    return *this;
}

zstring& zstring::operator=(zstring&& other) noexcept {
    if (this != &other) {
        text_ = std::move(other.text_);
        // The library may hand our old buffer to `other`: let it go, so a
        // moved-from text owns nothing.
        std::string().swap(other.text_);
    }
    return *this;
}

zstring& zstring::operator+=(const char* text) {
    text_.append(safe(text));
    return *this;
}

zstring& zstring::operator+=(const zstring& other) {
    text_.append(other.text_);
    return *this;
}

// Appends exactly one byte, so a NUL given here becomes part of the text and the length grows by
// one; the const char* form would add nothing for it.
zstring& zstring::operator+=(char c) {
    text_.push_back(c);
    return *this;
}

int zstring::ci_strcmp(const char* a, const char* b, int ignore_case) const {
    a = safe(a);
    b = safe(b);
    if (!*a && !*b)
        return 0;
    // An empty text sorts after any other, in keeping with the rule below that the longer text
    // comes first: "ab" against "abc" gives 1.
    if (!*a)
        return 1;
    if (!*b)
        return -1;
    while (*a && *b) {
        // Compared as signed bytes, so the order does not depend on whether the platform's char is
        // signed. Bytes from 0x80 up are negative and sort before ASCII: 0xE9 is -23 and comes
        // before "A", 65.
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

// The loop ends at the terminator without testing it, so looking for NUL gives nullptr, where
// std::strchr would give the end of the text.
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
    // An empty pattern is never found, unlike with std::strstr, which would return the text
    // itself.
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
        // The text ran out before the pattern did. Later starts have even fewer bytes left, so
        // none of them can match.
        if (!*t)
            return nullptr;
    }
    return nullptr;
}

int zstring::find(char c) const {
    const std::size_t hit = text_.find(c);
    return hit == std::string::npos ? -1 : static_cast<int>(hit);
}

// Searches the whole text, bytes after a NUL included, but the pattern ends at its own first NUL.
// An empty pattern gives -1.
int zstring::find(const char* text, int ignore_case) const {
    const std::size_t hit = find_bytes(text_, safe(text), 0, ignore_case);
    return hit == std::string_view::npos ? -1 : static_cast<int>(hit);
}

void zstring::remove(unsigned position, unsigned count) {
    // std::string::erase throws for a position past the end, so that is turned away here; a count
    // reaching too far is simply cut at the end.
    if (position >= text_.size() || count == 0)
        return;
    text_.erase(position, count);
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
    return zstring(bytes().substr(start, end - start));
}

int zstring::replace(const zstring& what, const zstring& with, int ignore_case) {
    std::size_t p = find_bytes(text_, what.bytes(), 0, ignore_case);
    if (p == std::string_view::npos)
        return 0;
    const std::size_t what_len = what.text_.size();
    const std::string with_text(with.text_); // with may be this very string
    const std::string what_text(what.text_);
    int count = 0;
    std::string text(text_);
    while (true) {
        text.replace(p, what_len, with_text);
        ++count;
        // The search goes on after the inserted text, never inside it, so replacing "a" with "aa"
        // ends: "aba" becomes "aabaa" with a count of 2.
        const std::size_t from = p + with_text.size();
        p = find_bytes(text, what_text, from, ignore_case);
        if (p == std::string_view::npos)
            break;
    }
    // Until this point only the local copy was changed, so the text keeps its old value if an
    // allocation throws on the way.
    text_ = std::move(text);
    return count;
}

void zstring::to_upper() {
    for (char& c : text_)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
}

void zstring::to_lower() {
    for (char& c : text_)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
}

// Reverses the caller's buffer in place, byte by byte, so a multi-byte UTF-8 character does not
// survive it.
char* zstring::strrev(char* text) const {
    if (!text || !*text)
        return text;
    std::reverse(text, text + std::strlen(text));
    return text;
}

void zstring::write(std::ostream& out) const {
    out.write(text_.data(), static_cast<std::streamsize>(text_.size()));
}

void zstring::read(std::istream& in) {
    // Word form: skip white space, then at most word_limit - 1 bytes up to the
    // next white space; a longer word is cut there.
    text_.clear();
    // The sentry does the skipping of white space, and it sets the stream's fail state itself when
    // nothing is left to read.
    std::istream::sentry ok(in);
    if (!ok)
        return;
    const unsigned limit = default_word_limit - 1;
    std::streambuf* sb = in.rdbuf();
    while (text_.size() < limit) {
        // sgetc only looks at the byte; sbumpc takes it once it is stored. The white space that
        // ends a word, or the rest of a word that was cut, therefore stays in the stream for the
        // next read.
        const int c = sb->sgetc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            break;
        }
        if (std::isspace(static_cast<unsigned char>(c)))
            break;
        text_.push_back(static_cast<char>(c));
        sb->sbumpc();
    }
    if (text_.empty())
        in.setstate(std::ios::failbit);
}

void zstring::write_stream(std::ostream& out) const {
    out << length() << ' ';
    out.write(text_.data(), static_cast<std::streamsize>(text_.size()));
}

void zstring::read_stream(std::istream& in) {
    text_.clear();
    if (in.fail())
        return;
    long long announced = -1;
    in >> announced;
    // The length is read into a signed, wider type so that a negative or oversized number can be
    // seen and refused before it becomes a size.
    if (!in || announced < 0 || announced > longest_counted_text) {
        in.setstate(std::ios::failbit);
        return;
    }
    char separator;
    // Takes exactly one byte after the length, whichever it is, so a text that itself begins with
    // blanks keeps them.
    if (!in.get(separator))
        return;
    // The text keeps every byte read, a NUL among them too; a short stream
    // leaves what it held and fails.
    std::size_t left = static_cast<std::size_t>(announced);
    while (left > 0) {
        // A text of 150000 bytes is read as 65536, 65536 and 18928.
        const std::size_t piece = std::min(left, counted_read_piece);
        const std::size_t had = text_.size();
        text_.resize(had + piece);
        in.read(text_.data() + had, static_cast<std::streamsize>(piece));
        const std::size_t got = static_cast<std::size_t>(in.gcount());
        if (got < piece) {
            // Drops the zero bytes that resize added beyond what really arrived.
            text_.resize(had + got);
            in.setstate(std::ios::failbit);
            break;
        }
        left -= piece;
    }
}

void zstring::write_string(std::ostream& out) const {
    // The extra byte is the terminator c_str() guarantees. A NUL inside the text is written too,
    // so a reader that stops at the first one gets only the part before it.
    out.write(text_.c_str(), static_cast<std::streamsize>(text_.size() + 1));
}

bool operator==(const zstring& a, const zstring& b) {
    return a.bytes() == b.bytes();
}
bool operator==(const zstring& a, const char* b) {
    // The right side ends at its first NUL, so a text holding a NUL never equals a C text.
    return a.bytes() == std::string_view(b ? b : "");
}

// The sum is made in one allocation of its own size.
zstring operator+(const zstring& a, const char* b) {
    const std::string_view tail(b ? b : "");
    zstring r;
    r.text_.reserve(a.text_.size() + tail.size());
    r.text_.append(a.text_).append(tail);
    return r;
}

zstring operator+(const zstring& a, const zstring& b) {
    zstring r;
    r.text_.reserve(a.text_.size() + b.text_.size());
    r.text_.append(a.text_).append(b.text_);
    return r;
}

namespace {
zstring group_text(std::string digits) {
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A comma goes in where the digits left are a multiple of three: "-1234567" becomes
        // "-1,234,567". The test for "-" keeps "-123" from becoming "-,123".
        if (i > 0 && (n - i) % 3 == 0 && digits[i - 1] != '-')
            out.push_back(',');
        out.push_back(digits[i]);
    }
    return zstring(std::string_view(out));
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
    // Goes through bytes() because the C form would end at the very NUL this loop must find.
    for (const char c : name.bytes())
        if (c == '*' || c == '?' || c == '\0')
            return 0;
    return 1;
}
