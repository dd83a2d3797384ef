// SPDX-License-Identifier: MIT
#include "output/ResultList.h"

#include <algorithm>
#include <cstring>

#include "core/zstring.h"

namespace {

// The least size of a chunk; a line that needs more gets a chunk of exactly its own size.
constexpr std::size_t chunk_bytes = 64 * 1024;

} // namespace

// A block whose size is fixed when it is made, so pointers into it stay good while lines are
// added. Lines lie back to back, each with its NUL, and `used` is the offset of the first free
// byte.
struct ResultList::Chunk {
    explicit Chunk(std::size_t room) : bytes(new char[room]), room(room) {}
    std::unique_ptr<char[]> bytes;
    std::size_t room;
    std::size_t used = 0;
    // Where each line of the chunk begins.
    std::vector<uint32_t> starts;
};

// Defaulted here and not in the header, because destroying the chunk pointers needs the complete
// Chunk type.
ResultList::ResultList() = default;
ResultList::~ResultList() = default;
ResultList::ResultList(ResultList&&) noexcept = default;
ResultList& ResultList::operator=(ResultList&&) noexcept = default;

char* ResultList::new_line(std::size_t length) {
    const std::size_t need = length + 1;
    // Only the last chunk is tried; room left at the end of earlier ones stays unused.
    if (chunks_.empty() || chunks_.back()->room - chunks_.back()->used < need) {
        chunks_.push_back(std::make_unique<Chunk>(std::max(chunk_bytes, need)));
        // The count has not been raised yet, so it is the number of the line about to be stored.
        firsts_.push_back(count_);
    }
    Chunk& chunk = *chunks_.back();
    chunk.starts.push_back(static_cast<uint32_t>(chunk.used));
    char* at = chunk.bytes.get() + chunk.used;
    at[length] = '\0';
    chunk.used += need;
    ++count_;
    return at;
}

void ResultList::append(std::string_view text) {
    append_joined({text});
}

void ResultList::append_joined(std::initializer_list<std::string_view> pieces) {
    std::size_t length = 0;
    for (std::string_view piece : pieces)
        length += piece.size();
    // The full length has to be known first, since a line lies whole in one chunk.
    char* at = new_line(length);
    for (std::string_view piece : pieces) {
        if (piece.empty())
            continue; // an empty view may have no data at all
        std::memcpy(at, piece.data(), piece.size());
        at += piece.size();
    }
}

void ResultList::append(const zstring& text) {
    append(std::string_view(text.c_str(), text.length()));
}

void ResultList::take_all(ResultList& more) {
    for (std::size_t k = 0; k < more.chunks_.size(); ++k) {
        firsts_.push_back(count_ + more.firsts_[k]);
        chunks_.push_back(std::move(more.chunks_[k]));
    }
    count_ += more.count_;
    more.clear();
}

void ResultList::clear() {
    chunks_.clear();
    firsts_.clear();
    count_ = 0;
}

std::size_t ResultList::chunk_index(unsigned i) const {
    const auto after = std::upper_bound(firsts_.begin(), firsts_.end(), i);
    return static_cast<std::size_t>(after - firsts_.begin()) - 1;
}

std::string_view ResultList::line_in(std::size_t k, unsigned i) const {
    const Chunk& chunk = *chunks_[k];
    const unsigned line = i - firsts_[k];
    // A line ends where the next one starts, or at `used` for the last; the 1 taken off is the
    // NUL. Starts 0 and 6 give a first line of 5 bytes.
    const std::size_t end = line + 1 < chunk.starts.size() ? chunk.starts[line + 1] : chunk.used;
    return {chunk.bytes.get() + chunk.starts[line], end - chunk.starts[line] - 1};
}

const char* ResultList::c_str(unsigned i) const {
    const std::size_t k = chunk_index(i);
    const Chunk& chunk = *chunks_[k];
    return chunk.bytes.get() + chunk.starts[i - firsts_[k]];
}

std::string_view ResultList::at(unsigned i) const {
    return line_in(chunk_index(i), i);
}

std::string_view ResultList::at(unsigned i, std::size_t& chunk) const {
    const auto holds = [this, i](std::size_t k) {
        return k < firsts_.size() && firsts_[k] <= i &&
               (k + 1 == firsts_.size() || i < firsts_[k + 1]);
    };
    // Reading in order stays in the chunk or steps into the next, so the binary search is left for
    // jumps. A chunk number past the end is turned down by the bounds test and only costs that
    // search.
    if (!holds(chunk))
        chunk = holds(chunk + 1) ? chunk + 1 : chunk_index(i);
    return line_in(chunk, i);
}

std::size_t ResultList::memory_bytes() const {
    std::size_t total =
        chunks_.capacity() * sizeof(chunks_[0]) + firsts_.capacity() * sizeof(unsigned);
    for (const auto& chunk : chunks_)
        total += sizeof(Chunk) + chunk->room + chunk->starts.capacity() * sizeof(uint32_t);
    return total;
}
