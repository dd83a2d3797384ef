// SPDX-License-Identifier: MIT
// FolderWalker: the folder walker.
//
// FolderWalker walks a folder tree depth first and reports every entry to a
// WalkVisitor: the entries of each folder in the order the file system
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
//
// Folders are listed with getdents64 into the walk's own buffers. With
// listers (set_listers), helper threads open and list the folders ahead of
// the walk, most urgent first (a shared stack: each listed folder's
// sub-folders go on top, so the helpers follow the walk's own depth-first
// order), while the walk itself still visits every entry in the order of one
// thread, takes each sub-folder's listing when it gets there (listing it
// itself if no helper has begun it, waiting if one is at it), and makes every
// decision (report calls, loops, pseudo file systems, warnings) as before. A
// listing ahead holds its folder's handle; their number is bounded by the
// descriptor budget, so a slow walk never piles them up.
#pragma once

#include "core/zstring.h"
#include "engine/FolderListing.h"
#include "engine/ListedEntry.h"

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stop_token>
#include <string>
#include <unordered_set>
#include <vector>

class FolderListerPool;

class WalkWarning {
public:
    explicit WalkWarning(const zstring& message, const zstring& path = zstring(), int error = 0)
        : message_(message), path_(path), error_(error) {}
    virtual ~WalkWarning() = default;
    const zstring& message() const { return message_; }
    // What could not be searched (a full path) and the errno value that said
    // why; empty and 0 for a warning about no path.
    const zstring& path() const { return path_; }
    int error() const { return error_; }

private:
    zstring message_;
    zstring path_;
    int error_;
};

// A folder that could not be entered or listed, and the system's reason.
class FolderUnreadableWarning : public WalkWarning {
public:
    FolderUnreadableWarning(const zstring& folder, int error);
};

// An entry of a listed folder whose status could not be read or that could
// not be opened, and the system's reason.
class EntryUnreadableWarning : public WalkWarning {
public:
    EntryUnreadableWarning(const zstring& path, int error);
};

// A folder whose listing was cut short by a stop.
class WalkStoppedWarning : public WalkWarning {
public:
    WalkStoppedWarning();
};

// What a callback tells the walk to do next; each callback says which of
// these it may give and what they mean there.
enum class WalkStep {
    go_on, // carry on as usual
    skip,  // leave this entry out and carry on
    stop,  // stop: the walk does not start, or the listing of this folder ends
    taken, // the report took the entry as it is; the walk counts it and carries on
};

// The walk's callbacks. The defaults take every entry and ignore warnings.
class WalkVisitor {
public:
    virtual ~WalkVisitor() = default;
    // The walk ran out of descriptors: the report closes what it can spare
    // (handles it holds for files in flight) and says whether it did; the
    // walk then tries again. The default has nothing to give back.
    virtual bool give_back_handles();
    // Called when a walk starts: go_on, or stop to cancel it. The default
    // remembers the current folder in saved_folder (the walk itself never
    // changes it) and stops when it cannot.
    virtual WalkStep begin();
    virtual void end(int count);
    virtual void warning(const WalkWarning& warning);
    // A file (anything that is not a folder) in `folder`: go_on when the
    // report took it (the walk counts it; taken says the same), skip when it
    // left it out, stop to end the listing of that folder (a stop request).
    virtual WalkStep file(const zstring& folder, const ListedEntry& entry);
    // A sub-folder about to be entered: go_on descends into it, skip (or
    // stop) leaves it out.
    virtual WalkStep folder(const zstring& path, const ListedEntry& entry);

    // A file listed with a type that is neither a folder nor a link, or a
    // link (DT_LNK), before the walk asks for its status: taken when the
    // report takes it as it is (it then describes the entry itself, relative
    // to `folder->fd`; it may keep `folder`, which holds the folder open, as
    // long as it likes; a link by its target, passing over a link to a
    // folder as the walk does), skip to
    // leave it out uncounted, stop to end the listing, go_on to have it
    // described and reported through file() as usual (the default).
    // `serial` changes whenever the walk moves to another folder.
    virtual WalkStep file_listed(const zstring& folder,
                                 const std::shared_ptr<FolderHandle>& folder_handle,
                                 unsigned serial, const char* name, unsigned char type);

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

class FolderWalker {
public:
    // Folder handles kept open at most (the root's included; one more for a
    // moment while the walk steps back into a closed folder); deeper levels
    // are closed and reopened as the walk needs them. 0 takes a quarter of
    // the descriptor budget, at most default_open_folders.
    static constexpr unsigned default_open_folders = 128;

    explicit FolderWalker(unsigned open_folders = 0);
    ~FolderWalker();
    FolderWalker(const FolderWalker&) = delete;
    FolderWalker& operator=(const FolderWalker&) = delete;

    // Walks the folder `root` (a full path) and everything below it; the
    // number of files the report took. A root that cannot be listed gives
    // FolderUnreadableWarning and 0.
    int walk(WalkVisitor& report, const zstring& root);
    // The same on a root already open as `root_fd` (taken over).
    int walk(WalkVisitor& report, const zstring& root, UniqueFd root_fd);

    // Regular files are opened by the walk and handed over open (see
    // ListedEntry::file_fd).
    void set_open_files(bool on) { open_files_ = on; }
    // Helper threads that list folders ahead of the walk (0: none, the
    // default). They start as work appears.
    void set_listers(unsigned listers) { listers_ = listers; }
    // The listers also read the status of each file they list, and the walk
    // reports it through file() as described (for reports that ask no more
    // of a file than its status). Not with set_open_files.
    void set_describe_ahead(bool on) { describe_ahead_ = on; }
    // With describe_ahead, a folder of `big_folder` files or more has their
    // statuses read in slices of `slice` entries, shared among the listers and
    // the walk; smaller ones are described whole by their lister. Before the
    // first walk.
    void set_status_slices(uint32_t slice, std::size_t big_folder) {
        slice_ = slice;
        big_folder_ = big_folder;
    }

    // Ends the walk's waits for its helpers (a listing or a status slice
    // one of them is at) when a stop comes; the walk then unwinds as for a
    // file the report stopped at. Before the first walk.
    void set_stop(std::stop_token stop) { stop_ = std::move(stop); }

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
    bool push(WalkVisitor& report, UniqueFd fd, const Identity& id, std::vector<uint32_t> key);
    void pop(WalkVisitor& report);
    bool next_entry(Frame& frame, const char*& name, unsigned char& type);
    Frame& enter(std::shared_ptr<FolderHandle> handle, const Identity& id);
    void push_listed(FolderListing& listing, const Identity& id);
    void read_all(Frame& frame);
    void read_ahead_and_close(Frame& frame);
    bool reopen_parent(WalkVisitor& report, int child_fd);
    bool free_a_handle(WalkVisitor& report);
    bool visit_folder(WalkVisitor& report, Frame& frame, const char* name,
                      std::shared_ptr<FolderListing> ahead);
    bool visit_file(WalkVisitor& report, Frame& frame, const char* name, unsigned char type);
    bool open_regular(Frame& frame, const char* name);
    bool visit_described(WalkVisitor& report, Frame& frame, ListedEntry& entry);
    // Reports an entry whose status could not be read; true: the walk goes on.
    bool entry_unreadable(WalkVisitor& report, const char* name, int error);
    bool report_entry(WalkVisitor& report, Frame& frame, ListedEntry& entry);
    const zstring& folder_text();
    void close_frame(Frame& frame, bool now = false);

    unsigned open_limit_;
    unsigned folder_serial_ = 0; // changes with the folder the walk is in
    int depth_ = 0;
    int last_count_ = 0;
    unsigned open_now_ = 0;
    unsigned peak_open_ = 0;
    // The open folders, innermost last; frames are reused through the spare
    // list so a deep walk does not allocate at every folder.
    std::vector<std::unique_ptr<Frame>> frames_;
    std::vector<std::unique_ptr<Frame>> spare_frames_;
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
    bool one_call_open_ = false; // listed regular files are opened in one call
    unsigned listers_ = 0;
    uint32_t walks_ = 0; // walks so far: the first part of every listing's place
    bool describe_ahead_ = false;
    uint32_t slice_ = default_status_slice;
    std::size_t big_folder_ = default_big_folder;
    std::unique_ptr<FolderListerPool> pool_; // from the first sub-folder of a walk with listers
    std::stop_token stop_;
    UserIdentity user_;
    LocalTimeCache times_;
    ListedEntry entry_;
};

// Opens the file `name` in `folder_fd`, which its listing types as a regular
// file, for reading and describes it from the open descriptor (its file_fd,
// owned by the caller). false when it is no regular file or cannot be opened.
// `one_call`: opened by name in one call (open_listed_file, where
// hardlinks_protected() holds), else through a bare handle first.
bool open_and_describe(int folder_fd, const char* name, const UserIdentity& user,
                       LocalTimeCache& times, ListedEntry& out, bool one_call);
