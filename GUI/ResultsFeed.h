// SPDX-License-Identifier: MIT
// ResultsFeed: how the found files of a run reach the results page. The
// page registers it with the session; on the run's consumer thread it only
// appends the qualified files (path, size, time) to its guarded pending
// list and notes when the run ends and how; the page's timer takes all of it in one swap. A new run
// empties the list, so nothing of an earlier run can join the new one's results.
#pragma once

#include "GUI/ResultsModel.h"
#include "engine/RunReceiver.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>

// How a run ended, for the results page's count line.
struct RunEnd {
    bool stopped = false; // the user stopped it
    double seconds = 0;   // from its start to its end
};

class ResultsFeed final : public RunReceiver {
public:
    void AddMessage(const zstring&) override {}
    void AddResult(const NodeResult& record) override;
    void AddMessages(const Line* lines, std::size_t count) override;
    void RunStarted() override;
    void RunEnded(bool stopped_by_user) override;
    // The results page shows no run messages; the robot window does.
    void ShowRunMessage(const zstring&, const zstring&, MessageIcon) override {}
    bool ShowsMessages() const override { return false; }

    // Moves every pending file into `out` (emptied first).
    void take_all(ResultsModel::Batch& out);
    // Drops what is pending.
    void clear();
    // The end of the last run, once: true and `out` filled when it ended
    // since the last call.
    bool take_run_end(RunEnd& out);
    // Called on the consumer thread once a run has ended, outside the lock:
    // the page takes the last files and the end then, not at its next tick.
    // Set before the first run.
    void set_end_listener(std::function<void()> listener) { on_end_ = std::move(listener); }

private:
    std::mutex mutex_;
    ResultsModel::Batch pending_;                     // guarded by mutex_
    std::chrono::steady_clock::time_point started_{}; // guarded by mutex_
    bool ended_ = false;                              // guarded by mutex_
    RunEnd end_;                                      // guarded by mutex_
    std::function<void()> on_end_;
};
