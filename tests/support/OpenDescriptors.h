// SPDX-License-Identifier: MIT
// What a descriptor of the calling thread is open on, for tests whose
// replaced system calls act on some folders or files by name.
#pragma once

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

// The path `fd` is open on, as /proc/thread-self/fd tells it (a thread with a
// descriptor table of its own sees its own); empty when it cannot be read.
inline std::string path_of_descriptor(int fd) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/thread-self/fd/%d", fd);
    char target[PATH_MAX];
    const ssize_t n = readlink(link, target, sizeof target);
    return n > 0 ? std::string(target, static_cast<std::size_t>(n)) : std::string();
}
