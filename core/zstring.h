// SPDX-License-Identifier: MIT
// zstring: the text type of the whole program. A run of bytes in a std::string,
// holding file-system bytes unchanged; its length is kept, not counted, so a
// text may hold a NUL byte and keep every byte after it. Case folding touches
// A-Z / a-z only. Three stream forms: the bare word, the counted text
// ("<length> <bytes>") and the NUL-terminated text.
//
// Two views of the same bytes: bytes() is the whole text and is what the
// stream forms and comparisons use; c_str() and the conversion to const char*
// are the C form for the system and the C library, which ends at the first
// NUL. An empty text owns no heap memory; a moved-from text is empty.
//
// CountedText is a zstring whose plain write/read use the counted form; it is the
// element type of every stored list of texts.
//
// No locking: one thread uses a string at a time; texts crossing threads are
// copied.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

class zstring {
public:
    static constexpr unsigned default_word_limit = 10240;
    static constexpr unsigned default_growth = 15;

    zstring() noexcept = default;
    zstring(const char* text);
    // The bytes as they are, NULs included.
    explicit zstring(std::string_view bytes) : text_(bytes) {}
    zstring(const zstring& other) = default;
    zstring(zstring&& other) noexcept;
    // Takes the text formatted into the stream (numbers, messages).
    explicit zstring(std::ostringstream& formatted);
    virtual ~zstring();

    zstring& operator=(const char* text);
    zstring& operator=(const zstring& other);
    zstring& operator=(zstring&& other) noexcept;
    zstring& operator+=(const char* text);
    zstring& operator+=(const zstring& other);
    zstring& operator+=(char c);
    // Replaces the text with the n bytes at `text` (which may lie in this
    // string), keeping the buffer when they fit: for strings assigned over
    // and over, such as a walk's records.
    void assign(const char* text, unsigned n);

    // The C form: ends at the first NUL of the text.
    operator const char*() const { return text_.c_str(); }
    const char* c_str() const { return text_.c_str(); }
    // Every byte of the text.
    std::string_view bytes() const noexcept { return text_; }
    unsigned length() const { return static_cast<unsigned>(text_.size()); }
    bool empty() const { return text_.empty(); }
    // A byte of the text. Past its end a read gives NUL and a write is refused:
    // it lands in a byte outside the text, which the next such access clears.
    char& operator[](unsigned index) {
        return index < text_.size() ? text_[index] : refused_byte();
    }
    char operator[](unsigned index) const { return index < text_.size() ? text_[index] : '\0'; }

    int ci_strcmp(const char* a, const char* b, int ignore_case) const;
    const char* ci_strchr(const char* text, char c, int ignore_case) const;
    const char* ci_strstr(const char* text, const char* pattern, int ignore_case) const;
    int find(char c) const;
    int find(const char* text, int ignore_case) const;
    void remove(unsigned position, unsigned count);
    zstring substr(unsigned start, unsigned count) const;
    int replace(const zstring& what, const zstring& with, int ignore_case);
    void to_upper();
    void to_lower();
    char* strrev(char* text) const;

    virtual void write(std::ostream& out) const;
    virtual void read(std::istream& in);
    virtual void write_stream(std::ostream& out) const;
    virtual void read_stream(std::istream& in);
    virtual void write_string(std::ostream& out) const;

    // The bytes the text can hold before it must allocate.
    unsigned capacity() const { return static_cast<unsigned>(text_.capacity()); }
    unsigned word_limit() const { return default_word_limit; }
    unsigned growth() const { return default_growth; }

private:
    friend zstring operator+(const zstring& a, const char* b);
    friend zstring operator+(const zstring& a, const zstring& b);
    static char& refused_byte();

    std::string text_;
};

// Equality everywhere in the program is the exact comparison of every byte.
bool operator==(const zstring& a, const zstring& b);
bool operator==(const zstring& a, const char* b);
zstring operator+(const zstring& a, const char* b);
zstring operator+(const zstring& a, const zstring& b);

class CountedText : public zstring {
public:
    using zstring::zstring;
    CountedText() = default;
    CountedText(const zstring& text) : zstring(text) {}
    CountedText(zstring&& text) noexcept : zstring(std::move(text)) {}
    CountedText(const CountedText&) = default;
    CountedText(CountedText&&) noexcept = default;
    CountedText& operator=(const CountedText&) = default;
    CountedText& operator=(CountedText&&) noexcept = default;
    ~CountedText() override = default;
    CountedText& operator=(const zstring& text) {
        zstring::operator=(text);
        return *this;
    }
    CountedText& operator=(const char* text) {
        zstring::operator=(text);
        return *this;
    }

    void write(std::ostream& out) const override { write_stream(out); }
    void read(std::istream& in) override { read_stream(in); }

    // The shortest stream form: "0 ", an empty text.
    static constexpr unsigned least_stream_bytes = 2;
};

// Writes the number in decimal with a "," between every three digits.
zstring group_digits(int32_t number);
zstring group_digits(uint64_t number);

// 1 when the name may serve as a file name or a name mask. On POSIX: not empty,
// no NUL, no "*" or "?". Every other byte is legal.
int is_valid_file_name(const zstring& name, int mode);
