// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include "core/platform/spawn.h"
#include "tests/support/TempTree.h"

namespace {

// Waits for a file the started program makes (it runs on its own).
bool appears(const std::string& path) {
    // Up to 1000 rounds of 10 ms, about ten seconds in all. Success means just that the name
    // exists; the content may still be on its way.
    for (int i = 0; i < 1000; ++i) {
        struct stat info {};
        if (stat(path.c_str(), &info) == 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

} // namespace

// Every argument reaches the program as its bytes: none is split, none is
// read by a shell, a name that is not UTF-8 stays as it is.
TEST(StartDetached, ArgumentsArriveAsTheirBytes) {
    TempTree tree;
    // Holds blanks, quotes, a command separator and two forms of command substitution, plus a byte
    // that is not valid UTF-8. Split or read by a shell, it would no longer name the source file
    // and the copy would fail.
    const std::string odd = tree.file("bad\xff name; $(touch pwned) `x` 'q'.txt", "data");
    const std::string copy = tree.path("copy of it");
    // The "--" ends cp's options, so what follows is taken as names.
    ASSERT_EQ(start_detached("cp", {"--", odd, copy}), 1);
    ASSERT_TRUE(appears(copy));
    // cp creates the file before it fills it, so the content gets up to another second to arrive.
    for (int i = 0; i < 100 && tree.read("copy of it") != "data"; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(tree.read("copy of it"), "data");
    struct stat info {};
    EXPECT_NE(stat(tree.path("pwned").c_str(), &info), 0);
}

TEST(StartDetached, AProgramThatCannotRunIsReported) {
    TempTree tree;
    const std::string not_executable = tree.file("plain.sh", "#!/bin/sh\n");
    const std::string no_interpreter = tree.file("broken", "not a program\n");
    // With the execute bit set the permission check passes, and the start fails on the format
    // instead: ENOEXEC rather than EACCES.
    chmod(no_interpreter.c_str(), 0755);
    const struct {
        const char* name;
        std::string program;
        int error;
    } rows[] = {
        {"not on PATH", "quindle-no-such-program", ENOENT},
        {"no such path", tree.path("missing"), ENOENT},
        {"not executable", not_executable, EACCES},
        {"a folder", tree.root(), EACCES},
        {"not a format the system runs", no_interpreter, ENOEXEC},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        int error = 0;
        // The failure must come back from this very call, although a started program runs on its
        // own.
        EXPECT_EQ(start_detached(row.program, {}, &error), 0);
        EXPECT_EQ(error, row.error);
    }
}

TEST(FindExecutable, LooksOnPathOnlyForABareName) {
    // Where sh lies depends on PATH, so just a non-empty answer is asked for. A name with a slash
    // comes back as given.
    EXPECT_EQ(find_executable("sh").empty(), false);
    EXPECT_EQ(find_executable("/bin/sh"), "/bin/sh");
    EXPECT_EQ(find_executable(""), "");
    EXPECT_EQ(find_executable("quindle-no-such-program"), "");
}
