// SPDX-License-Identifier: MIT
// Run control: one search run at a time, carried by the consumer thread
// (RunConsumer) and the walker thread it starts through WalkRecordSource.
//
// The consumer takes the walker's records in walk order, writes one activity
// line per record to the run log and hands it to the receiver, and passes
// qualified records on as results. Lines are written to the log in blocks;
// a line reaches the receiver only after its block is in the file, and a
// block is written whenever the consumer would otherwise wait, so the window
// never lags behind the walk by more than one block.
//
// Thread rules: start_search, stop_search, halt_search and is_running are
// called on the window thread (quindle-run: its main thread). The run's flags
// are atomic; the queue waits wake on a stop.
#pragma once

#include "core/zstring.h"
#include "engine/NodeResult.h"
#include "engine/NodeSearchFilter.h"
#include "engine/RunLog.h"
#include "engine/RunReceiver.h"
#include "engine/RunSizes.h"
#include "engine/SearchSession.h"
#include "engine/ThreadFlags.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class RunConsumer {
public:
    // The thread is built suspended; request starts it.
    RunConsumer(ThreadFlags* flags, RunReceiver* receiver,
                const zstring& log_file = "SearchLog.TXT");
    ~RunConsumer(); // waits for the thread; deletes the filter
    RunConsumer(const RunConsumer&) = delete;
    RunConsumer& operator=(const RunConsumer&) = delete;

    // Hands the run its work (operation 1, a search with this filter, owned
    // from now on) and starts the thread. 0 and the message otherwise.
    int request(uint8_t operation, NodeSearchFilter* filter, zstring& error);
    // Marks the thread as stopped by the user while a search runs; 1 when no
    // search is running afterwards.
    int terminate();
    bool terminated() const { return terminate_.load(); }
    // The sizes the next run works in (before request).
    void set_sizes(const RunSizes& sizes) { sizes_ = sizes; }
    // Writes one plain line to the run log and hands it on.
    void post(const zstring& text);
    zstring log_file_name() const { return run_log_.file_name(); }

    // Waits up to `limit` for the thread body to end; true when it has.
    bool wait_for_end(std::chrono::milliseconds limit);
    void join();
    ThreadFlags* flags() const { return flags_; }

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

    void Execute();
    void run();
    void add_line(const NodeResult& node, MessageKind kind, const NodeResult* result);
    void add_plain_line(const char* text);
    // "Not searched: PATH: REASON" for a record that could not be searched
    // (or a file that could not be read), with the path and reason as fields.
    void add_not_searched_line(const NodeResult& record);
    void deliver();
    // Adds the one line of a run that tells the run log failed (its path and
    // reason as fields, as a not-searched line has them).
    void add_log_failure();

    ThreadFlags* flags_;
    RunReceiver* receiver_;
    NodeSearchFilter* filter_ = nullptr; // owned
    RunLog run_log_;
    uint8_t operation_ = 0;
    RunSizes sizes_;
    std::atomic<bool> terminate_{false};
    std::vector<Pending> pending_;
    std::string not_searched_; // paths and reasons of the pending lines, NUL-separated
    bool log_failure_told_ = false;
    bool file_texts_ = true; // file lines get their text (a log or a receiver reads it)
    std::vector<RunReceiver::Line> lines_; // the batch handed on; kept for its room
    std::thread thread_;
    std::mutex end_mutex_;
    std::condition_variable end_cv_;
    bool ended_ = false; // guarded by end_mutex_
};
