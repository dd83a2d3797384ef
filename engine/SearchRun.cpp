// SPDX-License-Identifier: MIT
#include "engine/SearchRun.h"

#include "core/platform/files.h"
#include "engine/WalkRecordSource.h"
#include "engine/WalkerThread.h"

#include <utility>

SearchRun::SearchRun(RunConfig config, RunReceiver& receiver)
    : config_(std::move(config)), receiver_(receiver), log_(config_.log_file),
      report_(*config_.filter, &flags_,
              threads_within_descriptors(config_.threads, descriptor_budget()), config_.sizes),
      consumer_(flags_, receiver_, log_, config_.line_texts) {
    // The run's stop reaches the filter's own waits and scans.
    config_.filter->set_flags(&flags_);
    report_.set_status_wanted(log_.enabled() || config_.file_status);
}

SearchRun::~SearchRun() {
    flags_.request_stop();
}

void SearchRun::start() {
    // Running from now on: a second start before the walker is at work is
    // refused.
    flags_.running.store(1);
    receiver_.RunStarted();
    // Before the walk begins, so that a walk over the log's folder finds the
    // log as it is when the run starts.
    log_.open();
    walker_ = std::jthread([this] {
        name_this_thread("quindle-walker");
        walk_locations(report_, flags_);
    });
    consumer_thread_ = std::jthread([this] {
        name_this_thread("quindle-output");
        consume();
    });
}

void SearchRun::consume() {
    WalkRecordSource source(report_, flags_, walker_);
    consumer_.run(source);
    receiver_.RunEnded(consumer_.terminated());
    {
        std::lock_guard<std::mutex> lock(end_mutex_);
        ended_ = true;
    }
    end_cv_.notify_all();
}

void SearchRun::stop() {
    consumer_.terminate();
    flags_.request_stop();
}

bool SearchRun::wait_for_end(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(end_mutex_);
    return end_cv_.wait_for(lock, limit, [&] { return ended_; });
}

void SearchRun::join() {
    if (consumer_thread_.joinable())
        consumer_thread_.join();
}
