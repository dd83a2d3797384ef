// SPDX-License-Identifier: MIT
#include "engine/RunLog.h"

#include "core/StdLog.h"

#include <cstdio>
#include <cstring>

RunLog::RunLog(const zstring& file_name) : file_name_(StdLog(file_name).file_name()) {}

RunLog::~RunLog() {
    close();
}

int RunLog::open() {
    if (!fd_.valid())
        fd_ = open_for_append(file_name_);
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

int RunLog::write_block() {
    if (block_.empty())
        return 1;
    return fd_.valid() ? write_all(fd_.get(), block_.data(), block_.size()) : 0;
}

int RunLog::flush() {
    const int written = write_block();
    block_.clear();
    return written;
}

int RunLog::delete_log() {
    return std::remove(file_name_.c_str()) == 0 ? 1 : 0;
}
