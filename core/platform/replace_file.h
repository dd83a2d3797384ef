// SPDX-License-Identifier: MIT
// Replacing a file's whole content so that a failure at any point leaves the
// old file as it was and no partial file behind: the bytes go to a new file in
// the same folder, are flushed to the disk, and that file is renamed over the
// target. The new file is created with `create_mode` less the umask (0666
// unless said), or takes the mode of the file it replaces; when
// `create_mode` makes it executable, so is the replaced file for whoever may
// read it. A target that is a symbolic link
// is written through the link, so the link stays. Every step goes through
// the table of core/platform/os.h, so a test can make any one of them fail.
//
// Threads: any thread; no shared state.
#pragma once

#include <string>

#include "core/zstring.h"

// 1 when the target now holds exactly the bytes; 0 otherwise, with the errno
// value in `error` when the caller passes one.
int replace_file(const zstring& target, const std::string& bytes, int* error = nullptr,
                 unsigned create_mode = 0666);

// Reads a whole regular file (never a device or FIFO, which could block or
// never end) of at most `limit` bytes. 0 when it cannot be opened, is not a
// regular file, is larger than the limit or a read fails.
int read_whole_file(const zstring& path, std::string& bytes, unsigned long limit);
