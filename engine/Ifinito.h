// SPDX-License-Identifier: MIT
// iFinito<T>: the hand-over queue between the walker thread (the only
// producer) and the run's consumer thread.
//
// Records travel in batches of at most batch_limit + 1. The walker appends;
// once a batch holds more than batch_limit records it is full and the walker
// waits until the consumer has read the batch's last record, which empties it.
// The consumer reads behind the walker by index and learns of a drained batch
// from the position drained_position.
//
// The slots of a batch are allocated once and reused, so an append never moves
// a record the consumer may be reading: slot i is written only while i equals
// the published count, and read only after the count has passed it. The count
// is therefore an atomic word and the hot path takes no lock; the mutex guards
// the state changes (full, drained, finished) and the condition-variable waits.
// Every wait also ends on a stop request (the queue registers itself with the
// run's flags).
#pragma once

#include "engine/ThreadFlags.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

template <class T> class iFinito : private StopWaiter {
public:
    // A batch turns full when it holds more records than this.
    static constexpr unsigned batch_limit = 10000;
    static constexpr unsigned batch_capacity = batch_limit + 1;
    // take's answer after the last record of a full batch: the next read
    // starts again at index 0. No batch ever reaches this index.
    static constexpr int drained_position = 10009;
    // A waiting reader wants this many records before it is woken, or waits
    // at most slow_walk for fewer.
    static constexpr unsigned wake_batch = 256;
    static constexpr std::chrono::milliseconds slow_walk{20};

    enum State : uint8_t { full = 0, filling = 1, finished = 2 };

    explicit iFinito(ThreadFlags* flags = nullptr)
        : flags_(flags), slots_(std::make_unique<T[]>(batch_capacity)) {
        if (flags_)
            flags_->add_waiter(this);
    }

    ~iFinito() {
        if (flags_)
            flags_->remove_waiter(this);
    }

    iFinito(const iFinito&) = delete;
    iFinito& operator=(const iFinito&) = delete;

    // ---- walker side ----

    // The walker has begun a root: readers may start. A full batch stays full.
    void mark_started() {
        std::lock_guard<std::mutex> lock(mutex_);
        started_.store(1);
        if (state_.load() != full)
            state_.store(filling);
    }

    // No record will come any more.
    void mark_finished() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            started_.store(1);
            state_.store(finished);
        }
        data_.notify_all();
    }

    // Waits while the batch is full. false when a stop was requested first.
    bool wait_while_full() {
        if (state_.load(std::memory_order_acquire) != full)
            return !stopping();
        std::unique_lock<std::mutex> lock(mutex_);
        space_.wait(lock, [&] { return state_.load() != full || stopping(); });
        return !stopping();
    }

    // The slot the next append publishes; the walker may fill it in place.
    // Valid after wait_while_full said yes.
    T& slot() { return slots_[count_.load(std::memory_order_relaxed)]; }
    // Any slot from the next one to the end of the batch: not visible to the
    // reader until the commits pass it, so the producer may fill slots ahead
    // and publish them in order.
    T& slot_at(unsigned index) { return slots_[index]; }

    // Publishes the slot.
    void commit() {
        const unsigned n = count_.load(std::memory_order_relaxed) + 1;
        if (n > batch_limit) {
            // Full before the count shows the record, so the reader that sees
            // the last record also sees that the batch must be drained.
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (state_.load() != finished)
                    state_.store(full);
                count_.store(n);
            }
            data_.notify_all();
            return;
        }
        count_.store(n);
        // A waiting reader is woken once a handful of records is ready, not
        // for each one: a wake-up per record costs more than the record.
        if (reader_waiting_.load() && n >= wake_at_.load()) {
            { std::lock_guard<std::mutex> lock(mutex_); }
            data_.notify_all();
        }
    }

    // Copies the record in and publishes it. The caller has waited for room.
    void append(const T& record) {
        slot() = record;
        commit();
    }

    // ---- consumer side ----

    // Copies the next record into out. position is the previous answer, -1
    // before the first read. The answer is the record's index, drained_position
    // after the last record of a full batch, or -1 when no record will come
    // (the walk has finished, or a stop was requested while nothing waits).
    int take(T& out, int position) {
        const T* record = nullptr;
        const int answer = take_ref(record, position);
        if (answer < 0)
            return answer;
        out = *record;
        release();
        return answer;
    }

    // As take, without the copy: record points into the batch and stays valid
    // until the next take, take_ref or release.
    int take_ref(const T*& record, int position) {
        release();
        record = nullptr;
        const unsigned index = (position < 0 || position == drained_position)
                                   ? 0u
                                   : static_cast<unsigned>(position) + 1;
        if (!started_.load() || index >= count_.load()) {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_at_.store(std::min(index + wake_batch, batch_capacity));
            reader_waiting_.store(true);
            while (!ready()) {
                // Records that come slowly are not held back for long.
                if (data_.wait_for(lock, slow_walk) == std::cv_status::timeout && started_.load() &&
                    index < count_.load())
                    break;
            }
            reader_waiting_.store(false);
            if (index >= count_.load())
                return -1; // finished, or stopped with nothing waiting
        }
        record = &slots_[index];
        if (index + 1 == count_.load() && state_.load() == full) {
            drain_pending_ = true;
            return drained_position;
        }
        return static_cast<int>(index);
    }

    // Empties a full batch whose last record was read, letting the walker go on.
    void release() {
        if (!drain_pending_)
            return;
        drain_pending_ = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (state_.load() != full)
                return;
            count_.store(0);
            state_.store(filling);
        }
        space_.notify_all();
    }

    // True when take would answer at once for this position.
    bool would_answer(int position) const {
        const unsigned index = (position < 0 || position == drained_position)
                                   ? 0u
                                   : static_cast<unsigned>(position) + 1;
        if (stopping())
            return true;
        return started_.load() && (index < count_.load() || state_.load() == finished);
    }

    unsigned count() const { return count_.load(); }
    State state() const { return static_cast<State>(state_.load()); }
    bool started() const { return started_.load() != 0; }

private:
    bool stopping() const { return flags_ && flags_->stop_requested(); }

    // Called with mutex_ held: the reader may go on (a full batch holds more
    // than wake_at_ records).
    bool ready() const {
        if (stopping())
            return true;
        if (!started_.load())
            return false;
        return count_.load() >= wake_at_.load() || state_.load() == finished;
    }

    void wake_for_stop() override {
        { std::lock_guard<std::mutex> lock(mutex_); }
        data_.notify_all();
        space_.notify_all();
    }

    ThreadFlags* flags_;
    std::unique_ptr<T[]> slots_; // slot i: written by the walker while i == count_, then read-only
    std::atomic<unsigned> count_{0};
    std::atomic<uint32_t> started_{0};
    std::atomic<uint8_t> state_{finished};
    std::atomic<bool> reader_waiting_{false};
    std::atomic<unsigned> wake_at_{1}; // the count a waiting reader wants
    bool drain_pending_ = false;       // consumer thread only
    std::mutex mutex_;
    std::condition_variable data_;  // the reader waits for a record or the end
    std::condition_variable space_; // the walker waits for a drained batch
};

// ---------------------------------------------------------------------------
// The folder walker.
//
// FolderFinder walks a folder tree depth first and reports every entry to a
// FolderReport: the entries of each folder in the order the file system
// returns them, each sub-folder walked completely the moment it is met. It
// works through directory handles and never changes the process's current
// folder. The walk is a loop over an explicit stack, so the depth of a tree
// costs no stack; folders beyond a budget of open handles are read ahead and
// closed, and opened again (through "..", checked by device and inode) when
// the walk comes back to them, so any depth fits in a fixed number of
// descriptors. Paths are kept as text of any length; the file system is only
// ever given one name at a time.
//
// Below its root the walk does not enter pseudo file systems (proc, sysfs,
// ...), folder links, or a folder that is one of its own ancestors.
// ---------------------------------------------------------------------------

#include "engine/FindData.h"
#include "engine/NodeResult.h"
#include "engine/NodeSearchFilter.h"

#include <dirent.h>

#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

class Warning {
public:
    explicit Warning(const zstring& message) : message_(message) {}
    virtual ~Warning() = default;
    const zstring& message() const { return message_; }

private:
    zstring message_;
};

// A folder that could not be entered or listed.
class WarnNoFolder : public Warning {
public:
    explicit WarnNoFolder(const zstring& folder);
};

// A folder whose listing was cut short by a stop.
class WarnFindStopped : public Warning {
public:
    WarnFindStopped();
};

// The walk's callbacks. The defaults write a plain listing to standard output.
class FolderReport {
public:
    virtual ~FolderReport() = default;
    // Called when a walk starts; 0 cancels it. The default remembers the
    // current folder in saved_folder (the walk itself never changes it).
    virtual int begin();
    virtual void end(int count);
    virtual void warning(const Warning& warning);
    // A file (anything that is not a folder) in `folder`; 0 stops the
    // listing of that folder (a stop request).
    virtual int file(const zstring& folder, const FindData& entry);
    // A sub-folder about to be entered; 1 descends into it.
    virtual int folder(const zstring& path, const FindData& entry);

    // A file listed with a type that is neither a folder nor a link, before
    // the walk asks for its status: 1 when the report takes it as it is (it
    // then describes the file itself, relative to `folder_fd`, which it may
    // duplicate but must not keep), 0 to stop the listing, -1 to have it
    // described and reported through file() as usual (the default). `serial`
    // changes whenever the walk moves to another folder.
    virtual int file_listed(const zstring& folder, int folder_fd, unsigned serial, const char* name,
                            unsigned char type);

    const zstring& saved_folder() const { return saved_folder_; }
    // Whether file() kept the entry's open file (it then closes it itself);
    // asking clears the mark.
    bool take_kept_file() {
        const bool kept = kept_file_;
        kept_file_ = false;
        return kept;
    }

protected:
    void keep_file() { kept_file_ = true; }
    zstring saved_folder_;

private:
    bool kept_file_ = false;
};

class FolderFinder {
public:
    // Folder handles kept open at most (the root's included; one more for a
    // moment while the walk steps back into a closed folder); deeper levels
    // are closed and reopened as the walk needs them.
    static constexpr unsigned default_open_folders = 128;

    explicit FolderFinder(unsigned open_folders = default_open_folders);
    virtual ~FolderFinder();
    FolderFinder(const FolderFinder&) = delete;
    FolderFinder& operator=(const FolderFinder&) = delete;

    // Walks the folder `root` (a full path) and everything below it; the
    // number of files the report took. A root that cannot be listed gives
    // WarnNoFolder and 0.
    int walk(FolderReport& report, const zstring& root);
    // The same on a root already open as `root_fd` (taken over).
    int walk(FolderReport& report, const zstring& root, UniqueFd root_fd);

    // Regular files are opened by the walk and handed over open (see
    // FindData::file_fd).
    void set_open_files(bool on) { open_files_ = on; }

    int depth() const { return depth_; }
    int last_count() const { return last_count_; }
    // Most descriptors the last walk held at once for its folders.
    unsigned peak_open_folders() const { return peak_open_; }

private:
    struct Frame;
    struct Identity {
        dev_t device;
        ino_t inode;
        bool operator==(const Identity& other) const {
            return device == other.device && inode == other.inode;
        }
    };
    bool push(FolderReport& report, UniqueFd fd, const Identity& id);
    void pop(FolderReport& report);
    bool next_entry(Frame& frame, const char*& name, unsigned char& type);
    void read_ahead_and_close(Frame& frame);
    bool reopen_parent(int child_fd);
    void visit_folder(FolderReport& report, Frame& frame, const char* name);
    bool visit_file(FolderReport& report, Frame& frame, const char* name, unsigned char type);
    bool open_regular(Frame& frame, const char* name);
    const zstring& folder_text();
    void close_frame(Frame& frame);

    unsigned open_limit_;
    unsigned folder_serial_ = 0; // changes with the folder the walk is in
    int depth_ = 0;
    int last_count_ = 0;
    unsigned open_now_ = 0;
    unsigned peak_open_ = 0;
    std::vector<Frame*> frames_;
    std::vector<Frame*> spare_frames_;
    std::size_t lowest_open_ = 1; // frames 1 .. lowest_open_-1 are closed
    std::string path_;
    zstring folder_text_;
    bool folder_text_dirty_ = true;
    struct IdentityHash {
        std::size_t operator()(const Identity& id) const {
            return std::hash<uint64_t>()(static_cast<uint64_t>(id.inode) * 1000003u ^
                                         static_cast<uint64_t>(id.device));
        }
    };
    std::unordered_set<Identity, IdentityHash> ancestors_;
    bool root_on_pseudo_ = false;
    bool open_files_ = false;
    UserIdentity user_;
    LocalTimeCache times_;
    FindData entry_;
};

// The threads a run reads files on: set_search_threads(n) forces n, 0 (the
// default) means the machine's cores, at most 8. 1 keeps all of it on the
// walker thread.
void set_search_threads(unsigned threads);
unsigned search_threads();

// The search's report: each file becomes a NodeResult, qualified by the
// walker's own copy of the filter and appended to the queue. Warnings are
// dropped: a search never shows them.
//
// With more than one thread the walker only lists: each file goes to a pool
// of readers, which describe it (its status, or the open file when every file
// is read), fill its record and qualify it, each on its own clone of the
// filter. The records come back through a window (a ring of records in walk
// order) and the walker publishes them to the queue strictly in that order
// as their verdicts come in, so the consumer sees exactly what one thread
// would give. Each record in flight holds a duplicate of its folder's handle,
// so the window is bounded by the descriptor limit too.
class _locator_report : public FolderReport {
public:
    // Keeps a clone of `filter`; the flags are not owned.
    _locator_report(const NodeSearchFilter& filter, ThreadFlags* flags,
                    unsigned threads = search_threads());
    ~_locator_report() override;
    _locator_report(const _locator_report&) = delete;
    _locator_report& operator=(const _locator_report&) = delete;

    int begin() override;
    void end(int count) override;
    void warning(const Warning& warning) override;
    int file(const zstring& folder, const FindData& entry) override;
    int folder(const zstring& path, const FindData& entry) override;
    int file_listed(const zstring& folder, int folder_fd, unsigned serial, const char* name,
                    unsigned char type) override;

    iFinito<NodeResult>& queue() { return queue_; }
    NodeSearchFilter& filter() { return *filter_; }
    // The walk is over: publishes what the readers still hold (unless a stop
    // came) and ends their threads.
    void close_readers();

private:
    class Readers;
    Readers* readers();

    ThreadFlags* flags_;
    NodeSearchFilter* filter_; // owned
    iFinito<NodeResult> queue_;
    unsigned threads_;
    std::unique_ptr<Readers> readers_; // from the first file on; walker thread only
};

// The walker thread: walks each include location of the report's filter in
// order, then marks the queue finished. Sets `running` when built and clears
// it when its body ends. Joined by its owner; never detached.
class _locator_thread {
public:
    _locator_thread(_locator_report* report, ThreadFlags* flags);
    ~_locator_thread(); // joins
    _locator_thread(const _locator_thread&) = delete;
    _locator_thread& operator=(const _locator_thread&) = delete;

    void terminate() { terminated_.store(true); }
    void join();

private:
    void body();

    _locator_report* report_; // not owned
    ThreadFlags* flags_;
    std::atomic<bool> terminated_{false};
    std::thread thread_;
};

// A location's folder text as a walk root: made absolute against the current
// folder, trailing "/" removed ("/" stays the root). 0 when the current
// folder is needed and cannot be read.
int walk_root_of(const zstring& location, zstring& out);
