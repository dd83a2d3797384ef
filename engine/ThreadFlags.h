// SPDX-License-Identifier: MIT
// ThreadFlags: the flags a search run shares between the window thread, the
// consumer thread, the walker thread and the readers; each run has its own
// (SearchRun). `running` is an atomic word; the stop is the run's
// std::stop_source.
//
// Every thread of the run that sleeps until another thread acts waits on a
// std::condition_variable_any with the run's stop_token (the queue's waits,
// the walker's wait for a reader), so a stop wakes every such sleeper by
// construction. The waits that do not take the token are named in
// docs/ARCHITECTURE.md, with what ends them after a stop.
#pragma once

#include <atomic>
#include <stop_token>

class ThreadFlags {
public:
    ThreadFlags() = default;
    ThreadFlags(const ThreadFlags&) = delete;
    ThreadFlags& operator=(const ThreadFlags&) = delete;

    // Stops the run: every wait on the token wakes. Later requests change
    // nothing.
    void request_stop() {
        stopped_.store(true, std::memory_order_release);
        stop_.request_stop();
    }
    // Read at every file, folder and chunk: a word of its own, since the
    // stop state's word is written each time a wait registers with it.
    bool stop_requested() const { return stopped_.load(std::memory_order_acquire); }
    // What the run's waits wake on.
    std::stop_token stop_token() const { return stop_.get_token(); }

    // Non-zero while the run's walker is at work: the session's answer to
    // whether a search runs.
    std::atomic<int> running{0};

private:
    std::atomic<bool> stopped_{false}; // set before the stop wakes the waits
    std::stop_source stop_;
};
