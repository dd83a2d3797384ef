// SPDX-License-Identifier: MIT
#include "core/platform/files.h"

#include "core/platform/os.h"

#include <fcntl.h>
#include <pthread.h>
#include <pwd.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

// Wraps POSIX calls for opening, reading, writing and naming files, and for asking about the
// process, its user and its limits. The openers take a descriptor, check its status and hand it on
// in a UniqueFd, or give it to refuse, which closes it and reports why. Calls go through the table
// of os() apart from a few such as ftruncate, fcntl and getrlimit. The one thing kept between
// calls is a per-thread handle on /proc/thread-self/fd, which open_regular_file uses.
void set_error(int* error, int value) {
    if (error)
        *error = value;
}

// Closes `fd` and reports `why`; for the refusals after a successful open.
UniqueFd refuse(int fd, int why, int* error) {
    // `why` came by value, so a caller's errno was read before this close could change it.
    os().close(fd);
    set_error(error, why);
    return UniqueFd();
}

} // namespace

// `other` gives up its descriptor before reset closes the one held here, so a descriptor never has
// two owners.
UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    if (this != &other)
        reset(other.release());
    return *this;
}

// Gives up ownership without closing: the caller must close the result, and the destructor then
// finds -1.
int UniqueFd::release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

// `fd` must not be the descriptor already held, which would be closed and then kept.
void UniqueFd::reset(int fd) {
    if (fd_ >= 0)
        os().close(fd_);
    fd_ = fd;
}

UniqueFd open_for_append(const char* path, int* error) {
    // O_NONBLOCK makes a FIFO without a reader fail with ENXIO instead of waiting for one.
    const int fd = os().open(
        path, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0) {
        set_error(error, errno);
        return UniqueFd();
    }
    struct stat info;
    if (os().fstat(fd, &info) != 0)
        return refuse(fd, errno, error);
    // O_CREAT leaves an existing file's type and owner as they are, so both are checked, and on
    // the descriptor, where a renamed path has no effect.
    if (!S_ISREG(info.st_mode) || info.st_uid != os().geteuid())
        return refuse(fd, EPERM, error);
    return UniqueFd(fd);
}

namespace {

// The calling thread's folder of descriptors, opened once per thread:
// reopening a handle through it saves looking up the folder for every file.
// Opened again when the table of calls changes (a test takes /proc away).
int descriptor_folder() {
    struct Cache {
        UniqueFd folder;
        decltype(OsCalls::open) opened_by = nullptr;
    };
    thread_local Cache cache;
    // A failed open is remembered too: -1 is then returned without another try until the function
    // pointer changes.
    if (cache.opened_by != os().open) {
        cache.folder =
            UniqueFd(os().open("/proc/thread-self/fd", O_PATH | O_DIRECTORY | O_CLOEXEC, 0));
        cache.opened_by = os().open;
    }
    return cache.folder.get();
}

} // namespace

UniqueFd open_regular_file(int dir_fd, const char* name, int* error, struct stat* status,
                           bool follow_link) {
    const int no_follow = follow_link ? 0 : O_NOFOLLOW;
    const int read_flags = O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    // A handle on the entry itself: no device driver's open runs and no FIFO
    // is joined, whatever the name stands for now.
    const int path_fd = os().openat(dir_fd, name, O_PATH | O_CLOEXEC | no_follow, 0);
    if (path_fd < 0) {
        set_error(error, errno);
        return UniqueFd();
    }
    struct stat info;
    if (os().fstat(path_fd, &info) != 0)
        return refuse(path_fd, errno, error);
    // With `follow_link` false, O_PATH and O_NOFOLLOW together open a link itself rather than
    // fail, so it is this check that turns the link away.
    if (!S_ISREG(info.st_mode))
        return refuse(path_fd, EINVAL, error);
    // What was confirmed regular is opened for reading through its handle,
    // so a name replaced in between cannot slip in.
    const int descriptors = descriptor_folder();
    int fd = -1;
    if (descriptors >= 0) {
        char number[16];
        std::snprintf(number, sizeof number, "%d", path_fd);
        // The entry is a link named by the number, "7" for descriptor 7, so O_NOFOLLOW must stay
        // out of these flags. The new open is needed because an O_PATH descriptor cannot be read.
        fd = os().openat(descriptors, number, read_flags, 0);
    } else {
        // Makes the missing folder look like a failed open, so the test below goes on to open by
        // name.
        errno = ENOENT;
    }
    // Any other error, such as EACCES, is final and gets no second try by name.
    if (fd < 0 && (errno == ENOENT || errno == ENOTDIR)) {
        // No /proc: opened by name, non-blocking, and kept only when it is
        // still the same regular file.
        fd = os().openat(dir_fd, name, read_flags | no_follow, 0);
        struct stat again;
        // `path_fd` is still open and keeps the inode from being reused, so equal device and inode
        // numbers mean the same file.
        if (fd >= 0 && (os().fstat(fd, &again) != 0 || !S_ISREG(again.st_mode) ||
                        again.st_dev != info.st_dev || again.st_ino != info.st_ino)) {
            os().close(fd);
            os().close(path_fd);
            set_error(error, EINVAL);
            return UniqueFd();
        }
    }
    // Saved before the close can change it; it has a meaning only when `fd` is negative.
    const int why = errno;
    os().close(path_fd);
    if (fd < 0) {
        set_error(error, why);
        return UniqueFd();
    }
    if (status)
        *status = info;
    return UniqueFd(fd);
}

bool hardlinks_protected() {
    const int fd = os().open("/proc/sys/fs/protected_hardlinks", O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0)
        return false;
    char value[4] = {};
    const ssize_t got = os().read(fd, value, sizeof value);
    os().close(fd);
    // "1\n" and a bare "1" pass; "0\n" fails, and so does "10\n", because its second byte is not a
    // line end.
    return got >= 1 && value[0] == '1' && (got == 1 || value[1] == '\n');
}

// Costs one open where open_regular_file needs two. The type is checked only after that open, so
// O_NONBLOCK has to keep a FIFO from holding it up.
UniqueFd open_listed_file(int dir_fd, const char* name, int* error, struct stat* status) {
    const int fd =
        os().openat(dir_fd, name, O_RDONLY | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0);
    if (fd < 0) {
        set_error(error, errno);
        return UniqueFd();
    }
    struct stat info;
    if (os().fstat(fd, &info) != 0)
        return refuse(fd, errno, error);
    if (!S_ISREG(info.st_mode))
        return refuse(fd, EINVAL, error); // put in place of the listed file: never read
    if (status)
        *status = info;
    return UniqueFd(fd);
}

namespace {

// strerror_r comes in two forms; either gives the text.
[[maybe_unused]] const char* reason_of(int result, const char* buffer) {
    return result == 0 ? buffer : "Unknown error";
}
// The compiler picks the overload by what strerror_r returns. The pointer form may give a fixed
// string and leave the buffer unused, so the buffer must not be read here.
[[maybe_unused]] const char* reason_of(const char* result, const char*) {
    return result;
}

} // namespace

zstring error_text(int error) {
    if (error == error_line_too_long)
        return "a line (for an expression that spans lines, the file) is longer than 8 MiB, more "
               "than a regular expression meets";
    char buffer[256] = {};
    return zstring(reason_of(strerror_r(error, buffer, sizeof buffer), buffer));
}

unsigned descriptor_budget() {
    constexpr rlim_t headroom = 24;
    constexpr rlim_t most = 1u << 20;
    struct rlimit limit;
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 256;
    // A soft limit of 1024 gives 1000 and one of 33 gives 9; 32 or less gives the floor of 8. No
    // limit counts as 1048576, which keeps the result within unsigned.
    const rlim_t soft = limit.rlim_cur == RLIM_INFINITY ? most : std::min(limit.rlim_cur, most);
    return static_cast<unsigned>(soft > headroom + 8 ? soft - headroom : 8);
}

void reserve_descriptor_table() {
    // With a budget of 1000 the duplicate lands on 999 or the next free number above. When it
    // fails, the table just stays as it is.
    const unsigned want = std::min(descriptor_budget(), 2048u);
    // A duplicate at the top of that range makes the kernel grow the table
    // now; the table never shrinks again.
    const int top = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, static_cast<int>(want) - 1);
    if (top >= 0)
        close(top);
}

void name_this_thread(const char* name) {
    // A longer name is refused as a whole, not cut, and the result is ignored, so the thread would
    // keep its old name.
    pthread_setname_np(pthread_self(), name);
}

unsigned usable_cores() {
    unsigned cores = std::thread::hardware_concurrency();
    cpu_set_t set;
    // Fails where the kernel's CPU mask is larger than cpu_set_t; the count from the standard
    // library then stands.
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        cores = static_cast<unsigned>(CPU_COUNT(&set));
    return cores == 0 ? 1 : cores;
}

long read_bytes(int fd, void* buffer, unsigned long size) {
    for (;;) {
        // Only EINTR is retried. A short count is passed on as it is, and 0 means the end of the
        // file.
        const ssize_t got = os().read(fd, buffer, size);
        if (got < 0 && errno == EINTR)
            continue;
        return static_cast<long>(got);
    }
}

long long next_data(int fd, long long from) {
    // This also moves the descriptor's offset to the data found. ENXIO means that no data follows;
    // after any other error the caller reads on from `from`, holes included.
    const off_t at = os().lseek(fd, static_cast<off_t>(from), SEEK_DATA);
    if (at >= 0)
        return static_cast<long long>(at);
    return errno == ENXIO ? -1 : from;
}

int write_all(int fd, const void* data, unsigned long size, int* error) {
    const char* p = static_cast<const char*>(data);
    // A size of 0 succeeds without a write. After a failure the bytes already written stay in the
    // file; append_whole is the one that removes them.
    while (size > 0) {
        const ssize_t put = os().write(fd, p, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            // Taken here: whatever runs next may change errno.
            set_error(error, put < 0 ? errno : EIO);
            return 0;
        }
        p += put;
        size -= static_cast<unsigned long>(put);
    }
    return 1;
}

int append_whole(int fd, const void* data, unsigned long size, int* error) {
    // The end is noted before the write, as the length to cut back to. It is -1 for something that
    // cannot seek, such as a pipe, and no cut is tried then.
    const off_t end = os().lseek(fd, 0, SEEK_END);
    if (write_all(fd, data, size))
        return 1;
    const int why = errno ? errno : EIO;
    // The write's own error is the one reported; a tail that cannot be cut
    // off again stays (a cast to void does not quiet warn_unused_result).
    [[maybe_unused]] const int cut = end >= 0 ? ftruncate(fd, end) : 0;
    set_error(error, why);
    return 0;
}

long long file_size(int fd, int* error) {
    struct stat info;
    if (os().fstat(fd, &info) != 0) {
        set_error(error, errno);
        return -1;
    }
    return static_cast<long long>(info.st_size);
}

int names_open_file(const char* path, int fd) {
    struct stat open_file;
    struct stat named;
    // Device and inode are compared together because inode numbers repeat across file systems. A
    // path that no longer exists gives 0.
    return os().fstat(fd, &open_file) == 0 &&
                   os().fstatat(AT_FDCWD, path, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
                   open_file.st_dev == named.st_dev && open_file.st_ino == named.st_ino
               ? 1
               : 0;
}

int rename_path(const char* from, const char* to, int* error) {
    if (os().rename(from, to) == 0)
        return 1;
    set_error(error, errno);
    return 0;
}

int current_folder(zstring& out) {
    // getcwd reports ERANGE while the buffer is too small; folders deeper than
    // PATH_MAX are legal, so the buffer grows.
    constexpr std::size_t limit = std::size_t(1) << 24;
    // Tries 4 KiB, 16 KiB and so on up to 16 MiB, seven sizes in all; an error other than ERANGE
    // ends the search at once.
    for (std::size_t size = 4096; size <= limit; size *= 4) {
        std::string buffer(size, '\0');
        if (os().getcwd(buffer.data(), size)) {
            out = buffer.c_str();
            return 1;
        }
        if (errno != ERANGE)
            return 0;
    }
    return 0;
}

void temp_folder(zstring& out) {
    const char* dir = std::getenv("TMPDIR");
    std::string folder = dir && dir[0] == '/' ? dir : "/tmp";
    // "/tmp//" becomes "/tmp", while "/" stays because the last character is never removed.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    out = folder.c_str();
}

int executable_path(zstring& out) {
    std::string buffer(4096, '\0');
    for (;;) {
        const ssize_t n = os().readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0)
            return 0;
        // readlink cuts a long path without an error and adds no end mark. A result that fills the
        // buffer may therefore be cut, and is read again with twice the room.
        if (static_cast<std::size_t>(n) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(n));
            out = buffer.c_str();
            return 1;
        }
        buffer.resize(buffer.size() * 2);
    }
}

int home_folder(zstring& out) {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') {
        out = home;
        return 1;
    }
    struct passwd entry;
    struct passwd* found = nullptr;
    std::string buffer(16384, '\0');
    // The strings of `entry` lie in `buffer`, so the folder is taken over before the buffer goes.
    // A relative folder is refused here as it is for $HOME.
    if (getpwuid_r(os().geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && found->pw_dir[0] == '/') {
        out = found->pw_dir;
        return 1;
    }
    return 0;
}

int make_folder(const char* path, mode_t mode, int* error) {
    if (os().mkdir(path, mode) == 0)
        return 1;
    set_error(error, errno);
    return 0;
}

int is_folder(const char* path) {
    struct stat info;
    return os().fstatat(AT_FDCWD, path, &info, 0) == 0 && S_ISDIR(info.st_mode) ? 1 : 0;
}

int is_own_real_folder(const char* path) {
    struct stat info;
    if (os().fstatat(AT_FDCWD, path, &info, AT_SYMLINK_NOFOLLOW) != 0)
        return 0;
    return S_ISDIR(info.st_mode) && info.st_uid == os().geteuid() ? 1 : 0;
}

zstring join_path(const zstring& folder, const char* name) {
    zstring joined(folder);
    const unsigned n = folder.length();
    // "/tmp" and "a" give "/tmp/a", "/" and "a" give "/a"; an empty folder also gives "/a", a path
    // from the root.
    if (n == 0 || folder[n - 1] != '/')
        joined += '/';
    joined += name;
    return joined;
}

bool UserIdentity::in_group(gid_t group) const {
    // The effective group is compared separately because getgroups need not include it.
    return group == gid || std::find(groups.begin(), groups.end(), group) != groups.end();
}

UserIdentity current_user() {
    UserIdentity user;
    user.uid = os().geteuid();
    user.gid = os().getegid();
    const int n = os().getgroups(0, nullptr);
    if (n > 0) {
        user.groups.resize(static_cast<std::size_t>(n));
        // The call fails if the list has grown since it was counted; the groups are then left
        // empty.
        const int got = os().getgroups(n, user.groups.data());
        user.groups.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    }
    return user;
}

std::time_t now() {
    return os().now();
}

int to_local_time(std::time_t when, std::tm& out) {
    return localtime_r(&when, &out) ? 1 : 0;
}
