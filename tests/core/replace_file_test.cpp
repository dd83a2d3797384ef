// SPDX-License-Identifier: MIT
#include "core/platform/replace_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "core/platform/os.h"
#include "tests/support/TempTree.h"

// Replaces files in temporary trees and checks the content, the mode, the reported error and what
// else is left in the folder. The fault test copies the call table, lets a row swap in failing
// calls, and installs the copy just for the one replace_file call; the lambdas reach the real
// calls and their counters through the global fault, which is reset for every row. The last test
// covers reading a whole file under a size limit.
TEST(ReplaceFile, RelativeAndFullNames) {
    TempTree tree;
    const std::string before = std::filesystem::current_path();
    // The current folder belongs to the whole process, so it is put back before the results are
    // read and before the tree goes away.
    std::filesystem::current_path(tree.root());
    int error = 0;
    // The explicit length keeps the zero byte inside the content; a plain literal would end at
    // "a".
    EXPECT_EQ(replace_file("plain.txt", std::string("a\0b", 3), &error), 1);
    tree.folder("sub");
    EXPECT_EQ(replace_file("sub/inner.txt", "", &error), 1);
    std::filesystem::current_path(before);
    EXPECT_EQ(tree.read("plain.txt"), std::string("a\0b", 3));
    EXPECT_EQ(tree.read("sub/inner.txt"), "");

    EXPECT_EQ(replace_file(tree.path("missing/x.txt").c_str(), "x", &error), 0);
    EXPECT_EQ(error, ENOENT);
    // Just plain.txt and sub remain: the failed call neither made the missing folder nor left a
    // temporary file at the top.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tree.root()), {}), 2);
}

namespace {

// What the replaced calls see: the real table, and counts that let a row fail
// one particular call.
struct FaultState {
    OsCalls real;
    int writes = 0;
    int fsyncs = 0;
    // Starts at -1, which no open descriptor equals, so closes before the first write pass through
    // normally.
    int written_fd = -1;
};
// Global because the replaced calls are plain function pointers and cannot carry state of their
// own.
FaultState fault;

std::vector<std::string> names_in(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    return names;
}

} // namespace

TEST(ReplaceFile, AFailedStepKeepsTheOldFileAndLeavesNoTemporary) {
    struct Row {
        const char* name;
        void (*arm)(OsCalls& calls);
        int result;
        int error;           // what the caller sees (0: not set)
        const char* content; // of the target afterwards
    };
    const Row rows[] = {
        {"a short write, then a full disk",
         [](OsCalls& c) {
             // Of the 11 bytes the first call takes 11 / 2 = 5. The writer must come back for the
             // other 6, and that second call finds the disk full.
             c.write = [](int fd, const void* data, std::size_t size) -> ssize_t {
                 if (fault.writes++ == 0)
                     return fault.real.write(fd, data, size / 2);
                 errno = ENOSPC;
                 return -1;
             };
         },
         0, ENOSPC, "old"},
        {"a write that writes nothing and says nothing",
         [](OsCalls& c) {
             // Repeating a write that returns 0 could go on for ever, so it has to count as a
             // failure. As the call set no error of its own, the stale EEXIST must not be passed
             // on, and EIO is reported.
             c.write = [](int, const void*, std::size_t) -> ssize_t {
                 errno = EEXIST; // left over from something else
                 return 0;
             };
         },
         0, EIO, "old"},
        {"the old mode cannot be set",
         [](OsCalls& c) {
             c.fchmod = [](int, mode_t) {
                 errno = EPERM;
                 return -1;
             };
         },
         0, EPERM, "old"},
        {"fsync of the new file fails",
         [](OsCalls& c) {
             c.fsync = [](int) {
                 errno = EIO;
                 return -1;
             };
         },
         0, EIO, "old"},
        {"closing the new file fails",
         [](OsCalls& c) {
             // Notes which descriptor received the content, so that the close below fails for that
             // one and not for others such as the folder's.
             c.write = [](int fd, const void* data, std::size_t size) {
                 fault.written_fd = fd;
                 return fault.real.write(fd, data, size);
             };
             c.close = [](int fd) {
                 // The descriptor is really closed even where a failure is reported, so the row
                 // does not leak one.
                 const int closed = fault.real.close(fd);
                 if (fd != fault.written_fd)
                     return closed;
                 errno = EDQUOT;
                 return -1;
             };
         },
         0, EDQUOT, "old"},
        {"rename fails",
         [](OsCalls& c) {
             c.rename = [](const char*, const char*) {
                 errno = EXDEV;
                 return -1;
             };
         },
         0, EXDEV, "old"},
        {"fsync of the folder fails after the rename",
         [](OsCalls& c) {
             c.fsync = [](int fd) {
                 // The first fsync is the new file's and goes through; the next is the folder's,
                 // after the rename. By then the new content is in place, so the call still
                 // reports success and sets no error.
                 if (fault.fsyncs++ == 0)
                     return fault.real.fsync(fd);
                 errno = EINVAL;
                 return -1;
             };
         },
         1, 0, "new content"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempTree tree;
        const std::string target = tree.file("target", "old");
        fault = FaultState{};
        // Taken before the faulty table is installed, so that forwarding through fault.real does
        // not lead back into the replaced calls.
        fault.real = os();
        OsCalls calls = fault.real;
        row.arm(calls);
        int error = 0;
        int result = -1;
        {
            // The inner block ends the replacement before the checks and the removal of the tree,
            // which need working calls.
            ScopedOsCalls scoped(calls);
            result = replace_file(target.c_str(), "new content", &error);
        }
        EXPECT_EQ(result, row.result);
        EXPECT_EQ(error, row.error);
        EXPECT_EQ(tree.read("target"), row.content);
        EXPECT_EQ(names_in(tree.root()), std::vector<std::string>{"target"});
    }
}

TEST(ReplaceFile, TakesTheModeOfTheFileItReplaces) {
    TempTree tree;
    const std::string target = tree.file("target", "old");
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    EXPECT_EQ(replace_file(target.c_str(), "new", nullptr), 1);
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    // Made executable for whoever may read it.
    EXPECT_EQ(replace_file(target.c_str(), "#!/bin/sh\n", nullptr, 0755), 1);
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    // Of the 0755 asked for, the execute bits go just where the old 0640 allows reading: 6 becomes
    // 7, 4 becomes 5, and 0 stays 0. Others gain nothing.
    EXPECT_EQ(info.st_mode & 07777, 0750u);
}

TEST(ReadWholeFile, LimitAndKinds) {
    TempTree tree;
    const std::string path = tree.file("ten", "0123456789");
    std::string bytes = "kept";
    EXPECT_EQ(read_whole_file(path.c_str(), bytes, 10), 1);
    EXPECT_EQ(bytes, "0123456789");
    bytes = "kept";
    // The limit is inclusive: ten bytes pass with 10, while 9 refuses the file as a whole instead
    // of cutting it. This and the next two failures must leave bytes as it was.
    EXPECT_EQ(read_whole_file(path.c_str(), bytes, 9), 0);
    EXPECT_EQ(read_whole_file(tree.root().c_str(), bytes, 100), 0);
    EXPECT_EQ(read_whole_file(tree.path("missing").c_str(), bytes, 100), 0);
    EXPECT_EQ(bytes, "kept");
}
