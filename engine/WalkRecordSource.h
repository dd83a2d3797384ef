// SPDX-License-Identifier: MIT
// WalkRecordSource: how the run's consumer gets its records. It builds the
// walker's report, starts the walker thread, hands out the records in walk
// order as the queue gives them (passing over the ones dropped after a stop)
// and stops and joins the walker at the end.
//
// Thread rules: the consumer thread only. The records it hands out point into
// the queue's batch, valid until the next call.
#pragma once

#include "engine/NodeResult.h"
#include "engine/NodeSearchFilter.h"
#include "engine/RunSizes.h"
#include "engine/RunWalkReport.h"
#include "engine/ThreadFlags.h"
#include "engine/WalkerThread.h"

#include <memory>

// The consumer's driver: starts the walker, hands out its records, stops it.
class WalkRecordSource {
public:
    WalkRecordSource() = default;
    ~WalkRecordSource();
    WalkRecordSource(const WalkRecordSource&) = delete;
    WalkRecordSource& operator=(const WalkRecordSource&) = delete;

    // Builds the walker's report on a clone of the filter and starts the
    // walker thread. The flags are the caller's to reset before. Without
    // `file_status` the records of plain files may lack their status (see
    // RunReceiver::UsesFileStatus). 1.
    int setup(const NodeSearchFilter& filter, ThreadFlags* flags, bool file_status = true,
              const RunSizes& sizes = RunSizes());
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
    int position_ = -1;
    unsigned count_ = 0;
    ThreadFlags* flags_ = nullptr;
    std::unique_ptr<RunWalkReport> report_;
    std::unique_ptr<WalkerThread> walker_;
};
