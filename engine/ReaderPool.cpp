// SPDX-License-Identifier: MIT
#include "engine/ReaderPool.h"

#include "core/BriefLock.h"
#include "core/platform/files.h"

#include <sys/resource.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <string>

#if defined(__SANITIZE_THREAD__)
#define QUINDLE_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define QUINDLE_THREAD_SANITIZER 1
#endif
#endif

namespace {

// ThreadSanitizer takes a descriptor number for one object in the whole
// process; in tables of their own the same number names different files,
// which it reports as races. Its builds keep to the shared table.
#ifdef QUINDLE_THREAD_SANITIZER
constexpr bool own_tables = false;
#else
constexpr bool own_tables = true;
#endif

} // namespace

// A reader's own descriptor table. Every open and close in the table all
// threads share takes that table's lock: with a dozen readers opening and
// closing a file each every few microseconds, a tenth of their time went to
// waiting on it. A reader with a table of its own brings a folder's handle
// over once (pidfd_getfd) for the run of records it reads there and opens
// its files in its own table. Where the system refuses either step the
// reader works in the shared table, or by full path, as before.
class ReaderPool::OwnTable {
public:
    // `pidfd`: the pool's handle on the process, open in the shared table
    // (-1: no table of its own).
    explicit OwnTable(int pidfd) {
        if (pidfd < 0 || os().unshare_files() != 0)
            return;
        // Copies of all the process had open: not this thread's to keep.
        if (pidfd > 3)
            os().close_range(3, static_cast<unsigned>(pidfd) - 1);
        os().close_range(static_cast<unsigned>(pidfd) + 1, UINT_MAX);
        pidfd_ = pidfd;
    }
    ~OwnTable() {
        if (local_ >= 0)
            os().close(local_);
    }
    OwnTable(const OwnTable&) = delete;
    OwnTable& operator=(const OwnTable&) = delete;

    // The folder's handle in this thread's table; -1 when it cannot be
    // brought over (the file is then opened by its full path).
    int folder(const PinnedFolder& pinned) {
        if (pidfd_ < 0)
            return pinned.fd;
        if (pinned.id != last_) {
            if (local_ >= 0)
                os().close(local_);
            last_ = pinned.id;
            local_ = os().pidfd_getfd(pidfd_, pinned.fd);
        }
        return local_;
    }

private:
    int pidfd_ = -1;
    uint64_t last_ = 0; // the folder whose handle local_ is (ids start at 1)
    int local_ = -1;
};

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
    if (threads >= 2 && own_tables) {
        // Tables of their own only where a handle can be brought over.
        pidfd_ = os().pidfd_self();
        const int probe = pidfd_ >= 0 ? os().pidfd_getfd(pidfd_, pidfd_) : -1;
        if (probe >= 0) {
            os().close(probe);
        } else if (pidfd_ >= 0) {
            os().close(pidfd_);
            pidfd_ = -1;
        }
    }
    published_ = queue_.count();
    filled_.store(published_);
    claimed_.store(published_);
    for (unsigned i = 0; i < threads; ++i)
        filters_.emplace_back(filter.clone());
    for (auto& clone : filters_)
        clone->set_flags(flags);
    for (unsigned i = 0; i < threads; ++i)
        threads_.emplace_back([this, i] {
            name_this_thread("quindle-reader");
            read(*filters_[i]);
        });
}

ReaderPool::~ReaderPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    work_.notify_all();
    for (std::thread& t : threads_)
        t.join();
    if (pidfd_ >= 0)
        os().close(pidfd_);
}

bool ReaderPool::hand_in(const zstring& folder, const std::shared_ptr<FolderHandle>& folder_handle,
                         unsigned serial, const char* name, unsigned char type,
                         const ListedEntry* described) {
    if (!room())
        return false;
    const bool new_folder = !pinned_ || serial != pinned_serial_;
    const bool walker_file = described && described->file_fd >= 0 && takes_open_files();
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
        if (walker_file)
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

bool ReaderPool::claim(uint64_t& first, uint64_t& count) {
    for (;;) {
        uint64_t n = claimed_.load();
        const uint64_t filled = filled_.load();
        if (n >= filled)
            return false;
        // A share of what waits, so that every reader gets some.
        const uint64_t share = (filled - n) / (2 * filters_.size());
        const uint64_t take = std::clamp<uint64_t>(share, 1, claim_run);
        if (claimed_.compare_exchange_weak(n, n + take)) {
            first = n;
            count = take;
            return true;
        }
    }
}

void ReaderPool::read(NodeSearchFilter& filter) {
    OwnTable table(pidfd_);
    const UserIdentity user = current_user();
    LocalTimeCache times;
    for (;;) {
        uint64_t first = 0;
        uint64_t count = 0;
        if (claim(first, count)) {
            for (uint64_t n = first; n < first + count; ++n)
                work(n, filter, user, times, table);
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
                      LocalTimeCache& times, OwnTable& table) {
    Job& job = jobs_[n % batch_capacity_];
    // Settled on the walker. Read in this order, a job the walker has
    // since given to a later record shows that record's number.
    if (job.state.load() != pending || job.record.load() != n)
        return;
    NodeResult& record = queue_.made_slot(slot_of(n));
    int file_fd = job.file_fd;
    const bool walker_file = file_fd >= 0; // counted in held_
    const int folder_fd = stopping() ? -1 : table.folder(*job.folder);
    Verdict verdict = Verdict::rejected;
    if (stopping()) {
        verdict = Verdict::dropped; // after a stop the rest is only closed
    } else if (!job.described) {
        ListedEntry entry;
        const char* name = job.name.c_str();
        entry.file_fd = -1;
        // By its full path when the folder's handle could not be brought over.
        std::string full;
        int at = folder_fd;
        const char* where = name;
        if (folder_fd < 0) {
            full = job.folder->path.c_str();
            if (full != "/")
                full += '/';
            full += name;
            at = AT_FDCWD;
            where = full.c_str();
        }
        bool described = true;
        if (from_listing_ && is_plain_file_type(job.type))
            describe_listed(name, job.type, entry);
        else
            described = (opens_ && job.type == DT_REG &&
                         open_and_describe(at, where, user, times, entry, one_call_open_)) ||
                        describe_entry(at, where, user, times, entry);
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
