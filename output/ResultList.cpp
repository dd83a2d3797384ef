#include "output/ResultList.h"

#include "core/zstring.h"

ResultList::ResultList() : starts_{0} {}

void ResultList::append(std::string_view path) {
    bytes_.insert(bytes_.end(), path.begin(), path.end());
    bytes_.push_back('\0');
    starts_.push_back(bytes_.size());
}

void ResultList::append(const zstring& path) { append(std::string_view(path.c_str(), path.length())); }

void ResultList::take_all(ResultList& more) {
    if (empty()) {
        bytes_.swap(more.bytes_);
        starts_.swap(more.starts_);
        more.clear();
        return;
    }
    const std::uint64_t base = bytes_.size();
    bytes_.insert(bytes_.end(), more.bytes_.begin(), more.bytes_.end());
    starts_.reserve(starts_.size() + more.count());
    for (unsigned i = 1; i < more.starts_.size(); ++i)
        starts_.push_back(base + more.starts_[i]);
    more.clear();
}

void ResultList::clear() {
    // Release the memory too: the list of a big run should not outlive it.
    std::vector<char>().swap(bytes_);
    std::vector<std::uint64_t>{0}.swap(starts_);
}

std::size_t ResultList::memory_bytes() const {
    return bytes_.capacity() * sizeof(char) + starts_.capacity() * sizeof(std::uint64_t);
}
