// SPDX-License-Identifier: MIT
// ThreadFlags: the flags a search run shares between the window thread, the
// consumer thread and the walker thread; each run has its own (SearchRun). Both counters are atomic
// words; no other lock guards them.
//
// Threads that block (the queue's waits) register as stop waiters, so that a
// stop request wakes them at once instead of being seen at the next poll.
#pragma once

#include <atomic>
#include <mutex>
#include <vector>

// Something that sleeps on a condition variable and must wake when a stop is
// requested. wake_for_stop is called on the thread that requests the stop.
class StopWaiter {
public:
    virtual void wake_for_stop() = 0;

protected:
    ~StopWaiter() = default;
};

class ThreadFlags {
public:
    ThreadFlags() = default;
    ThreadFlags(const ThreadFlags&) = delete;
    ThreadFlags& operator=(const ThreadFlags&) = delete;

    // Both counters back to 0.
    void reset();

    // Adds one stop request and wakes every registered waiter.
    void request_stop();
    // Sets the stop count to at least 1 and wakes the waiters.
    void raise_stop();
    bool stop_requested() const { return stop_requests.load(std::memory_order_acquire) != 0; }

    void add_waiter(StopWaiter* waiter);
    void remove_waiter(StopWaiter* waiter);

    // Non-zero while a walker thread exists: the program's test whether a
    // search runs.
    std::atomic<int> running{0};
    // Stop requests since the run started; non-zero means stop.
    std::atomic<int> stop_requests{0};

private:
    void wake_waiters();

    std::mutex waiters_mutex_;
    std::vector<StopWaiter*> waiters_; // guarded by waiters_mutex_
};
