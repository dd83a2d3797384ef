// SPDX-License-Identifier: MIT
#include "engine/FolderWalker.h"

#include "core/platform/os.h"
#include "engine/FolderListerPool.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>

#include <algorithm>
#include <cerrno>
#include <utility>

// ---- warnings ----

FolderUnreadableWarning::FolderUnreadableWarning(const zstring& folder, int error)
    : WalkWarning(zstring("WARNING: Folder ") + folder + " not found!", folder, error) {}

EntryUnreadableWarning::EntryUnreadableWarning(const zstring& path, int error)
    : WalkWarning(zstring("WARNING: ") + path + " cannot be searched!", path, error) {}

WalkStoppedWarning::WalkStoppedWarning() : WalkWarning("WARNING: Folder recusrion stopped.") {}

// ---- the plain report ----

WalkStep WalkVisitor::begin() {
    return current_folder(saved_folder_) ? WalkStep::go_on : WalkStep::stop;
}

void WalkVisitor::end(int) {}

bool WalkVisitor::give_back_handles() {
    return false;
}

void WalkVisitor::warning(const WalkWarning&) {}

WalkStep WalkVisitor::file(const zstring&, const ListedEntry&) {
    return WalkStep::go_on;
}

WalkStep WalkVisitor::file_listed(const zstring&, const std::shared_ptr<FolderHandle>&, unsigned,
                                  const char*, unsigned char) {
    return WalkStep::go_on;
}

WalkStep WalkVisitor::folder(const zstring&, const ListedEntry&) {
    return WalkStep::go_on;
}

// ---- the walk ----

namespace {

// EMFILE is this process's own limit and ENFILE the whole system's; closing a descriptor here can
// help with either, so both lead to a retry.
bool out_of_descriptors(int error) {
    return error == EMFILE || error == ENFILE;
}

} // namespace

// One level of the walk's explicit stack. A frame from push() starts out streaming, reading
// records from `chunk`; read_all() turns it into a complete one that reads from `rest`, and one
// from push_listed() is complete from the start. A complete frame needs no descriptor to go on
// listing, which is what lets close_frame() take its handle away.
struct FolderWalker::Frame {
    std::shared_ptr<FolderHandle> handle; // null while closed
    int fd = -1;                          // handle's descriptor; -1 while closed
    // The records being read: one getdents64 read at a time while streaming,
    // all the rest once complete.
    std::unique_ptr<char[]> chunk;
    std::size_t chunk_size = 0;
    std::string rest;
    bool complete = false;
    int error = 0; // the listing ended early on this error
    // Offset of the next record, in `chunk` while streaming and in `rest` once complete.
    std::size_t at = 0;
    // The listings ahead of its sub-folders, in listing order.
    std::vector<std::shared_ptr<FolderListing>> children;
    // Moves on by one with each record typed DT_DIR, so that listing n of `children` is met at the
    // n-th such record.
    std::size_t next_child = 0;
    std::vector<ListedEntry> described;       // see FolderListing::described
    std::shared_ptr<FolderStatuses> statuses; // see FolderListing::statuses
    std::size_t next_described = 0;
    std::vector<uint32_t> key;  // see FolderListing::key
    std::size_t path_end = 0;   // length of the walk's path while in this folder
    std::size_t parent_end = 0; // the length to cut back to when leaving it
    Identity id{};
    int count = 0;

    // Readies the frame for the spare list. `chunk` stays allocated, so a reused frame streams
    // without a new buffer, while `rest` is replaced by a fresh string and holds no old listing.
    // The key, identity and path length are not reset because entering the next folder sets them.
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

    // Null once the listings are used up, and for a frame that has none, as in a walk without
    // listers; visit_folder() then opens the folder itself.
    std::shared_ptr<FolderListing> take_child() {
        return next_child < children.size() ? children[next_child++] : nullptr;
    }
};

bool open_and_describe(int folder_fd, const char* name, const UserIdentity& user,
                       LocalTimeCache& times, ListedEntry& out, bool one_call) {
    struct stat info;
    UniqueFd fd = one_call ? open_listed_file(folder_fd, name, nullptr, &info)
                           : open_regular_file(folder_fd, name, nullptr, &info, false);
    // `out` is still untouched here, so the caller can describe the entry another way.
    if (!fd.valid())
        return false;
    out.name = name;
    out.kind = EntryKind::file;
    out.from_listing = false;
    describe_status(info, name, user, times, out);
    // From here the descriptor belongs to whoever holds `out`; in the walk, report_entry() closes
    // it unless the report kept it.
    out.file_fd = fd.release();
    return true;
}

FolderWalker::FolderWalker(unsigned open_folders) {
    // With a descriptor budget of 1024 this gives min(128, 256) = 128; with 256 it gives 64.
    if (open_folders == 0)
        open_folders = std::min(default_open_folders, descriptor_budget() / 4);
    // At least two: the root's handle stays open throughout, and the folder being walked needs one
    // as well.
    open_limit_ = open_folders < 2 ? 2 : open_folders;
}

FolderWalker::~FolderWalker() {
    // The frames go before the pool, because close_frame() cancels their remaining listings
    // through it.
    while (!frames_.empty()) {
        close_frame(*frames_.back());
        frames_.pop_back();
    }
    pool_.reset();
}

int FolderWalker::walk(WalkVisitor& report, const zstring& root) {
    // A root that could not be opened is passed on as an invalid descriptor; the other overload
    // reports it once begin() has agreed to the walk.
    return walk(report, root, open_folder(root));
}

int FolderWalker::walk(WalkVisitor& report, const zstring& root, UniqueFd root_fd) {
    last_count_ = 0;
    // A walk cancelled here gets no end() call; each later return is preceded by one.
    if (report.begin() != WalkStep::go_on)
        return 0;
    path_ = root.c_str();
    folder_text_dirty_ = true;
    user_ = current_user();
    peak_open_ = 0;
    struct stat info;
    struct statfs fs;
    if (!root_fd.valid() || os().fstat(root_fd.get(), &info) != 0) {
        // A root that arrives unopened carries no reason with it, so ENOENT is reported; errno is
        // used only when fstat() failed just now.
        report.warning(FolderUnreadableWarning(root, root_fd.valid() ? errno : ENOENT));
        report.end(0);
        return 0;
    }
    one_call_open_ = open_files_ && hardlinks_protected();
    // When the root itself lies on a pseudo file system, visit_folder() drops its check, so such a
    // tree can still be searched if asked for by name. A failed fstatfs() counts as an ordinary
    // file system.
    root_on_pseudo_ = os().fstatfs(root_fd.get(), &fs) == 0 &&
                      is_pseudo_file_system(static_cast<long>(fs.f_type));
    if (listers_ > 0 && !pool_) {
        // The walk's quarter of the descriptors: a third for its own
        // folders, the rest for the listings ahead.
        const unsigned share =
            std::max(6u, std::min(3 * default_open_folders, descriptor_budget() / 4));
        // With a budget of 1024 the share is min(384, 256) = 256: the walk keeps at most 256 / 3 =
        // 85 folders open and the pool gets the other 171. The floor of 6 leaves the walk 2 and
        // the pool 4.
        open_limit_ = std::min(open_limit_, share / 3);
        pool_ = std::make_unique<FolderListerPool>(listers_, share - open_limit_, describe_ahead_,
                                                   slice_, big_folder_);
    }
    if (pool_)
        pool_->set_root_on_pseudo(root_on_pseudo_);
    // Frame 0 is outside the range that may be closed: reopen_parent() falls back on the root's
    // descriptor when ".." does not lead to the right folder.
    lowest_open_ = 1;
    if (!push(report, std::move(root_fd), Identity{info.st_dev, info.st_ino}, {walks_++})) {
        report.end(0);
        return 0;
    }
    int total = 0;
    while (!frames_.empty()) {
        // The reference outlasts a push: frames_ holds pointers, so its growth does not move the
        // Frame. It must not be read after pop(), which clears the frame.
        Frame& frame = *frames_.back();
        const char* name = nullptr;
        unsigned char type = DT_UNKNOWN;
        if (!next_entry(frame, name, type)) {
            if (frame.error != 0) // what came before still counts
                report.warning(FolderUnreadableWarning(
                    zstring(path_.substr(0, frame.path_end).c_str()), frame.error));
            // The root's count is the total of the walk and has to be read before pop() clears it.
            if (frames_.size() == 1)
                total = frame.count;
            pop(report);
            continue;
        }
        bool go_on = true;
        if (type == DT_DIR) {
            // take_child() is called for every folder record, even one that will be refused, or
            // the later records would get the wrong listings.
            go_on = visit_folder(report, frame, name, frame.take_child());
        } else if (frame.statuses) {
            // The index advances once per record not typed as a folder, keeping it in step with
            // the listing. A null entry ends this folder like a stop from the report.
            ListedEntry* entry =
                frame.statuses->entry(frame.next_described++, user_, times_, stop_);
            go_on = entry && visit_described(report, frame, *entry);
        } else if (frame.next_described < frame.described.size()) {
            go_on = visit_described(report, frame, frame.described[frame.next_described++]);
        } else {
            go_on = visit_file(report, frame, name, type);
        }
        // Nothing was pushed when a visit returns false, so `frame` is still the top one. Only
        // this folder's listing ends; the parent carries on with its next entry, where the report
        // can say stop again.
        if (!go_on) {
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

FolderWalker::Frame& FolderWalker::enter(std::shared_ptr<FolderHandle> handle, const Identity& id) {
    // The new folder is not on the stack yet, so its parent may be the one closed. With a limit of
    // 2 and root/a open, entering root/a/b reads frame 1 (a) to its end and closes it, sets
    // lowest_open_ to 2, and b then becomes frame 2.
    if (open_now_ >= open_limit_) {
        while (lowest_open_ < frames_.size() && frames_[lowest_open_]->fd < 0)
            ++lowest_open_;
        if (lowest_open_ < frames_.size()) {
            read_ahead_and_close(*frames_[lowest_open_]);
            ++lowest_open_;
        }
    }
    std::unique_ptr<Frame> frame;
    if (spare_frames_.empty()) {
        frame = std::make_unique<Frame>();
    } else {
        frame = std::move(spare_frames_.back());
        spare_frames_.pop_back();
    }
    frame->handle = std::move(handle);
    frame->fd = frame->handle->fd;
    frame->path_end = path_.size();
    frame->id = id;
    Frame& pushed = *frame;
    frames_.push_back(std::move(frame));
    // Changes on entering and on leaving, so a report can tell from the serial alone that the walk
    // has moved to another folder.
    ++folder_serial_;
    ancestors_.insert(id);
    note_open(open_now_, peak_open_);
    ++depth_;
    return pushed;
}

bool FolderWalker::push(WalkVisitor&, UniqueFd fd, const Identity& id, std::vector<uint32_t> key) {
    Frame& frame = enter(std::make_shared<FolderHandle>(fd.release()), id);
    frame.key = std::move(key);
    if (pool_) {
        // Listed whole, so that its sub-folders can be listed ahead.
        read_all(frame);
        FolderListerPool::make_children(frame.children, frame.handle, id.device, frame.rest,
                                        frame.key);
        pool_->offer(frame.children);
        if (describe_ahead_) {
            // A folder listed by the walk itself gets shared status slices only from big_folder_
            // files up; below that its files go through visit_file() one by one.
            const std::size_t count = count_files(frame.rest);
            if (count >= big_folder_) {
                frame.statuses =
                    std::make_shared<FolderStatuses>(frame.handle, frame.rest, count, slice_);
                pool_->offer_statuses(frame.statuses);
            }
        }
    }
    return true;
}

// Takes over what a lister prepared. The listing's error is kept in the frame and reported after
// its records are used up, so entries read before the failure are still visited.
void FolderWalker::push_listed(FolderListing& listing, const Identity& id) {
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
        // The unread tail of the current chunk has already left the kernel, so it must come first:
        // with chunk_size 1000 and `at` 400, the last 600 bytes are kept and the rest of the
        // folder is appended.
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
    // Gives up only the listings the walk has not taken yet. They stay in `children`, so the
    // positions still match the folder records; visit_folder() sees the cancelled mark later and
    // opens those folders itself.
    if (pool_)
        pool_->cancel(frame.children, frame.next_child);
    if (frame.handle)
        --open_now_;
    // The pool may take the handle to dispose of, except with `now`, where the caller needs the
    // descriptor freed at once.
    if (pool_ && !now && frame.handle && pool_->roomy())
        pool_->throw_away({std::move(frame.handle), {}, {}, {}});
    frame.handle.reset();
    frame.fd = -1;
}
void FolderWalker::pop(WalkVisitor& report) {
    Frame* frame = frames_.back().get();
    if (frames_.size() > 1) {
        Frame& parent = *frames_[frames_.size() - 2];
        // Must come before this folder is closed, since its descriptor is the starting point for
        // "..". If it fails, the parent is ended by moving `at` to the end of `rest`; a closed
        // frame is complete, so next_entry() then finds nothing more.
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
    // Moving the owner leaves the Frame where it is, so `frame` stays valid through the lines
    // below.
    std::unique_ptr<Frame> spare = std::move(frames_.back());
    frames_.pop_back();
    ++folder_serial_;
    if (pool_)
        pool_->throw_away({nullptr, std::move(frame->rest), std::move(frame->described),
                           std::move(frame->children)});
    frame->clear();
    spare_frames_.push_back(std::move(spare));
    --depth_;
    if (!frames_.empty()) {
        // Counts add up on the way out: a root with 3 files of its own and a sub-folder with 2
        // ends at 5.
        frames_.back()->count += count;
        const std::size_t top = frames_.size() - 1;
        // The frame now on top may just have been reopened, so it must be back in the range that
        // can be closed: with lowest_open_ 3 and top 2, it becomes 2.
        if (top >= 1 && lowest_open_ > top)
            lowest_open_ = top;
    }
    if (lowest_open_ < 1)
        lowest_open_ = 1;
}

// Out of descriptors: the lowest folder still open below the current one is
// read ahead and closed, or else the report gives back what it holds.
bool FolderWalker::free_a_handle(WalkVisitor& report) {
    // The cheapest source comes first: handles already thrown away cost the walk nothing to give
    // up.
    if (pool_ && pool_->drop_trash())
        return true;
    const std::size_t top = frames_.size() - 1;
    // Stops short of the top frame, unlike enter(): the caller is about to retry an open relative
    // to that folder, with a name that points into its buffer.
    while (lowest_open_ < top && frames_[lowest_open_]->fd < 0)
        ++lowest_open_;
    if (lowest_open_ < top) {
        read_all(*frames_[lowest_open_]);
        if (frames_[lowest_open_]->statuses)
            frames_[lowest_open_]->statuses->complete(user_, times_, stop_);
        close_frame(*frames_[lowest_open_], true);
        ++lowest_open_;
        return true;
    }
    return report.give_back_handles();
}

bool FolderWalker::reopen_parent(WalkVisitor& report, int child_fd) {
    Frame& parent = *frames_[frames_.size() - 2];
    // Compared by device and inode because a folder moved during the walk has a different "..",
    // and going on there would visit the wrong tree.
    auto matches = [&](int fd) {
        struct stat info;
        return fd >= 0 && os().fstat(fd, &info) == 0 && info.st_dev == parent.id.device &&
               info.st_ino == parent.id.inode;
    };
    int fd = -1;
    // At most two attempts, the second only after the report has given handles back. Without a
    // child descriptor the loop is skipped and the way from the root is tried directly.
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
        // For root "/data" and parent "/data/a/b" this cuts out "/a/b", and the leading slash is
        // skipped to give "a/b". For root "/" the text starts right at the first name.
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
    parent.handle = std::make_shared<FolderHandle>(fd);
    parent.fd = fd;
    // The child is still open at this point, so the count can go one above the limit until pop()
    // closes it.
    note_open(open_now_, peak_open_);
    return true;
}

void FolderWalker::read_ahead_and_close(Frame& frame) {
    read_all(frame);
    if (frame.statuses)
        frame.statuses->complete(user_, times_, stop_);
    close_frame(frame);
}

// `name` points into the frame's buffer and holds only until the next chunk is read or read_all()
// replaces the records.
bool FolderWalker::next_entry(Frame& frame, const char*& name, unsigned char& type) {
    for (;;) {
        if (frame.complete)
            return next_record(frame.rest.data(), frame.rest.size(), frame.at, name, type);
        if (next_record(frame.chunk.get(), frame.chunk_size, frame.at, name, type))
            return true;
        if (!frame.chunk)
            frame.chunk = std::make_unique_for_overwrite<char[]>(listing_chunk);
        frame.chunk_size = read_records(frame.fd, frame.chunk.get(), listing_chunk, frame.error);
        frame.at = 0;
        // Zero bytes means the end of the folder or a failed read, which frame.error tells apart.
        // Either way the frame becomes complete with an empty `rest`, and the next turn of the
        // loop returns false.
        if (frame.chunk_size == 0) {
            frame.complete = true;
            frame.rest.clear();
        }
    }
}

// Decides whether to enter the sub-folder and pushes its frame if so. False is returned only for a
// stop; a folder refused or unreadable returns true, and the walk goes on with the next entry.
bool FolderWalker::visit_folder(WalkVisitor& report, Frame& frame, const char* name,
                                std::shared_ptr<FolderListing> ahead) {
    const std::size_t before = path_.size();
    // Avoids a double slash below the root "/": "/" and "a" make "/a".
    if (path_.empty() || path_.back() != '/')
        path_ += '/';
    path_ += name;
    folder_text_dirty_ = true;
    // Every way out without a push goes through here: the path gets its old length back, and a
    // listing that will not be used is cancelled.
    auto leave = [&] {
        if (ahead) {
            std::vector<std::shared_ptr<FolderListing>> refused{std::move(ahead)};
            pool_->cancel(refused, 0);
        }
        path_.resize(before);
        folder_text_dirty_ = true;
    };
    std::vector<uint32_t> key;
    if (pool_) {
        // Read before a cancelled listing is dropped below, so a folder opened here after all
        // keeps the place it had. Without a listing the place is the parent's key plus next_child:
        // {0, 2} and 1 give {0, 2, 1}.
        if (ahead) {
            key = ahead->key;
        } else {
            key = frame.key;
            key.push_back(static_cast<uint32_t>(frame.next_child));
        }
    }
    if (ahead && ahead->cancelled)
        ahead.reset(); // given up while the walk was away: opened here
    if (ahead && !pool_->take(*ahead, stop_)) {
        leave(); // a stop came while a lister was at it
        return false;
    }
    struct stat info;
    // Stays invalid when the listing ahead is used, which is how the code below chooses between
    // push() and push_listed().
    UniqueFd child;
    if (ahead && ahead->handle) {
        info = ahead->info;
    } else if (ahead && ahead->pseudo) {
        leave();
        return true;
    } else {
        // Not listed ahead, or it failed there: opened here, where a failure
        // is reported in its place.
        int error = 0;
        child = open_child_folder(frame.fd, name, &error);
        // Never a subtree lost for want of a descriptor: free one and retry.
        while (!child.valid() && out_of_descriptors(error) && free_a_handle(report))
            child = open_child_folder(frame.fd, name, &error);
        if (!child.valid()) {
            // Reported whatever the reason, gone since it was listed too: the
            // same folder must not be reported or not by the timing of a run.
            report.warning(FolderUnreadableWarning(zstring(path_.c_str()), error));
            leave();
            return true;
        }
        if (os().fstat(child.get(), &info) != 0) {
            report.warning(FolderUnreadableWarning(zstring(path_.c_str()), errno));
            leave();
            return true;
        }
    }
    // Only folders the walk is inside at the moment count. A folder met earlier in a branch
    // already left is walked again.
    const Identity id{info.st_dev, info.st_ino};
    if (ancestors_.count(id) != 0) {
        leave(); // a loop back to a folder the walk is inside
        return true;
    }
    // The file system is asked about only where the device changes from the parent's, which spares
    // a call for most folders. Listings ahead carry their own pseudo mark, tested above.
    if (child.valid() && info.st_dev != frame.id.device && !root_on_pseudo_) {
        struct statfs fs;
        if (os().fstatfs(child.get(), &fs) == 0 &&
            is_pseudo_file_system(static_cast<long>(fs.f_type))) {
            leave();
            return true;
        }
    }
    ListedEntry folder_entry;
    folder_entry.name = name;
    folder_entry.kind = EntryKind::folder;
    describe_status(info, name, user_, times_, folder_entry);
    folder_entry.folder_fd = frame.fd;
    if (report.folder(folder_text(), folder_entry) != WalkStep::go_on) {
        leave();
        return true;
    }
    // `name` must not be used from here on: entering may read ahead and close this very frame,
    // replacing the bytes it points into.
    if (child.valid())
        push(report, std::move(child), id, std::move(key));
    else
        push_listed(*ahead, id);
    // Set after the push, when the new frame exists. For "a" below "/data", path_end is 7 and
    // parent_end 5, so pop() cuts the path back to "/data".
    frames_.back()->parent_end = before;
    return true;
}

bool FolderWalker::visit_described(WalkVisitor& report, Frame& frame, ListedEntry& entry) {
    if (entry.error != 0)
        return entry_unreadable(report, entry.name, entry.error);
    // Entries described ahead come without an open file, so report_entry() has nothing to close
    // for them.
    entry.file_fd = -1;
    return report_entry(report, frame, entry);
}

bool FolderWalker::open_regular(Frame& frame, const char* name) {
    return open_and_describe(frame.fd, name, user_, times_, entry_, one_call_open_);
}

bool FolderWalker::visit_file(WalkVisitor& report, Frame& frame, const char* name,
                              unsigned char type) {
    // A link is never walked into, so the report may describe it where it
    // likes; an untyped entry may be a folder and stays with the walk.
    if (is_plain_file_type(type) || type == DT_LNK) {
        switch (report.file_listed(folder_text(), frame.handle, folder_serial_, name, type)) {
        case WalkStep::stop:
            return false;
        case WalkStep::taken:
            // A taken entry is counted here because it does not pass through report_entry().
            ++frame.count;
            return true;
        case WalkStep::skip:
            return true;
        case WalkStep::go_on:
            break;
        }
    }
    // entry_ is reused for file after file, so a descriptor number from an earlier one must not
    // remain.
    entry_.file_fd = -1;
    entry_.listed_regular = type == DT_REG;
    // A file that cannot be opened is described as any other entry; reading
    // it then fails as it would have.
    if (!(open_files_ && type == DT_REG && open_regular(frame, name)) &&
        !describe_entry(frame.fd, name, user_, times_, entry_))
        return entry_unreadable(report, name, entry_.error);
    return report_entry(report, frame, entry_);
}

// The path is put together on a copy, as path_ must go on naming the folder. The entry is not
// counted.
bool FolderWalker::entry_unreadable(WalkVisitor& report, const char* name, int error) {
    // Gone since it was listed, or in a folder that can be listed but not
    // entered: not searched, and said so, as find does.
    std::string path = path_;
    if (path.empty() || path.back() != '/')
        path += '/';
    path += name;
    report.warning(EntryUnreadableWarning(zstring(path.c_str()), error));
    return true;
}

bool FolderWalker::report_entry(WalkVisitor& report, Frame& frame, ListedEntry& entry) {
    switch (entry.kind) {
    case EntryKind::folder:
        // Reached when a record without a folder type turns out to be a folder. No listing was
        // made for it, so none is taken from `children` and their order is undisturbed.
        return visit_folder(report, frame, entry.name, nullptr);
    case EntryKind::link_to_folder:
    case EntryKind::passed_over:
        return true;
    case EntryKind::file:
    case EntryKind::special:
        break;
    }
    entry.folder_fd = frame.fd;
    entry.folder_handle = &frame.handle;
    entry.folder_serial = folder_serial_;
    const WalkStep step = report.file(folder_text(), entry);
    // The pointer leads into the frame, which is cleared and reused later, so it is valid only
    // during the call; a report that needs the folder longer copies the shared handle.
    entry.folder_handle = nullptr;
    // Done before the step is looked at, so that the file is closed after a skip or a stop too.
    if (entry.file_fd >= 0) {
        if (!report.take_kept_file())
            os().close(entry.file_fd);
        entry.file_fd = -1;
    }
    switch (step) {
    case WalkStep::stop:
        return false;
    case WalkStep::skip:
        return true;
    case WalkStep::go_on:
    case WalkStep::taken:
        break;
    }
    ++frame.count;
    return true;
}

// Converts the path once per folder rather than once per file. Any code that changes path_ must
// set folder_text_dirty_, or reports would get the previous folder's name.
const zstring& FolderWalker::folder_text() {
    if (folder_text_dirty_) {
        folder_text_ = path_.c_str();
        folder_text_dirty_ = false;
    }
    return folder_text_;
}
