// SPDX-License-Identifier: MIT
// TempTree: a fresh folder per test, removed at the end, with helpers to lay
// out files with given bytes and times.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

class TempTree {
public:
    TempTree();
    ~TempTree();
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::string& root() const { return root_; }
    // Full path of a name below the root ("a/b.txt").
    std::string path(const std::string& relative) const;
    // Creates the file and every missing folder on the way; returns its path.
    std::string file(const std::string& relative, const std::string& bytes = "");
    std::string folder(const std::string& relative);
    // Sets the last-write (and access) time of a path below the root.
    void set_mtime(const std::string& relative, std::time_t when);
    std::string read(const std::string& relative) const;

private:
    std::string root_;
};
