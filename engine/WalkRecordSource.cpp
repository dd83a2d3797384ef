// SPDX-License-Identifier: MIT
#include "engine/WalkRecordSource.h"

WalkRecordSource::~WalkRecordSource() {
    if (walker_) {
        flags_->raise_stop();
        walker_->join();
    }
}

int WalkRecordSource::setup(const NodeSearchFilter& filter, ThreadFlags* flags, bool file_status,
                            const RunSizes& sizes) {
    count_ = 0;
    flags_ = flags;
    walker_.reset();
    report_ = std::make_unique<RunWalkReport>(filter, flags, search_threads(), sizes);
    report_->set_status_wanted(file_status);
    // The flags were reset when the run was started, and `running` has been
    // raised since: clearing either here would let a second start slip in, or
    // lose a stop pressed in the meantime.
    walker_ = std::make_unique<WalkerThread>(report_.get(), flags_);
    position_ = -1;
    return 1;
}

int WalkRecordSource::next(const NodeResult*& record) {
    record = nullptr;
    if (!report_)
        return 0;
    do {
        position_ = report_->queue().take_ref(record, position_);
        if (position_ == -1)
            return 0;
    } while (record->verdict() == Verdict::dropped);
    // A folder that could not be searched is no file found.
    if (record->verdict() != Verdict::not_searched)
        ++count_;
    return 1;
}

bool WalkRecordSource::record_waiting() const {
    return report_ && report_->queue().would_answer(position_);
}

void WalkRecordSource::finish() {
    if (!flags_)
        return;
    flags_->raise_stop();
    if (walker_)
        walker_->join();
}
