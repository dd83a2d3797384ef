// SPDX-License-Identifier: MIT
// RunLog: the run log "SearchLog.TXT" as a search run writes it. Opened once
// per run in append mode (never truncated), written in blocks of whole lines,
// closed at the run's end; other programs can read it meanwhile. Each line is
// the stamp "%m/%d/%y  %H:%M:%S    " of the moment it was made, the text and
// a line end. The caller decides when a block is written (flush), and hands a
// line to the window only after its block has reached the file.
//
// Used by the run's consumer thread only.
#pragma once

#include "core/platform/files.h"
#include "core/zstring.h"
#include "engine/FindData.h"

#include <ctime>
#include <string>

class RunLog {
public:
    // The file is placed in the temporary folder under the bare name, as the
    // program's log files are; a name starting with "/" is used as it is.
    explicit RunLog(const zstring& file_name = "SearchLog.TXT");
    ~RunLog();
    RunLog(const RunLog&) = delete;
    RunLog& operator=(const RunLog&) = delete;

    const zstring& file_name() const { return file_name_; }
    // 1 when the file is open for this run; 0 when it cannot be (the lines are
    // then only stamped, as a line that cannot be logged always is).
    int open();
    void close();
    bool is_open() const { return fd_.valid(); }

    // The stamp of the current second (22 characters).
    const std::string& stamp();

    // The block of lines not yet written; callers append a stamp, a text and
    // "\n" per line.
    std::string& block() { return block_; }
    // Writes the block to the file (when open) and keeps it. 1 when it
    // reached the file.
    int write_block();
    // write_block, then empties the block.
    int flush();

    // Removes the file; 1 on success.
    int delete_log();

private:
    zstring file_name_;
    UniqueFd fd_;
    std::string block_;
    std::string stamp_;
    std::time_t stamp_second_ = -1;
    LocalTimeCache times_;
};
