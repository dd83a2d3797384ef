// SPDX-License-Identifier: MIT
// zstring: the text type of the whole program. A NUL-terminated byte string in
// an owned heap buffer, holding file-system bytes unchanged. Case folding
// touches A-Z / a-z only. Three stream forms: the bare word, the counted text
// ("<length> <bytes>") and the NUL-terminated text.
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

class zstring {
public:
    static constexpr unsigned default_word_limit = 10240;
    static constexpr unsigned default_growth = 15;

    zstring();
    zstring(const char* text);
    zstring(const zstring& other);
    // Takes the text formatted into the stream (numbers, messages).
    explicit zstring(std::ostringstream& formatted);
    virtual ~zstring();

    zstring& operator=(const char* text);
    zstring& operator=(const zstring& other);
    zstring& operator+=(const char* text);
    zstring& operator+=(const zstring& other);
    zstring& operator+=(char c);
    // Replaces the text with the n bytes at `text` (which may lie in this
    // string), keeping the buffer when they fit: for strings assigned over
    // and over, such as a walk's records. Assignment always takes a fresh
    // buffer of its own size.
    void assign(const char* text, unsigned n);

    operator const char*() const { return data_; }
    const char* c_str() const { return data_; }
    unsigned length() const;
    bool empty() const { return data_[0] == 0; }
    char& operator[](unsigned index);
    char operator[](unsigned index) const;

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

    unsigned capacity() const { return capacity_; }
    unsigned word_limit() const { return word_limit_; }
    unsigned growth() const { return growth_; }

private:
    void adopt_copy(const char* text, unsigned n);

    char* data_;
    unsigned capacity_;
    unsigned word_limit_ = default_word_limit;
    unsigned growth_ = default_growth;
};

// Equality everywhere in the program is the exact comparison.
bool operator==(const zstring& a, const zstring& b);
bool operator==(const zstring& a, const char* b);
zstring operator+(const zstring& a, const char* b);
zstring operator+(const zstring& a, const zstring& b);

class CountedText : public zstring {
public:
    using zstring::zstring;
    CountedText() = default;
    CountedText(const zstring& text) : zstring(text) {}
    CountedText(const CountedText&) = default;
    CountedText& operator=(const CountedText&) = default;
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
};

// Writes the number in decimal with a "," between every three digits.
zstring group_digits(int32_t number);
zstring group_digits(uint64_t number);

// 1 when the name may serve as a file name or a name mask. On POSIX: not empty,
// no NUL (impossible in a zstring), no "*" or "?". Every other byte is legal.
int is_valid_file_name(const zstring& name, int mode);
