// SPDX-License-Identifier: MIT
// Time-stamped lines appended to a log file.
//
// Every line is "%m/%d/%y  %H:%M:%S    " (22 characters, local time) followed
// by the message. The file is opened, appended to and closed for every line,
// so other programs can read it while a search runs and nothing is lost when
// the program ends abruptly. A name starting with "/" is used as it is; any
// other keeps only its part after the last "/" and goes into the temporary
// folder. That folder is shared, so the file is opened the safe way of
// open_for_append (no links followed, another user's file refused).
//
// A log file that cannot be opened never stops the caller.
//
// No locking: a logger belongs to one thread. Two loggers on one file
// interleave whole lines, each line being one append.
#pragma once

#include "core/zstring.h"

#include <iosfwd>

class StdLogger {
public:
    explicit StdLogger(const char* file_name = "StdLog.Log");
    virtual ~StdLogger() = default;

    // Builds the stamped line, keeps it in last_line and returns it; writes
    // nothing.
    const char* stamp(const char* message);

    // With to_file 0: stamps and echoes the line. Otherwise also appends it to
    // the file, without a line break; when the file does not open, echoes
    // "ERROR: Cannot open LOG FILE >> " and the line and returns null.
    virtual const char* log(std::ostream& echo, const char* message, int to_file);
    // As log, but each text ends with a line break, in the echo (which is
    // then flushed) and in the file.
    virtual const char* log_line(std::ostream& echo, const char* message, int to_file);

    const zstring& file_name() const { return file_name_; }
    const zstring& last_line() const { return last_line_; }

protected:
    // Stamps the message and appends the line (and a line break) to the file
    // in one write: 1, or 0 when the file does not open (then nothing is
    // stamped) or the write fails.
    int append_stamped(const char* message, bool line_break);

private:
    const char* write_out(std::ostream& echo, const char* message, int to_file, bool line_break);

    zstring file_name_;
    zstring last_line_;
};

class StdLog : public StdLogger {
public:
    explicit StdLog(const char* file_name = "SearchLog.TXT") : StdLogger(file_name) {}

    // Appends the stamped line and a line break. 1, or 0 when the file does
    // not open or cannot be written; a file that does not open leaves
    // last_line as it was and nothing is echoed anywhere.
    virtual int log_to_file(const char* message);
};
