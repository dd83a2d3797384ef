// SPDX-License-Identifier: MIT
// WalkerThread: the thread a search run walks its folders on.
//
// It walks each include location of the report's filter in order, then marks
// the report's queue finished. Sets the flags' `running` when built and clears
// it when its body ends. Joined by its owner (the destructor joins too); never
// detached. A stop request ends it between locations and, through the report,
// within a walk.
#pragma once

#include "engine/RunWalkReport.h"
#include "engine/ThreadFlags.h"

#include <thread>

class WalkerThread {
public:
    // Starts the walk of `report` (not owned; it outlives the thread).
    WalkerThread(RunWalkReport* report, ThreadFlags* flags);
    ~WalkerThread(); // joins
    WalkerThread(const WalkerThread&) = delete;
    WalkerThread& operator=(const WalkerThread&) = delete;

    void join();

private:
    void body();

    RunWalkReport* report_; // not owned
    ThreadFlags* flags_;
    std::thread thread_;
};
