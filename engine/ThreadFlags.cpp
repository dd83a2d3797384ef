// SPDX-License-Identifier: MIT
#include "engine/ThreadFlags.h"

#include <algorithm>

void ThreadFlags::reset() {
    running.store(0);
    stop_requests.store(0);
}

void ThreadFlags::request_stop() {
    stop_requests.fetch_add(1);
    // The count is raised before the wake, so a woken waiter that reads it finds the stop.
    wake_waiters();
}

void ThreadFlags::raise_stop() {
    int seen = 0;
    // Only 0 becomes 1; a count of 2 stays 2, unlike in request_stop.
    stop_requests.compare_exchange_strong(seen, 1);
    wake_waiters();
}

void ThreadFlags::add_waiter(StopWaiter* waiter) {
    std::lock_guard<std::mutex> lock(waiters_mutex_);
    waiters_.push_back(waiter);
}

void ThreadFlags::remove_waiter(StopWaiter* waiter) {
    std::lock_guard<std::mutex> lock(waiters_mutex_);
    waiters_.erase(std::remove(waiters_.begin(), waiters_.end(), waiter), waiters_.end());
}

void ThreadFlags::wake_waiters() {
    // The lock is held during the calls, so wake_for_stop must not add or remove waiters itself.
    std::lock_guard<std::mutex> lock(waiters_mutex_);
    for (StopWaiter* waiter : waiters_)
        waiter->wake_for_stop();
}
