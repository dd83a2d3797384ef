// SPDX-License-Identifier: MIT
#include "core/platform/listing.h"

#include "core/platform/os.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

// Opens folders, lists their entries with type, size, times and attributes, and tells which file
// system a folder is on. Folders are opened through open_checked with these flags, so anything
// that is not a folder fails at the open. list_folder reads names through a descriptor of its own,
// has read_entry look up the status of each and passes the result to the visitor. read_entry
// describes a link by its target when that can be reached, and attributes_of turns mode bits into
// attributes for the given user.
constexpr int folder_flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

void set_error(int* error, int value) {
    if (error)
        *error = value;
}

UniqueFd open_checked(int dir_fd, const char* name, int flags, int* error) {
    const int fd = os().openat(dir_fd, name, flags, 0);
    if (fd < 0)
        set_error(error, errno);
    return UniqueFd(fd);
}

bool is_dot_or_dot_dot(const char* name) {
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

// Fills everything but the name from the status that describes the entry.
void describe(DirEntry& entry, const struct stat& info, const UserIdentity& user) {
    // Reads entry.name, so read_entry must have set the name before it calls this.
    entry.attributes = attributes_of(entry.name, info, user);
    entry.size = static_cast<int64_t>(info.st_size);
    entry.write_time = info.st_mtim.tv_sec;
    // The caller refills one entry for name after name, so without the reset a failed conversion
    // could leave the time of an earlier entry.
    if (!to_local_time(entry.write_time, entry.local_write_time))
        entry.local_write_time = std::tm{};
    entry.device = info.st_dev;
    entry.inode = info.st_ino;
}

// 0 when the entry vanished between readdir and its status.
int read_entry(int dir_fd, const char* name, const UserIdentity& user, DirEntry& entry) {
    struct stat own;
    if (os().fstatat(dir_fd, name, &own, AT_SYMLINK_NOFOLLOW) != 0)
        return 0;
    entry.name = name;
    if (!S_ISLNK(own.st_mode)) {
        entry.kind = S_ISDIR(own.st_mode)   ? EntryKind::folder
                     : S_ISREG(own.st_mode) ? EntryKind::file
                                            : EntryKind::special;
        describe(entry, own, user);
        return 1;
    }
    struct stat target;
    // Flags of 0 follow the link. A failure here means a target that is missing or cannot be
    // reached, and the entry is then described by the link's own status.
    if (os().fstatat(dir_fd, name, &target, 0) != 0) {
        entry.kind = EntryKind::passed_over;
        describe(entry, own, user);
        return 1;
    }
    // A link to a regular file is reported as a plain file with the target's size, device and
    // inode; only a link to a folder keeps a kind of its own.
    entry.kind = S_ISREG(target.st_mode)   ? EntryKind::file
                 : S_ISDIR(target.st_mode) ? EntryKind::link_to_folder
                                           : EntryKind::passed_over;
    describe(entry, target, user);
    return 1;
}

} // namespace

unsigned attributes_of(const char* name, const struct stat& info, const UserIdentity& user) {
    unsigned bits = 0;
    const mode_t mode = info.st_mode;
    if (S_ISDIR(mode))
        bits |= attribute::folder;
    else if (S_ISREG(mode))
        bits |= attribute::archive;
    else if (!S_ISLNK(mode))
        bits |= attribute::system_file;
    if (name && name[0] == '.')
        bits |= attribute::hidden;
    mode_t write_bit;
    // As in the kernel's check, just one class of bits counts: an owner with mode 0575 gets
    // read_only although the group may write. For root a single write bit of any class is enough.
    if (user.uid == 0)
        write_bit = S_IWUSR | S_IWGRP | S_IWOTH;
    else if (info.st_uid == user.uid)
        write_bit = S_IWUSR;
    else if (user.in_group(info.st_gid))
        write_bit = S_IWGRP;
    else
        write_bit = S_IWOTH;
    if ((mode & write_bit) == 0)
        bits |= attribute::read_only;
    return bits;
}

UniqueFd open_folder(const char* path, int* error) {
    return open_checked(AT_FDCWD, path, folder_flags, error);
}

// Unlike open_folder, this refuses a name that is a link, so a descent by child names does not
// leave the tree through one.
UniqueFd open_child_folder(int parent_fd, const char* name, int* error) {
    return open_checked(parent_fd, name, folder_flags | O_NOFOLLOW, error);
}

// Opens one part after another, so O_NOFOLLOW applies to each of them and not just to the last.
// "a//b/./c" opens a, b and c in turn. A null or empty path gives a new descriptor on the base
// folder, and a path starting with "/" ignores the base.
UniqueFd open_folder_below(int base_fd, const char* relative, int* error) {
    const char* p = relative ? relative : "";
    UniqueFd current;
    if (*p == '/')
        current = open_checked(AT_FDCWD, "/", folder_flags, error);
    else
        current = open_checked(base_fd, ".", folder_flags, error);
    std::string part;
    while (current.valid()) {
        while (*p == '/')
            ++p;
        if (*p == 0)
            break;
        const char* end = std::strchr(p, '/');
        part.assign(p, end ? static_cast<std::size_t>(end - p) : std::strlen(p));
        p += part.size();
        if (part == ".")
            continue;
        // The parent's descriptor is used for the open before the assignment closes it. A failure
        // leaves `current` invalid, which ends the loop with the error already set.
        current = open_checked(current.get(), part.c_str(), folder_flags | O_NOFOLLOW, error);
    }
    return current;
}

int list_folder(int folder_fd, const EntryVisitor& visit, int* error) {
    // A descriptor of our own: its position is separate from the caller's, and
    // closedir closes it.
    UniqueFd own = open_checked(folder_fd, ".", folder_flags, error);
    if (!own.valid())
        return 0;
    DIR* dir = os().fdopendir(own.get());
    if (!dir) {
        set_error(error, errno);
        return 0;
    }
    // From here closedir closes the descriptor, so `own` has to let go of it or it would be closed
    // twice. Before this point `own` closes it on failure.
    const int dir_fd = own.release();
    const UserIdentity user = current_user();
    DirEntry entry;
    int result = 1;
    for (;;) {
        // readdir returns null both at the end and on an error, and only errno tells them apart,
        // so it is cleared before each call.
        errno = 0;
        const struct dirent* raw = os().readdir(dir);
        if (!raw) {
            if (errno != 0) {
                set_error(error, errno);
                result = 0;
            }
            break;
        }
        if (is_dot_or_dot_dot(raw->d_name))
            continue;
        // An entry whose status cannot be read is skipped, and the listing still counts as
        // complete.
        if (!read_entry(dir_fd, raw->d_name, user, entry))
            continue;
        // A visitor that returns false ends the listing early, and the result is still 1.
        if (!visit(entry))
            break;
    }
    os().closedir(dir);
    return result;
}

int folder_info(int folder_fd, FolderInfo& out, int* error) {
    struct stat info;
    struct statfs fs;
    // Both calls must succeed before `out` is touched, so a failure leaves it as it was.
    if (os().fstat(folder_fd, &info) != 0 || os().fstatfs(folder_fd, &fs) != 0) {
        set_error(error, errno);
        return 0;
    }
    out.device = info.st_dev;
    out.inode = info.st_ino;
    out.file_system_type = static_cast<long>(fs.f_type);
    return 1;
}

int is_pseudo_file_system(long file_system_type) {
    // The magic numbers of <linux/magic.h>. devtmpfs reports the tmpfs number
    // and cannot be told from /tmp by it; what it holds are device nodes,
    // which a walk lists as special files and never opens.
    static constexpr uint32_t pseudo[] = {
        0x00009fa0, // proc
        0x62656572, // sysfs
        0x00001cd1, // devpts
        0x0027e0eb, // cgroup
        0x63677270, // cgroup2
        0x64626720, // debugfs
        0x74726163, // tracefs
        0x73636673, // securityfs
        0x6165676c, // pstore
        0xcafe4a11, // bpf
        0x62656570, // configfs
        0x65735543, // fusectl
        0x19800202, // mqueue
        0x958458f6, // hugetlbfs
    };
    // Where long has 32 bits, a number such as 0xcafe4a11 arrives negative; the cast gives back
    // the unsigned value the table holds.
    const uint32_t type = static_cast<uint32_t>(file_system_type);
    for (uint32_t magic : pseudo)
        if (magic == type)
            return 1;
    return 0;
}
