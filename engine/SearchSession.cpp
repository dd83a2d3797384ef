// SPDX-License-Identifier: MIT
#include "engine/SearchSession.h"

#include "engine/SearchRun.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

// ---- FanOutReceiver ----

void FanOutReceiver::add(RunReceiver* receiver) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A null or already registered receiver is ignored, so none gets an event twice.
    if (receiver && std::find(receivers_.begin(), receivers_.end(), receiver) == receivers_.end())
        receivers_.push_back(receiver);
}

void FanOutReceiver::remove(RunReceiver* receiver) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Waits for an event being handed out under the lock, so afterwards only a ShowRunMessage
    // already past its lock can still reach the receiver. A receiver must not call this from such
    // an event: the mutex is not recursive.
    receivers_.erase(std::remove(receivers_.begin(), receivers_.end(), receiver), receivers_.end());
}

bool FanOutReceiver::empty() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return receivers_.empty();
}

void FanOutReceiver::AddMessage(const zstring& line) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (RunReceiver* r : receivers_)
        r->AddMessage(line);
}

void FanOutReceiver::AddResult(const NodeResult& record) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (RunReceiver* r : receivers_)
        r->AddResult(record);
}

void FanOutReceiver::AddMessages(const Line* lines, std::size_t count) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The batch goes on whole, so a receiver's own AddMessages is used; one receiver has the full
    // batch before the next sees its first line.
    for (RunReceiver* r : receivers_)
        r->AddMessages(lines, count);
}

void FanOutReceiver::RunStarted() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (RunReceiver* r : receivers_)
        r->RunStarted();
}

bool FanOutReceiver::any(bool (RunReceiver::*asked)() const) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Calls through the member pointer stay virtual, so a receiver's override answers; with no
    // receivers the answer is false.
    for (const RunReceiver* r : receivers_)
        if ((r->*asked)())
            return true;
    return false;
}

bool FanOutReceiver::UsesFileStatus() const {
    return any(&RunReceiver::UsesFileStatus);
}

bool FanOutReceiver::UsesLineText() const {
    return any(&RunReceiver::UsesLineText);
}

void FanOutReceiver::RunEnded(bool stopped_by_user) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (RunReceiver* r : receivers_)
        r->RunEnded(stopped_by_user);
}

void FanOutReceiver::ShowRunMessage(const zstring& text, const zstring& caption, MessageIcon icon) {
    RunReceiver* shower = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (RunReceiver* r : receivers_)
            if (r->ShowsMessages()) {
                shower = r;
                break;
            }
    }
    // Called after the lock is released, so a box that stays open does not hold up the consumer's
    // events; the receiver must stay alive until it returns.
    if (shower)
        shower->ShowRunMessage(text, caption, icon);
}

// ---- SearchSession ----

SearchSession::SearchSession() = default;

SearchSession::~SearchSession() {
    if (run_) {
        // Does nothing when the walker has already ended; wait still has to join the consumer.
        stop();
        wait();
    }
}

bool SearchSession::is_running() const {
    // False as soon as the walker ends, though the consumer may still be handing out lines.
    return run_ && run_->is_running();
}

int SearchSession::start(RunConfig config) {
    if (is_running()) {
        fan_out_.ShowRunMessage("Cannot start search: Search is already running.", "NOTICE",
                                RunReceiver::MessageIcon::information);
        return 0;
    }
    if (!config.filter) {
        fan_out_.ShowRunMessage("Search filter is null (programming error).", "Error",
                                RunReceiver::MessageIcon::error);
        return 0;
    }
    // A previous run's consumer may still be ending; its last steps must not
    // overlap the new run's, so the new run waits for it.
    wait();
    // Receivers are asked here, before the run is built: one added later does not change what it
    // reads.
    config.file_status = config.file_status || fan_out_.UsesFileStatus();
    config.line_texts = config.line_texts || fan_out_.UsesLineText();
    run_ = std::make_unique<SearchRun>(std::move(config), fan_out_);
    run_->start();
    return 1;
}

void SearchSession::stop() {
    // A run whose walker ended by itself is not marked as stopped, so its RunEnded reports false.
    if (!run_ || !run_->is_running())
        return;
    run_->stop();
    std::this_thread::yield();
}

void SearchSession::wait() {
    if (run_) {
        run_->join();
        run_.reset();
    }
}

void SearchSession::halt(std::chrono::milliseconds limit) {
    stop();
    if (!run_)
        return;
    // The consumer sets its end flag after RunEnded has returned, so the join in wait is short.
    if (run_->wait_for_end(limit)) {
        wait();
        return;
    }
    // Still running: its objects stay alive to the very end, and the process
    // ends without running any destructor they might still race with.
    static_cast<void>(run_.release());
    std::quick_exit(0);
}
