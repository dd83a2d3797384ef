// SPDX-License-Identifier: MIT
#include "engine/SearchSession.h"

#include "engine/RunConsumer.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

// ---- FanOutReceiver ----

void FanOutReceiver::add(RunReceiver* receiver) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (receiver && std::find(receivers_.begin(), receivers_.end(), receiver) == receivers_.end())
        receivers_.push_back(receiver);
}

void FanOutReceiver::remove(RunReceiver* receiver) {
    std::lock_guard<std::mutex> lock(mutex_);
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
    if (shower)
        shower->ShowRunMessage(text, caption, icon);
}

// ---- SearchSession ----

SearchSession::SearchSession(ThreadFlags* flags)
    : flags_(flags ? flags : &own_flags_), active_flags_(flags_) {}

SearchSession::~SearchSession() {
    if (consumer_) {
        stop();
        wait();
    }
}

bool SearchSession::is_running() const {
    return active_flags_->running.load() != 0;
}

int SearchSession::start(uint8_t operation, NodeSearchFilter* filter) {
    return start(operation, filter, nullptr, nullptr, log_file_);
}

int SearchSession::start(uint8_t operation, NodeSearchFilter* filter, ThreadFlags* flags,
                         RunReceiver* receiver, const zstring& log_file) {
    if (!flags)
        flags = flags_;
    if (!receiver)
        receiver = &fan_out_;
    if (flags->running.load() != 0 || active_flags_->running.load() != 0) {
        receiver->ShowRunMessage("Cannot start search: Search is already running.", "NOTICE",
                                 RunReceiver::MessageIcon::information);
        delete filter;
        return 0;
    }
    // A previous run's consumer may still be ending; its last steps must not
    // touch the new run's walker, so the new run waits for it.
    wait();
    active_flags_ = flags;
    // Running from now on: a second start before the walker exists is refused.
    flags->reset();
    flags->running.store(1);
    // The run's stop reaches the filter's own waits and scans.
    if (filter)
        filter->set_flags(flags);
    receiver->RunStarted();
    consumer_ = std::make_unique<RunConsumer>(flags, receiver, log_file);
    consumer_->set_sizes(run_sizes_);
    zstring error;
    if (!consumer_->request(operation, filter, error)) {
        flags->running.store(0);
        if (operation != operation_search)
            delete filter;
        receiver->ShowRunMessage(error, "Error", RunReceiver::MessageIcon::error);
        consumer_.reset();
        return 0;
    }
    return 1;
}

void SearchSession::stop() {
    if (!is_running())
        return;
    // Marked before the stop is raised: once raised, the walker may end at
    // any moment, and the run must still count as stopped by the user.
    if (consumer_)
        consumer_->terminate();
    active_flags_->request_stop();
    std::this_thread::yield();
}

void SearchSession::wait() {
    if (consumer_) {
        consumer_->join();
        consumer_.reset();
    }
}

void SearchSession::halt(std::chrono::milliseconds limit) {
    stop();
    if (!consumer_)
        return;
    if (consumer_->wait_for_end(limit)) {
        wait();
        return;
    }
    // Still running: its objects stay alive to the very end, and the process
    // ends without running any destructor they might still race with.
    static_cast<void>(consumer_.release());
    std::quick_exit(0);
}

// ---- the default session ----

SearchSession& default_session() {
    // Never destroyed: a run may still be ending while the process exits.
    static SearchSession* session = new SearchSession(&search_flags);
    return *session;
}

bool is_running() {
    return default_session().is_running();
}

int start_search(uint8_t operation, NodeSearchFilter* filter, ThreadFlags* flags,
                 RunReceiver* receiver, const zstring& log_file) {
    return default_session().start(operation, filter, flags, receiver, log_file);
}

void stop_search() {
    default_session().stop();
}

void wait_search() {
    default_session().wait();
}

void halt_search(std::chrono::milliseconds limit) {
    default_session().halt(limit);
}
