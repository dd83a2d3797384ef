// SPDX-License-Identifier: MIT
#include "engine/RunWalkReport.h"

#include "core/platform/files.h"
#include "engine/FolderRules.h"
#include "engine/ReaderPool.h"

#include <dirent.h>

#include <algorithm>

namespace {

// A run without readers keeps to batches of this many records at most: the
// consumer reads right behind the walk, and slots used again soon stay in
// the processor's caches (batches of 40,000 made an all-files walk of /usr
// 1.14 times as long). Readers need a batch longer than their window.
constexpr unsigned unread_batch_limit = 10000;

unsigned batch_limit_for(const NodeSearchFilter& filter, unsigned threads, const RunSizes& sizes) {
    const bool readers = threads >= 2 && filter.reads_files();
    return readers ? sizes.batch_limit : std::min(sizes.batch_limit, unread_batch_limit);
}

} // namespace

RunWalkReport::RunWalkReport(const NodeSearchFilter& filter, ThreadFlags* flags, unsigned threads,
                             const RunSizes& sizes)
    : flags_(flags), filter_(filter.clone()), rules_(filter_->folder_rules()),
      queue_(flags, batch_limit_for(filter, threads, sizes)), threads_(threads), sizes_(sizes) {
    // The run's stop must reach the clone's scans, whatever the original had.
    filter_->set_flags(flags);
    reads_files_ = filter_->reads_files();
    reads_every_file_ = filter_->reads_every_file();
    has_min_depth_ = rules_ && rules_->min_depth() > 0;
}

bool RunWalkReport::leaves_out(const zstring& folder) const {
    return has_min_depth_ && !rules_->takes_at(file_level(root_, folder));
}

RunWalkReport::~RunWalkReport() {
    readers_.reset();
    queue_.mark_finished();
}

WalkStep RunWalkReport::begin() {
    queue_.mark_started();
    return WalkStep::go_on;
}

void RunWalkReport::end(int) {
    if (readers_)
        readers_->flush();
}

void RunWalkReport::warning(const WalkWarning& warning) {
    if (!warning.path().empty())
        not_searched(warning.path(), warning.error());
}

void RunWalkReport::not_searched(const zstring& path, int error) {
    if (!queue_.started())
        queue_.mark_started();
    NodeResult record;
    record.set_not_searched(path, error);
    if (readers_) {
        readers_->place(record);
        return;
    }
    if (!queue_.wait_while_full())
        return;
    queue_.slot() = record;
    queue_.commit();
}

bool RunWalkReport::give_back_handles() {
    // Publishing what is in flight lets go of the folder handles it held.
    return readers_ && readers_->holds_handles() && readers_->flush();
}

WalkStep RunWalkReport::folder(const zstring& path, const ListedEntry& entry) {
    if (flags_ && flags_->stop_requested())
        return WalkStep::stop;
    if (rules_ && (!rules_->enters(path, entry.name, entry.device, root_device_.load()) ||
                   !rules_->enters_at(file_level(root_, path) - 1)))
        return WalkStep::skip;
    return WalkStep::go_on;
}

void RunWalkReport::close_readers() {
    if (readers_)
        readers_->flush();
    readers_.reset();
}

ReaderPool* RunWalkReport::readers() {
    if (!readers_ && threads_ >= 2)
        readers_ = std::make_unique<ReaderPool>(queue_, *filter_, flags_, threads_, status_wanted_);
    return readers_.get();
}

WalkStep RunWalkReport::file_listed(const zstring& folder,
                                    const std::shared_ptr<FolderHandle>& folder_handle,
                                    unsigned serial, const char* name, unsigned char type) {
    if (flags_ && flags_->stop_requested())
        return WalkStep::stop;
    if (leaves_out(folder))
        return WalkStep::skip;
    if (reads_files_) {
        // Links too: their two status reads would otherwise fall on the walk.
        if (ReaderPool* readers = this->readers())
            return readers->hand_in(folder, folder_handle, serial, name, type, nullptr)
                       ? WalkStep::taken
                       : WalkStep::stop;
    }
    // Described by the walk when its status is wanted, or when the walk opens
    // every file and so has the status for free; a link is always described.
    if (status_wanted_ || reads_every_file_ || type == DT_LNK)
        return WalkStep::go_on;
    ListedEntry entry;
    describe_listed(name, type, entry);
    entry.folder_fd = folder_handle->fd;
    entry.folder_handle = &folder_handle;
    entry.folder_serial = serial;
    return file(folder, entry) == WalkStep::stop ? WalkStep::stop : WalkStep::taken;
}

WalkStep RunWalkReport::file(const zstring& folder, const ListedEntry& entry) {
    if (flags_ && flags_->stop_requested())
        return WalkStep::stop;
    if (leaves_out(folder))
        return WalkStep::skip;
    if (readers_) {
        if (entry.folder_handle) {
            if (!readers_->hand_in(folder, *entry.folder_handle, entry.folder_serial, entry.name,
                                   DT_UNKNOWN, &entry))
                return WalkStep::stop;
            if (entry.file_fd >= 0 && readers_->takes_open_files())
                keep_file();
            return WalkStep::go_on;
        }
        // No shared handle to give a reader: qualified here, in its place.
        return readers_->settle(folder, entry, *filter_, user_, times_) ? WalkStep::go_on
                                                                        : WalkStep::stop;
    }
    if (!queue_.wait_while_full())
        return WalkStep::stop;
    // Filled and qualified in place: the slot is not visible to the consumer
    // before commit.
    NodeResult& record = queue_.slot();
    record.fill(folder, entry);
    record.set_verdict(qualify_walk_record(*filter_, record, folder, user_, times_));
    record.set_folder_fd(-1);
    record.set_file_fd(-1);
    queue_.commit();
    return WalkStep::go_on;
}
