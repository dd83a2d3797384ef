// SPDX-License-Identifier: MIT
// quindle-run's receiver: results to standard output (lines, NUL-ended, JSON
// lines or only the count), "not searched" reports and write failures to
// standard error, and the counters of the progress line and --stats.
//
// Threads: the run's consumer thread calls the receiver; the main thread
// draws the progress line and reads the counters. Standard error is shared
// under one lock, so a progress line is wiped before anything else is written
// to the terminal.
#pragma once

#include "app/cli/Json.h"
#include "app/cli/Options.h"
#include "core/zstring.h"
#include "engine/RunReceiver.h"
#include "search/SearchDefinition.h"

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>

// Standard error with the progress line. A progress line is drawn only when
// standard error is a terminal.
class ErrorStream {
public:
    ErrorStream();
    // "quindle-run: " + text + "\n", after wiping the progress line.
    void message(const std::string& text);
    // Draws the progress line (no line end) in place of the last one.
    void progress(const std::string& text);
    // Wipes the progress line, when one is shown.
    void clear_progress();
    bool is_terminal() const { return terminal_; }

private:
    void wipe(); // with the lock held
    std::mutex mutex_;
    bool terminal_;
    bool shown_ = false; // guarded by mutex_
};

class MimeGlobs;

class TerminalReceiver : public RunReceiver {
public:
    // With `max_results` (0: none), everything after that many qualified
    // files is left out, as if the run had ended there, and limit_reached()
    // tells the main thread (woken) to stop the run.
    TerminalReceiver(OutputForm form, ErrorStream& errors, unsigned long max_results = 0);
    // --show-lines: each qualified file's matching lines, as grep -Hn prints
    // them (PATH:LINE:TEXT; "PATH: binary file matches" for a file that is
    // not text; the bare path for a file without such lines), and in JSON a
    // "lines" list. Before the run starts.
    void show_lines(const SearchDefinition& definition);

    void AddMessage(const zstring& line) override;
    void AddMessages(const Line* lines, std::size_t count) override;
    void AddResult(const NodeResult& record) override;
    void RunEnded(bool stopped_by_user) override;
    void ShowRunMessage(const zstring& text, const zstring& caption, MessageIcon icon) override;
    // Only the JSON and CSV forms print sizes, times and attributes.
    bool UsesFileStatus() const override {
        return form_ == OutputForm::json || form_ == OutputForm::csv;
    }
    // It reads the records; the lines' texts are the run log's.
    bool UsesLineText() const override { return false; }

    // Writes what is still buffered; on the consumer thread or after the run.
    void flush();
    // For the main thread at each of its ticks: writes what is buffered once
    // it has waited flush_interval, so results found while the consumer
    // waits for the walk go out too; only when that cannot block (the
    // thread that takes the signals must stay free) and the consumer is not
    // at it.
    void flush_if_due();
    // For the main thread when poll says standard output's reader has gone:
    // once results have gone out, ends the program as the next write would
    // (by SIGPIPE; where that is ignored, as a failed write: the run stops).
    // So `| head -1` ends the run when head has its line, however long the
    // next result would take to come. Before any result nothing is done, so
    // a run that finds nothing keeps its exit status.
    void end_if_reader_gone();
    // Into a pipe or a file the first results go out at once, later ones
    // after at most about this long, or when a block is full.
    static constexpr std::chrono::milliseconds flush_interval{100};
    // Writes a whole text to standard output, checked (--count, the summary).
    void write_out(const std::string& text);
    // The JSON summary object line; it says whether the limit was reached
    // when a limit was given.
    std::string summary(double elapsed_seconds, bool stopped) const;

    bool ended() const { return ended_.load(); }
    // errno of the first failed write to standard output, 0 while none failed.
    int output_error() const { return output_error_.load(); }
    // True after a "not searched" report or a failed write of the run log.
    bool had_errors() const { return had_errors_.load(); }
    unsigned long seen() const { return seen_.load(); }
    unsigned long qualified() const { return qualified_.load(); }
    // Folders holding at least one file seen.
    unsigned long folders() const { return folders_.load(); }
    unsigned long not_searched() const { return not_searched_.load(); }
    bool limit_reached() const { return limit_reached_.load(); }

private:
    void add_json(const NodeResult& record);
    void add_csv(const NodeResult& record);
    void add_lines(const NodeResult& record);
    void wake_main();

    OutputForm form_;
    ErrorStream& errors_;
    unsigned long max_results_;
    const MimeGlobs* globs_ = nullptr; // --csv's types; null without a database
    bool interactive_;                 // standard output is a terminal: write every batch at once
    pthread_t main_thread_ = pthread_self();
    void flush_locked();       // with out_mutex_ held
    static bool reader_gone(); // standard output is a pipe no one reads any more
    void add_result_locked(const NodeResult& record);
    std::mutex out_mutex_;
    std::string out_;                               // guarded by out_mutex_
    std::chrono::steady_clock::time_point written_; // guarded by out_mutex_: out_'s last write
    bool wrote_any_ = false;                        // guarded by out_mutex_
    std::string path_;                              // consumer thread only
    std::string time_;                              // consumer thread only
    zstring last_folder_;                           // consumer thread only
    std::unordered_set<std::string> folders_seen_;  // consumer thread only
    LocalOffsets offsets_;                          // consumer thread only
    std::unique_ptr<SearchDefinition> lines_of_;    // --show-lines; set before the run
    std::atomic<bool> ended_{false};
    std::atomic<int> output_error_{0};
    std::atomic<bool> had_errors_{false};
    std::atomic<bool> limit_reached_{false};
    std::atomic<unsigned long> seen_{0};
    std::atomic<unsigned long> qualified_{0};
    std::atomic<unsigned long> folders_{0};
    std::atomic<unsigned long> not_searched_{0};
};
