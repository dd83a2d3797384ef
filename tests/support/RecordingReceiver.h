// SPDX-License-Identifier: MIT
// RecordingReceiver: a run receiver for tests. Records every line, result and
// message, and lets the test wait for the end of the run (no sleeps).
#pragma once

#include "engine/RunReceiver.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

class RecordingReceiver : public RunReceiver {
public:
    void AddMessage(const zstring& line) override;
    void AddResult(const NodeResult& record) override;
    void RunEnded(bool stopped_by_user) override;
    void ShowRunMessage(const zstring& text, const zstring& caption, MessageIcon icon) override;

    // Blocks until RunEnded was called.
    void wait_for_end();
    // Blocks until at least n results arrived (or the run ended).
    void wait_for_results(std::size_t n);

    std::vector<std::string> lines() const;
    std::vector<std::string> results() const;
    std::vector<std::string> messages() const; // "caption: text"
    bool ended() const;
    bool stopped_by_user() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> lines_;    // guarded by mutex_
    std::vector<std::string> results_;  // guarded by mutex_
    std::vector<std::string> messages_; // guarded by mutex_
    bool ended_ = false;                // guarded by mutex_
    bool stopped_ = false;              // guarded by mutex_
};
