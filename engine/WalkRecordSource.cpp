// SPDX-License-Identifier: MIT
#include "engine/WalkRecordSource.h"

int WalkRecordSource::next(const NodeResult*& record) {
    record = nullptr;
    do {
        position_ = report_.queue().take_ref(record, position_);
        if (position_ == -1)
            return 0;
    } while (record->verdict() == Verdict::dropped);
    // A folder that could not be searched is no file found.
    if (record->verdict() != Verdict::not_searched)
        ++count_;
    return 1;
}

bool WalkRecordSource::record_waiting() const {
    return report_.queue().would_answer(position_);
}

void WalkRecordSource::finish() {
    flags_.request_stop();
    // The run ends only after its walker: `running` is clear by the time the
    // receivers hear of the end.
    if (walker_.joinable())
        walker_.join();
}
