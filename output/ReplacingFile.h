// ReplacingFile: writes a file under a temporary name in the target's own
// folder and renames it over the target only when every byte has reached the
// disk. A save that fails anywhere leaves the old file as it was and no
// partial file behind. Writes are buffered; the first failure is kept and
// every later write is skipped. Not copyable; one thread at a time.
#pragma once

#include <sys/types.h>

#include <string>

#include "core/zstring.h"

class ReplacingFile {
public:
    // `mode` is the permission of a new file (the umask applies); a replaced
    // regular file keeps its own permission bits.
    explicit ReplacingFile(mode_t mode = 0666);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Starts a new file for `target`; an earlier unfinished one is discarded.
    // 1 when the temporary file was created, else 0.
    int open(const zstring& target);
    bool is_open() const { return fd_ >= 0; }
    bool failed() const { return failed_; }
    const zstring& target() const { return target_; }

    void write(const char* bytes, std::size_t n);
    void write(const std::string& bytes) { write(bytes.data(), bytes.size()); }

    // Flushes, syncs and renames the file into place. 1 on success; 0 when
    // anything failed since `open` (the temporary file is removed then).
    int commit();
    // Drops the temporary file; the target is untouched.
    void discard();

private:
    void flush();

    mode_t mode_;
    int fd_ = -1;
    bool failed_ = false;
    zstring target_;
    std::string temp_;
    std::string buffer_;
};
