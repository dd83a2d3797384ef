// SPDX-License-Identifier: MIT
// Listing folders through directory handles. Nothing here changes the
// process's current folder: a folder is opened as a descriptor, relative to
// its parent's descriptor, and listed through a descriptor of its own.
//
// Descriptors: list_folder opens one extra descriptor for the time of the
// listing only. A walker that goes very deep need not keep every ancestor
// open: it may close them and later reopen one with open_folder_below, which
// takes a relative path of any length (past PATH_MAX) one component at a time.
//
// Threads: any thread; no shared state.
#pragma once

#include "core/platform/files.h"
#include "core/zstring.h"

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <functional>

// Attribute bits of a listed entry.
namespace attribute {
constexpr unsigned read_only = 0x01;   // no write permission for the current user by the mode bits
constexpr unsigned hidden = 0x02;      // the name begins with "."
constexpr unsigned system_file = 0x04; // device, FIFO or socket
constexpr unsigned folder = 0x10;
constexpr unsigned archive = 0x20;   // a regular file
constexpr unsigned offline = 0x1000; // never set here
} // namespace attribute

enum class EntryKind {
    file,           // a regular file, or a link to one (described by its target)
    folder,         // a real folder, to be entered
    special,        // a device, FIFO or socket: found, never opened
    link_to_folder, // a link to a folder: described by its target, never entered
    passed_over,    // a dangling link or a link to a special file
};

struct DirEntry {
    zstring name;
    EntryKind kind = EntryKind::passed_over;
    unsigned attributes = 0;
    int64_t size = 0;
    std::time_t write_time = 0; // calendar seconds
    std::tm local_write_time{}; // write_time in local time, to the second
    dev_t device = 0;           // of the entry (of the target for a link)
    ino_t inode = 0;
};

// The attribute bits of an entry named `name` whose status is `info`. For the
// read-only bit the class of the mode bits that applies to `user` is used;
// root counts as read-only only when no write bit is set at all.
unsigned attributes_of(const char* name, const struct stat& info, const UserIdentity& user);

// Opens a folder by path. A link is followed: a place the user names is
// walked as given.
UniqueFd open_folder(const char* path, int* error = nullptr);

// Opens the folder `name` inside the folder `parent_fd`; a link is refused.
UniqueFd open_child_folder(int parent_fd, const char* name, int* error = nullptr);

// Opens the folder at `relative` below `base_fd` one component at a time, never
// following a link and holding at most two descriptors at once. An empty
// relative path reopens the base itself; a path starting with "/" starts at
// the root instead of the base.
UniqueFd open_folder_below(int base_fd, const char* relative, int* error = nullptr);

// Called once per entry ("." and ".." are left out), in the order the file
// system returns them. Returning false stops the listing (a stop request).
using EntryVisitor = std::function<bool(const DirEntry& entry)>;

// Lists the folder open as `folder_fd`; the descriptor stays the caller's and
// its position is untouched. Entries that vanish while listed are left out.
// 1 when the whole folder was read (or the visitor stopped it), 0 when it
// could not be read.
int list_folder(int folder_fd, const EntryVisitor& visit, int* error = nullptr);

// Identity of an open folder and the type of the file system it lies on.
struct FolderInfo {
    dev_t device = 0;
    ino_t inode = 0;
    long file_system_type = 0; // statfs f_type
};
int folder_info(int folder_fd, FolderInfo& out, int* error = nullptr);

// 1 for the kernel's pseudo file systems (proc, sysfs, cgroup, ...), which a
// walk does not descend into below its root.
int is_pseudo_file_system(long file_system_type);
