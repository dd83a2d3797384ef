// SPDX-License-Identifier: MIT
#include "engine/FolderWalker.h"

#include "core/platform/os.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

// ---- warnings ----

WarnNoFolder::WarnNoFolder(const zstring& folder, int error)
    : Warning(zstring("WARNING: Folder ") + folder + " not found!", folder, error) {}

WarnFindStopped::WarnFindStopped() : Warning("WARNING: Folder recusrion stopped.") {}

// ---- the plain report ----

int FolderReport::begin() {
    return current_folder(saved_folder_);
}

void FolderReport::end(int) {}

bool FolderReport::give_back_handles() {
    return false;
}

void FolderReport::warning(const Warning&) {}

int FolderReport::file(const zstring&, const FindData&) {
    return 1;
}

int FolderReport::file_listed(const zstring&, int, unsigned, const char*, unsigned char) {
    return -1;
}

int FolderReport::folder(const zstring&, const FindData&) {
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

// Listed types that are files for certain: no status is needed to know that
// the entry is no folder.
bool is_plain_file_type(unsigned char type) {
    return type == DT_REG || type == DT_FIFO || type == DT_SOCK || type == DT_CHR || type == DT_BLK;
}

} // namespace

// Opens the regular file `name` for reading and describes it from the open
// descriptor (its file_fd, owned by the caller). false when it is no regular
// file or cannot be opened.
bool open_and_describe(int folder_fd, const char* name, const UserIdentity& user,
                       LocalTimeCache& times, FindData& out) {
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

FolderFinder::FolderFinder(unsigned open_folders) {
    if (open_folders == 0)
        open_folders = std::min(default_open_folders, descriptor_budget() / 4);
    open_limit_ = open_folders < 2 ? 2 : open_folders;
}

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
        report.warning(WarnNoFolder(root, root_fd.valid() ? errno : ENOENT));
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
        report.warning(WarnNoFolder(zstring(path_.c_str()), errno));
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
        if (parent.fd < 0 && !reopen_parent(report, frame->fd)) {
            // The way back is gone (the tree changed under the walk): the
            // rest of that folder is given up.
            parent.pending_at = parent.pending.size();
            report.warning(WarnNoFolder(zstring(path_.substr(0, parent.path_end).c_str()), errno));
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

// Out of descriptors: the lowest folder still open below the current one is
// read ahead and closed, or else the report gives back what it holds.
bool FolderFinder::free_a_handle(FolderReport& report) {
    const std::size_t top = frames_.size() - 1;
    while (lowest_open_ < top && frames_[lowest_open_]->fd < 0)
        ++lowest_open_;
    if (lowest_open_ < top) {
        read_ahead_and_close(*frames_[lowest_open_]);
        ++lowest_open_;
        return true;
    }
    return report.give_back_handles();
}

namespace {

bool out_of_descriptors(int error) {
    return error == EMFILE || error == ENFILE;
}

} // namespace

bool FolderFinder::reopen_parent(FolderReport& report, int child_fd) {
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
    // Never a subtree lost for want of a descriptor: free one and retry.
    while (!child.valid() && out_of_descriptors(error) && free_a_handle(report))
        child = open_child_folder(frame.fd, name, &error);
    if (!child.valid()) {
        // Gone, or replaced by a link, since it was listed: nothing to report.
        if (error != ENOENT && error != ENOTDIR && error != ELOOP)
            report.warning(WarnNoFolder(zstring(path_.c_str()), error));
        leave();
        return;
    }
    struct stat info;
    if (os().fstat(child.get(), &info) != 0) {
        report.warning(WarnNoFolder(zstring(path_.c_str()), errno));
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
