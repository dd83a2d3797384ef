// SPDX-License-Identifier: MIT
// RunConsumer: the work of a search run's consumer thread (the thread is
// the run's, see SearchRun).
//
// The consumer takes the walker's records in walk order, writes one activity
// line per record to the run log and hands it to the receiver, and passes
// qualified records on as results. Lines are written to the log in blocks;
// a line reaches the receiver only after its block is in the file, and a
// block is written whenever the consumer would otherwise wait, so the window
// never lags behind the walk by more than one block.
//
// Thread rules: run on the consumer thread; terminate and terminated on any
// thread (an atomic).
#pragma once

#include "core/zstring.h"
#include "engine/NodeResult.h"
#include "engine/RunLog.h"
#include "engine/RunReceiver.h"
#include "engine/ThreadFlags.h"
#include "engine/WalkRecordSource.h"

#include <atomic>
#include <string>
#include <vector>

class RunConsumer {
public:
    // The run's flags, receiver and log (none owned; the log already
    // opened); `line_texts`: a receiver reads the text of file lines.
    RunConsumer(ThreadFlags& flags, RunReceiver& receiver, RunLog& log, bool line_texts);
    RunConsumer(const RunConsumer&) = delete;
    RunConsumer& operator=(const RunConsumer&) = delete;

    // The consumer thread's body: takes every record of `source`, then
    // writes the end lines. The receiver's RunEnded is the caller's.
    void run(WalkRecordSource& source);
    // Marks the run as stopped by the user while a search runs.
    void terminate();
    bool terminated() const { return terminate_.load(); }
    // Writes one plain line to the run log and hands it on.
    void post(const zstring& text);

private:
    struct Pending {
        std::size_t line_start;
        std::size_t line_end;
        const NodeResult* result; // for a qualified record, else null
        MessageKind kind;
        const NodeResult* record; // for a file line, else null
        // A not-searched line: where its path and reason start in
        // not_searched_ (npos otherwise).
        std::size_t path_at = std::string::npos;
        std::size_t reason_at = std::string::npos;
    };

    void add_line(const NodeResult& node, MessageKind kind, const NodeResult* result);
    void add_plain_line(const char* text);
    // "Not searched: PATH: REASON" for a record that could not be searched
    // (or a file that could not be read), with the path and reason as fields.
    void add_not_searched_line(const NodeResult& record);
    void deliver();
    // Adds the one line of a run that tells the run log failed (its path and
    // reason as fields, as a not-searched line has them).
    void add_log_failure();

    ThreadFlags& flags_;
    RunReceiver& receiver_;
    RunLog& run_log_;
    std::atomic<bool> terminate_{false};
    std::vector<Pending> pending_;
    std::string not_searched_; // paths and reasons of the pending lines, NUL-separated
    bool log_failure_told_ = false;
    bool result_delivered_ = false; // the run's first result has gone to the receiver
    bool file_texts_ = true;        // file lines get their text (a log or a receiver reads it)
    std::vector<RunReceiver::Line> lines_; // the batch handed on; kept for its room
};
