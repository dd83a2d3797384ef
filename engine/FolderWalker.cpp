// SPDX-License-Identifier: MIT
#include "engine/FolderWalker.h"

#include "core/BriefLock.h"
#include "core/platform/os.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <utility>

// ---- warnings ----

FolderUnreadableWarning::FolderUnreadableWarning(const zstring& folder, int error)
    : WalkWarning(zstring("WARNING: Folder ") + folder + " not found!", folder, error) {}

WalkStoppedWarning::WalkStoppedWarning() : WalkWarning("WARNING: Folder recusrion stopped.") {}

// ---- the plain report ----

int WalkVisitor::begin() {
    return current_folder(saved_folder_);
}

void WalkVisitor::end(int) {}

bool WalkVisitor::give_back_handles() {
    return false;
}

void WalkVisitor::warning(const WalkWarning&) {}

int WalkVisitor::file(const zstring&, const ListedEntry&) {
    return 1;
}

int WalkVisitor::file_listed(const zstring&, int, unsigned, const char*, unsigned char) {
    return -1;
}

int WalkVisitor::folder(const zstring&, const ListedEntry&) {
    return 1;
}

// ---- the walk ----

namespace {

bool is_dot_or_dot_dot(const char* name) {
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

// Listed types that are files for certain: no status is needed to know that
// the entry is no folder.
bool is_plain_file_type(unsigned char type) {
    return type == DT_REG || type == DT_FIFO || type == DT_SOCK || type == DT_CHR || type == DT_BLK;
}

bool out_of_descriptors(int error) {
    return error == EMFILE || error == ENFILE;
}

// The fields of a linux_dirent64 record the walk reads.
constexpr std::size_t record_length_at = 16;
constexpr std::size_t record_type_at = 18;
constexpr std::size_t record_name_at = 19;

// One getdents64 read; the bytes it gave, 0 at the end or on an error (then
// in `error`).
std::size_t read_records(int fd, char* buffer, std::size_t size, int& error) {
    for (;;) {
        const ssize_t got = os().getdents(fd, buffer, size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            error = errno;
        return got > 0 ? static_cast<std::size_t>(got) : 0;
    }
}

constexpr std::size_t listing_chunk = 32 * 1024;

// Appends every record left in the folder to `out`, which grows only by what
// came: a deep walk keeps one such listing per level.
void read_all_records(int fd, std::string& out, int& error) {
    thread_local std::unique_ptr<char[]> chunk(new char[listing_chunk]);
    for (;;) {
        const std::size_t got = read_records(fd, chunk.get(), listing_chunk, error);
        if (got == 0)
            return;
        out.append(chunk.get(), got);
    }
}

// The next record from data[at, size) that is not "." or ".."; false at the
// end.
bool next_record(const char* data, std::size_t size, std::size_t& at, const char*& name,
                 unsigned char& type) {
    while (at + record_name_at < size) {
        const char* record = data + at;
        uint16_t length;
        std::memcpy(&length, record + record_length_at, sizeof length);
        if (length == 0)
            break;
        at += length;
        if (!is_dot_or_dot_dot(record + record_name_at)) {
            name = record + record_name_at;
            type = static_cast<unsigned char>(record[record_type_at]);
            return true;
        }
    }
    at = size;
    return false;
}

// The entries of a listing that are no folders.
std::size_t count_files(const std::string& records) {
    std::size_t count = 0;
    std::size_t at = 0;
    const char* name;
    unsigned char type;
    while (next_record(records.data(), records.size(), at, name, type))
        count += type != DT_DIR;
    return count;
}

} // namespace

// A folder's handle, shared by its frame and by the listings ahead that are
// about to open its sub-folders; closed with the last of them.
struct FolderWalker::Handle {
    int fd;
    explicit Handle(int fd_) : fd(fd_) {}
    ~Handle() { os().close(fd); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
};

// The status of a big folder's entries that are no folders, read in slices
// by whoever gets there first: the lister that listed it, listers with
// nothing else to do, and the walk when it comes to a slice no one has begun.
// A folder of thousands of files then costs the walk little more than a
// folder of a few. It holds its own copy of the names and the folder's
// handle, so a helper may finish a slice after the walk has left.
struct FolderWalker::Statuses {
    static constexpr uint32_t slice = 128;
    // Worth it from this many entries on; smaller folders are described whole
    // by their lister.
    static constexpr std::size_t least = 3 * slice;

    std::shared_ptr<Handle> handle;
    std::string names;                        // NUL-terminated, in listing order
    std::vector<ListedEntry> entries;         // a null name: gone before its status
    std::unique_ptr<std::atomic<int>[]> done; // per slice: 1 once described
    std::atomic<uint32_t> next{0};            // the first slice no one has taken
    uint32_t slices = 0;

    // The entries of `records` that are no folders, none described yet.
    Statuses(std::shared_ptr<Handle> folder, const std::string& records, std::size_t count)
        : handle(std::move(folder)), entries(count) {
        names.reserve(records.size() / 2);
        std::vector<std::size_t> at;
        at.reserve(count);
        std::size_t pos = 0;
        const char* name;
        unsigned char type;
        while (next_record(records.data(), records.size(), pos, name, type)) {
            if (type == DT_DIR)
                continue;
            at.push_back(names.size());
            names.append(name).push_back('\0');
        }
        for (std::size_t i = 0; i < count; ++i)
            entries[i].name = names.c_str() + at[i];
        slices = static_cast<uint32_t>((count + slice - 1) / slice);
        done = std::make_unique<std::atomic<int>[]>(slices);
    }

    // Takes and describes the next slice; false when none is left.
    bool describe_next(const UserIdentity& user, LocalTimeCache& times) {
        uint32_t s = next.load();
        do {
            if (s >= slices)
                return false;
        } while (!next.compare_exchange_weak(s, s + 1));
        const std::size_t end = std::min<std::size_t>(entries.size(), (s + 1) * std::size_t{slice});
        for (std::size_t i = s * std::size_t{slice}; i < end; ++i)
            if (!describe_entry(handle->fd, entries[i].name, user, times, entries[i]))
                entries[i].name = nullptr;
        done[s].store(1, std::memory_order_release);
        done[s].notify_all();
        return true;
    }

    // Entry i, described: by this thread when its slice is not begun, or
    // waited for.
    ListedEntry& entry(std::size_t i, const UserIdentity& user, LocalTimeCache& times) {
        const std::size_t s = i / slice;
        while (done[s].load(std::memory_order_acquire) == 0) {
            if (describe_next(user, times))
                continue;
            done[s].wait(0, std::memory_order_acquire); // a helper is at it
        }
        return entries[i];
    }

    // Everything described, here or by the helpers at it: the folder's
    // handle is then let go (the walk is closing it for want of descriptors).
    void complete(const UserIdentity& user, LocalTimeCache& times) {
        if (!entries.empty())
            entry(entries.size() - 1, user, times);
        for (uint32_t s = 0; s < slices; ++s)
            done[s].wait(0, std::memory_order_acquire);
        handle.reset();
    }

    // Nothing more is begun (the walk left the folder early).
    void give_up() { next.store(slices); }
    bool exhausted() const { return next.load() >= slices; }
};

// A sub-folder met in a listing, opened and listed ahead of the walk by a
// lister (or by the walk itself when it gets there first). The state and the
// results are handed over under the listers' mutex.
struct FolderWalker::Listing {
    enum State : uint8_t { queued, running, done };
    // What to open: its name in the parent's folder.
    std::shared_ptr<Handle> parent;
    dev_t parent_device = 0;
    std::string name;
    // Its place in the walk's order: the indexes of the sub-folders leading
    // to it. FolderListerPool take the earliest first, so the listings ahead are the
    // ones the walk comes to next.
    std::vector<uint32_t> key;
    // Written under the listers' mutex; read without it by a walk that spins
    // for a listing a lister is finishing.
    std::atomic<State> state{queued};
    bool cancelled = false; // the walk will not take it (guarded by the mutex)
    bool counted = false;   // holds one of the listers' handles
    // The results, once done: no handle when the folder could not be opened
    // or stated (the walk then tries itself and reports as it always does).
    std::shared_ptr<Handle> handle;
    struct stat info {};
    bool pseudo = false; // a pseudo file system below the root: not listed
    std::string records;
    int error = 0;                                  // the listing ended early on this error
    std::vector<std::shared_ptr<Listing>> children; // its sub-folders, in order
    // With describe_ahead: every entry that is no listed folder, described
    // in order (a null name: gone before its status). Names point into
    // `records`.
    std::vector<ListedEntry> described;
    std::shared_ptr<Statuses> statuses; // instead, for a big folder
};

// The helper threads and the stack of listings to do.
class FolderWalker::FolderListerPool {
public:
    FolderListerPool(unsigned threads, unsigned handles, bool describe)
        : most_threads_(threads), most_handles_(handles), describe_(describe),
          roomy_(descriptor_budget() >= 512), spin_(usable_cores() > threads + 1),
          user_(current_user()) {}

    // Descriptors enough that left folders' handles may wait in the trash.
    bool roomy() const { return roomy_; }

    ~FolderListerPool() {
        {
            auto lock = lock_briefly(mutex_);
            quit_ = true;
            update_ready_locked();
        }
        work_.notify_all();
        for (std::thread& t : threads_)
            t.join();
    }

    FolderListerPool(const FolderListerPool&) = delete;
    FolderListerPool& operator=(const FolderListerPool&) = delete;

    void set_root_on_pseudo(bool on) { root_on_pseudo_.store(on); }

    // What a left folder held, freed and closed on a lister rather than on
    // the walk: memory the listers allocated is cheaper to free there, and a
    // close takes the walk's time for nothing. Walker only; handed over in
    // small batches.
    struct Leftovers {
        std::shared_ptr<Handle> handle;
        std::string records;
        std::vector<ListedEntry> described;
        std::vector<std::shared_ptr<Listing>> children;
    };
    // Closes and frees all that was thrown away, here and now: the walk is
    // short of descriptors. True when there was any.
    bool drop_trash() {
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

    void throw_away(Leftovers&& left) {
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

    // Makes the listings of the sub-folders in `records` (walker or lister,
    // before the parent is shared).
    static void make_children(std::vector<std::shared_ptr<Listing>>& out,
                              const std::shared_ptr<Handle>& handle, dev_t device,
                              const std::string& records, const std::vector<uint32_t>& key) {
        std::size_t at = 0;
        const char* name;
        unsigned char type;
        while (next_record(records.data(), records.size(), at, name, type)) {
            if (type != DT_DIR)
                continue;
            auto child = std::make_shared<Listing>();
            child->parent = handle;
            child->parent_device = device;
            child->name = name;
            child->key = key;
            child->key.push_back(static_cast<uint32_t>(out.size()));
            out.push_back(std::move(child));
        }
    }

    // Puts a listed folder's sub-folders on the stack, the first on top.
    void offer(const std::vector<std::shared_ptr<Listing>>& children) {
        if (children.empty())
            return;
        auto lock = lock_briefly(mutex_);
        push_locked(children);
        unlock_and_wake(lock);
    }

    // Offers the statuses of a folder the walk lists itself to the listers.
    void offer_statuses(const std::shared_ptr<Statuses>& statuses) {
        auto lock = lock_briefly(mutex_);
        help_.push_back(statuses);
        update_ready_locked();
        to_wake_ = sleeping_;
        while (idle_ < statuses->slices && threads_.size() < most_threads_) {
            threads_.emplace_back([this] { run(); });
            ++idle_;
        }
        unlock_and_wake(lock);
    }

    // The walk has come to `listing`: waits for a lister that is at it, or
    // lists it here when none has begun. After this the listing is the
    // walk's.
    void take(Listing& listing) {
        auto lock = lock_briefly(mutex_);
        if (listing.state == Listing::queued) {
            listing.state = Listing::running;
            std::shared_ptr<Handle> parent = std::move(listing.parent);
            lock.unlock();
            list(listing, parent.get());
            lock = lock_briefly(mutex_);
            listing.state = Listing::done;
            share_children(listing);
            unlock_and_wake(lock);
            return;
        }
        if (listing.state != Listing::done && spin_) {
            // The lister is at it and most listings take microseconds.
            lock.unlock();
            for (int i = 0; i < spin_rounds && listing.state.load() != Listing::done; ++i)
                brief_lock_detail::cpu_pause();
            lock = lock_briefly(mutex_);
        }
        walker_waits_ = true;
        done_.wait(lock, [&] { return listing.state == Listing::done; });
        walker_waits_ = false;
        if (listing.counted) {
            listing.counted = false;
            give_back_locked();
        }
        unlock_and_wake(lock);
    }

    // The walk will not take these listings (a folder it left or refused):
    // what was listed ahead is closed and nothing below them is done.
    void cancel(std::vector<std::shared_ptr<Listing>>& listings, std::size_t from) {
        if (from >= listings.size())
            return;
        auto lock = lock_briefly(mutex_);
        for (std::size_t i = from; i < listings.size(); ++i)
            cancel_locked(*listings[i]);
        unlock_and_wake(lock);
    }

private:
    void cancel_locked(Listing& listing) {
        if (listing.cancelled)
            return;
        listing.cancelled = true;
        listing.parent.reset();
        if (listing.state != Listing::done)
            return; // the lister that has it closes what it opened
        release_locked(listing);
    }

    // One handle less ahead. FolderListerPool that stopped at the limit resume only
    // once half of it is free again: waking one per folder the walk takes
    // would cost more than the listing.
    void give_back_locked() {
        --handles_;
        if (held_back_ && handles_ <= most_handles_ / 2) {
            held_back_ = false;
            update_ready_locked();
            to_wake_ = sleeping_;
        }
    }

    // Whether a lister has something to do, for listers that spin before
    // they sleep.
    void update_ready_locked() {
        ready_.store(quit_ || trash_.size() >= 4 * trash_batch || !help_.empty() ||
                         (!stack_.empty() && !held_back_),
                     std::memory_order_relaxed);
    }

    // Ends a locked section: the threads it gave work are woken once the
    // mutex is free, so that they do not wake only to wait for it.
    // `listed`: the section finished a listing the walk may be waiting for.
    void unlock_and_wake(std::unique_lock<std::mutex>& lock, bool listed = false) {
        const unsigned listers = std::exchange(to_wake_, 0);
        const bool walker = listed && walker_waits_;
        lock.unlock();
        for (unsigned i = 0; i < listers; ++i)
            work_.notify_one();
        if (walker)
            done_.notify_one();
    }

    void release_locked(Listing& listing) {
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

    // Called with the mutex held, once `listing` is done.
    void share_children(Listing& listing) { push_locked(listing.children); }

    // A thread more is started while there is more work than idle threads
    // to take it.
    void push_locked(const std::vector<std::shared_ptr<Listing>>& children) {
        if (children.empty())
            return;
        for (const auto& child : children) {
            stack_.push_back(child);
            std::push_heap(stack_.begin(), stack_.end(), later);
        }
        update_ready_locked();
        if (held_back_)
            return; // nobody may take them yet: waking the idle is for nothing
        if (idle_ < stack_.size() && threads_.size() < most_threads_) {
            threads_.emplace_back([this] { run(); });
            ++idle_; // counted from now, so that the next push does not start another
        }
        to_wake_ =
            static_cast<unsigned>(std::min<std::size_t>(sleeping_, to_wake_ + children.size()));
    }

    // Opens and lists one folder in `parent`; no lock held, the listing is
    // this thread's. The caller holds the parent's handle meanwhile.
    void list(Listing& listing, const Handle* parent) {
        if (!parent)
            return;
        UniqueFd fd = open_child_folder(parent->fd, listing.name.c_str());
        if (!fd.valid() || os().fstat(fd.get(), &listing.info) != 0)
            return; // the walk opens it again and says why
        if (listing.info.st_dev != listing.parent_device && !root_on_pseudo_) {
            struct statfs fs;
            if (os().fstatfs(fd.get(), &fs) == 0 &&
                is_pseudo_file_system(static_cast<long>(fs.f_type))) {
                listing.pseudo = true;
                return;
            }
        }
        listing.handle = std::make_shared<Handle>(fd.release());
        read_all_records(listing.handle->fd, listing.records, listing.error);
        make_children(listing.children, listing.handle, listing.info.st_dev, listing.records,
                      listing.key);
        if (describe_)
            describe(listing);
    }

    // A big folder's statuses are read in slices, by this lister and by
    // any that is free to help.
    void help_with(const std::shared_ptr<Statuses>& statuses) {
        thread_local LocalTimeCache times;
        while (statuses->describe_next(user_, times)) {
        }
    }

    // The status of every entry that is no listed folder, read here rather
    // than on the walk.
    void describe(Listing& listing) {
        thread_local LocalTimeCache times;
        std::size_t at = 0;
        const char* name;
        unsigned char type;
        const std::string& records = listing.records;
        const std::size_t count = count_files(records);
        if (count >= Statuses::least) {
            listing.statuses = std::make_shared<Statuses>(listing.handle, records, count);
            return;
        }
        listing.described.reserve(count);
        while (next_record(records.data(), records.size(), at, name, type)) {
            if (type == DT_DIR)
                continue;
            listing.described.emplace_back();
            ListedEntry& entry = listing.described.back();
            if (!describe_entry(listing.handle->fd, name, user_, times, entry))
                entry.name = nullptr;
        }
    }

    void run() {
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
                std::shared_ptr<Statuses> statuses = help_.front();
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
            std::shared_ptr<Listing> listing = std::move(stack_.back());
            stack_.pop_back();
            update_ready_locked();
            if (listing->cancelled || listing->state != Listing::queued) {
                ++idle_;
                continue;
            }
            listing->state = Listing::running;
            listing->counted = true;
            if (++handles_ >= most_handles_) {
                held_back_ = true;
                update_ready_locked();
            }
            std::shared_ptr<Handle> parent = std::move(listing->parent);
            lock.unlock();
            list(*listing, parent.get());
            parent.reset(); // a folder the walk has closed closes now
            lock = lock_briefly(mutex_);
            listing->state = Listing::done;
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
            std::shared_ptr<Statuses> statuses = listing->statuses;
            unlock_and_wake(lock, true);
            listing.reset();
            if (statuses)
                help_with(statuses);
            lock = lock_briefly(mutex_);
        }
    }

    const unsigned most_threads_;
    const unsigned most_handles_; // listings ahead that hold a handle
    const bool describe_;
    const bool roomy_;
    const bool spin_; // cores to spare: waiting threads spin a little before they sleep
    static constexpr int spin_rounds = 50;
    const UserIdentity user_;
    std::atomic<bool> root_on_pseudo_{false};
    std::mutex mutex_;
    std::condition_variable work_; // listers wait for a listing to do
    std::condition_variable done_; // the walk waits for a listing a lister has
    // The listings to do, a heap with the earliest in the walk's order on top.
    static bool later(const std::shared_ptr<Listing>& a, const std::shared_ptr<Listing>& b) {
        return a->key > b->key;
    }
    std::vector<std::shared_ptr<Listing>> stack_;
    std::vector<std::shared_ptr<Statuses>> help_; // big folders' statuses, begun in order
    static constexpr std::size_t trash_batch = 16;
    std::vector<Leftovers> walker_trash_; // walker only
    std::vector<Leftovers> trash_;
    std::vector<std::thread> threads_;
    unsigned idle_ = 0;     // threads started and not at a listing
    unsigned sleeping_ = 0; // of those, the ones waiting on work_
    unsigned to_wake_ = 0;  // listers to wake at the end of the locked section
    bool walker_waits_ = false;
    std::atomic<bool> ready_{false};
    unsigned handles_ = 0;
    bool held_back_ = false; // at the limit: no listing taken until half is free
    bool quit_ = false;
};

struct FolderWalker::Frame {
    std::shared_ptr<Handle> handle; // null while closed
    int fd = -1;                    // handle's descriptor; -1 while closed
    // The records being read: one getdents64 read at a time while streaming,
    // all the rest once complete.
    std::unique_ptr<char[]> chunk;
    std::size_t chunk_size = 0;
    std::string rest;
    bool complete = false;
    int error = 0; // the listing ended early on this error
    std::size_t at = 0;
    // The listings ahead of its sub-folders, in listing order.
    std::vector<std::shared_ptr<Listing>> children;
    std::size_t next_child = 0;
    std::vector<ListedEntry> described; // see Listing::described
    std::shared_ptr<Statuses> statuses; // see Listing::statuses
    std::size_t next_described = 0;
    std::vector<uint32_t> key;  // see Listing::key
    std::size_t path_end = 0;   // length of the walk's path while in this folder
    std::size_t parent_end = 0; // the length to cut back to when leaving it
    Identity id{};
    int count = 0;

    void clear() {
        handle.reset();
        fd = -1;
        chunk_size = 0;
        rest = std::string();
        complete = false;
        error = 0;
        at = 0;
        children.clear();
        next_child = 0;
        described.clear();
        statuses.reset();
        next_described = 0;
        count = 0;
    }

    std::shared_ptr<Listing> take_child() {
        return next_child < children.size() ? children[next_child++] : nullptr;
    }
};

// Opens the regular file `name` for reading and describes it from the open
// descriptor (its file_fd, owned by the caller). false when it is no regular
// file or cannot be opened.
bool open_and_describe(int folder_fd, const char* name, const UserIdentity& user,
                       LocalTimeCache& times, ListedEntry& out) {
    struct stat info;
    UniqueFd fd = open_regular_file(folder_fd, name, nullptr, &info, false);
    if (!fd.valid())
        return false;
    out.name = name;
    out.kind = EntryKind::file;
    describe_status(info, name, user, times, out);
    out.file_fd = fd.release();
    return true;
}

FolderWalker::FolderWalker(unsigned open_folders) {
    if (open_folders == 0)
        open_folders = std::min(default_open_folders, descriptor_budget() / 4);
    open_limit_ = open_folders < 2 ? 2 : open_folders;
}

FolderWalker::~FolderWalker() {
    while (!frames_.empty()) {
        close_frame(*frames_.back());
        delete frames_.back();
        frames_.pop_back();
    }
    pool_.reset();
    for (Frame* f : spare_frames_)
        delete f;
}

int FolderWalker::walk(WalkVisitor& report, const zstring& root) {
    return walk(report, root, open_folder(root));
}

int FolderWalker::walk(WalkVisitor& report, const zstring& root, UniqueFd root_fd) {
    last_count_ = 0;
    if (!report.begin())
        return 0;
    path_ = root.c_str();
    folder_text_dirty_ = true;
    user_ = current_user();
    peak_open_ = 0;
    struct stat info;
    struct statfs fs;
    if (!root_fd.valid() || os().fstat(root_fd.get(), &info) != 0) {
        report.warning(FolderUnreadableWarning(root, root_fd.valid() ? errno : ENOENT));
        report.end(0);
        return 0;
    }
    root_on_pseudo_ = os().fstatfs(root_fd.get(), &fs) == 0 &&
                      is_pseudo_file_system(static_cast<long>(fs.f_type));
    if (listers_ > 0 && !pool_) {
        // The walk's quarter of the descriptors: a third for its own
        // folders, the rest for the listings ahead.
        const unsigned share =
            std::max(6u, std::min(3 * default_open_folders, descriptor_budget() / 4));
        open_limit_ = std::min(open_limit_, share / 3);
        pool_ = std::make_unique<FolderListerPool>(listers_, share - open_limit_, describe_ahead_);
    }
    if (pool_)
        pool_->set_root_on_pseudo(root_on_pseudo_);
    lowest_open_ = 1;
    if (!push(report, std::move(root_fd), Identity{info.st_dev, info.st_ino}, {walks_++})) {
        report.end(0);
        return 0;
    }
    int total = 0;
    while (!frames_.empty()) {
        Frame& frame = *frames_.back();
        const char* name = nullptr;
        unsigned char type = DT_UNKNOWN;
        if (!next_entry(frame, name, type)) {
            if (frame.error != 0) // what came before still counts
                report.warning(FolderUnreadableWarning(
                    zstring(path_.substr(0, frame.path_end).c_str()), frame.error));
            if (frames_.size() == 1)
                total = frame.count;
            pop(report);
            continue;
        }
        if (type == DT_DIR) {
            visit_folder(report, frame, name, frame.take_child());
        } else if (!(frame.statuses ? visit_described(report, frame,
                                                      frame.statuses->entry(frame.next_described++,
                                                                            user_, times_))
                     : frame.next_described < frame.described.size()
                         ? visit_described(report, frame, frame.described[frame.next_described++])
                         : visit_file(report, frame, name, type))) {
            report.warning(WalkStoppedWarning());
            if (frames_.size() == 1)
                total = frame.count;
            pop(report);
        }
    }
    depth_ = 0;
    report.end(total);
    last_count_ = total;
    return total;
}

// Room for one more open folder: the lowest one still open is read ahead
// and closed.
static void note_open(unsigned& open_now, unsigned& peak) {
    ++open_now;
    if (open_now > peak)
        peak = open_now;
}

FolderWalker::Frame& FolderWalker::enter(std::shared_ptr<Handle> handle, const Identity& id) {
    if (open_now_ >= open_limit_) {
        while (lowest_open_ < frames_.size() && frames_[lowest_open_]->fd < 0)
            ++lowest_open_;
        if (lowest_open_ < frames_.size()) {
            read_ahead_and_close(*frames_[lowest_open_]);
            ++lowest_open_;
        }
    }
    Frame* frame;
    if (spare_frames_.empty()) {
        frame = new Frame;
    } else {
        frame = spare_frames_.back();
        spare_frames_.pop_back();
    }
    frame->handle = std::move(handle);
    frame->fd = frame->handle->fd;
    frame->path_end = path_.size();
    frame->id = id;
    frames_.push_back(frame);
    ++folder_serial_;
    ancestors_.insert(id);
    note_open(open_now_, peak_open_);
    ++depth_;
    return *frame;
}

bool FolderWalker::push(WalkVisitor&, UniqueFd fd, const Identity& id, std::vector<uint32_t> key) {
    Frame& frame = enter(std::make_shared<Handle>(fd.release()), id);
    frame.key = std::move(key);
    if (pool_) {
        // Listed whole, so that its sub-folders can be listed ahead.
        read_all(frame);
        FolderListerPool::make_children(frame.children, frame.handle, id.device, frame.rest,
                                        frame.key);
        pool_->offer(frame.children);
        if (describe_ahead_) {
            const std::size_t count = count_files(frame.rest);
            if (count >= Statuses::least) {
                frame.statuses = std::make_shared<Statuses>(frame.handle, frame.rest, count);
                pool_->offer_statuses(frame.statuses);
            }
        }
    }
    return true;
}

void FolderWalker::push_listed(Listing& listing, const Identity& id) {
    Frame& frame = enter(std::move(listing.handle), id);
    frame.rest = std::move(listing.records);
    frame.error = listing.error;
    frame.complete = true;
    frame.at = 0;
    frame.children = std::move(listing.children);
    frame.described = std::move(listing.described);
    frame.statuses = std::move(listing.statuses);
    frame.key = listing.key; // copied: the listers' heap may still compare it
    frame.next_described = 0;
}

void FolderWalker::read_all(Frame& frame) {
    if (!frame.complete) {
        std::string rest;
        if (frame.at < frame.chunk_size)
            rest.assign(frame.chunk.get() + frame.at, frame.chunk_size - frame.at);
        if (frame.fd >= 0)
            read_all_records(frame.fd, rest, frame.error);
        frame.rest = std::move(rest);
        frame.complete = true;
        frame.at = 0;
    } else if (frame.at > 0 && frame.described.empty()) {
        // What was read is dropped, unless described entries point into it.
        frame.rest.erase(0, frame.at);
        frame.at = 0;
    }
}

void FolderWalker::close_frame(Frame& frame, bool now) {
    if (pool_)
        pool_->cancel(frame.children, frame.next_child);
    if (frame.handle)
        --open_now_;
    if (pool_ && !now && frame.handle && pool_->roomy())
        pool_->throw_away({std::move(frame.handle), {}, {}, {}});
    frame.handle.reset();
    frame.fd = -1;
}
void FolderWalker::pop(WalkVisitor& report) {
    Frame* frame = frames_.back();
    if (frames_.size() > 1) {
        Frame& parent = *frames_[frames_.size() - 2];
        if (parent.fd < 0 && !reopen_parent(report, frame->fd)) {
            // The way back is gone (the tree changed under the walk): the
            // rest of that folder is given up.
            parent.at = parent.rest.size();
            report.warning(
                FolderUnreadableWarning(zstring(path_.substr(0, parent.path_end).c_str()), errno));
        }
    }
    const int count = frame->count;
    if (frame->statuses)
        frame->statuses->give_up();
    close_frame(*frame);
    ancestors_.erase(frame->id);
    path_.resize(frame->parent_end);
    folder_text_dirty_ = true;
    frames_.pop_back();
    ++folder_serial_;
    if (pool_)
        pool_->throw_away({nullptr, std::move(frame->rest), std::move(frame->described),
                           std::move(frame->children)});
    frame->clear();
    spare_frames_.push_back(frame);
    --depth_;
    if (!frames_.empty()) {
        frames_.back()->count += count;
        const std::size_t top = frames_.size() - 1;
        if (top >= 1 && lowest_open_ > top)
            lowest_open_ = top;
    }
    if (lowest_open_ < 1)
        lowest_open_ = 1;
}

// Out of descriptors: the lowest folder still open below the current one is
// read ahead and closed, or else the report gives back what it holds.
bool FolderWalker::free_a_handle(WalkVisitor& report) {
    if (pool_ && pool_->drop_trash())
        return true;
    const std::size_t top = frames_.size() - 1;
    while (lowest_open_ < top && frames_[lowest_open_]->fd < 0)
        ++lowest_open_;
    if (lowest_open_ < top) {
        read_all(*frames_[lowest_open_]);
        if (frames_[lowest_open_]->statuses)
            frames_[lowest_open_]->statuses->complete(user_, times_);
        close_frame(*frames_[lowest_open_], true);
        ++lowest_open_;
        return true;
    }
    return report.give_back_handles();
}

bool FolderWalker::reopen_parent(WalkVisitor& report, int child_fd) {
    Frame& parent = *frames_[frames_.size() - 2];
    auto matches = [&](int fd) {
        struct stat info;
        return fd >= 0 && os().fstat(fd, &info) == 0 && info.st_dev == parent.id.device &&
               info.st_ino == parent.id.inode;
    };
    int fd = -1;
    for (int tries = 0; child_fd >= 0; ++tries) {
        fd = os().openat(child_fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
        if (fd >= 0 || !out_of_descriptors(errno) || tries > 0 || !report.give_back_handles())
            break;
    }
    if (!matches(fd)) {
        if (fd >= 0)
            os().close(fd);
        fd = -1;
        // From the root, one name at a time.
        const Frame& root = *frames_.front();
        std::string relative = path_.substr(root.path_end, parent.path_end - root.path_end);
        std::size_t skip = 0;
        while (skip < relative.size() && relative[skip] == '/')
            ++skip;
        UniqueFd again = open_folder_below(root.fd, relative.c_str() + skip);
        if (matches(again.get()))
            fd = again.release();
    }
    if (fd < 0)
        return false;
    parent.handle = std::make_shared<Handle>(fd);
    parent.fd = fd;
    note_open(open_now_, peak_open_);
    return true;
}

void FolderWalker::read_ahead_and_close(Frame& frame) {
    read_all(frame);
    if (frame.statuses)
        frame.statuses->complete(user_, times_);
    close_frame(frame);
}

bool FolderWalker::next_entry(Frame& frame, const char*& name, unsigned char& type) {
    for (;;) {
        if (frame.complete)
            return next_record(frame.rest.data(), frame.rest.size(), frame.at, name, type);
        if (next_record(frame.chunk.get(), frame.chunk_size, frame.at, name, type))
            return true;
        if (!frame.chunk)
            frame.chunk.reset(new char[listing_chunk]);
        frame.chunk_size = read_records(frame.fd, frame.chunk.get(), listing_chunk, frame.error);
        frame.at = 0;
        if (frame.chunk_size == 0) {
            frame.complete = true;
            frame.rest.clear();
        }
    }
}

void FolderWalker::visit_folder(WalkVisitor& report, Frame& frame, const char* name,
                                std::shared_ptr<Listing> ahead) {
    const std::size_t before = path_.size();
    if (path_.empty() || path_.back() != '/')
        path_ += '/';
    path_ += name;
    folder_text_dirty_ = true;
    auto leave = [&] {
        if (ahead) {
            std::vector<std::shared_ptr<Listing>> refused{std::move(ahead)};
            pool_->cancel(refused, 0);
        }
        path_.resize(before);
        folder_text_dirty_ = true;
    };
    std::vector<uint32_t> key;
    if (pool_) {
        if (ahead) {
            key = ahead->key;
        } else {
            key = frame.key;
            key.push_back(static_cast<uint32_t>(frame.next_child));
        }
    }
    if (ahead && ahead->cancelled)
        ahead.reset(); // given up while the walk was away: opened here
    if (ahead)
        pool_->take(*ahead);
    struct stat info;
    UniqueFd child;
    if (ahead && ahead->handle) {
        info = ahead->info;
    } else if (ahead && ahead->pseudo) {
        leave();
        return;
    } else {
        // Not listed ahead, or it failed there: opened here, where a failure
        // is reported in its place.
        int error = 0;
        child = open_child_folder(frame.fd, name, &error);
        // Never a subtree lost for want of a descriptor: free one and retry.
        while (!child.valid() && out_of_descriptors(error) && free_a_handle(report))
            child = open_child_folder(frame.fd, name, &error);
        if (!child.valid()) {
            // Gone, or replaced by a link, since it was listed: nothing to report.
            if (error != ENOENT && error != ENOTDIR && error != ELOOP)
                report.warning(FolderUnreadableWarning(zstring(path_.c_str()), error));
            leave();
            return;
        }
        if (os().fstat(child.get(), &info) != 0) {
            report.warning(FolderUnreadableWarning(zstring(path_.c_str()), errno));
            leave();
            return;
        }
    }
    const Identity id{info.st_dev, info.st_ino};
    if (ancestors_.count(id) != 0) {
        leave(); // a loop back to a folder the walk is inside
        return;
    }
    if (child.valid() && info.st_dev != frame.id.device && !root_on_pseudo_) {
        struct statfs fs;
        if (os().fstatfs(child.get(), &fs) == 0 &&
            is_pseudo_file_system(static_cast<long>(fs.f_type))) {
            leave();
            return;
        }
    }
    ListedEntry folder_entry;
    folder_entry.name = name;
    folder_entry.kind = EntryKind::folder;
    describe_status(info, name, user_, times_, folder_entry);
    folder_entry.folder_fd = frame.fd;
    if (report.folder(folder_text(), folder_entry) != 1) {
        leave();
        return;
    }
    if (child.valid())
        push(report, std::move(child), id, std::move(key));
    else
        push_listed(*ahead, id);
    frames_.back()->parent_end = before;
}

bool FolderWalker::visit_described(WalkVisitor& report, Frame& frame, ListedEntry& entry) {
    if (!entry.name)
        return true; // vanished since it was listed
    entry.file_fd = -1;
    return report_entry(report, frame, entry);
}

bool FolderWalker::open_regular(Frame& frame, const char* name) {
    return open_and_describe(frame.fd, name, user_, times_, entry_);
}

bool FolderWalker::visit_file(WalkVisitor& report, Frame& frame, const char* name,
                              unsigned char type) {
    if (is_plain_file_type(type)) {
        const int taken = report.file_listed(folder_text(), frame.fd, folder_serial_, name, type);
        if (taken == 0)
            return false;
        if (taken == 1) {
            ++frame.count;
            return true;
        }
    }
    entry_.file_fd = -1;
    // A file that cannot be opened is described as any other entry; reading
    // it then fails as it would have.
    if (!(open_files_ && type == DT_REG && open_regular(frame, name)) &&
        !describe_entry(frame.fd, name, user_, times_, entry_))
        return true; // vanished since it was listed
    return report_entry(report, frame, entry_);
}

bool FolderWalker::report_entry(WalkVisitor& report, Frame& frame, ListedEntry& entry) {
    switch (entry.kind) {
    case EntryKind::folder:
        visit_folder(report, frame, entry.name, nullptr);
        return true;
    case EntryKind::link_to_folder:
    case EntryKind::passed_over:
        return true;
    case EntryKind::file:
    case EntryKind::special:
        break;
    }
    entry.folder_fd = frame.fd;
    entry.folder_serial = folder_serial_;
    const int taken = report.file(folder_text(), entry);
    if (entry.file_fd >= 0) {
        if (!report.take_kept_file())
            os().close(entry.file_fd);
        entry.file_fd = -1;
    }
    if (!taken)
        return false;
    ++frame.count;
    return true;
}

const zstring& FolderWalker::folder_text() {
    if (folder_text_dirty_) {
        folder_text_ = path_.c_str();
        folder_text_dirty_ = false;
    }
    return folder_text_;
}

int walk_root_of(const zstring& location, zstring& out) {
    zstring full = location;
    if (full.empty() || full[0] != '/') {
        zstring here;
        if (!current_folder(here))
            return 0;
        full = full.empty() ? here : join_path(here, full);
    }
    unsigned n = full.length();
    while (n > 1 && full[n - 1] == '/')
        --n;
    out = full.substr(0, n);
    return 1;
}
