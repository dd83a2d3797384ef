// SPDX-License-Identifier: MIT
#include "engine/RoboThread.h"

#include "core/platform/files.h"
#include "engine/FoundMessageString.h"

#include <cstdlib>

namespace {

// A block of log lines is written when it grows past this, or when the
// consumer would wait for the walker, whichever comes first.
constexpr std::size_t block_bytes = 64 * 1024;
constexpr std::size_t block_lines = 2048;

std::unique_ptr<RoboThread> robo_thread;   // window thread only
ThreadFlags* active_flags = &search_flags; // window thread only

} // namespace

// ---- NodeSearch ----

NodeSearch::~NodeSearch() {
    if (walker_) {
        flags_->raise_stop();
        walker_->join();
    }
}

int NodeSearch::setup(const NodeSearchFilter& filter, ThreadFlags* flags) {
    count_ = 0;
    zstring here;
    current_folder(here);
    folder_stack_ += ";";
    folder_stack_ += here;
    flags_ = flags;
    walker_.reset();
    report_ = std::make_unique<_locator_report>(filter, flags);
    // The flags were reset when the run was started, and `running` has been
    // raised since: clearing either here would let a second start slip in, or
    // lose a stop pressed in the meantime.
    walker_ = std::make_unique<_locator_thread>(report_.get(), flags_);
    position_ = -1;
    return 1;
}

int NodeSearch::next(const NodeResult*& record) {
    record = nullptr;
    if (!report_)
        return 0;
    do {
        position_ = report_->queue().take_ref(record, position_);
        if (position_ == -1)
            return 0;
    } while (record->verdict() == verdict_dropped);
    ++count_;
    return 1;
}

int NodeSearch::next(NodeResult& out) {
    const NodeResult* record = nullptr;
    if (!next(record))
        return 0;
    out = *record;
    return 1;
}

bool NodeSearch::record_waiting() const {
    return report_ && report_->queue().would_answer(position_);
}

void NodeSearch::finish() {
    if (!flags_)
        return;
    flags_->raise_stop();
    if (walker_)
        walker_->join();
    const int cut = [&] {
        int last = -1;
        for (unsigned i = 0; folder_stack_[i]; ++i)
            if (folder_stack_[i] == ';')
                last = static_cast<int>(i);
        return last;
    }();
    if (cut >= 0)
        folder_stack_ = folder_stack_.substr(0, static_cast<unsigned>(cut));
}

// ---- RoboThread ----

RoboThread::RoboThread(ThreadFlags* flags, RunReceiver* receiver, const zstring& log_file)
    : flags_(flags), receiver_(receiver), run_log_(log_file) {}

RoboThread::~RoboThread() {
    join();
    delete filter_;
}

int RoboThread::request(uint8_t operation, NodeSearchFilter* filter, zstring& error) {
    if (thread_.joinable()) {
        error = "Search operation is already in progress.";
        return 0;
    }
    if (operation != operation_search) {
        error = "Un-supported search operation (programming error).";
        return 0;
    }
    operation_ = operation;
    delete filter_;
    filter_ = filter;
    if (!filter_) {
        error = "Search filter is null (programming error).";
        return 0;
    }
    thread_ = std::thread([this] { Execute(); });
    return 1;
}

int RoboThread::terminate() {
    if (flags_->running.load() != 0)
        terminate_.store(true);
    return flags_->running.load() == 0 ? 1 : 0;
}

void RoboThread::Execute() {
    if (operation_ == operation_search)
        run();
    receiver_->RunEnded(terminate_.load());
    {
        std::lock_guard<std::mutex> lock(end_mutex_);
        ended_ = true;
    }
    end_cv_.notify_all();
}

bool RoboThread::wait_for_end(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(end_mutex_);
    return end_cv_.wait_for(lock, limit, [&] { return ended_; });
}

void RoboThread::join() {
    if (thread_.joinable())
        thread_.join();
}

void RoboThread::add_line(const Node& node, int32_t kind, const NodeResult* result) {
    std::string& block = run_log_.block();
    const std::size_t start = block.size();
    block += run_log_.stamp();
    append_message_text(block, "", node, kind);
    pending_.push_back(Pending{start, block.size(), result});
    block += '\n';
}

void RoboThread::add_plain_line(const char* text) {
    std::string& block = run_log_.block();
    const std::size_t start = block.size();
    block += run_log_.stamp();
    block += text;
    pending_.push_back(Pending{start, block.size(), nullptr});
    block += '\n';
}

void RoboThread::deliver() {
    if (pending_.empty())
        return;
    // The lines go to the window only once they are in the file.
    run_log_.write_block();
    std::string& block = run_log_.block();
    lines_.clear();
    for (const Pending& p : pending_) {
        block[p.line_end] = 0;
        lines_.push_back(
            RunReceiver::Line{block.c_str() + p.line_start, p.line_end - p.line_start, p.result});
    }
    receiver_->AddMessages(lines_.data(), lines_.size());
    block.clear();
    pending_.clear();
}

void RoboThread::post(const zstring& text) {
    add_plain_line(text);
    deliver();
}

void RoboThread::run() {
    if (!filter_) {
        receiver_->ShowRunMessage("THREAD: Programming error. Invalid filter.", "Error",
                                  RunReceiver::MessageIcon::error);
        terminate_.store(true);
        flags_->running.store(0);
        return;
    }
    run_log_.open();
    NodeSearch search;
    search.setup(*filter_, flags_);
    const Node empty;
    add_line(empty, message_activated, nullptr);
    const NodeResult* record = nullptr;
    const NodeResult* last = nullptr;
    while (!flags_->stop_requested()) {
        if (!search.record_waiting())
            deliver();
        if (!search.next(record))
            break;
        last = record;
        const bool qualified = record->verdict() == verdict_qualified;
        add_line(*record, qualified ? message_qualified : message_rejected,
                 qualified ? record : nullptr);
        // Before a drained batch is given back to the walker, everything that
        // points into it is handed on.
        if (search.position() == iFinito<NodeResult>::drained_position ||
            pending_.size() >= block_lines || run_log_.block().size() >= block_bytes)
            deliver();
    }
    // The end message carries the last record's node (none: an empty node).
    add_line(last ? static_cast<const Node&>(*last) : empty, message_deactivated, nullptr);
    deliver();
    search.finish();
    zstring count_line("Found ");
    count_line += std::to_string(search.count()).c_str();
    count_line += " files.";
    post(count_line);
    run_log_.close();
}

// ---- module operations ----

bool is_running() {
    return active_flags->running.load() != 0;
}

int start_search(uint8_t operation, NodeSearchFilter* filter, ThreadFlags* flags,
                 RunReceiver* receiver, const zstring& log_file) {
    if (!flags)
        flags = &search_flags;
    if (flags->running.load() != 0 || active_flags->running.load() != 0) {
        receiver->ShowRunMessage("Cannot start search: Search is already running.", "NOTICE",
                                 RunReceiver::MessageIcon::information);
        delete filter;
        return 0;
    }
    // A previous run's consumer may still be ending; its last steps must not
    // touch the new run's walker, so the new run waits for it.
    wait_search();
    active_flags = flags;
    // Running from now on: a second start before the walker exists is refused.
    flags->reset();
    flags->running.store(1);
    robo_thread = std::make_unique<RoboThread>(flags, receiver, log_file);
    zstring error;
    if (!robo_thread->request(operation, filter, error)) {
        flags->running.store(0);
        if (operation != operation_search)
            delete filter;
        receiver->ShowRunMessage(error, "Error", RunReceiver::MessageIcon::error);
        robo_thread.reset();
        return 0;
    }
    return 1;
}

void stop_search() {
    if (!is_running())
        return;
    // Marked before the stop is raised: once raised, the walker may end at
    // any moment, and the run must still count as stopped by the user.
    if (robo_thread)
        robo_thread->terminate();
    active_flags->request_stop();
    std::this_thread::yield();
}

void wait_search() {
    if (robo_thread) {
        robo_thread->join();
        robo_thread.reset();
    }
}

void halt_search(std::chrono::milliseconds limit) {
    stop_search();
    if (!robo_thread)
        return;
    if (robo_thread->wait_for_end(limit)) {
        wait_search();
        return;
    }
    // Still running: its objects stay alive to the very end, and the process
    // ends without running any destructor they might still race with.
    static_cast<void>(robo_thread.release());
    std::quick_exit(0);
}
