// SPDX-License-Identifier: MIT
// ListedEntry: what the walker knows of one directory entry when it reports it
// (the platform's directory-entry record), and how an entry is described from
// its status. The walker fills one ListedEntry per entry and reuses it; the name
// points into the listing's buffer and lives until the next entry.
//
// LocalTimeCache turns calendar seconds into local broken-down time without
// asking the time-zone code for every file: within one quarter hour whose two
// ends have the same offset from universal time, the offset is applied by
// arithmetic. One cache per thread (no locking).
#pragma once

#include "core/platform/files.h"
#include "core/platform/listing.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <memory>

struct FolderHandle;

struct ListedEntry {
    const char* name = "";
    EntryKind kind = EntryKind::passed_over;
    unsigned attributes = 0;
    uint64_t size = 0;
    // A regular file with an execute bit for anyone (from the status only).
    bool executable = false;
    std::time_t write_time = 0;
    std::tm local_write_time{};
    dev_t device = 0;
    ino_t inode = 0;
    // The folder the entry lies in, open while the entry is reported; -1 when
    // the entry was not found by a walk. Lets a test open the file by name
    // relative to its folder, whatever the length of its full path.
    int folder_fd = -1;
    // The shared handle behind folder_fd while the walk reports the entry
    // (null otherwise): a report that copies it keeps the folder open.
    const std::shared_ptr<FolderHandle>* folder_handle = nullptr;
    // Changes whenever the walk moves to another folder (see WalkVisitor).
    unsigned folder_serial = 0;
    // A regular file the walk has already opened for reading (O_NONBLOCK,
    // confirmed regular by fstat on the descriptor), when the filter reads
    // every file anyway; -1 otherwise. Owned by the walk, valid while the
    // entry is reported.
    int file_fd = -1;
    // The folder's listing typed it a regular file (no link): where that is
    // safe it opens by name in one call (open_listed_file).
    bool listed_regular = false;
    // Described from its listing alone (describe_listed): no status was read,
    // so size, times, device and inode are empty.
    bool from_listing = false;
    // The errno value of a status that could not be read (the entry is then
    // not described, and is reported as not searched); 0 otherwise.
    int error = 0;
};

class LocalTimeCache {
public:
    // 0 when the time cannot be converted (the fields are then zero).
    int convert(std::time_t when, std::tm& out);

private:
    static constexpr std::time_t bucket_seconds = 900;
    static constexpr unsigned slot_count = 64;
    struct Slot {
        std::time_t bucket = -1;
        long offset = 0; // seconds east of universal time
        bool valid = false;
    };
    Slot slots_[slot_count];
};

// Describes the entry `name` of the folder `folder_fd` from its status: a
// link to a regular file is described by its target, a link to anything else
// is passed over (a link to a folder is marked so, never entered). 0 when its
// status cannot be read (gone since it was listed, EACCES in a folder that can
// be listed but not entered, ...), with the errno value in `out.error`.
int describe_entry(int folder_fd, const char* name, const UserIdentity& user, LocalTimeCache& times,
                   ListedEntry& out);

// Listed types that are files for certain (regular, FIFO, socket, device):
// no status is needed to know that the entry is no folder.
bool is_plain_file_type(unsigned char type);

// Describes a file from its listing alone (a plain file type), for a run that
// reads no status: kind and the attributes that name and type tell; size,
// times, device and inode are left empty.
void describe_listed(const char* name, unsigned char type, ListedEntry& out);

// Fills the status part of `out` (kind and name are the caller's).
void describe_status(const struct stat& info, const char* name, const UserIdentity& user,
                     LocalTimeCache& times, ListedEntry& out);
