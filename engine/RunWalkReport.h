// SPDX-License-Identifier: MIT
// RunWalkReport: what a search run's walk reports to (see WalkerThread for the
// thread that drives it).
#pragma once

#include "engine/FolderWalker.h"
#include "engine/HandOverQueue.h"
#include "engine/NodeResult.h"
#include "engine/NodeSearchFilter.h"
#include "engine/RunSizes.h"
#include "engine/ThreadFlags.h"

#include <atomic>
#include <memory>

class ReaderPool;

// The search's report: each file becomes a NodeResult, qualified by the
// walker's own copy of the filter and appended to the queue. A root or folder
// that cannot be searched becomes a record of its own (Verdict::not_searched,
// with its path and errno) in its place in the walk: nothing is skipped in
// silence.
//
// With more than one thread the walker only lists: each file goes to a pool
// of readers, which describe it (its status, or the open file when every file
// is read), fill its record and qualify it, each on its own clone of the
// filter. The records come back through a window (a ring of records in walk
// order) and the walker publishes them to the queue strictly in that order
// as their verdicts come in, so the consumer sees exactly what one thread
// would give. Each record in flight keeps its folder's handle open, so the
// window is bounded by the descriptor limit too.
class RunWalkReport final : public WalkVisitor {
public:
    // Keeps a clone of `filter`; the flags are not owned. `threads`: the
    // threads the run reads files on (1: all of it on the walker thread).
    RunWalkReport(const NodeSearchFilter& filter, ThreadFlags* flags, unsigned threads,
                  const RunSizes& sizes = RunSizes());
    ~RunWalkReport() override;
    RunWalkReport(const RunWalkReport&) = delete;
    RunWalkReport& operator=(const RunWalkReport&) = delete;

    WalkStep begin() override;
    void end(int count) override;
    bool give_back_handles() override;
    void warning(const WalkWarning& warning) override;
    WalkStep file(const zstring& folder, const ListedEntry& entry) override;
    WalkStep folder(const zstring& path, const ListedEntry& entry) override;
    WalkStep file_listed(const zstring& folder, const std::shared_ptr<FolderHandle>& folder_handle,
                         unsigned serial, const char* name, unsigned char type) override;
    // Queues a not-searched record for the path (walker thread).
    void not_searched(const zstring& path, int error);

    // Whether the run's receivers or log read the status of files; when
    // neither they nor the filter do, plain files are reported from their
    // listing alone (before the walk starts).
    void set_status_wanted(bool wanted) { status_wanted_ = wanted || filter_->reads_status(); }
    bool status_wanted() const { return status_wanted_; }

    // The device of the root being walked (for the one-file-system rule).
    void set_root_device(dev_t device) { root_device_.store(device); }
    // The root being walked (full path, as the walk spells it), for the depth
    // limits. Walker thread.
    void set_root(const zstring& root) { root_ = root; }

    HandOverQueue<NodeResult>& queue() { return queue_; }
    unsigned threads() const { return threads_; }
    const RunSizes& sizes() const { return sizes_; }
    bool reads_files() const { return reads_files_; }
    NodeSearchFilter& filter() { return *filter_; }
    // The walk is over: publishes what the readers still hold (unless a stop
    // came) and ends their threads.
    void close_readers();

private:
    ReaderPool* readers();

    ThreadFlags* flags_;
    std::unique_ptr<NodeSearchFilter> filter_;
    const FolderRules* rules_; // the filter's; null when no folder is left out
    std::atomic<dev_t> root_device_{0};
    zstring root_; // walker thread only
    // Files above the least depth are left out (0: none is).
    bool has_min_depth_ = false;
    bool leaves_out(const zstring& folder) const;
    HandOverQueue<NodeResult> queue_;
    unsigned threads_;
    RunSizes sizes_;
    bool reads_files_ = true;       // the filter's, asked once
    bool reads_every_file_ = false; // the filter's, asked once
    bool status_wanted_ = true;
    std::unique_ptr<ReaderPool> readers_; // from the first file on; walker thread only
    // For the files qualified on the walker thread.
    const UserIdentity user_ = current_user();
    LocalTimeCache times_;
};
