// SPDX-License-Identifier: MIT
#include "core/StdLog.h"

#include "core/platform/files.h"

#include <cstring>
#include <ctime>
#include <ostream>

namespace {

// Builds time-stamped lines, echoes them to a stream and appends them to a log file opened afresh
// for each line. log and log_line share write_out and differ only in the line break; log_to_file
// goes straight to append_stamped and echoes nothing. last_line_ carries the stamped text between
// the steps, without the added line break.
constexpr std::size_t stamp_buffer = 60;
constexpr char stamp_format[] = "%m/%d/%y  %H:%M:%S    ";
constexpr char open_error[] = "ERROR: Cannot open LOG FILE >> ";

} // namespace

StdLogger::StdLogger(const char* file_name) : file_name_(file_name) {
    if (file_name_[0] == '/')
        return;
    // Drops the folder part of a relative name: logs/run.txt becomes run.txt in the temporary
    // folder.
    const char* bare = std::strrchr(file_name_.c_str(), '/');
    const zstring name(bare ? bare + 1 : file_name_.c_str());
    zstring folder;
    temp_folder(folder);
    file_name_ = join_path(folder, name);
}

const char* StdLogger::stamp(const char* message) {
    char text[stamp_buffer] = "";
    std::tm local{};
    // When the local time cannot be had, text stays empty and the line is the bare message.
    if (to_local_time(now(), local))
        std::strftime(text, stamp_buffer - 1, stamp_format, &local);
    // Built aside: the message may be last_line's own text.
    zstring line(text);
    line += message;
    last_line_ = line;
    return last_line_;
}

int StdLogger::append_stamped(const char* message, bool line_break) {
    UniqueFd file = open_for_append(file_name_);
    if (!file.valid())
        return 0;
    stamp(message);
    // One write per line, so concurrent writers interleave whole lines.
    const zstring line = line_break ? last_line_ + "\n" : last_line_;
    return write_all(file.get(), line.c_str(), line.length());
}

const char* StdLogger::write_out(std::ostream& echo, const char* message, int to_file,
                                 bool line_break) {
    bool failed = false;
    if (!to_file) {
        stamp(message);
    } else if (!append_stamped(message, line_break)) {
        // The append may have failed before or after its own stamp; stamping here makes last_line_
        // hold this message in both cases.
        stamp(message);
        failed = true;
    }
    echo << (failed ? open_error : "") << last_line_;
    if (line_break)
        echo << '\n' << std::flush;
    return failed ? nullptr : last_line_.c_str();
}

const char* StdLogger::log(std::ostream& echo, const char* message, int to_file) {
    return write_out(echo, message, to_file, false);
}

const char* StdLogger::log_line(std::ostream& echo, const char* message, int to_file) {
    return write_out(echo, message, to_file, true);
}

int StdLog::log_to_file(const char* message) {
    return append_stamped(message, true);
}
