// SPDX-License-Identifier: MIT
#include "GUI/ResultsFeed.h"

#include "engine/NodeResult.h"

// Collects a run's found files under one mutex and hands them over in bulk, with a note of the
// run's end that can be taken once.
void ResultsFeed::AddResult(const NodeResult& record) {
    std::lock_guard<std::mutex> hold(mutex_);
    pending_.add(record);
}

void ResultsFeed::AddMessages(const Line* lines, std::size_t count) {
    std::lock_guard<std::mutex> hold(mutex_);
    for (std::size_t i = 0; i < count; ++i)
        if (lines[i].result)
            pending_.add(*lines[i].result);
}

void ResultsFeed::RunStarted() {
    std::lock_guard<std::mutex> hold(mutex_);
    pending_.clear();
    started_ = std::chrono::steady_clock::now();
    // An end not yet taken is dropped along with the old files.
    ended_ = false;
}

void ResultsFeed::RunEnded(bool stopped_by_user) {
    {
        std::lock_guard<std::mutex> hold(mutex_);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started_;
        end_ = RunEnd{stopped_by_user, took.count()};
        ended_ = true;
    }
    // Called with the lock released: a listener that takes the files or the end locks the same
    // mutex, which is not recursive.
    if (on_end_)
        on_end_();
}

void ResultsFeed::take_all(ResultsModel::Batch& out) {
    out.clear();
    std::lock_guard<std::mutex> hold(mutex_);
    // Since out is already empty, the swap also empties the pending list, and the lock is held
    // only briefly.
    std::swap(out, pending_);
}

void ResultsFeed::clear() {
    std::lock_guard<std::mutex> hold(mutex_);
    pending_.clear();
}

bool ResultsFeed::take_run_end(RunEnd& out) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (!ended_)
        return false;
    out = end_;
    ended_ = false;
    return true;
}
