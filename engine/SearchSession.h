// SPDX-License-Identifier: MIT
// SearchSession: one search at a time, and the receiver that hands every
// event on to each receiver registered with the session (the robot window
// and the results page; quindle-run's terminal; a test's recorder). Each
// start builds a SearchRun from its RunConfig; the session holds the run
// until the next start or its own end.
//
// A program makes the one session it uses and hands it to its windows
// through their constructors; they start, stop and ask about runs through
// it; the engine reaches the windows only through the registered receivers.
//
// Thread rules: start, stop, halt, wait and is_running on one thread (the
// window thread; quindle-run: its main thread). Receivers are added and
// removed there too, while no run is in progress or at any time: the fan-out
// holds its own lock while it hands a batch on.
#pragma once

#include "core/zstring.h"
#include "engine/RunConfig.h"
#include "engine/RunReceiver.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class SearchRun;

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
    SearchSession();
    // Stops a run still in progress and waits for it.
    virtual ~SearchSession();
    SearchSession(const SearchSession&) = delete;
    SearchSession& operator=(const SearchSession&) = delete;

    void add_receiver(RunReceiver* receiver) { fan_out_.add(receiver); }
    void remove_receiver(RunReceiver* receiver) { fan_out_.remove(receiver); }
    RunReceiver& receiver() { return fan_out_; }

    // Starts a run of `config`, reporting to the session's receivers, whose
    // needs (file status, line texts) it adds to the config. The config is
    // the run's from now on (the filter is let go also when the start is
    // refused). A start while a search runs is refused with a "NOTICE"
    // message, one without a filter with an error; a start while the
    // previous run's consumer is still ending waits for it first. 1 started,
    // 0 not.
    int start(RunConfig config);
    // Requests a stop; with no run in progress it does nothing.
    void stop();
    // True while the walker thread of the current run is at work. Virtual so
    // that a window test may answer for a run it only pretends.
    virtual bool is_running() const;
    // Waits until the current run's consumer has ended and releases the run.
    void wait();
    // At program end: stops the run and waits for its threads up to `limit`.
    // If they have not ended, the process ends at once without destroying
    // what they still use (no thread is killed).
    void halt(std::chrono::milliseconds limit = std::chrono::milliseconds(2000));

private:
    FanOutReceiver fan_out_;
    std::unique_ptr<SearchRun> run_;
};
