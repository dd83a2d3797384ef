// SPDX-License-Identifier: MIT
// File, folder, process and time services on POSIX, all through the table of
// core/platform/os.h. Results follow the program's convention: 1 success,
// 0 failure; where the cause matters the errno value goes to `error` when the
// caller passes one.
//
// Threads: every function may be called from any thread; none keeps state.
#pragma once

#include "core/zstring.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <ctime>
#include <vector>

// An owned descriptor, closed through the table when it goes.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { reset(); }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release();
    void reset(int fd = -1);

private:
    int fd_ = -1;
};

// Opens a log-like file for appending, created with mode 0600 when missing. It
// may live in a shared folder such as /tmp, so the last component is never
// followed when it is a link, and a file that is not a regular file or belongs
// to another user is refused (EPERM): nobody can plant a file or a link where
// we write. Never blocks on a planted FIFO.
UniqueFd open_for_append(const char* path, int* error = nullptr);

// Opens a file for reading its bytes, only if it is a regular file at the
// moment of opening: the entry is first taken as a bare handle (O_PATH) and
// its status read from it, and only a regular file is then opened for reading
// through that handle. A device, FIFO or socket is never opened, even when it
// replaces a listed file at the last moment. Follows a link unless
// `follow_link` is false (a link to a regular file is read through it);
// `status`, when given, receives the file's status. `dir_fd` may be AT_FDCWD
// for a path. EINVAL for something that is not a regular file.
UniqueFd open_regular_file(int dir_fd, const char* name, int* error = nullptr,
                           struct stat* status = nullptr, bool follow_link = true);

// Whether an entry that its folder's listing types as a regular file may be
// opened by name in one call (open_listed_file): where
// /proc/sys/fs/protected_hardlinks is 1, nobody without privilege can put a
// device in place of a listed regular file (a hard link needs the target's
// owner, mknod needs CAP_MKNOD), and a FIFO opened non-blocking does not
// block. false when the setting is 0 or cannot be read. Read anew each call:
// ask once a run.
bool hardlinks_protected();

// Opens for reading an entry its folder's listing types as a regular file,
// in one call: by name, not following a link (ELOOP), non-blocking, without
// taking a terminal; then its status from the open file, and anything that is
// no regular file now is closed unread (EINVAL). Only where
// hardlinks_protected() holds; elsewhere, and for links and untyped entries,
// open_regular_file. `status` as there.
UniqueFd open_listed_file(int dir_fd, const char* name, int* error = nullptr,
                          struct stat* status = nullptr);

// The descriptors a run may hold for its walk and its readers: the soft
// RLIMIT_NOFILE less headroom for everything else the process keeps open
// (standard streams, the log, a window program's own). At least 8.
unsigned descriptor_budget();

// Grows the process's descriptor table to room for what a run may hold
// (up to the budget, at most a few thousand). To be called at start-up
// while the process has one thread: the kernel grows a table that threads
// share only after an RCU grace period, milliseconds in which every thread
// that opens or closes a file waits.
void reserve_descriptor_table();

// The cores this process may run on (taskset, cgroups' cpusets), not all the
// machine has; at least 1.
unsigned usable_cores();

// Names the calling thread (at most 15 bytes), as top -H, perf and gdb show
// it: a run's threads tell which part of the run they are.
void name_this_thread(const char* name);

// The system's text for an errno value ("Permission denied").
zstring error_text(int error);
// Not an errno value: a file with a line too long for a regular expression
// to meet (error_text gives the reason).
constexpr int error_line_too_long = 0x10001;

// One read(2) through the table; -1 on error.
long read_bytes(int fd, void* buffer, unsigned long size);
// The first offset at or after `from` that holds data, skipping the holes of
// a sparse file; -1 when no data follows. A file system that cannot tell
// answers `from` itself.
long long next_data(int fd, long long from);
// Writes everything, retrying short writes and EINTR; 1, or 0 with the errno
// value of the failed write (EIO when it wrote nothing and gave no error).
int write_all(int fd, const void* data, unsigned long size, int* error = nullptr);

// Appends the bytes at the end of a file opened for appending: all of them,
// or none when the write fails part-way (a full disk, `ulimit -f`): the file
// is then cut back to where it ended, so a log keeps whole lines. 1, or 0
// with the errno value.
int append_whole(int fd, const void* data, unsigned long size, int* error = nullptr);
// The size of an open file; -1 with the errno value.
long long file_size(int fd, int* error = nullptr);
// 1 when `path` (not followed if it is a link) names the file open as `fd`.
int names_open_file(const char* path, int fd);
// Renames a file, replacing the target; 1, or 0 with the errno value.
int rename_path(const char* from, const char* to, int* error = nullptr);

// The process's current folder as a full path (no length limit of its own).
int current_folder(zstring& out);

// The user's temporary folder: $TMPDIR when it names an absolute path, else
// "/tmp"; no trailing "/" except for the root itself.
void temp_folder(zstring& out);

// The full path of the running executable ("/proc/self/exe").
int executable_path(zstring& out);

// The user's home folder: $HOME, else the password database; 0 when neither.
int home_folder(zstring& out);

// Creates one folder. 0 when it exists already or its parent is missing.
int make_folder(const char* path, mode_t mode, int* error = nullptr);

// 1 when the path names a folder (a link to one counts).
int is_folder(const char* path);

// 1 when the path is a folder itself (not a link) owned by the current user:
// the test for a private folder in a shared place.
int is_own_real_folder(const char* path);

// Joins a folder and a name with exactly one "/" between them.
zstring join_path(const zstring& folder, const char* name);

// The identity the mode bits are checked against.
struct UserIdentity {
    uid_t uid = 0;
    gid_t gid = 0;
    std::vector<gid_t> groups;
    bool in_group(gid_t group) const;
};
UserIdentity current_user();

// Calendar seconds now (the table's clock).
std::time_t now();
// Calendar seconds to local broken-down time; 0 when it cannot be converted.
int to_local_time(std::time_t when, std::tm& out);
