// SPDX-License-Identifier: MIT
// ResultList: texts (found files' paths, activity lines) in the order they
// came, as bytes. The bytes live in fixed-size chunks, each line once with its
// NUL, plus a 4-byte offset per line: a million lines cost their bytes and a
// few more each, not a string object per line. Appending never moves lines
// already stored, and moving a whole list to the end of another only moves
// its chunks, so a producer holding a lock for one append, or a window thread
// taking a whole batch, never copies the lines again.
//
// No locking: callers guard a list that two threads share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

class zstring;

class ResultList {
public:
    ResultList();
    ~ResultList();
    ResultList(ResultList&&) noexcept;
    ResultList& operator=(ResultList&&) noexcept;
    ResultList(const ResultList&) = delete;
    ResultList& operator=(const ResultList&) = delete;

    void append(std::string_view text);
    void append(const zstring& text);
    // Appends one line made of these pieces, copied straight into the list.
    void append_joined(std::initializer_list<std::string_view> pieces);
    // Moves every line of `more` to the end of this list and empties `more`.
    void take_all(ResultList& more);
    void clear();

    unsigned count() const { return count_; }
    bool empty() const { return count_ == 0; }
    // Line i with its NUL behind it; valid until the list is cleared.
    const char* c_str(unsigned i) const;
    std::string_view at(unsigned i) const;
    // at(i) for lines read mostly in order: `chunk` is where the line read
    // before this one lay (0 to begin with), and is set to where this one lies.
    std::string_view at(unsigned i, std::size_t& chunk) const;
    // Heap bytes held, for measuring.
    std::size_t memory_bytes() const;

private:
    struct Chunk;
    // The chunk that holds line i, and line i of chunk k.
    std::size_t chunk_index(unsigned i) const;
    std::string_view line_in(std::size_t k, unsigned i) const;
    // Room for a new line of `length` bytes and its NUL; the caller fills it.
    char* new_line(std::size_t length);

    std::vector<std::unique_ptr<Chunk>> chunks_;
    // firsts_[k] is the number of the first line of chunks_[k].
    std::vector<unsigned> firsts_;
    unsigned count_ = 0;
};
