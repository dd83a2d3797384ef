// SPDX-License-Identifier: MIT
// SearchSession: one search at a time and everything its run needs: the
// run's flags, its consumer (RunConsumer) and a receiver that hands every
// event on to each receiver registered with the session (the robot window and
// the results page; quindle-run's terminal; a test's recorder).
//
// A window gets the session through its constructor and starts, stops and
// asks about runs through it; the engine reaches the windows only through the
// registered receivers. The free functions start_search, stop_search,
// halt_search, is_running and wait_search act on the default session.
//
// Thread rules: start, stop, halt, wait and is_running on one thread (the
// window thread; quindle-run: its main thread). Receivers are added and
// removed there too, while no run is in progress or at any time: the fan-out
// holds its own lock while it hands a batch on.
#pragma once

#include "core/zstring.h"
#include "engine/NodeSearchFilter.h"
#include "engine/RunReceiver.h"
#include "engine/RunSizes.h"
#include "engine/ThreadFlags.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class RunConsumer;

// The one operation a run knows: a search.
constexpr uint8_t operation_search = 1;

// Hands each event to every registered receiver, in the order they came.
class FanOutReceiver final : public RunReceiver {
public:
    void add(RunReceiver* receiver);
    void remove(RunReceiver* receiver);
    bool empty() const;

    void AddMessage(const zstring& line) override;
    void AddResult(const NodeResult& record) override;
    void AddMessages(const Line* lines, std::size_t count) override;
    void RunStarted() override;
    void RunEnded(bool stopped_by_user) override;
    // A message box is shown once: by the first receiver registered that
    // shows messages.
    void ShowRunMessage(const zstring& text, const zstring& caption, MessageIcon icon) override;
    // When any receiver does.
    bool UsesFileStatus() const override;
    bool UsesLineText() const override;

private:
    // Whether any receiver answers yes.
    bool any(bool (RunReceiver::*asked)() const) const;

    mutable std::mutex mutex_;
    std::vector<RunReceiver*> receivers_; // guarded by mutex_
};

class SearchSession {
public:
    // With `flags` the session's runs use those (not owned), else its own.
    explicit SearchSession(ThreadFlags* flags = nullptr);
    // Waits for a run that is still ending.
    ~SearchSession();
    SearchSession(const SearchSession&) = delete;
    SearchSession& operator=(const SearchSession&) = delete;

    void add_receiver(RunReceiver* receiver) { fan_out_.add(receiver); }
    void remove_receiver(RunReceiver* receiver) { fan_out_.remove(receiver); }
    RunReceiver& receiver() { return fan_out_; }

    // The run log's file; it takes effect at the next start.
    void set_log_file(const zstring& name) { log_file_ = name; }
    const zstring& log_file() const { return log_file_; }
    // The sizes its runs work in (tests shrink them); from the next start.
    void set_run_sizes(const RunSizes& sizes) { run_sizes_ = sizes; }

    ThreadFlags& flags() { return *flags_; }

    // Starts a run of `filter` (owned from now on, deleted also when the
    // start is refused) on the session's flags, reporting to its receivers.
    // The filter is given the run's flags. A start while a search runs is
    // refused with a "NOTICE" message; a start while the previous run's
    // consumer is still ending waits for it first. 1 started, 0 not.
    int start(uint8_t operation, NodeSearchFilter* filter);
    // The same with other flags or another receiver (null: the session's own)
    // and the run log in `log_file`.
    int start(uint8_t operation, NodeSearchFilter* filter, ThreadFlags* flags,
              RunReceiver* receiver, const zstring& log_file);
    // Requests a stop; with no run in progress it does nothing.
    void stop();
    // True while a walker thread of the current run exists.
    bool is_running() const;
    // Waits until the current run's consumer has ended and releases it.
    void wait();
    // At program end: stops the run and waits for its threads up to `limit`.
    // If they have not ended, the process ends at once without destroying
    // what they still use (no thread is killed).
    void halt(std::chrono::milliseconds limit = std::chrono::milliseconds(2000));

private:
    ThreadFlags own_flags_;
    ThreadFlags* flags_;
    ThreadFlags* active_flags_; // the flags of the last run started
    FanOutReceiver fan_out_;
    std::unique_ptr<RunConsumer> consumer_;
    zstring log_file_ = "SearchLog.TXT";
    RunSizes run_sizes_;
};

// The session of the free functions below; its flags are search_flags.
SearchSession& default_session();

bool is_running();
int start_search(uint8_t operation, NodeSearchFilter* filter, ThreadFlags* flags,
                 RunReceiver* receiver, const zstring& log_file = "SearchLog.TXT");
void stop_search();
void halt_search(std::chrono::milliseconds limit = std::chrono::milliseconds(2000));
void wait_search();
