// SPDX-License-Identifier: MIT
#include "core/platform/trash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>

#include "core/platform/os.h"

namespace {

// Numbered names tried once a name is taken in the trash.
constexpr unsigned numbered_names = 1000;

// "/a/b" gives "/a"; "/a" gives "/", as does a path without a slash.
std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == 0 || slash == std::string::npos ? std::string("/") : path.substr(0, slash);
}

bool describe(const std::string& path, struct stat& info, bool follow) {
    return os().fstatat(AT_FDCWD, path.c_str(), &info, follow ? 0 : AT_SYMLINK_NOFOLLOW) == 0;
}

// A folder of the trash: made 0700 when missing; one that is there must be a
// real folder (not a link) of this user.
bool own_folder(const std::string& path) {
    // An existing name is no error yet; the checks below decide whether it will do. Failures leave
    // their reason in errno, which move_to_trash turns into text.
    if (os().mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info;
    if (!describe(path, info, false))
        return false;
    if (!S_ISDIR(info.st_mode) || info.st_uid != os().geteuid()) {
        errno = EPERM;
        return false;
    }
    return true;
}

std::string data_home() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored and the folder under HOME is used instead.
    if (xdg && xdg[0] == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.local/share";
}

// Creates every missing folder above and at `path` with `mode`.
bool make_path(const std::string& path, mode_t mode) {
    // The search starts at 1 to skip the leading slash: "/a/b" makes "/a", then "/a/b" itself when
    // no further slash is found. Folders already there keep their mode.
    for (std::size_t at = path.find('/', 1);; at = path.find('/', at + 1)) {
        const std::string part = at == std::string::npos ? path : path.substr(0, at);
        if (os().mkdir(part.c_str(), mode) != 0 && errno != EEXIST)
            return false;
        if (at == std::string::npos)
            return true;
    }
}

// Where a file of this device goes: the trash folder and the folder its
// Path= is relative to (empty: absolute).
struct TrashPlace {
    std::string folder;
    std::string top;
};

bool home_trash(dev_t device, TrashPlace& place) {
    const std::string data = data_home();
    if (data.size() < 2 || !make_path(data, 0700))
        return false;
    struct stat info;
    // Moving is a rename, which cannot cross file systems, so the home trash serves only files on
    // its own device. Links are followed here because the data folder may itself be one.
    if (!describe(data, info, true) || info.st_dev != device)
        return false;
    place.folder = data + "/Trash";
    // An empty top makes move_into record the absolute path.
    place.top.clear();
    return own_folder(place.folder);
}

// The top of the file system the folder lies on: the last folder upwards
// with its device.
std::string top_of(const std::string& folder, dev_t device) {
    // For "/mnt/usb/a" on a device mounted at "/mnt/usb", the walk goes up to "/mnt/usb" and stops
    // there because "/mnt" has another device.
    std::string top = folder;
    while (top != "/") {
        const std::string up = folder_of(top);
        struct stat info;
        if (!describe(up, info, true) || info.st_dev != device)
            break;
        top = up;
    }
    return top;
}

bool top_trash(const std::string& folder, dev_t device, TrashPlace& place) {
    const std::string top = top_of(folder, device);
    // The root becomes an empty prefix so that the names below do not begin with two slashes.
    const std::string base = top == "/" ? std::string() : top;
    const std::string uid = std::to_string(os().geteuid());
    place.top = top;
    struct stat info;
    const std::string shared = base + "/.Trash";
    // The shared folder counts only if it is a real folder with the sticky bit, which keeps users
    // from removing or renaming each other's entries. If it or the user's folder inside it will
    // not do, the per-user folder is tried: for user 1000 under "/mnt/usb", first
    // "/mnt/usb/.Trash/1000", then "/mnt/usb/.Trash-1000".
    if (describe(shared, info, false) && S_ISDIR(info.st_mode) && (info.st_mode & S_ISVTX) != 0) {
        place.folder = shared + "/" + uid;
        if (own_folder(place.folder))
            return true;
    }
    place.folder = base + "/.Trash-" + uid;
    return own_folder(place.folder);
}

bool is_unreserved(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

std::string local_stamp() {
    const std::time_t now = os().now();
    struct tm local {};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

bool write_all(int fd, const std::string& bytes) {
    std::size_t done = 0;
    // A write may take only part of the bytes, so the loop goes on from where it stopped; an
    // interrupted call is repeated.
    while (done < bytes.size()) {
        const ssize_t n = os().write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Writes the information file under a name free in both halves of the trash
// and moves the file there; the information goes again when the move fails.
bool move_into(const TrashPlace& place, const std::string& path) {
    const std::string files = place.folder + "/files";
    const std::string info = place.folder + "/info";
    if (!own_folder(files) || !own_folder(info))
        return false;
    // With top "/mnt/usb", "/mnt/usb/a/b.txt" is cut at 8 + 1 and recorded as "a/b.txt". When top
    // is "/" only the leading slash goes, since its length already covers that slash.
    std::string recorded = path;
    if (!place.top.empty() && place.top != "/")
        recorded = path.substr(place.top.size() + 1);
    else if (!place.top.empty())
        recorded = path.substr(1);
    const std::string contents =
        "[Trash Info]\nPath=" + std::string(trash_encoded_path(zstring(recorded)).bytes()) +
        "\nDeletionDate=" + local_stamp() + "\n";
    const std::string name = path.substr(path.rfind('/') + 1);
    for (unsigned n = 1; n <= numbered_names; ++n) {
        // A taken "b.txt" is followed by "b.txt.2", "b.txt.3" and so on up to "b.txt.1000".
        const std::string entry = n == 1 ? name : name + "." + std::to_string(n);
        const std::string info_file = info + "/" + entry + ".trashinfo";
        // Exclusive creation reserves the name: of two processes trashing the same name, one gets
        // EEXIST and goes on to the next number. The information file comes first, so a file never
        // sits in the trash without a record of its origin.
        const int fd = os().open(info_file.c_str(),
                                 O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        const bool written = write_all(fd, contents);
        // Kept because close and unlink may overwrite the errno the caller reports.
        const int saved = errno;
        os().close(fd);
        if (!written) {
            os().unlink(info_file.c_str());
            errno = saved;
            return false;
        }
        const std::string target = files + "/" + entry;
        // The name can be free in info yet taken in files. The rename then fails with EEXIST
        // instead of replacing the older item, the fresh information file is removed and the next
        // number is tried.
        if (os().rename_noreplace(path.c_str(), target.c_str()) == 0)
            return true;
        const int failed = errno;
        os().unlink(info_file.c_str());
        if (failed != EEXIST) {
            errno = failed;
            return false;
        }
    }
    errno = EEXIST;
    return false;
}

} // namespace

// Works on bytes, not characters, so a name in any encoding survives: a space becomes "%20" and
// the bytes C3 A9 become "%C3%A9". The slash stays to keep the path's structure, and "%" is itself
// encoded, so decoding is unambiguous.
zstring trash_encoded_path(const zstring& path) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char byte : path.bytes()) {
        // Without the cast a byte above 127 could be negative where char is signed, and the shift
        // below would index outside the digits.
        const auto c = static_cast<unsigned char>(byte);
        if (is_unreserved(c) || c == '/') {
            out += byte;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return zstring(std::string_view(out));
}

int move_to_trash(const zstring& path, zstring& reason) {
    reason = "";
    const std::string file(path.bytes());
    // Needs an absolute path other than "/", without a NUL byte, which would cut it short in
    // system calls, and without a trailing slash, which would leave move_into an empty name.
    if (file.size() < 2 || file[0] != '/' || file.find('\0') != std::string::npos ||
        file.back() == '/') {
        reason = std::strerror(EINVAL);
        return 0;
    }
    struct stat info;
    // The last component is not followed, so a link is trashed as a link and the device is its
    // own.
    if (!describe(file, info, false)) {
        reason = std::strerror(errno);
        return 0;
    }
    const std::string folder = folder_of(file);
    TrashPlace place;
    // The home trash is tried first; top_trash runs only when that one fails or lies on another
    // device.
    const bool placed = home_trash(info.st_dev, place) || top_trash(folder, info.st_dev, place);
    if (!placed || !move_into(place, file)) {
        reason = std::strerror(errno);
        return 0;
    }
    return 1;
}
