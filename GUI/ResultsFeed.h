// SPDX-License-Identifier: MIT
// ResultsFeed: how the found files of a run reach the results page. The
// page registers it with the session; on the run's consumer thread it only
// appends the paths of qualified files to its guarded pending list, and the
// page's timer takes the whole list in one swap. A new run empties the list,
// so nothing of an earlier run can join the new one's results.
#pragma once

#include "engine/RunReceiver.h"
#include "output/ResultList.h"

#include <cstddef>
#include <mutex>

class ResultsFeed final : public RunReceiver {
public:
    void AddMessage(const zstring&) override {}
    void AddResult(const NodeResult& record) override;
    void AddMessages(const Line* lines, std::size_t count) override;
    void RunStarted() override { clear(); }
    void RunEnded(bool) override {}
    // The results page shows no run messages; the robot window does.
    void ShowRunMessage(const zstring&, const zstring&, MessageIcon) override {}

    // Moves every pending path into `out` (emptied first).
    void take_all(ResultList& out);
    // Drops what is pending.
    void clear();

private:
    std::mutex mutex_;
    ResultList pending_; // guarded by mutex_
};
