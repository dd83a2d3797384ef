// SPDX-License-Identifier: MIT
// RunLog: the run log "SearchLog.TXT" as a search run writes it. Opened once
// per run in append mode (never truncated), written in blocks of whole lines,
// closed at the run's end; other programs can read it meanwhile. Each line is
// the stamp "%m/%d/%y  %H:%M:%S    " of the moment it was made, the text and
// a line end. The caller decides when a block is written (flush), and hands a
// line to the window only after its block has reached the file.
//
// The log belongs to its user: a bare name is placed in the per-user state
// folder (state_file_path), a name starting with "/" is used as it is, and the
// empty name means no log at all. It stays small: before a block would take
// the file past `rotate_bytes`, the file is renamed with ".1" before its
// extension (SearchLog.1.TXT, replacing an older one) and a new one begun. A
// block that cannot be written whole is cut off again, so the file holds whole
// lines only; the first failure of a run is kept for the caller to report.
//
// Opened by the run before its threads start, then used by the run's
// consumer thread only.
#pragma once

#include "core/platform/files.h"
#include "core/zstring.h"
#include "engine/ListedEntry.h"

#include <cstdint>
#include <ctime>
#include <string>

class RunLog {
public:
    static constexpr uint64_t rotate_bytes = 64ull << 20;

    explicit RunLog(const zstring& file_name = "SearchLog.TXT", uint64_t rotate_at = rotate_bytes);
    ~RunLog();
    RunLog(const RunLog&) = delete;
    RunLog& operator=(const RunLog&) = delete;

    const zstring& file_name() const { return file_name_; }
    // The name the full log is renamed to: ".1" before the extension.
    zstring rotated_name() const;
    // False for the empty name: nothing is ever written.
    bool enabled() const { return !file_name_.empty(); }
    // 1 when the file is open for this run; 0 when it cannot be (the lines are
    // then only stamped, as a line that cannot be logged always is) or the
    // log is not enabled.
    int open();
    void close();
    bool is_open() const { return fd_.valid(); }
    // errno of the first failure to open or write since the log was made;
    // 0 while there was none.
    int error() const { return error_; }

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

private:
    void fail(int error);
    // Renames a full file away and opens a new one; false when that failed.
    // `taken_up`: the file was just opened again after another writer had
    // renamed it (once, whatever the file system says of it).
    bool rotate_if_full(std::size_t adding, bool taken_up = false);

    zstring file_name_;
    uint64_t rotate_at_;
    UniqueFd fd_;
    int error_ = 0;
    std::string block_;
    std::string stamp_;
    std::time_t stamp_second_ = -1;
    LocalTimeCache times_;
};
