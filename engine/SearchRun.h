// SPDX-License-Identifier: MIT
// SearchRun: one search run, built from its RunConfig and owning all of it:
// the config (and so the filter), the run's flags, its log, the walk's report
// (the walker's filter, the hand-over queue and the readers; the walker's
// FolderWalker holds the listers), the consumer's work and the two threads
// that carry them. The threads are its last members, in the order they
// start: destroying the run raises its stop, then joins the consumer and
// the walker, in that order.
//
// Thread rules: built, started, stopped, asked and destroyed on one thread
// (the session's); the walker and consumer threads are its own.
#pragma once

#include "engine/RunConfig.h"
#include "engine/RunConsumer.h"
#include "engine/RunLog.h"
#include "engine/RunReceiver.h"
#include "engine/RunWalkReport.h"
#include "engine/ThreadFlags.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class SearchRun {
public:
    // Everything is built here, nothing runs yet. The config holds a filter;
    // the receiver outlives the run.
    SearchRun(RunConfig config, RunReceiver& receiver);
    // Stops the run and waits for its threads.
    ~SearchRun();
    SearchRun(const SearchRun&) = delete;
    SearchRun& operator=(const SearchRun&) = delete;

    // Marks the run running, tells the receiver it started and starts the
    // walker, then the consumer.
    void start();
    // A stop by the user: marked before the stop is raised, since once raised
    // the walker may end at any moment and the run must still count as
    // stopped by the user.
    void stop();
    // True until the walker thread's body has ended.
    bool is_running() const { return flags_.running.load() != 0; }
    // Waits up to `limit` for the consumer's body to end; true when it has.
    bool wait_for_end(std::chrono::milliseconds limit);
    // Waits for the consumer thread (which has joined the walker).
    void join();

    ThreadFlags& flags() { return flags_; }

private:
    void consume();

    RunConfig config_;
    ThreadFlags flags_;
    RunReceiver& receiver_;
    RunLog log_;
    RunWalkReport report_;
    RunConsumer consumer_;
    std::mutex end_mutex_;
    std::condition_variable end_cv_;
    bool ended_ = false; // guarded by end_mutex_
    // Last, in start order.
    std::jthread walker_;
    std::jthread consumer_thread_;
};
