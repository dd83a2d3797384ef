// SPDX-License-Identifier: MIT
#include "engine/NodeResult.h"

#include "core/platform/files.h"

#include <cstring>

// Turns a path or a directory entry into a result record. Loading splits the path, describes the
// entry relative to its opened folder and fills the record only once that has succeeded, so a
// failure leaves it unchanged. NodeResult's own fill adds the walk's handles and listing flags,
// which copying does not carry over.
FileNode::~FileNode() = default;

void FileNode::fill(const zstring& folder, const ListedEntry& entry) {
    set_attributes(entry.attributes);
    set_online((entry.attributes & attribute::offline) ? 0 : 1);
    executable_ = entry.executable;
    // Keeps the low 32 bits only: 5368709120 bytes is stored here as 1073741824, while set_size
    // gets the full value.
    win_size_low_ = static_cast<uint32_t>(entry.size);
    const std::tm& t = entry.local_write_time;
    set_time(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    write_time_ = entry.write_time;
    set_size(entry.size);
    // The folder is already a full path without a drive: folder and name go
    // in as they are, which is what splitting folder + "/" + name gives.
    refill_path(folder);
    refill_name(entry.name, static_cast<unsigned>(std::strlen(entry.name)));
    if (!drive().empty())
        set_drive(zstring());
}

int FileNode::load(const zstring& file_path) {
    zstring folder;
    const char* text = file_path.c_str();
    const char* last_slash = nullptr;
    for (const char* p = text; *p; ++p)
        if (*p == '/')
            last_slash = p;
    zstring name;
    if (!last_slash) {
        if (!current_folder(folder))
            return 0;
        name = file_path;
    } else {
        const unsigned cut = static_cast<unsigned>(last_slash - text);
        // "/notes" cuts at 0 and keeps "/" as its folder; "a/b" gives "a", made absolute below.
        folder = cut == 0 ? zstring("/") : file_path.substr(0, cut);
        name = last_slash + 1;
        if (folder[0] != '/') {
            zstring here;
            if (!current_folder(here))
                return 0;
            folder = join_path(here, folder);
        }
    }
    UniqueFd dir = open_folder(folder);
    // A path that ends in "/" leaves the name empty and fails here.
    if (!dir.valid() || name.empty())
        return 0;
    static thread_local LocalTimeCache times;
    ListedEntry entry;
    if (!describe_entry(dir.get(), name, current_user(), times, entry))
        return 0;
    if (entry.kind == EntryKind::passed_over)
        return 0;
    // Not virtual: called on a NodeResult, this still runs FileNode's fill and leaves verdict and
    // handles alone.
    fill(folder, entry);
    return 1;
}

NodeResult::NodeResult(const NodeResult& other)
    : FileNode(other), verdict_(other.verdict_), read_error_(other.read_error_) {}

NodeResult& NodeResult::operator=(const NodeResult& other) {
    FileNode::operator=(other);
    verdict_ = other.verdict_;
    read_error_ = other.read_error_;
    return *this;
}

void NodeResult::set_not_searched(const zstring& full_path, int error) {
    *this = NodeResult();
    // Split as the walk names a file: the folder above and the last name, so
    // that full_path('/') gives the path back.
    const char* text = full_path.c_str();
    const char* slash = std::strrchr(text, '/');
    // With no slash, or nothing after the last one, as in "/", the whole text goes in as the path.
    if (!slash || slash[1] == 0) {
        set_path(full_path);
    } else {
        const unsigned cut = static_cast<unsigned>(slash - text);
        set_path(cut == 0 ? zstring("/") : full_path.substr(0, cut));
        set_name(zstring(slash + 1));
    }
    verdict_ = Verdict::not_searched;
    read_error_ = error;
    // The assignment above keeps this object's own handles, so they are cleared here.
    folder_fd_ = -1;
    set_file_fd(-1);
}

NodeResult::~NodeResult() = default;

void NodeResult::fill(const zstring& folder, const ListedEntry& entry) {
    FileNode::fill(folder, entry);
    read_error_ = 0;
    folder_fd_ = entry.folder_fd;
    listed_regular_ = entry.listed_regular;
    from_listing_ = entry.from_listing;
    // Cleared so that a record filled again from its status does not still ask for it.
    needs_status_ = false;
    set_file_fd(entry.file_fd);
}
