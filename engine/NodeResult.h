// SPDX-License-Identifier: MIT
// The result records of a search run. FileNode is a Node that fills itself
// from the file system; NodeResult adds the verdict of the qualification.
// Built on the walker thread, qualified there, handed to the consumer through
// the queue; plain values otherwise (one thread at a time).
#pragma once

#include "engine/ListedEntry.h"
#include "search/Node.h"

#include <cstdint>
#include <ctime>

class FileNode : public Node {
public:
    FileNode() = default;
    FileNode(const FileNode&) = default;
    FileNode& operator=(const FileNode&) = default;
    ~FileNode() override;

    // Fills the record from the file at the path: 1, or 0 (record unchanged)
    // when there is no such file. A path without "/" lies in the current
    // folder. A link is described as the walker describes it.
    int load(const zstring& file_path) override;

    // Fills the record from a directory entry found in `folder` (a full path,
    // "/" for the root).
    void fill(const zstring& folder, const ListedEntry& entry);

    uint32_t win_reserved() const { return win_reserved_; }
    uint32_t win_size_low() const { return win_size_low_; }
    // A regular file with an execute bit, when its status was read.
    bool executable() const { return executable_; }
    void set_executable(bool executable) { executable_ = executable; }
    // The last-write time in calendar seconds, as the entry gave it (the
    // node's own fields hold it in local time).
    std::time_t write_time() const { return write_time_; }
    void set_write_time(std::time_t when) { write_time_ = when; }

private:
    uint32_t win_reserved_ = 0;
    uint32_t win_size_low_ = 0;
    bool executable_ = false;
    std::time_t write_time_ = 0;
};

enum class Verdict : uint8_t {
    none = 0,
    qualified = 1,
    rejected = 2,
    // Gone from the folder (or no longer a file) by the time it was described:
    // holds its place in the queue, and the run passes it by.
    dropped = 3,
    // No file: a root or folder that could not be searched, in its place in
    // the walk; its path and name say which, read_error() why.
    not_searched = 4,
};

class NodeResult : public FileNode {
public:
    NodeResult() = default;
    NodeResult(const NodeResult& other);
    // Copies the verdict and every Node field; the entry's folder handle is
    // not carried over (it is valid only while the walker reports the entry).
    NodeResult& operator=(const NodeResult& other);
    ~NodeResult() override;

    void fill(const zstring& folder, const ListedEntry& entry);

    Verdict verdict() const { return verdict_; }
    void set_verdict(Verdict verdict) { verdict_ = verdict; }

    // The errno value of an open or read of the file that failed while it
    // was qualified (0: none), or why a not-searched folder was not.
    // Qualification notes it on a record it only reads, hence const.
    int read_error() const { return read_error_; }
    void note_read_error(int error) const { read_error_ = error; }
    // A record for a root or folder that could not be searched.
    void set_not_searched(const zstring& full_path, int error);

    // The folder handle and name the record was found with, for reading the
    // file relative to its folder; -1 when the record did not come from a walk.
    int folder_fd() const { return folder_fd_; }
    void set_folder_fd(int fd) { folder_fd_ = fd; }
    // The file itself, already open, when the walk opened it; -1 otherwise.
    // Not owned; valid only while the walker reports the entry.
    int file_fd() const { return file_fd_; }
    void set_file_fd(int fd) {
        file_fd_ = fd;
        file_moved_ = false;
    }
    // Whether a test has read from file_fd (the next one starts over).
    bool file_moved() const { return file_moved_; }
    // Its listing typed it a regular file (see ListedEntry::listed_regular).
    bool listed_regular() const { return listed_regular_; }
    void mark_file_moved() const { file_moved_ = true; }
    // Its listing alone described it (see ListedEntry::from_listing).
    bool from_listing() const { return from_listing_; }
    // A test could not open a record its listing alone described: gone,
    // replaced or unreadable since, which only its status tells apart (see
    // qualify_walk_record). Qualification marks a record it only reads.
    bool needs_status() const { return needs_status_; }
    void mark_needs_status() const { needs_status_ = from_listing_; }

private:
    Verdict verdict_ = Verdict::none;
    mutable int read_error_ = 0;
    int folder_fd_ = -1;
    int file_fd_ = -1;
    mutable bool file_moved_ = false;
    bool listed_regular_ = false;
    bool from_listing_ = false;
    mutable bool needs_status_ = false;
};
