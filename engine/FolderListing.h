// SPDX-License-Identifier: MIT
// FolderListing: what the folder walker and its listers share about a folder
// listed with getdents64: the raw records and how to read them, a folder's
// shared handle, a sub-folder listed ahead of the walk, and the statuses of a
// big folder read in slices.
//
// Thread rules: a FolderListing is handed between a lister and the walk under
// the listers' mutex (see FolderListerPool); FolderStatuses is shared by all
// of them and synchronises itself through its atomics.
#pragma once

#include "engine/ListedEntry.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <vector>

// Big folders have their statuses read in slices of this many entries...
constexpr uint32_t default_status_slice = 128;
// ... from this many entries that are no folders on; smaller folders are
// described whole by their lister.
constexpr std::size_t default_big_folder = 3 * default_status_slice;

// The walk reads a streamed folder's records this many bytes at a time.
constexpr std::size_t listing_chunk = 32 * 1024;

// One getdents64 read; the bytes it gave, 0 at the end or on an error (then
// in `error`).
std::size_t read_records(int fd, char* buffer, std::size_t size, int& error);

// Appends every record left in the folder to `out`, which grows only by what
// came: a deep walk keeps one such listing per level.
void read_all_records(int fd, std::string& out, int& error);

// The next record from data[at, size) that is not "." or ".."; false at the
// end.
bool next_record(const char* data, std::size_t size, std::size_t& at, const char*& name,
                 unsigned char& type);

// The entries of a listing that are no folders.
std::size_t count_files(const std::string& records);

// A folder's handle, shared by its frame and by the listings ahead that are
// about to open its sub-folders; closed with the last of them.
struct FolderHandle {
    int fd;
    explicit FolderHandle(int fd_) : fd(fd_) {}
    ~FolderHandle();
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;
};

// The status of a big folder's entries that are no folders, read in slices
// by whoever gets there first: the lister that listed it, listers with
// nothing else to do, and the walk when it comes to a slice no one has begun.
// A folder of thousands of files then costs the walk little more than a
// folder of a few. It holds its own copy of the names and the folder's
// handle, so a helper may finish a slice after the walk has left.
struct FolderStatuses {
    std::shared_ptr<FolderHandle> handle;
    std::string names;                        // NUL-terminated, in listing order
    std::vector<ListedEntry> entries;         // a null name: gone before its status
    std::unique_ptr<std::atomic<int>[]> done; // per slice: 1 once described
    std::atomic<uint32_t> next{0};            // the first slice no one has taken
    uint32_t slice;                           // entries a slice
    uint32_t slices = 0;
    // The walk waits here for a slice a helper is at; a stop ends the wait.
    // Taken once a slice, after its mark: nothing waits on it in the loop.
    std::mutex wait_mutex;
    std::condition_variable_any slice_done;

    // The entries of `records` that are no folders (`count` of them), none
    // described yet, in slices of `slice_size`.
    FolderStatuses(std::shared_ptr<FolderHandle> folder, const std::string& records,
                   std::size_t count, uint32_t slice_size = default_status_slice);

    // Takes and describes the next slice; false when none is left.
    bool describe_next(const UserIdentity& user, LocalTimeCache& times);
    // Entry i, described: by this thread when its slice is not begun, or
    // waited for. Null when `stop` came first: the slice is still a
    // helper's, and the entry must not be read.
    ListedEntry* entry(std::size_t i, const UserIdentity& user, LocalTimeCache& times,
                       const std::stop_token& stop = {});
    // Everything described, here or by the helpers at it: the folder's
    // handle is then let go (the walk is closing it for want of descriptors).
    // On a stop nothing more is begun and the handle stays with the helpers
    // still at it, closed with the last of them.
    void complete(const UserIdentity& user, LocalTimeCache& times,
                  const std::stop_token& stop = {});

    // Nothing more is begun (the walk left the folder early).
    void give_up() { next.store(slices); }
    bool exhausted() const { return next.load() >= slices; }
};

// A sub-folder met in a listing, opened and listed ahead of the walk by a
// lister (or by the walk itself when it gets there first). The state and the
// results are handed over under the listers' mutex.
struct FolderListing {
    enum State : uint8_t { queued, running, done };
    // What to open: its name in the parent's folder.
    std::shared_ptr<FolderHandle> parent;
    dev_t parent_device = 0;
    std::string name;
    // Its place in the walk's order: the indexes of the sub-folders leading
    // to it. Listers take the earliest first, so the listings ahead are the
    // ones the walk comes to next.
    std::vector<uint32_t> key;
    // Written under the listers' mutex; read without it by a walk that spins
    // for a listing a lister is finishing.
    std::atomic<State> state{queued};
    bool cancelled = false; // the walk will not take it (guarded by the mutex)
    bool counted = false;   // holds one of the listers' handles
    // The results, once done: no handle when the folder could not be opened
    // or stated (the walk then tries itself and reports as it always does).
    std::shared_ptr<FolderHandle> handle;
    struct stat info {};
    bool pseudo = false; // a pseudo file system below the root: not listed
    std::string records;
    int error = 0;                                        // the listing ended early on this error
    std::vector<std::shared_ptr<FolderListing>> children; // its sub-folders, in order
    // With describe_ahead: every entry that is no listed folder, described
    // in order (a null name: gone before its status). Names point into
    // `records`.
    std::vector<ListedEntry> described;
    std::shared_ptr<FolderStatuses> statuses; // instead, for a big folder
};
