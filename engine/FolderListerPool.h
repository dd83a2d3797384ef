// SPDX-License-Identifier: MIT
// FolderListerPool: the helper threads that open and list folders ahead of
// the folder walker, and the stack of listings they work through.
//
// The walk offers each listed folder's sub-folders; the listers take the
// earliest in the walk's order first (a heap on each listing's key), so what
// is listed ahead is what the walk comes to next. A listing ahead holds its
// folder's handle; their number is bounded, and listers that reach the bound
// wait until half of it is free again. With `describe` the listers also read
// the status of every file they list, a big folder's in slices that any free
// lister (or the walk) may take.
//
// Thread rules: the public calls are the walker's, on the walk's thread; the
// listers are this pool's own threads, joined by its destructor. Listings
// change hands under mutex_.
#pragma once

#include "engine/FolderListing.h"

#include <sys/types.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

class FolderListerPool {
public:
    // Up to `threads` listers, holding at most `handles` folders listed
    // ahead; with `describe` they also read the status of what they list,
    // a folder of `big_folder` files or more in slices of `slice`.
    FolderListerPool(unsigned threads, unsigned handles, bool describe,
                     uint32_t slice = default_status_slice,
                     std::size_t big_folder = default_big_folder);
    // Ends and joins the listers.
    ~FolderListerPool();

    FolderListerPool(const FolderListerPool&) = delete;
    FolderListerPool& operator=(const FolderListerPool&) = delete;

    // Descriptors enough that left folders' handles may wait in the trash.
    bool roomy() const { return roomy_; }

    void set_root_on_pseudo(bool on) { root_on_pseudo_.store(on); }

    // What a left folder held, freed and closed on a lister rather than on
    // the walk: memory the listers allocated is cheaper to free there, and a
    // close takes the walk's time for nothing. Walker only; handed over in
    // small batches.
    struct Leftovers {
        std::shared_ptr<FolderHandle> handle;
        std::string records;
        std::vector<ListedEntry> described;
        std::vector<std::shared_ptr<FolderListing>> children;
    };
    // Closes and frees all that was thrown away, here and now: the walk is
    // short of descriptors. True when there was any.
    bool drop_trash();

    void throw_away(Leftovers&& left);

    // Makes the listings of the sub-folders in `records` (walker or lister,
    // before the parent is shared).
    static void make_children(std::vector<std::shared_ptr<FolderListing>>& out,
                              const std::shared_ptr<FolderHandle>& handle, dev_t device,
                              const std::string& records, const std::vector<uint32_t>& key);

    // Puts a listed folder's sub-folders on the stack, the first on top.
    void offer(const std::vector<std::shared_ptr<FolderListing>>& children);

    // Offers the statuses of a folder the walk lists itself to the listers.
    void offer_statuses(const std::shared_ptr<FolderStatuses>& statuses);

    // The walk has come to `listing`: waits for a lister that is at it, or
    // lists it here when none has begun; true once the listing is the walk's.
    // false when `stop` came first: nothing is listed then, and a listing a
    // lister is at stays the lister's (the walk cancels it).
    bool take(FolderListing& listing, const std::stop_token& stop = {});

    // The walk will not take these listings (a folder it left or refused):
    // what was listed ahead is closed and nothing below them is done.
    void cancel(std::vector<std::shared_ptr<FolderListing>>& listings, std::size_t from);

private:
    void cancel_locked(FolderListing& listing);

    // One handle less ahead. Listers that stopped at the limit resume only
    // once half of it is free again: waking one per folder the walk takes
    // would cost more than the listing.
    void give_back_locked();

    // Whether a lister has something to do, for listers that spin before
    // they sleep.
    void update_ready_locked();

    // Ends a locked section: the threads it gave work are woken once the
    // mutex is free, so that they do not wake only to wait for it.
    // `listed`: the section finished a listing the walk may be waiting for.
    void unlock_and_wake(std::unique_lock<std::mutex>& lock, bool listed = false);

    void release_locked(FolderListing& listing);

    // Called with the mutex held, once `listing` is done.
    void share_children(FolderListing& listing) { push_locked(listing.children); }

    // A thread more is started while there is more work than idle threads
    // to take it.
    void push_locked(const std::vector<std::shared_ptr<FolderListing>>& children);

    // Opens and lists one folder in `parent`; no lock held, the listing is
    // this thread's. The caller holds the parent's handle meanwhile.
    void list(FolderListing& listing, const FolderHandle* parent);

    // A big folder's statuses are read in slices, by this lister and by
    // any that is free to help.
    void help_with(const std::shared_ptr<FolderStatuses>& statuses);

    // The status of every entry that is no listed folder, read here rather
    // than on the walk.
    void describe(FolderListing& listing);

    void run();

    const unsigned most_threads_;
    const unsigned most_handles_; // listings ahead that hold a handle
    const bool describe_;
    const uint32_t slice_;
    const std::size_t big_folder_;
    const bool roomy_;
    const bool spin_; // cores to spare: waiting threads spin a little before they sleep
    static constexpr int spin_rounds = 50;
    const UserIdentity user_;
    std::atomic<bool> root_on_pseudo_{false};
    std::mutex mutex_;
    std::condition_variable work_;     // listers wait for a listing to do
    std::condition_variable_any done_; // the walk waits for a listing a lister has, or a stop
    // The listings to do, a heap with the earliest in the walk's order on top.
    static bool later(const std::shared_ptr<FolderListing>& a,
                      const std::shared_ptr<FolderListing>& b);
    std::vector<std::shared_ptr<FolderListing>> stack_;
    std::vector<std::shared_ptr<FolderStatuses>> help_; // big folders' statuses, begun in order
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
