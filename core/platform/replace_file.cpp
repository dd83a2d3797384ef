// SPDX-License-Identifier: MIT
#include "core/platform/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <random>
#include <sstream>

#include "core/platform/files.h"
#include "core/platform/os.h"

namespace {

constexpr int temp_name_tries = 64;

void set_error(int* error, int value) {
    if (error)
        *error = value;
}

// Where the bytes really go: through a link to its target.
zstring resolve_target(const zstring& target) {
    struct stat info;
    if (os().fstatat(AT_FDCWD, target, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode)) {
        char* real = os().realpath(target);
        if (real) {
            zstring resolved(real);
            // realpath hands over a buffer of its own, released with free: the one
            // owner the type cannot show.
            // NOLINTNEXTLINE(cppcoreguidelines-owning-memory)
            std::free(real);
            return resolved;
        }
    }
    return target;
}

int last_slash(const zstring& path) {
    for (int i = static_cast<int>(path.length()) - 1; i >= 0; --i)
        if (path[static_cast<unsigned>(i)] == '/')
            return i;
    return -1;
}

zstring folder_of(const zstring& path) {
    const int slash = last_slash(path);
    if (slash < 0)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, static_cast<unsigned>(slash));
}

// A new file beside the target, created exclusively so nothing already there
// (a file, a planted link) is ever opened. The name starts with a "." so a
// listing does not show it in the moment it lives.
UniqueFd create_beside(const zstring& target, zstring& temp, int* error, unsigned mode) {
    const zstring folder = folder_of(target);
    const zstring base = target.substr(static_cast<unsigned>(last_slash(target) + 1), ~0u);
    std::random_device seed;
    std::mt19937_64 pick(seed() ^ (static_cast<unsigned long long>(::getpid()) << 32));
    for (int i = 0; i < temp_name_tries; ++i) {
        std::ostringstream name;
        name << "." << base.c_str() << "." << std::hex << (pick() & 0xFFFFFFFFFFull) << ".tmp";
        temp = join_path(folder, zstring(name));
        const int fd = os().open(temp, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd >= 0)
            return UniqueFd(fd);
        if (errno != EEXIST) {
            set_error(error, errno);
            return UniqueFd();
        }
    }
    set_error(error, EEXIST);
    return UniqueFd();
}

// The new file takes the mode of a regular file it replaces; when the caller
// makes files executable, the replaced one becomes so for whoever may read it.
// 0 with errno when the mode cannot be set.
int take_old_mode(int fd, const zstring& target, unsigned create_mode) {
    struct stat old;
    if (os().fstatat(AT_FDCWD, target, &old, 0) != 0 || !S_ISREG(old.st_mode))
        return 1;
    mode_t mode = old.st_mode & 07777;
    if (create_mode & 0111)
        mode |= (mode & 0444) >> 2;
    return os().fchmod(fd, mode) == 0;
}

} // namespace

int replace_file(const zstring& given, const std::string& bytes, int* error, unsigned create_mode) {
    const zstring target = resolve_target(given);
    zstring temp;
    UniqueFd fd = create_beside(target, temp, error, create_mode);
    if (!fd.valid())
        return 0;
    bool ok = write_all(fd.get(), bytes.data(), bytes.size(), error) != 0;
    if (ok && !take_old_mode(fd.get(), target, create_mode)) {
        set_error(error, errno);
        ok = false;
    }
    if (ok && os().fsync(fd.get()) != 0) {
        set_error(error, errno);
        ok = false;
    }
    if (os().close(fd.release()) != 0 && ok) {
        set_error(error, errno);
        ok = false;
    }
    if (ok && os().rename(temp, target) != 0) {
        set_error(error, errno);
        ok = false;
    }
    if (!ok) {
        os().unlink(temp);
        return 0;
    }
    UniqueFd folder(os().open(folder_of(target), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
    if (folder.valid())
        os().fsync(folder.get());
    return 1;
}

int read_whole_file(const zstring& path, std::string& bytes, unsigned long limit) {
    UniqueFd fd = open_regular_file(AT_FDCWD, path);
    if (!fd.valid())
        return 0;
    std::string got;
    char buffer[64 * 1024];
    for (;;) {
        const long n = read_bytes(fd.get(), buffer, sizeof buffer);
        if (n < 0)
            return 0;
        if (n == 0)
            break;
        if (got.size() + static_cast<unsigned long>(n) > limit)
            return 0;
        got.append(buffer, static_cast<std::size_t>(n));
    }
    bytes.swap(got);
    return 1;
}
