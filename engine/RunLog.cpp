// SPDX-License-Identifier: MIT
#include "engine/RunLog.h"

#include "core/paths.h"

#include <cerrno>
#include <cstring>

namespace {

zstring placed(const zstring& name) {
    if (name.empty() || name[0] == '/')
        return name;
    const char* bare = std::strrchr(name.c_str(), '/');
    zstring path(bare ? bare + 1 : name.c_str());
    state_file_path(path);
    return path;
}

} // namespace

RunLog::RunLog(const zstring& file_name, uint64_t rotate_at)
    : file_name_(placed(file_name)), rotate_at_(rotate_at) {}

RunLog::~RunLog() {
    close();
}

zstring RunLog::rotated_name() const {
    const char* text = file_name_.c_str();
    const char* slash = std::strrchr(text, '/');
    const char* dot = std::strrchr(slash ? slash : text, '.');
    // A leading dot begins a hidden name, not an extension.
    if (!dot || dot == (slash ? slash + 1 : text))
        return file_name_ + ".1";
    const auto at = static_cast<unsigned>(dot - text);
    return file_name_.substr(0, at) + ".1" + (text + at);
}

void RunLog::fail(int error) {
    if (error_ == 0)
        error_ = error ? error : EIO;
}

int RunLog::open() {
    if (!enabled())
        return 0;
    if (!fd_.valid()) {
        int error = 0;
        fd_ = open_for_append(file_name_, &error);
        if (!fd_.valid())
            fail(error);
    }
    return fd_.valid() ? 1 : 0;
}

void RunLog::close() {
    flush();
    fd_.reset();
}

const std::string& RunLog::stamp() {
    const std::time_t second = now();
    if (second != stamp_second_ || stamp_.empty()) {
        std::tm local{};
        times_.convert(second, local);
        char text[60];
        const std::size_t n = std::strftime(text, 59, "%m/%d/%y  %H:%M:%S    ", &local);
        stamp_.assign(text, n);
        stamp_second_ = second;
    }
    return stamp_;
}

bool RunLog::rotate_if_full(std::size_t adding, bool taken_up) {
    int error = 0;
    const long long size = file_size(fd_.get(), &error);
    if (size < 0) {
        fail(error);
        return false;
    }
    if (size == 0 || static_cast<uint64_t>(size) + adding <= rotate_at_)
        return true;
    // Another program writing the same log may have renamed it away already:
    // renaming again would put its new file in the place of the full one and
    // leave this one writing into a removed file. The new file is taken up
    // instead (and renamed in its turn once it is full).
    if (!taken_up && !names_open_file(file_name_.c_str(), fd_.get())) {
        fd_.reset();
        return open() == 1 && rotate_if_full(adding, true);
    }
    // Renamed, not copied: a reader that has the file open keeps reading the
    // old lines to their end.
    if (!rename_path(file_name_.c_str(), rotated_name().c_str(), &error)) {
        fail(error);
        return false;
    }
    fd_.reset();
    return open() == 1;
}

int RunLog::write_block() {
    if (block_.empty())
        return 1;
    if (!fd_.valid() || !rotate_if_full(block_.size()))
        return 0;
    int error = 0;
    if (append_whole(fd_.get(), block_.data(), block_.size(), &error))
        return 1;
    fail(error);
    return 0;
}

int RunLog::flush() {
    const int written = write_block();
    block_.clear();
    return written;
}
