/*
 * Gathers bytes in memory, writes them to a hidden temporary file and, on commit, syncs, closes
 * and renames it over the target. The descriptor, the temporary name and the failure flag carry
 * the state between calls: open sets them up, a failure stops later writes, and commit or discard
 * gives up the descriptor and the name.
 */
#include "output/ReplacingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <ctime>

namespace {

constexpr std::size_t buffer_limit = 64 * 1024;
constexpr int name_attempts = 100;

// The temporary name: hidden, beside the target, unique to this process and call.
std::string temp_name_for(const std::string& target, int attempt) {
    static std::atomic<unsigned> serial{0};
    const std::size_t slash = target.rfind('/');
    // The folder keeps its slash: "/a/b.txt" splits into "/a/" and "b.txt", and a bare name has an
    // empty folder.
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return folder + "." + base + "." + std::to_string(getpid()) + "-" + std::to_string(++serial) + "-" +
           std::to_string(now.tv_nsec + attempt) + ".tmp";
}

bool write_all(int fd, const char* bytes, std::size_t n) {
    while (n > 0) {
        // The system may take fewer bytes than asked, so the loop moves on by what was taken; an
        // interrupted call is tried again.
        const ssize_t done = ::write(fd, bytes, n);
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes += done;
        n -= static_cast<std::size_t>(done);
    }
    return true;
}

} // namespace

ReplacingFile::ReplacingFile(mode_t mode) : mode_(mode) {}

ReplacingFile::~ReplacingFile() { discard(); }

int ReplacingFile::open(const zstring& target) {
    discard();
    target_ = target;
    failed_ = false;
    const std::string name(target.c_str());
    if (name.empty() || name.back() == '/') {
        failed_ = true;
        return 0;
    }
    for (int attempt = 0; attempt < name_attempts && fd_ < 0; ++attempt) {
        temp_ = temp_name_for(name, attempt);
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode_);
        // Only a name already taken is worth another try.
        if (fd_ < 0 && errno != EEXIST)
            break;
    }
    if (fd_ < 0) {
        temp_.clear();
        failed_ = true;
        return 0;
    }
    struct stat old {};
    // The old mode is set with fchmod because the umask does not apply there, as it does to the
    // mode given to open.
    if (::stat(name.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(fd_, old.st_mode & 07777);
    return 1;
}

void ReplacingFile::write(const char* bytes, std::size_t n) {
    if (fd_ < 0 || failed_)
        return;
    buffer_.append(bytes, n);
    if (buffer_.size() >= buffer_limit)
        flush();
}

void ReplacingFile::flush() {
    if (!failed_ && !write_all(fd_, buffer_.data(), buffer_.size()))
        failed_ = true;
    // Emptied after a failure too, so lost bytes are not kept.
    buffer_.clear();
}

int ReplacingFile::commit() {
    if (fd_ < 0)
        return 0;
    flush();
    // The sync comes before the rename, so the target's name is not given to data still waiting to
    // be written.
    if (!failed_ && ::fsync(fd_) != 0)
        failed_ = true;
    if (::close(fd_) != 0)
        failed_ = true;
    // Reset even when close failed, so that discard does not close the same number again.
    fd_ = -1;
    if (!failed_ && ::rename(temp_.c_str(), target_.c_str()) != 0)
        failed_ = true;
    if (failed_) {
        ::unlink(temp_.c_str());
        temp_.clear();
        return 0;
    }
    // The name is forgotten after the rename, so a later discard has nothing to unlink.
    temp_.clear();
    return 1;
}

void ReplacingFile::discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
    }
    buffer_.clear();
}
