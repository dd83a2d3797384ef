// SPDX-License-Identifier: MIT
#include "engine/ReaderPool.h"

#include "core/BriefLock.h"

#include <sys/resource.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <string>

ReaderPool::ReaderPool(HandOverQueue<NodeResult>& queue, const NodeSearchFilter& filter,
                       ThreadFlags* flags, unsigned threads, bool status_wanted)
    : queue_(queue), batch_capacity_(queue.batch_capacity()), flags_(flags),
      opens_(filter.reads_every_file()), one_call_open_(opens_ && hardlinks_protected()),
      from_listing_(!status_wanted && !opens_), jobs_(batch_capacity_),
      stop_(flags ? flags->stop_token() : std::stop_token()) {
    // The folder handles and open files of the records in flight take an
    // eighth of the budget, beside the walker's quarter and the readers' own
    // opens.
    handle_limit_ = std::max(4u, descriptor_budget() / 8);
    window_ = std::min(window_records, batch_capacity_);
    spin_ = usable_cores() > threads + 1;
    published_ = queue_.count();
    filled_.store(published_);
    claimed_.store(published_);
    for (unsigned i = 0; i < threads; ++i)
        filters_.emplace_back(filter.clone());
    for (auto& clone : filters_)
        clone->set_flags(flags);
    for (unsigned i = 0; i < threads; ++i)
        threads_.emplace_back([this, i] { read(*filters_[i]); });
}

ReaderPool::~ReaderPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    work_.notify_all();
    for (std::thread& t : threads_)
        t.join();
}

bool ReaderPool::hand_in(const zstring& folder, const std::shared_ptr<FolderHandle>& folder_handle,
                         unsigned serial, const char* name, unsigned char type,
                         const ListedEntry* described) {
    if (!room())
        return false;
    const bool new_folder = !pinned_ || serial != pinned_serial_;
    const bool walker_file = described && described->file_fd >= 0;
    if (new_folder || walker_file) {
        if (new_folder)
            pinned_.reset();
        const unsigned more = (new_folder ? 1u : 0u) + (walker_file ? 1u : 0u);
        // The oldest records go out first, and their folders' handles with them.
        while (held_.load() + more > handle_limit_ && published_ < filled_.load())
            if (!wait_for(published_))
                return false;
    }
    if (new_folder) {
        // Readers only use the handle for calls relative to it, never its
        // listing position, which the walk is reading on.
        held_.fetch_add(1);
        pinned_ = std::make_shared<PinnedFolder>(folder_handle, folder, ++pins_, &held_);
        pinned_serial_ = serial;
    }
    if (walker_file)
        held_.fetch_add(1);
    const uint64_t n = filled_.load();
    Job& job = jobs_[n % batch_capacity_];
    job.folder = pinned_;
    job.name = name;
    job.type = type;
    job.described = described != nullptr;
    job.file_fd = -1;
    NodeResult& record = queue_.slot_at(slot_of(n)); // made here, before a reader sees it
    if (described) {
        record.fill(folder, *described);
        job.file_fd = described->file_fd;
    }
    job.record.store(n);
    job.state.store(pending);
    filled_.store(n + 1);
    // A sleeping reader is woken only when the awake ones fall behind: a
    // wake-up costs the walker more than a record.
    const unsigned sleeping = sleepers_.load();
    const uint64_t awake = threads_.size() - std::min<std::size_t>(sleeping, threads_.size());
    if (sleeping > 0 && n + 1 - claimed_.load() >= 64 * (awake + 1)) {
        { std::lock_guard<std::mutex> lock(mutex_); }
        work_.notify_one();
    }
    // Taken even when a stop comes now: the reader owns the record's
    // file from here, and the next call sees the stop.
    publish();
    return true;
}

int ReaderPool::settle(const zstring& folder, const ListedEntry& entry, NodeSearchFilter& filter,
                       const UserIdentity& user, LocalTimeCache& times) {
    if (!room())
        return 0;
    const uint64_t n = filled_.load();
    Job& job = jobs_[n % batch_capacity_];
    NodeResult& record = queue_.slot_at(slot_of(n));
    record.fill(folder, entry);
    record.set_verdict(qualify_walk_record(filter, record, folder, user, times));
    record.set_folder_fd(-1);
    record.set_file_fd(-1);
    job.record.store(n);
    job.state.store(settled);
    filled_.store(n + 1);
    publish();
    return 1;
}

int ReaderPool::place(const NodeResult& finished) {
    if (!room())
        return 0;
    const uint64_t n = filled_.load();
    Job& job = jobs_[n % batch_capacity_];
    queue_.slot_at(slot_of(n)) = finished;
    job.record.store(n);
    job.state.store(settled);
    filled_.store(n + 1);
    publish();
    return 1;
}

bool ReaderPool::flush() {
    while (published_ < filled_.load())
        if (!wait_for(filled_.load() - 1))
            return false;
    pinned_.reset();
    return true;
}

bool ReaderPool::room() {
    const uint64_t n = filled_.load();
    if (n > published_ && slot_of(n) == 0) {
        // The batch is used up: all of it goes out before the next.
        if (!flush())
            return false;
    }
    if (slot_of(n) == 0 && !queue_.wait_while_full())
        return false;
    while (n - published_ >= window_) {
        // Room for an eighth of the window at a time, not a record at a time;
        // then the oldest record, which holds back all behind it: waited
        // for asleep, never in a loop that finds the later ones done.
        if (!wait_for(std::min<uint64_t>(published_ + window_ / 8, n - 1)))
            return false;
        if (n - published_ >= window_ && !wait_for(published_))
            return false;
    }
    return !stopping();
}

void ReaderPool::publish() {
    const uint64_t filled = filled_.load();
    while (published_ < filled && jobs_[published_ % batch_capacity_].state.load() != pending) {
        // Let go here, not on the reader: the last holder closes the folder's
        // handle.
        jobs_[published_ % batch_capacity_].folder.reset();
        queue_.commit();
        ++published_;
    }
}

void ReaderPool::wake_readers() {
    if (sleepers_.load() > 0) {
        { std::lock_guard<std::mutex> lock(mutex_); }
        work_.notify_all();
    }
}

bool ReaderPool::wait_for(uint64_t n) {
    wake_readers();
    publish();
    Job& job = jobs_[n % batch_capacity_];
    if (n >= published_ && job.state.load() == pending) {
        std::unique_lock<std::mutex> lock(mutex_);
        wanted_.store(n);
        walker_waiting_.store(true);
        first_done_.wait(lock, stop_, [&] { return job.state.load() != pending; });
        walker_waiting_.store(false);
    }
    if (stopping())
        return false;
    publish();
    return true;
}

void ReaderPool::read(NodeSearchFilter& filter) {
    const UserIdentity user = current_user();
    LocalTimeCache times;
    for (;;) {
        uint64_t n = claimed_.load();
        if (n < filled_.load()) {
            if (claimed_.compare_exchange_weak(n, n + 1))
                work(n, filter, user, times);
            continue;
        }
        if (poll()) // work came while this one looked
            continue;
        std::unique_lock<std::mutex> lock(mutex_);
        sleepers_.fetch_add(1);
        work_.wait(lock, [&] { return claimed_.load() < filled_.load() || quit_; });
        sleepers_.fetch_sub(1);
        if (quit_ && claimed_.load() >= filled_.load())
            return;
    }
}

bool ReaderPool::poll() {
    bool expected = false;
    if (!spin_ || !polling_.compare_exchange_strong(expected, true))
        return false;
    bool found = false;
    for (unsigned round = 0; round < poll_rounds && !stopping(); ++round) {
        if (claimed_.load(std::memory_order_relaxed) < filled_.load(std::memory_order_relaxed)) {
            found = true;
            break;
        }
        brief_lock_detail::cpu_pause();
    }
    polling_.store(false);
    return found;
}

void ReaderPool::work(uint64_t n, NodeSearchFilter& filter, const UserIdentity& user,
                      LocalTimeCache& times) {
    Job& job = jobs_[n % batch_capacity_];
    // Settled on the walker. Read in this order, a job the walker has
    // since given to a later record shows that record's number.
    if (job.state.load() != pending || job.record.load() != n)
        return;
    NodeResult& record = queue_.made_slot(slot_of(n));
    int file_fd = job.file_fd;
    const bool walker_file = file_fd >= 0; // counted in held_
    const int folder_fd = job.folder->fd;
    Verdict verdict = Verdict::rejected;
    if (stopping()) {
        verdict = Verdict::dropped; // after a stop the rest is only closed
    } else if (!job.described) {
        ListedEntry entry;
        const char* name = job.name.c_str();
        entry.file_fd = -1;
        bool described = true;
        if (from_listing_ && is_plain_file_type(job.type))
            describe_listed(name, job.type, entry);
        else
            described = (opens_ && job.type == DT_REG &&
                         open_and_describe(folder_fd, name, user, times, entry, one_call_open_)) ||
                        describe_entry(folder_fd, name, user, times, entry);
        entry.name = name;
        entry.listed_regular = job.type == DT_REG;
        file_fd = entry.file_fd;
        if (!described) {
            // Gone since it was listed, or in a folder that can be listed
            // but not entered: not searched, and said so.
            std::string path = job.folder->path.c_str();
            if (path != "/")
                path += '/';
            path += name;
            record.set_not_searched(zstring(path.c_str()), entry.error);
            verdict = Verdict::not_searched;
        } else if (entry.kind != EntryKind::file && entry.kind != EntryKind::special) {
            verdict = Verdict::dropped; // replaced by a folder or a link since
        }
        if (verdict == Verdict::rejected) {
            entry.folder_fd = folder_fd;
            record.fill(job.folder->path, entry);
        }
    }
    if (verdict == Verdict::rejected) {
        record.set_folder_fd(folder_fd);
        record.set_file_fd(file_fd);
        verdict = qualify_walk_record(filter, record, job.folder->path, user, times);
    }
    record.set_verdict(verdict);
    record.set_folder_fd(-1);
    record.set_file_fd(-1);
    if (file_fd >= 0)
        os().close(file_fd);
    if (walker_file)
        held_.fetch_sub(1);
    job.state.store(done);
    // Both sides use sequentially consistent order: either the walker
    // sees the mark before it sleeps, or this sees that it sleeps.
    if (walker_waiting_.load() && wanted_.load() == n) {
        std::lock_guard<std::mutex> lock(mutex_);
        first_done_.notify_one();
    }
}
