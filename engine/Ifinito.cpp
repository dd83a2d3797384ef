// SPDX-License-Identifier: MIT
#include "engine/Ifinito.h"

#include "core/platform/os.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statfs.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <iostream>

// ---- warnings ----

WarnNoFolder::WarnNoFolder(const zstring& folder)
    : Warning(zstring("WARNING: Folder ") + folder + " not found!") {}

WarnFindStopped::WarnFindStopped() : Warning("WARNING: Folder recusrion stopped.") {}

// ---- the plain report ----

int FolderReport::begin() {
    return current_folder(saved_folder_);
}

void FolderReport::end(int) {}

void FolderReport::warning(const Warning& warning) {
    std::cout << warning.message().c_str() << '\n';
}

int FolderReport::file(const zstring& folder, const FindData& entry) {
    std::cout << "   " << folder.c_str() << (folder == "/" ? "" : "/") << entry.name << '\n';
    return 1;
}

int FolderReport::file_listed(const zstring&, int, unsigned, const char*, unsigned char) {
    return -1;
}

int FolderReport::folder(const zstring& path, const FindData&) {
    std::cout << "\n[" << path.c_str() << "]\n";
    return 1;
}

// ---- the walk ----

struct FolderFinder::Frame {
    DIR* dir = nullptr; // the open listing; null once the rest was read ahead
    int fd = -1;        // the folder's handle; -1 while closed
    bool read_ahead = false;
    std::string pending; // entries read ahead: type byte, name, NUL
    std::size_t pending_at = 0;
    std::size_t path_end = 0;   // length of the walk's path while in this folder
    std::size_t parent_end = 0; // the length to cut back to when leaving it
    Identity id{};
    int count = 0;

    void clear() {
        dir = nullptr;
        fd = -1;
        read_ahead = false;
        pending.clear();
        pending_at = 0;
        count = 0;
    }
};

namespace {

bool is_dot_or_dot_dot(const char* name) {
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

// Opens the regular file `name` for reading and describes it from the open
// descriptor (its file_fd, owned by the caller). false when it is no regular
// file or cannot be opened.
bool open_and_describe(int folder_fd, const char* name, const UserIdentity& user,
                       LocalTimeCache& times, FindData& out) {
    const int fd =
        os().openat(folder_fd, name, O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW, 0);
    if (fd < 0)
        return false;
    struct stat info;
    if (os().fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        os().close(fd);
        return false;
    }
    out.name = name;
    out.kind = EntryKind::file;
    describe_status(info, name, user, times, out);
    out.file_fd = fd;
    return true;
}

// Listed types that are files for certain: no status is needed to know that
// the entry is no folder.
bool is_plain_file_type(unsigned char type) {
    return type == DT_REG || type == DT_FIFO || type == DT_SOCK || type == DT_CHR || type == DT_BLK;
}

} // namespace

FolderFinder::FolderFinder(unsigned open_folders)
    : open_limit_(open_folders < 2 ? 2 : open_folders) {}

FolderFinder::~FolderFinder() {
    while (!frames_.empty()) {
        close_frame(*frames_.back());
        delete frames_.back();
        frames_.pop_back();
    }
    for (Frame* f : spare_frames_)
        delete f;
}

int FolderFinder::walk(FolderReport& report, const zstring& root) {
    return walk(report, root, open_folder(root));
}

int FolderFinder::walk(FolderReport& report, const zstring& root, UniqueFd root_fd) {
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
        report.warning(WarnNoFolder(root));
        report.end(0);
        return 0;
    }
    root_on_pseudo_ = os().fstatfs(root_fd.get(), &fs) == 0 &&
                      is_pseudo_file_system(static_cast<long>(fs.f_type));
    lowest_open_ = 1;
    if (!push(report, std::move(root_fd), Identity{info.st_dev, info.st_ino})) {
        report.end(0);
        return 0;
    }
    int total = 0;
    while (!frames_.empty()) {
        Frame& frame = *frames_.back();
        const char* name = nullptr;
        unsigned char type = DT_UNKNOWN;
        if (!next_entry(frame, name, type)) {
            if (frames_.size() == 1)
                total = frame.count;
            pop(report);
            continue;
        }
        if (type == DT_DIR) {
            visit_folder(report, frame, name);
        } else if (!visit_file(report, frame, name, type)) {
            report.warning(WarnFindStopped());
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

bool FolderFinder::push(FolderReport& report, UniqueFd fd, const Identity& id) {
    if (open_now_ >= open_limit_) {
        while (lowest_open_ < frames_.size() && frames_[lowest_open_]->fd < 0)
            ++lowest_open_;
        if (lowest_open_ < frames_.size()) {
            read_ahead_and_close(*frames_[lowest_open_]);
            ++lowest_open_;
        }
    }
    DIR* dir = os().fdopendir(fd.get());
    if (!dir) {
        report.warning(WarnNoFolder(zstring(path_.c_str())));
        return false;
    }
    Frame* frame;
    if (spare_frames_.empty()) {
        frame = new Frame;
    } else {
        frame = spare_frames_.back();
        spare_frames_.pop_back();
    }
    frame->dir = dir;
    frame->fd = fd.release();
    frame->path_end = path_.size();
    frame->id = id;
    frames_.push_back(frame);
    ++folder_serial_;
    ancestors_.insert(id);
    ++open_now_;
    if (open_now_ > peak_open_)
        peak_open_ = open_now_;
    ++depth_;
    return true;
}

void FolderFinder::close_frame(Frame& frame) {
    if (frame.dir)
        os().closedir(frame.dir);
    else if (frame.fd >= 0)
        os().close(frame.fd);
    if (frame.dir || frame.fd >= 0)
        --open_now_;
    frame.dir = nullptr;
    frame.fd = -1;
}

void FolderFinder::pop(FolderReport& report) {
    Frame* frame = frames_.back();
    if (frames_.size() > 1) {
        Frame& parent = *frames_[frames_.size() - 2];
        if (parent.fd < 0 && !reopen_parent(frame->fd)) {
            // The way back is gone (the tree changed under the walk): the
            // rest of that folder is given up.
            parent.pending_at = parent.pending.size();
            report.warning(WarnNoFolder(zstring(path_.substr(0, parent.path_end).c_str())));
        }
    }
    const int count = frame->count;
    close_frame(*frame);
    ancestors_.erase(frame->id);
    path_.resize(frame->parent_end);
    folder_text_dirty_ = true;
    frames_.pop_back();
    ++folder_serial_;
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

bool FolderFinder::reopen_parent(int child_fd) {
    Frame& parent = *frames_[frames_.size() - 2];
    auto matches = [&](int fd) {
        struct stat info;
        return fd >= 0 && os().fstat(fd, &info) == 0 && info.st_dev == parent.id.device &&
               info.st_ino == parent.id.inode;
    };
    int fd =
        child_fd >= 0 ? os().openat(child_fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0) : -1;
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
    parent.fd = fd;
    ++open_now_;
    if (open_now_ > peak_open_)
        peak_open_ = open_now_;
    return true;
}

void FolderFinder::read_ahead_and_close(Frame& frame) {
    if (frame.dir) {
        for (;;) {
            const struct dirent* raw = os().readdir(frame.dir);
            if (!raw)
                break;
            if (is_dot_or_dot_dot(raw->d_name))
                continue;
            frame.pending += static_cast<char>(raw->d_type);
            frame.pending += raw->d_name;
            frame.pending += '\0';
        }
        frame.read_ahead = true;
    }
    close_frame(frame);
}

bool FolderFinder::next_entry(Frame& frame, const char*& name, unsigned char& type) {
    if (frame.read_ahead) {
        if (frame.pending_at >= frame.pending.size())
            return false;
        type = static_cast<unsigned char>(frame.pending[frame.pending_at]);
        name = frame.pending.c_str() + frame.pending_at + 1;
        frame.pending_at += 2 + std::strlen(name);
        return true;
    }
    for (;;) {
        const struct dirent* raw = os().readdir(frame.dir);
        if (!raw)
            return false;
        if (is_dot_or_dot_dot(raw->d_name))
            continue;
        name = raw->d_name;
        type = raw->d_type;
        return true;
    }
}

void FolderFinder::visit_folder(FolderReport& report, Frame& frame, const char* name) {
    const std::size_t before = path_.size();
    if (path_.empty() || path_.back() != '/')
        path_ += '/';
    path_ += name;
    folder_text_dirty_ = true;
    auto leave = [&] {
        path_.resize(before);
        folder_text_dirty_ = true;
    };
    int error = 0;
    UniqueFd child = open_child_folder(frame.fd, name, &error);
    if (!child.valid()) {
        // Gone, or replaced by a link, since it was listed: nothing to report.
        if (error != ENOENT && error != ENOTDIR && error != ELOOP)
            report.warning(WarnNoFolder(zstring(path_.c_str())));
        leave();
        return;
    }
    struct stat info;
    if (os().fstat(child.get(), &info) != 0) {
        report.warning(WarnNoFolder(zstring(path_.c_str())));
        leave();
        return;
    }
    const Identity id{info.st_dev, info.st_ino};
    if (ancestors_.count(id) != 0) {
        leave(); // a loop back to a folder the walk is inside
        return;
    }
    if (info.st_dev != frame.id.device && !root_on_pseudo_) {
        struct statfs fs;
        if (os().fstatfs(child.get(), &fs) == 0 &&
            is_pseudo_file_system(static_cast<long>(fs.f_type))) {
            leave();
            return;
        }
    }
    FindData folder_entry;
    folder_entry.name = name;
    folder_entry.kind = EntryKind::folder;
    describe_status(info, name, user_, times_, folder_entry);
    folder_entry.folder_fd = frame.fd;
    if (report.folder(folder_text(), folder_entry) != 1) {
        leave();
        return;
    }
    if (!push(report, std::move(child), id)) {
        leave();
        return;
    }
    frames_.back()->parent_end = before;
}

bool FolderFinder::open_regular(Frame& frame, const char* name) {
    return open_and_describe(frame.fd, name, user_, times_, entry_);
}

bool FolderFinder::visit_file(FolderReport& report, Frame& frame, const char* name,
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
    switch (entry_.kind) {
    case EntryKind::folder:
        visit_folder(report, frame, name);
        return true;
    case EntryKind::link_to_folder:
    case EntryKind::passed_over:
        return true;
    case EntryKind::file:
    case EntryKind::special:
        break;
    }
    entry_.folder_fd = frame.fd;
    entry_.folder_serial = folder_serial_;
    const int taken = report.file(folder_text(), entry_);
    if (entry_.file_fd >= 0) {
        if (!report.take_kept_file())
            os().close(entry_.file_fd);
        entry_.file_fd = -1;
    }
    if (!taken)
        return false;
    ++frame.count;
    return true;
}

const zstring& FolderFinder::folder_text() {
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

// ---- the search's report ----

namespace {

std::atomic<unsigned> forced_threads{0};

} // namespace

void set_search_threads(unsigned threads) {
    forced_threads.store(threads);
}

unsigned search_threads() {
    const unsigned forced = forced_threads.load();
    if (forced != 0)
        return forced;
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : std::min(cores, 8u);
}

// The folder a record in flight was found in: a duplicate of the walk's
// handle, closed when the last record of that folder is done with it.
struct PinnedFolder {
    int fd;
    zstring path;
    PinnedFolder(int fd_, const zstring& path_) : fd(fd_), path(path_) {}
    ~PinnedFolder() { os().close(fd); }
    PinnedFolder(const PinnedFolder&) = delete;
    PinnedFolder& operator=(const PinnedFolder&) = delete;
};

// The readers of a run and its window of records in flight. Records are
// numbered in walk order; record n is filled in place in slot n % capacity of
// the queue's batch, which the reader cannot see before it is published.
// filled_ records have been handed in, claimed_ taken by a reader (or settled
// on the walker), published_ committed to the queue. Only the walker hands in
// and publishes, so the queue keeps its one producer and its batch rule; a
// batch is only ever filled as far as its last slot, and the next one starts
// once the reader has drained it.
class _locator_report::Readers : private StopWaiter {
public:
    Readers(iFinito<NodeResult>& queue, const NodeSearchFilter& filter, ThreadFlags* flags,
            unsigned threads)
        : queue_(queue), flags_(flags), opens_(filter.reads_every_file()), jobs_(batch_capacity) {
        // Each record in flight may hold a folder handle.
        window_ = 1024;
        struct rlimit limit;
        if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
            window_ = static_cast<unsigned>(
                std::min<rlim_t>(window_, std::max<rlim_t>(16, limit.rlim_cur / 4)));
        published_ = queue_.count();
        filled_.store(published_);
        claimed_.store(published_);
        if (flags_)
            flags_->add_waiter(this);
        for (unsigned i = 0; i < threads; ++i)
            filters_.emplace_back(filter.clone());
        for (unsigned i = 0; i < threads; ++i)
            threads_.emplace_back([this, i] { read(*filters_[i]); });
    }

    ~Readers() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            quit_ = true;
        }
        work_.notify_all();
        for (std::thread& t : threads_)
            t.join();
        if (flags_)
            flags_->remove_waiter(this);
    }

    Readers(const Readers&) = delete;
    Readers& operator=(const Readers&) = delete;

    // Hands in a listed file (described == nullptr) or one the walker has
    // described (its open file, if any, is the reader's from here). 1 taken,
    // 0 on a stop, -1 when no folder handle is left.
    int hand_in(const zstring& folder, int folder_fd, unsigned serial, const char* name,
                unsigned char type, const FindData* described) {
        if (!room())
            return 0;
        if (!pinned_ || serial != pinned_serial_) {
            // A duplicate needs no lookup of the folder again; readers only
            // use it for calls relative to it, never its listing position.
            const int fd = os().dup(folder_fd);
            if (fd < 0)
                return -1;
            pinned_ = std::make_shared<PinnedFolder>(fd, folder);
            pinned_serial_ = serial;
        }
        const uint64_t n = filled_.load();
        Job& job = jobs_[n % batch_capacity];
        job.folder = pinned_;
        job.name = name;
        job.type = type;
        job.described = described != nullptr;
        job.file_fd = -1;
        if (described) {
            queue_.slot_at(slot_of(n)).fill(folder, *described);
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
        return 1;
    }

    // Settles a described record on the walker (no folder handle to spare
    // for a reader), in its place in the order. 0 on a stop.
    int settle(const zstring& folder, const FindData& entry, NodeSearchFilter& filter) {
        if (!room())
            return 0;
        const uint64_t n = filled_.load();
        Job& job = jobs_[n % batch_capacity];
        NodeResult& record = queue_.slot_at(slot_of(n));
        record.fill(folder, entry);
        record.set_verdict(filter.qualify(record) == 1 ? verdict_qualified : verdict_rejected);
        record.set_folder_fd(-1);
        record.set_file_fd(-1);
        job.record.store(n);
        job.state.store(settled);
        filled_.store(n + 1);
        publish();
        return 1;
    }

    // Publishes every record in flight, in order. false on a stop.
    bool flush() {
        while (published_ < filled_.load())
            if (!wait_for(filled_.load() - 1))
                return false;
        pinned_.reset();
        return true;
    }

private:
    static constexpr unsigned batch_capacity = iFinito<NodeResult>::batch_capacity;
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

    static unsigned slot_of(uint64_t n) { return static_cast<unsigned>(n % batch_capacity); }
    bool stopping() const { return flags_ && flags_->stop_requested(); }

    // Waits until record filled_ may be filled: the window has room and the
    // batch has its slot free. false on a stop.
    bool room() {
        const uint64_t n = filled_.load();
        if (n > published_ && slot_of(n) == 0) {
            // The batch is used up: all of it goes out before the next.
            if (!flush())
                return false;
        }
        if (slot_of(n) == 0 && !queue_.wait_while_full())
            return false;
        while (n - published_ >= window_)
            if (!wait_for(std::min<uint64_t>(published_ + window_ / 8, n - 1)))
                return false;
        return !stopping();
    }

    // Publishes the finished records at the front of the window.
    void publish() {
        const uint64_t filled = filled_.load();
        while (published_ < filled && jobs_[published_ % batch_capacity].state.load() != pending) {
            queue_.commit();
            ++published_;
        }
    }

    void wake_readers() {
        if (sleepers_.load() > 0) {
            { std::lock_guard<std::mutex> lock(mutex_); }
            work_.notify_all();
        }
    }

    // Waits until record n is done, then publishes what is ready. false on
    // a stop.
    bool wait_for(uint64_t n) {
        wake_readers();
        publish();
        Job& job = jobs_[n % batch_capacity];
        if (n >= published_ && job.state.load() == pending) {
            std::unique_lock<std::mutex> lock(mutex_);
            wanted_.store(n);
            walker_waiting_.store(true);
            first_done_.wait(lock, [&] { return job.state.load() != pending || stopping(); });
            walker_waiting_.store(false);
        }
        if (stopping())
            return false;
        publish();
        return true;
    }

    void read(NodeSearchFilter& filter) {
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

    // One reader at a time looks for new work a little while before it
    // sleeps: waking a sleeper costs the walker more than a record takes it,
    // and the walker hands in a record every few microseconds. true when
    // work came.
    bool poll() {
        bool expected = false;
        if (!polling_.compare_exchange_strong(expected, true))
            return false;
        bool found = false;
        for (unsigned round = 0; round < poll_rounds && !stopping(); ++round) {
            if (claimed_.load() < filled_.load()) {
                found = true;
                break;
            }
            std::this_thread::yield();
        }
        polling_.store(false);
        return found;
    }

    void work(uint64_t n, NodeSearchFilter& filter, const UserIdentity& user,
              LocalTimeCache& times) {
        Job& job = jobs_[n % batch_capacity];
        // Settled on the walker. Read in this order, a job the walker has
        // since given to a later record shows that record's number.
        if (job.state.load() != pending || job.record.load() != n)
            return;
        NodeResult& record = queue_.slot_at(slot_of(n));
        int file_fd = job.file_fd;
        uint8_t verdict = verdict_rejected;
        if (stopping()) {
            verdict = verdict_dropped; // after a stop the rest is only closed
        } else if (!job.described) {
            FindData entry;
            const char* name = job.name.c_str();
            entry.file_fd = -1;
            if (!(opens_ && job.type == DT_REG &&
                  open_and_describe(job.folder->fd, name, user, times, entry)) &&
                !describe_entry(job.folder->fd, name, user, times, entry))
                verdict = verdict_dropped; // vanished since it was listed
            // Replaced by a folder or a link since it was listed: as if it
            // had been gone.
            else if (entry.kind != EntryKind::file && entry.kind != EntryKind::special)
                verdict = verdict_dropped;
            file_fd = entry.file_fd;
            if (verdict != verdict_dropped) {
                entry.folder_fd = job.folder->fd;
                record.fill(job.folder->path, entry);
            }
        }
        if (verdict != verdict_dropped) {
            record.set_folder_fd(job.folder->fd);
            record.set_file_fd(file_fd);
            verdict = filter.qualify(record) == 1 ? verdict_qualified : verdict_rejected;
        }
        record.set_verdict(verdict);
        record.set_folder_fd(-1);
        record.set_file_fd(-1);
        if (file_fd >= 0)
            os().close(file_fd);
        job.folder.reset();
        job.state.store(done);
        // Both sides use sequentially consistent order: either the walker
        // sees the mark before it sleeps, or this sees that it sleeps.
        if (walker_waiting_.load() && wanted_.load() == n) {
            std::lock_guard<std::mutex> lock(mutex_);
            first_done_.notify_one();
        }
    }

    void wake_for_stop() override {
        { std::lock_guard<std::mutex> lock(mutex_); }
        first_done_.notify_all();
        work_.notify_all();
    }

    iFinito<NodeResult>& queue_;
    ThreadFlags* flags_;
    const bool opens_;      // the filter reads every file: readers open them
    std::vector<Job> jobs_; // job of record n: n % batch_capacity
    unsigned window_ = 0;
    std::atomic<uint64_t> filled_{0};      // written by the walker only
    std::atomic<uint64_t> claimed_{0};     // the next record a reader takes
    uint64_t published_ = 0;               // walker only
    std::shared_ptr<PinnedFolder> pinned_; // walker only: the folder of the last record handed in
    unsigned pinned_serial_ = 0;
    std::vector<std::unique_ptr<NodeSearchFilter>> filters_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable work_;       // readers wait for records
    std::condition_variable first_done_; // the walker waits for record wanted_
    bool quit_ = false;                  // guarded by mutex_
    std::atomic<unsigned> sleepers_{0};
    std::atomic<bool> polling_{false}; // a reader looks for work before it sleeps
    static constexpr unsigned poll_rounds = 256;
    std::atomic<uint64_t> wanted_{0};
    std::atomic<bool> walker_waiting_{false};
};

_locator_report::_locator_report(const NodeSearchFilter& filter, ThreadFlags* flags,
                                 unsigned threads)
    : flags_(flags), filter_(filter.clone()), queue_(flags), threads_(threads) {}

_locator_report::~_locator_report() {
    readers_.reset();
    queue_.mark_finished();
    delete filter_;
}

int _locator_report::begin() {
    queue_.mark_started();
    return 1;
}

void _locator_report::end(int) {
    if (readers_)
        readers_->flush();
}

void _locator_report::warning(const Warning&) {}

int _locator_report::folder(const zstring&, const FindData&) {
    return flags_ && flags_->stop_requested() ? 0 : 1;
}

void _locator_report::close_readers() {
    if (readers_)
        readers_->flush();
    readers_.reset();
}

_locator_report::Readers* _locator_report::readers() {
    if (!readers_ && threads_ >= 2)
        readers_ = std::make_unique<Readers>(queue_, *filter_, flags_, threads_);
    return readers_.get();
}

int _locator_report::file_listed(const zstring& folder, int folder_fd, unsigned serial,
                                 const char* name, unsigned char type) {
    if (flags_ && flags_->stop_requested())
        return 0;
    Readers* readers = this->readers();
    if (!readers)
        return -1;
    const int taken = readers->hand_in(folder, folder_fd, serial, name, type, nullptr);
    return taken < 0 ? -1 : taken; // no handle to spare: described by the walk
}

int _locator_report::file(const zstring& folder, const FindData& entry) {
    if (flags_ && flags_->stop_requested())
        return 0;
    if (readers_) {
        const int taken = readers_->hand_in(folder, entry.folder_fd, entry.folder_serial,
                                            entry.name, DT_UNKNOWN, &entry);
        if (taken >= 0) {
            if (taken == 1 && entry.file_fd >= 0)
                keep_file();
            return taken;
        }
        // No handle to spare for a reader: qualified here, in its place.
        return readers_->settle(folder, entry, *filter_);
    }
    if (!queue_.wait_while_full())
        return 0;
    // Filled and qualified in place: the slot is not visible to the consumer
    // before commit.
    NodeResult& record = queue_.slot();
    record.fill(folder, entry);
    record.set_verdict(filter_->qualify(record) == 1 ? verdict_qualified : verdict_rejected);
    record.set_folder_fd(-1);
    record.set_file_fd(-1);
    queue_.commit();
    return 1;
}

// ---- the walker thread ----

_locator_thread::_locator_thread(_locator_report* report, ThreadFlags* flags)
    : report_(report), flags_(flags) {
    flags_->running.store(1);
    thread_ = std::thread([this] { body(); });
}

_locator_thread::~_locator_thread() {
    join();
}

void _locator_thread::join() {
    if (thread_.joinable())
        thread_.join();
}

void _locator_thread::body() {
    FolderFinder finder;
    finder.set_open_files(report_->filter().reads_every_file());
    LocationList roots;
    report_->filter().get_locations(roots);
    for (unsigned i = 0; i < roots.count(); ++i) {
        if (terminated_.load() || flags_->stop_requested())
            break;
        // Exclude locations only act in the qualification.
        if (roots[i].status() != status_include)
            continue;
        zstring root;
        if (!walk_root_of(roots[i].path(), root))
            continue;
        UniqueFd fd = open_folder(root);
        if (!fd.valid())
            continue; // a root that cannot be entered is skipped silently
        finder.walk(*report_, root, std::move(fd));
    }
    report_->close_readers();
    report_->queue().mark_finished();
    flags_->running.store(0);
}
