// SPDX-License-Identifier: MIT
// ReaderPool: the reader threads of a run that qualifies files on several
// threads, and its window of records in flight.
#pragma once

#include "core/platform/os.h"
#include "core/zstring.h"
#include "engine/FolderListing.h"
#include "engine/FolderWalker.h"
#include "engine/HandOverQueue.h"
#include "engine/ListedEntry.h"
#include "engine/NodeResult.h"
#include "engine/NodeSearchFilter.h"
#include "engine/ThreadFlags.h"

#include <dirent.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

// The folder a record in flight was found in: the walk's own handle, kept
// open until the walk has left the folder and the last record of it is
// done with it (let go on the walker, so a handle is closed there or by
// the walk's listers, as without readers). `held` counts the pool's
// folders in flight.
struct PinnedFolder {
    std::shared_ptr<FolderHandle> handle;
    int fd;
    zstring path;
    uint64_t id; // unique within a run
    std::atomic<unsigned>* held;
    PinnedFolder(std::shared_ptr<FolderHandle> handle_, const zstring& path_, uint64_t id_,
                 std::atomic<unsigned>* held_)
        : handle(std::move(handle_)), fd(handle->fd), path(path_), id(id_), held(held_) {}
    ~PinnedFolder() { held->fetch_sub(1); }
    PinnedFolder(const PinnedFolder&) = delete;
    PinnedFolder& operator=(const PinnedFolder&) = delete;
};

// The readers of a run and its window of records in flight. The window holds
// enough records for the readers to go on through a scheduler's time slice
// while the walker waits for a core, and its folder handles and open files
// stay within an eighth of the descriptor budget. Records are numbered in
// walk order; record n is filled in place in slot n % capacity of
// the queue's batch, which the reader cannot see before it is published.
// filled_ records have been handed in, claimed_ taken by a reader (or settled
// on the walker), published_ committed to the queue. Only the walker hands in
// and publishes, so the queue keeps its one producer and its batch rule; a
// batch is only ever filled as far as its last slot, and the next one starts
// once the reader has drained it.
class ReaderPool final {
public:
    // `status_wanted`: something of the run reads the files' status; else a
    // file the listing types as a plain file is qualified from its listing
    // alone, unless the filter opens every file anyway.
    ReaderPool(HandOverQueue<NodeResult>& queue, const NodeSearchFilter& filter, ThreadFlags* flags,
               unsigned threads, bool status_wanted = true);

    ~ReaderPool();

    ReaderPool(const ReaderPool&) = delete;
    ReaderPool& operator=(const ReaderPool&) = delete;

    // Hands in a listed file or link (described == nullptr) or one the
    // walker has described (its open file, if any, is the reader's from
    // here), found in the folder of `folder_handle`. false on a stop.
    bool hand_in(const zstring& folder, const std::shared_ptr<FolderHandle>& folder_handle,
                 unsigned serial, const char* name, unsigned char type,
                 const ListedEntry* described);

    // Settles a described record on the walker (one that comes without its
    // folder's shared handle), in its place in the order, with the walker's
    // filter, user and time cache. 0 on a stop.
    int settle(const zstring& folder, const ListedEntry& entry, NodeSearchFilter& filter,
               const UserIdentity& user, LocalTimeCache& times);

    // Puts a finished record (one that needs no reader) in its place in the
    // order. 0 on a stop.
    int place(const NodeResult& finished);

    // Whether a described record's open file goes to its reader; else the
    // walker keeps and closes it, and the reader opens the file again (a
    // reader with a descriptor table of its own cannot use it).
    bool takes_open_files() const { return pidfd_ < 0; }

    // Publishes every record in flight, in order. false on a stop.
    bool flush();
    // Whether records in flight hold folder handles (flush closes them).
    bool holds_handles() const { return pinned_ != nullptr || published_ < filled_.load(); }

private:
    class OwnTable;
    // pending: handed in; settled: given its verdict on the walker (a reader
    // passes it by); done: read.
    enum : uint8_t { pending = 0, done = 1, settled = 2 };
    struct Job {
        std::shared_ptr<PinnedFolder> folder;
        std::string name;
        unsigned char type = DT_UNKNOWN;
        bool described = false;
        int file_fd = -1;                // the walker's open file of a described record
        std::atomic<uint64_t> record{0}; // the number of the record it is for
        std::atomic<uint8_t> state{done};
    };

    unsigned slot_of(uint64_t n) const { return static_cast<unsigned>(n % batch_capacity_); }
    bool stopping() const { return flags_ && flags_->stop_requested(); }

    // Waits until record filled_ may be filled: the window has room and the
    // batch has its slot free. false on a stop.
    bool room();

    // Publishes the finished records at the front of the window.
    void publish();

    void wake_readers();

    // Waits until record n is done, then publishes what is ready. false on
    // a stop.
    bool wait_for(uint64_t n);

    void read(NodeSearchFilter& filter);
    // Takes the next records to read, a few in a row when many wait (a
    // reader then mostly stays in one folder); false when none waits. They
    // are [first, first + count).
    bool claim(uint64_t& first, uint64_t& count);

    // With cores to spare, one reader at a time spins a little for new work
    // before it sleeps: the walker hands in a record every few microseconds.
    // Never by yielding: on a busy machine a yield hands the core to other
    // work for a whole time slice. true when work came.
    bool poll();

    void work(uint64_t n, NodeSearchFilter& filter, const UserIdentity& user, LocalTimeCache& times,
              OwnTable& table);

    HandOverQueue<NodeResult>& queue_;
    const unsigned batch_capacity_; // the queue's
    ThreadFlags* flags_;
    const bool opens_;         // the filter reads every file: readers open them
    const bool one_call_open_; // ... listed regular files in one call
    const bool from_listing_;  // plain files are described by their listing
    // The pool's handle on the process, for bringing folder handles into
    // the readers' own tables; -1: the readers share the process's table.
    int pidfd_ = -1;
    // Folder handles and walker's open files in flight, and their most.
    std::atomic<unsigned> held_{0};
    unsigned handle_limit_ = 0;
    std::vector<Job> jobs_; // job of record n: n % batch_capacity_
    unsigned window_ = 0;
    std::atomic<uint64_t> filled_{0};      // written by the walker only
    std::atomic<uint64_t> claimed_{0};     // the next record a reader takes
    uint64_t published_ = 0;               // walker only
    std::shared_ptr<PinnedFolder> pinned_; // walker only: the folder of the last record handed in
    unsigned pinned_serial_ = 0;
    uint64_t pins_ = 0; // walker only: folders pinned so far
    std::vector<std::unique_ptr<NodeSearchFilter>> filters_;
    std::vector<std::thread> threads_;
    const std::stop_token stop_; // the run's; none without flags
    std::mutex mutex_;
    // Readers wait for records or the pool's end, not for the stop: a stop
    // reaches them through the walker, which ends the pool once its walk is
    // over (a reader has nothing of its own to end early). The walker wakes
    // them for its records, so the plain condition variable.
    std::condition_variable work_;
    std::condition_variable_any first_done_; // the walker waits for record wanted_, or a stop
    bool quit_ = false;                      // guarded by mutex_
    std::atomic<unsigned> sleepers_{0};
    std::atomic<bool> polling_{false}; // a reader looks for work before it sleeps
    bool spin_ = false;                // cores to spare for that
    static constexpr unsigned poll_rounds = 2048;
    // Records in flight at most: at 5 to 20 microseconds a file, enough for
    // the other readers to go on while one is put off the core for a time
    // slice or two on a busy machine (the oldest record holds back all the
    // later ones).
    static constexpr unsigned window_records = 16384;
    // Records a reader claims at once at most.
    static constexpr uint64_t claim_run = 8;
    std::atomic<uint64_t> wanted_{0};
    std::atomic<bool> walker_waiting_{false};
};
