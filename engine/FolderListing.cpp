// SPDX-License-Identifier: MIT
#include "engine/FolderListing.h"

#include "core/platform/os.h"

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace {

// Reads a folder's raw getdents64 records, steps through them, and shares out the status reads of
// a big folder among threads. FolderStatuses copies the names of the entries that are no folders
// and cuts them into slices. A thread claims a slice by advancing a shared counter, fills its
// entries and then sets its mark. Whoever needs an entry works on unclaimed slices first and
// sleeps only for one that another thread holds.
bool is_dot_or_dot_dot(const char* name) {
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

// The fields of a linux_dirent64 record the walk reads.
constexpr std::size_t record_length_at = 16;
constexpr std::size_t record_type_at = 18;
constexpr std::size_t record_name_at = 19;

} // namespace

std::size_t read_records(int fd, char* buffer, std::size_t size, int& error) {
    for (;;) {
        const ssize_t got = os().getdents(fd, buffer, size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            error = errno;
        // The end and a failure both give 0 and only a failure writes `error`, so the caller must
        // clear it beforehand to tell them apart.
        return got > 0 ? static_cast<std::size_t>(got) : 0;
    }
}

void read_all_records(int fd, std::string& out, int& error) {
    thread_local std::unique_ptr<char[]> chunk(new char[listing_chunk]);
    for (;;) {
        const std::size_t got = read_records(fd, chunk.get(), listing_chunk, error);
        if (got == 0)
            return;
        out.append(chunk.get(), got);
    }
}

bool next_record(const char* data, std::size_t size, std::size_t& at, const char*& name,
                 unsigned char& type) {
    while (at + record_name_at < size) {
        const char* record = data + at;
        uint16_t length;
        std::memcpy(&length, record + record_length_at, sizeof length);
        // A zero length would leave `at` in place and loop for ever.
        if (length == 0)
            break;
        // Moved on before the name is tested, so a skipped "." is not met again. The name handed
        // out points into `data` and lasts no longer than it.
        at += length;
        if (!is_dot_or_dot_dot(record + record_name_at)) {
            name = record + record_name_at;
            type = static_cast<unsigned char>(record[record_type_at]);
            return true;
        }
    }
    at = size;
    return false;
}

std::size_t count_files(const std::string& records) {
    std::size_t count = 0;
    std::size_t at = 0;
    const char* name;
    unsigned char type;
    // Entries of unknown type count as files. The FolderStatuses constructor uses the same test
    // and reads `count` offsets, so both must see the same records.
    while (next_record(records.data(), records.size(), at, name, type))
        count += type != DT_DIR;
    return count;
}

FolderHandle::~FolderHandle() {
    os().close(fd);
}

FolderStatuses::FolderStatuses(std::shared_ptr<FolderHandle> folder, const std::string& records,
                               std::size_t count, uint32_t slice_size)
    : handle(std::move(folder)), entries(count), slice(std::max<uint32_t>(slice_size, 1)) {
    names.reserve(records.size() / 2);
    std::vector<std::size_t> at;
    at.reserve(count);
    std::size_t pos = 0;
    const char* name;
    unsigned char type;
    while (next_record(records.data(), records.size(), pos, name, type)) {
        if (type == DT_DIR)
            continue;
        // Offsets rather than pointers: `names` may move while it grows, so the pointers are set
        // after the loop.
        at.push_back(names.size());
        names.append(name).push_back('\0');
    }
    for (std::size_t i = 0; i < count; ++i)
        entries[i].name = names.c_str() + at[i];
    // Rounded up: 300 entries in slices of 128 give 427 / 128 = 3, the last holding entries 256 to
    // 299.
    slices = static_cast<uint32_t>((count + slice - 1) / slice);
    done = std::make_unique<std::atomic<int>[]>(slices);
}

bool FolderStatuses::describe_next(const UserIdentity& user, LocalTimeCache& times) {
    uint32_t s = next.load();
    do {
        if (s >= slices)
            return false;
    } while (!next.compare_exchange_weak(s, s + 1));
    // The last slice may be short, so its end is cut to the number of entries.
    const std::size_t end = std::min<std::size_t>(entries.size(), (s + 1) * std::size_t{slice});
    for (std::size_t i = s * std::size_t{slice}; i < end; ++i)
        describe_entry(handle->fd, entries[i].name, user, times, entries[i]);
    // Pairs with the acquire loads in entry() and complete(): whoever sees the mark also sees the
    // entries written before it.
    done[s].store(1, std::memory_order_release);
    {
        // A walk between its test of the mark and its sleep holds the
        // mutex: taking it here means the notify cannot fall in between.
        const std::lock_guard<std::mutex> lock(wait_mutex);
    }
    slice_done.notify_all();
    return true;
}

ListedEntry* FolderStatuses::entry(std::size_t i, const UserIdentity& user, LocalTimeCache& times,
                                   const std::stop_token& stop) {
    const std::size_t s = i / slice;
    auto described = [&] { return done[s].load(std::memory_order_acquire) != 0; };
    while (!described()) {
        // Slices are claimed in order, so this may describe earlier ones first. Once none is left,
        // the wanted slice is surely claimed and waiting for its mark is right.
        if (describe_next(user, times))
            continue;
        std::unique_lock<std::mutex> lock(wait_mutex); // a helper is at it
        if (!slice_done.wait(lock, stop, described))
            return nullptr;
    }
    return &entries[i];
}

void FolderStatuses::complete(const UserIdentity& user, LocalTimeCache& times,
                              const std::stop_token& stop) {
    // Asking for the last entry gets every slice claimed, though helpers may still be at earlier
    // ones; the loop below waits for those. An empty folder has no last entry to ask for.
    if (!entries.empty() && !entry(entries.size() - 1, user, times, stop)) {
        give_up();
        return;
    }
    for (uint32_t s = 0; s < slices; ++s) {
        std::unique_lock<std::mutex> lock(wait_mutex);
        if (!slice_done.wait(lock, stop,
                             [&] { return done[s].load(std::memory_order_acquire) != 0; })) {
            give_up();
            return;
        }
    }
    // Only now is every mark set, and a helper uses the descriptor only before setting its mark.
    handle.reset();
}
