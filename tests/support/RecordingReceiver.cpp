// SPDX-License-Identifier: MIT
#include "tests/support/RecordingReceiver.h"

#include "core/zstring.h"
#include "engine/NodeResult.h"

// Keeps what a run reports and lets a test wait for it. The callbacks append under mutex_ and the
// getters return copies taken under the same lock, so a test can read while the run is still
// reporting. Only AddResult and RunEnded signal changed_, because the two waits depend on nothing
// else.
void RecordingReceiver::AddMessage(const zstring& line) {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.emplace_back(line.c_str());
}

void RecordingReceiver::AddMessages(const Line* lines, std::size_t count) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (std::size_t i = 0; i < count; ++i) {
            const Line& l = lines[i];
            // The text is copied by its length, so it needs no terminator. The verdict stays -1
            // unless a record follows.
            Event e{l.kind, std::string(l.text, l.length), "", -1, l.result != nullptr, ""};
            if (l.record) {
                e.path = l.record->full_path('/').c_str();
                e.verdict = static_cast<int>(l.record->verdict());
            } else if (l.path) {
                e.path = l.path;
            }
            if (l.reason)
                e.reason = l.reason;
            events_.push_back(std::move(e));
        }
    }
    // Called after the lock is released: mutex_ is not recursive, so an override such as
    // AddMessage would deadlock if it were reached from here with the lock held.
    RunReceiver::AddMessages(lines, count);
}

void RecordingReceiver::RunStarted() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++starts_;
}

std::vector<RecordingReceiver::Event> RecordingReceiver::events() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
}

int RecordingReceiver::starts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return starts_;
}

void RecordingReceiver::AddResult(const NodeResult& record) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        results_.emplace_back(record.full_path('/').c_str());
    }
    changed_.notify_all();
}

void RecordingReceiver::RunEnded(bool stopped_by_user) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ended_ = true;
        stopped_ = stopped_by_user;
    }
    changed_.notify_all();
}

void RecordingReceiver::ShowRunMessage(const zstring& text, const zstring& caption, MessageIcon) {
    std::lock_guard<std::mutex> lock(mutex_);
    messages_.push_back(std::string(caption.c_str()) + ": " + text.c_str());
}

void RecordingReceiver::wait_for_end() {
    std::unique_lock<std::mutex> lock(mutex_);
    // The condition is tested before sleeping, so an end that came earlier is not missed. Nothing
    // resets ended_, so later calls return at once.
    changed_.wait(lock, [&] { return ended_; });
}

void RecordingReceiver::wait_for_results(std::size_t n) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The end of the run also wakes this: with n = 3 and a run that finds 2, it returns with 2
    // results, so callers must check the count.
    changed_.wait(lock, [&] { return ended_ || results_.size() >= n; });
}

std::vector<std::string> RecordingReceiver::lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}

std::vector<std::string> RecordingReceiver::results() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return results_;
}

std::vector<std::string> RecordingReceiver::messages() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return messages_;
}

bool RecordingReceiver::ended() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return ended_;
}

bool RecordingReceiver::stopped_by_user() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return stopped_;
}
