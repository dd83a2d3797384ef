// SPDX-License-Identifier: MIT
// WalkRecordSource: how the run's consumer gets its records. It hands out the
// records of the run's walk in walk order as the queue gives them (passing
// over the ones dropped after a stop), and at the end stops the walk and
// waits for the walker thread.
//
// Thread rules: the consumer thread only. The records it hands out point into
// the queue's batch, valid until the next call.
#pragma once

#include "engine/NodeResult.h"
#include "engine/RunWalkReport.h"
#include "engine/ThreadFlags.h"

#include <thread>

// The consumer's side of the walk: hands out its records, stops it.
class WalkRecordSource {
public:
    // The run's report, flags and walker thread (none owned).
    WalkRecordSource(RunWalkReport& report, ThreadFlags& flags, std::jthread& walker)
        : report_(report), flags_(flags), walker_(walker) {}
    WalkRecordSource(const WalkRecordSource&) = delete;
    WalkRecordSource& operator=(const WalkRecordSource&) = delete;

    // The next record: 1 and the record, valid until the next call, or 0
    // when no more come.
    int next(const NodeResult*& record);
    // True when next would answer without waiting for the walker.
    bool record_waiting() const;
    // Raises the stop request and waits until the walker thread has ended.
    void finish();

    unsigned count() const { return count_; }
    int position() const { return position_; }

private:
    RunWalkReport& report_;
    ThreadFlags& flags_;
    std::jthread& walker_;
    int position_ = -1;
    unsigned count_ = 0;
};
