// SPDX-License-Identifier: MIT
#include "engine/FolderListerPool.h"

#include "core/BriefLock.h"
#include "core/platform/files.h"
#include "core/platform/os.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statfs.h>

#include <algorithm>
#include <utility>

// Lists folders ahead of a walk on background threads. Queued listings wait in a heap ordered by
// key; a lister in run, or the walk in take, claims one under the mutex, reads the folder unlocked
// in list, then marks it done and shares its children. The mutex also guards the trash, the status
// work and the counters, while ready_ mirrors the wait condition for polling without it. At the
// handle limit listers take no new folder until half are given back.
FolderListerPool::FolderListerPool(unsigned threads, unsigned handles, bool describe,
                                   uint32_t slice, std::size_t big_folder)
    : most_threads_(threads), most_handles_(handles), describe_(describe), slice_(slice),
      big_folder_(big_folder), roomy_(descriptor_budget() >= 512),
      spin_(usable_cores() > threads + 1), user_(current_user()) {}

FolderListerPool::~FolderListerPool() {
    {
        // Set under the mutex, so a lister cannot test the condition, miss the flag and then sleep
        // through the wake.
        auto lock = lock_briefly(mutex_);
        quit_ = true;
        update_ready_locked();
    }
    work_.notify_all();
    for (std::thread& t : threads_)
        t.join();
}

// Returns whether there was anything to drop. The shared trash is swapped out under the lock and
// freed only on return, so closing handles holds up no lister.
bool FolderListerPool::drop_trash() {
    std::vector<Leftovers> trash;
    {
        auto lock = lock_briefly(mutex_);
        trash.swap(trash_);
        update_ready_locked();
    }
    const bool any = !trash.empty() || !walker_trash_.empty();
    walker_trash_.clear();
    return any;
}

void FolderListerPool::throw_away(Leftovers&& left) {
    // walker_trash_ is used without the lock here and in drop_trash, so both must run on the same
    // thread.
    walker_trash_.push_back(std::move(left));
    if (walker_trash_.size() < trash_batch)
        return;
    bool wake = false;
    {
        auto lock = lock_briefly(mutex_);
        for (Leftovers& l : walker_trash_)
            trash_.push_back(std::move(l));
        // A lister comes for it with its next listing; one is woken only
        // when it piles up (it holds handles).
        wake = sleeping_ > 0 && trash_.size() >= 4 * trash_batch;
        update_ready_locked();
    }
    walker_trash_.clear();
    if (wake)
        work_.notify_one();
}

// A child's key is the folder's key plus its index in out: in a folder keyed {2, 0} the third
// subfolder gets {2, 0, 2}. Sharing the handle keeps the folder open until the child has been
// opened relative to it or cancelled.
void FolderListerPool::make_children(std::vector<std::shared_ptr<FolderListing>>& out,
                                     const std::shared_ptr<FolderHandle>& handle, dev_t device,
                                     const std::string& records, const std::vector<uint32_t>& key) {
    std::size_t at = 0;
    const char* name;
    unsigned char type;
    while (next_record(records.data(), records.size(), at, name, type)) {
        if (type != DT_DIR)
            continue;
        auto child = std::make_shared<FolderListing>();
        child->parent = handle;
        child->parent_device = device;
        child->name = name;
        child->key = key;
        child->key.push_back(static_cast<uint32_t>(out.size()));
        out.push_back(std::move(child));
    }
}

void FolderListerPool::offer(const std::vector<std::shared_ptr<FolderListing>>& children) {
    if (children.empty())
        return;
    auto lock = lock_briefly(mutex_);
    push_locked(children);
    unlock_and_wake(lock);
}

void FolderListerPool::offer_statuses(const std::shared_ptr<FolderStatuses>& statuses) {
    auto lock = lock_briefly(mutex_);
    help_.push_back(statuses);
    update_ready_locked();
    to_wake_ = sleeping_;
    // Starts threads until each slice has an idle lister or the limit is reached: with 4 slices
    // and 1 idle, up to three start. They are counted before they run.
    while (idle_ < statuses->slices && threads_.size() < most_threads_) {
        threads_.emplace_back([this] {
            name_this_thread("quindle-lister");
            run();
        });
        ++idle_;
    }
    unlock_and_wake(lock);
}

bool FolderListerPool::take(FolderListing& listing, const std::stop_token& stop) {
    if (stop.stop_requested())
        return false;
    auto lock = lock_briefly(mutex_);
    // A listing nobody has begun is read right here instead of waited for. Its entry may still be
    // in the heap; run drops it on seeing that it is no longer queued.
    if (listing.state == FolderListing::queued) {
        listing.state = FolderListing::running;
        std::shared_ptr<FolderHandle> parent = std::move(listing.parent);
        lock.unlock();
        list(listing, parent.get());
        lock = lock_briefly(mutex_);
        listing.state = FolderListing::done;
        share_children(listing);
        unlock_and_wake(lock);
        return true;
    }
    if (listing.state != FolderListing::done && spin_) {
        // The lister is at it and most listings take microseconds.
        lock.unlock();
        for (int i = 0; i < spin_rounds && listing.state.load() != FolderListing::done; ++i)
            brief_lock_detail::cpu_pause();
        lock = lock_briefly(mutex_);
    }
    walker_waits_ = true;
    const bool listed =
        done_.wait(lock, stop, [&] { return listing.state == FolderListing::done; });
    walker_waits_ = false;
    // The walk has the listing now, so it leaves the count though its handle stays open; clearing
    // the flag keeps release_locked from giving it back twice.
    if (listed && listing.counted) {
        listing.counted = false;
        give_back_locked();
    }
    unlock_and_wake(lock);
    return listed;
}

void FolderListerPool::cancel(std::vector<std::shared_ptr<FolderListing>>& listings,
                              std::size_t from) {
    if (from >= listings.size())
        return;
    auto lock = lock_briefly(mutex_);
    for (std::size_t i = from; i < listings.size(); ++i)
        cancel_locked(*listings[i]);
    unlock_and_wake(lock);
}

// Needs the mutex. A queued listing stays in the heap marked cancelled and run skips it; a done
// one is released at once, and with it its children, recursively.
void FolderListerPool::cancel_locked(FolderListing& listing) {
    if (listing.cancelled)
        return;
    listing.cancelled = true;
    listing.parent.reset();
    if (listing.state != FolderListing::done)
        return; // the lister that has it closes what it opened
    release_locked(listing);
}

void FolderListerPool::give_back_locked() {
    --handles_;
    // The gap between stopping and resuming avoids a switch at every handle: with a limit of 64,
    // taking stops at 64 and resumes at 32.
    if (held_back_ && handles_ <= most_handles_ / 2) {
        held_back_ = false;
        update_ready_locked();
        to_wake_ = sleeping_;
    }
}

// To be called under the mutex after a change to any of these. Relaxed order is enough because run
// tests the same condition again under the lock before it acts.
void FolderListerPool::update_ready_locked() {
    ready_.store(quit_ || trash_.size() >= 4 * trash_batch || !help_.empty() ||
                     (!stack_.empty() && !held_back_),
                 std::memory_order_relaxed);
}

void FolderListerPool::unlock_and_wake(std::unique_lock<std::mutex>& lock, bool listed) {
    const unsigned listers = std::exchange(to_wake_, 0);
    const bool walker = listed && walker_waits_;
    lock.unlock();
    for (unsigned i = 0; i < listers; ++i)
        work_.notify_one();
    if (walker)
        done_.notify_one();
}

void FolderListerPool::release_locked(FolderListing& listing) {
    if (listing.counted) {
        listing.counted = false;
        give_back_locked();
    }
    listing.handle.reset();
    listing.records = std::string();
    if (listing.statuses)
        listing.statuses->give_up();
    listing.statuses.reset();
    for (auto& child : listing.children)
        cancel_locked(*child);
    listing.children.clear();
}

void FolderListerPool::push_locked(const std::vector<std::shared_ptr<FolderListing>>& children) {
    if (children.empty())
        return;
    for (const auto& child : children) {
        stack_.push_back(child);
        std::push_heap(stack_.begin(), stack_.end(), later);
    }
    update_ready_locked();
    if (held_back_)
        return; // nobody may take them yet: waking the idle is for nothing
    // One push starts at most one thread, and only when idle listers are fewer than waiting
    // folders.
    if (idle_ < stack_.size() && threads_.size() < most_threads_) {
        threads_.emplace_back([this] {
            name_this_thread("quindle-lister");
            run();
        });
        ++idle_; // counted from now, so that the next push does not start another
    }
    // Asks for no more wakes than there are sleepers: 5 children with 3 asleep give 3.
    to_wake_ = static_cast<unsigned>(std::min<std::size_t>(sleeping_, to_wake_ + children.size()));
}

// Runs without the mutex; the running state keeps others from claiming the listing. On failure no
// handle is set, and run then gives its count back.
void FolderListerPool::list(FolderListing& listing, const FolderHandle* parent) {
    if (!parent)
        return;
    UniqueFd fd = open_child_folder(parent->fd, listing.name.c_str());
    if (!fd.valid() || os().fstat(fd.get(), &listing.info) != 0)
        return; // the walk opens it again and says why
    // A folder on its parent's device is on the same file system, so fstatfs is spared. A pseudo
    // one is marked and left unread, and fd closes on return.
    if (listing.info.st_dev != listing.parent_device && !root_on_pseudo_) {
        struct statfs fs;
        if (os().fstatfs(fd.get(), &fs) == 0 &&
            is_pseudo_file_system(static_cast<long>(fs.f_type))) {
            listing.pseudo = true;
            return;
        }
    }
    listing.handle = std::make_shared<FolderHandle>(fd.release());
    read_all_records(listing.handle->fd, listing.records, listing.error);
    make_children(listing.children, listing.handle, listing.info.st_dev, listing.records,
                  listing.key);
    if (describe_)
        describe(listing);
}

void FolderListerPool::help_with(const std::shared_ptr<FolderStatuses>& statuses) {
    thread_local LocalTimeCache times;
    while (statuses->describe_next(user_, times)) {
    }
}

void FolderListerPool::describe(FolderListing& listing) {
    thread_local LocalTimeCache times;
    std::size_t at = 0;
    const char* name;
    unsigned char type;
    const std::string& records = listing.records;
    const std::size_t count = count_files(records);
    // A big folder is only cut into slices here; describing is left to help_with, where several
    // threads share it. A smaller one is described on the spot, in record order.
    if (count >= big_folder_) {
        listing.statuses = std::make_shared<FolderStatuses>(listing.handle, records, count, slice_);
        return;
    }
    listing.described.reserve(count);
    while (next_record(records.data(), records.size(), at, name, type)) {
        if (type == DT_DIR)
            continue;
        listing.described.emplace_back();
        ListedEntry& entry = listing.described.back();
        describe_entry(listing.handle->fd, name, user_, times, entry);
    }
}

// The mutex is held at the top of each round. A lister leaves idle_ on waking, so each path back
// to the wait adds itself again.
void FolderListerPool::run() {
    auto lock = lock_briefly(mutex_);
    for (;;) {
        if (!ready_.load(std::memory_order_relaxed) && spin_) {
            // Work comes in bursts: a short spin saves a sleep and a wake.
            lock.unlock();
            for (int i = 0; i < spin_rounds && !ready_.load(std::memory_order_relaxed); ++i)
                brief_lock_detail::cpu_pause();
            lock = lock_briefly(mutex_);
        }
        ++sleeping_;
        work_.wait(lock, [&] {
            return quit_ || trash_.size() >= 4 * trash_batch || !help_.empty() ||
                   (!stack_.empty() && !held_back_);
        });
        --sleeping_;
        --idle_;
        if (!help_.empty() && !quit_) {
            // The statuses of a big folder come first: the walk is at it
            // or about to be.
            std::shared_ptr<FolderStatuses> statuses = help_.front();
            lock.unlock();
            help_with(statuses);
            lock = lock_briefly(mutex_);
            auto gone = std::find(help_.begin(), help_.end(), statuses);
            if (gone != help_.end())
                help_.erase(gone);
            update_ready_locked();
            ++idle_;
            continue;
        }
        // Tested before quit_, so a quitting lister still frees what is waiting, and does so
        // unlocked.
        if (!trash_.empty()) {
            std::vector<Leftovers> trash;
            trash.swap(trash_);
            update_ready_locked();
            lock.unlock();
            trash.clear();
            lock = lock_briefly(mutex_);
            ++idle_;
            continue;
        }
        if (quit_)
            return;
        if (stack_.empty() || held_back_) {
            ++idle_;
            continue;
        }
        std::pop_heap(stack_.begin(), stack_.end(), later);
        std::shared_ptr<FolderListing> listing = std::move(stack_.back());
        stack_.pop_back();
        update_ready_locked();
        if (listing->cancelled || listing->state != FolderListing::queued) {
            ++idle_;
            continue;
        }
        listing->state = FolderListing::running;
        listing->counted = true;
        if (++handles_ >= most_handles_) {
            held_back_ = true;
            update_ready_locked();
        }
        // Moved out under the lock, since cancel_locked may reset the member while the folder is
        // being read.
        std::shared_ptr<FolderHandle> parent = std::move(listing->parent);
        lock.unlock();
        list(*listing, parent.get());
        parent.reset(); // a folder the walk has closed closes now
        lock = lock_briefly(mutex_);
        listing->state = FolderListing::done;
        if (listing->cancelled)
            release_locked(*listing);
        else if (!listing->handle) {
            listing->counted = false;
            give_back_locked();
        } else {
            share_children(*listing);
            if (listing->statuses) {
                help_.push_back(listing->statuses);
                update_ready_locked();
                to_wake_ = sleeping_;
            }
        }
        ++idle_;
        std::shared_ptr<FolderStatuses> statuses = listing->statuses;
        unlock_and_wake(lock, true);
        listing.reset();
        if (statuses)
            help_with(statuses);
        lock = lock_briefly(mutex_);
    }
}

bool FolderListerPool::later(const std::shared_ptr<FolderListing>& a,
                             const std::shared_ptr<FolderListing>& b) {
    // The heap keeps its greatest at the top, so this reversed order yields the smallest key. Keys
    // compare element by element, {1} before {1, 0} before {2}, so a folder's subtree comes before
    // its next sibling.
    return a->key > b->key;
}
