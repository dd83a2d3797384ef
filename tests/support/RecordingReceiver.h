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
    // What a line told of, read from its fields, not its text.
    struct Event {
        MessageKind kind;
        std::string text;
        std::string path;   // a file line's full path, or a not-searched path
        int verdict;        // a file line's verdict as its number, else -1
        bool has_result;    // the line came with a qualified result
        std::string reason; // a not-searched line's reason
    };

    void AddMessage(const zstring& line) override;
    void AddMessages(const Line* lines, std::size_t count) override;
    void RunStarted() override;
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
    std::vector<Event> events() const;
    int starts() const;
    bool ended() const;
    bool stopped_by_user() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> lines_;    // guarded by mutex_
    std::vector<std::string> results_;  // guarded by mutex_
    std::vector<std::string> messages_; // guarded by mutex_
    std::vector<Event> events_;         // guarded by mutex_
    int starts_ = 0;                    // guarded by mutex_
    bool ended_ = false;                // guarded by mutex_
    bool stopped_ = false;              // guarded by mutex_
};
