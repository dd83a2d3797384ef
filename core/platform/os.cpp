// SPDX-License-Identifier: MIT
#include "core/platform/os.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

// A function-local static is filled with the real calls on first use, so code that runs during
// static initialisation also finds a complete table. The reference is writable because
// ScopedOsCalls assigns through it; os() hands out the const view.
OsCalls& current() {
    static OsCalls table = real_os_calls();
    return table;
}

} // namespace

// Lambdas without captures convert to the plain function pointers OsCalls holds; they serve where
// a function is variadic, like open, or needs fixed extra arguments. The table starts zeroed, so a
// field added to OsCalls stays null until it is assigned here.
OsCalls real_os_calls() {
    OsCalls c{};
    c.open = [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); };
    c.openat = [](int dir_fd, const char* path, int flags, mode_t mode) {
        return ::openat(dir_fd, path, flags, mode);
    };
    c.close = ::close;
    c.read = ::read;
    c.write = ::write;
    c.lseek = ::lseek;
    c.fstat = [](int fd, struct stat* info) { return ::fstat(fd, info); };
    c.fstatat = [](int dir_fd, const char* path, struct stat* info, int flags) {
        return ::fstatat(dir_fd, path, info, flags);
    };
    c.fstatfs = [](int fd, struct statfs* info) { return ::fstatfs(fd, info); };
    c.fdopendir = ::fdopendir;
    c.readdir = ::readdir;
    c.closedir = ::closedir;
    c.getdents = [](int fd, void* buffer, std::size_t size) {
        return static_cast<ssize_t>(::syscall(SYS_getdents64, fd, buffer, size));
    };
    c.getcwd = ::getcwd;
    c.mkdir = ::mkdir;
    c.fchmod = ::fchmod;
    c.fsync = ::fsync;
    c.rename = ::rename;
    c.rename_noreplace = [](const char* from, const char* to) {
        return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
    };
    c.unlink = ::unlink;
    c.realpath = [](const char* path) { return ::realpath(path, nullptr); };
    c.readlink = ::readlink;
    c.geteuid = ::geteuid;
    c.getegid = ::getegid;
    c.getgroups = ::getgroups;
    c.now = [] { return std::time(nullptr); };
    c.unshare_files = [] { return ::unshare(CLONE_FILES); };
    // Flags of 0 close the descriptors at once instead of marking them close-on-exec.
    c.close_range = [](unsigned first, unsigned last) {
        return static_cast<int>(::syscall(SYS_close_range, first, last, 0));
    };
    c.pidfd_self = [] { return static_cast<int>(::syscall(SYS_pidfd_open, ::getpid(), 0)); };
    c.pidfd_getfd = [](int pidfd, int fd) {
        return static_cast<int>(::syscall(SYS_pidfd_getfd, pidfd, fd, 0));
    };
    return c;
}

const OsCalls& os() {
    return current();
}

// The table in force is copied before the body overwrites it, so nested scopes must end in reverse
// order of their construction.
ScopedOsCalls::ScopedOsCalls(const OsCalls& calls) : saved_(current()) {
    current() = calls;
}

ScopedOsCalls::~ScopedOsCalls() {
    current() = saved_;
}
