// SPDX-License-Identifier: MIT
// DeepChain: a chain of nested folders deeper than any path may be long.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

// Builds `levels` nested folders "d" below root, with a file "f" every
// `file_every` levels and "leaf" at the bottom, through handles (the paths
// pass PATH_MAX). Removed the same way by the destructor.
class DeepChain {
public:
    DeepChain(const std::string& root, int levels, int file_every) : root_(root), levels_(levels) {
        int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY);
        for (int i = 0; i < levels; ++i) {
            if (i % file_every == 0)
                close(openat(fd, "f", O_CREAT | O_WRONLY, 0600));
            mkdirat(fd, "d", 0700);
            const int next = openat(fd, "d", O_RDONLY | O_DIRECTORY);
            close(fd);
            fd = next;
        }
        close(openat(fd, "leaf", O_CREAT | O_WRONLY, 0600));
        close(fd);
    }
    ~DeepChain() {
        int fd = open(root_.c_str(), O_RDONLY | O_DIRECTORY);
        for (int i = 0; i < levels_; ++i) {
            const int next = openat(fd, "d", O_RDONLY | O_DIRECTORY);
            close(fd);
            fd = next;
        }
        unlinkat(fd, "leaf", 0);
        for (int i = 0; i < levels_; ++i) {
            const int up = openat(fd, "..", O_RDONLY | O_DIRECTORY);
            close(fd);
            fd = up;
            unlinkat(fd, "d", AT_REMOVEDIR);
            unlinkat(fd, "f", 0);
        }
        close(fd);
    }

private:
    std::string root_;
    int levels_;
};
