// SPDX-License-Identifier: MIT
// The one door to the operating system. Every system call that core and the
// engine make goes through this table, so a test can make any single call fail
// or answer what it wants (running as root, chmod 000 does not deny anything;
// a replaced call does). The clock is here too, so no test depends on the time
// of day.
//
// Threads: the table is read from every thread and written only by
// ScopedOsCalls, which tests use while no other thread of the program runs.
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/types.h>

#include <cstddef>
#include <ctime>

struct OsCalls {
    int (*open)(const char* path, int flags, mode_t mode);
    int (*openat)(int dir_fd, const char* path, int flags, mode_t mode);
    int (*close)(int fd);
    ssize_t (*read)(int fd, void* buffer, std::size_t size);
    ssize_t (*write)(int fd, const void* buffer, std::size_t size);
    off_t (*lseek)(int fd, off_t offset, int whence);
    int (*fstat)(int fd, struct stat* info);
    int (*fstatat)(int dir_fd, const char* path, struct stat* info, int flags);
    int (*fstatfs)(int fd, struct statfs* info);
    DIR* (*fdopendir)(int fd);
    struct dirent* (*readdir)(DIR* dir);
    int (*closedir)(DIR* dir);
    // getdents64(2): the next entries of the open folder `fd` as raw
    // linux_dirent64 records; 0 at the end.
    ssize_t (*getdents)(int fd, void* buffer, std::size_t size);
    char* (*getcwd)(char* buffer, std::size_t size);
    int (*mkdir)(const char* path, mode_t mode);
    int (*fchmod)(int fd, mode_t mode);
    int (*fsync)(int fd);
    int (*rename)(const char* from, const char* to);
    // rename that fails with EEXIST rather than replace an existing target
    // (renameat2 with RENAME_NOREPLACE).
    int (*rename_noreplace)(const char* from, const char* to);
    int (*unlink)(const char* path);
    // realpath(3) into a buffer of its own (the caller frees it), or null.
    char* (*realpath)(const char* path);
    ssize_t (*readlink)(const char* path, char* buffer, std::size_t size);
    uid_t (*geteuid)();
    gid_t (*getegid)();
    int (*getgroups)(int size, gid_t* list);
    // Calendar seconds now; 64-bit.
    std::time_t (*now)();
    // Gives the calling thread a descriptor table of its own, a copy of the
    // shared one (unshare(2) with CLONE_FILES); 0 or -1.
    int (*unshare_files)();
    // close_range(2): closes first .. last of the calling thread's table.
    int (*close_range)(unsigned first, unsigned last);
    // pidfd_open(2) on this process, and pidfd_getfd(2): a duplicate, in the
    // calling thread's table, of descriptor `fd` of the table the process's
    // first thread uses.
    int (*pidfd_self)();
    int (*pidfd_getfd)(int pidfd, int fd);
};

// The table in force.
const OsCalls& os();
// The table of the real system calls.
OsCalls real_os_calls();

// Puts a table in force for its lifetime and restores the previous one.
class ScopedOsCalls {
public:
    explicit ScopedOsCalls(const OsCalls& calls);
    ~ScopedOsCalls();
    ScopedOsCalls(const ScopedOsCalls&) = delete;
    ScopedOsCalls& operator=(const ScopedOsCalls&) = delete;

private:
    OsCalls saved_;
};
