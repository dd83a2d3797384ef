// ResultList: the found files as byte paths, in the order found. Each path is
// kept once in one growing buffer with its NUL, plus one offset per line, so a
// million lines cost their bytes and eight more each, not a string object per
// line. Paths are the file system's bytes unchanged.
//
// No locking: the window thread owns the shown list; paths from the search
// threads arrive through a guarded pending list and are moved in here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class zstring;

class ResultList {
public:
    ResultList();

    void append(std::string_view path);
    void append(const zstring& path);
    // Moves every line of `more` to the end of this list and empties `more`.
    void take_all(ResultList& more);
    void clear();

    unsigned count() const { return static_cast<unsigned>(starts_.size() - 1); }
    bool empty() const { return count() == 0; }
    // Line i with its NUL behind it; valid until the list changes.
    const char* c_str(unsigned i) const { return bytes_.data() + starts_[i]; }
    std::string_view at(unsigned i) const {
        return {bytes_.data() + starts_[i], static_cast<std::size_t>(starts_[i + 1] - starts_[i] - 1)};
    }
    // Heap bytes held (buffers' capacity), for measuring.
    std::size_t memory_bytes() const;

private:
    std::vector<char> bytes_;
    // starts_[i] is where line i begins; the last entry is the end of the buffer.
    std::vector<std::uint64_t> starts_;
};
