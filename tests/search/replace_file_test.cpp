// SPDX-License-Identifier: MIT
#include "search/ReplaceFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/TempTree.h"

// Checks replace_file and read_whole_file in a temporary folder: their results, the bytes left on
// disk and what a refusal leaves behind.
TEST(ReplaceFile, RelativeAndFullNames) {
    TempTree tree;
    const std::string before = std::filesystem::current_path();
    std::filesystem::current_path(tree.root());
    int error = 0;
    // The length 3 keeps the byte after the NUL. Checks up to the switch back use EXPECT, so a
    // failure cannot leave the process in this folder.
    EXPECT_EQ(replace_file("plain.txt", std::string("a\0b", 3), &error), 1);
    tree.folder("sub");
    EXPECT_EQ(replace_file("sub/inner.txt", "", &error), 1);
    std::filesystem::current_path(before);
    EXPECT_EQ(tree.read("plain.txt"), std::string("a\0b", 3));
    EXPECT_EQ(tree.read("sub/inner.txt"), "");

    EXPECT_EQ(replace_file(tree.path("missing/x.txt").c_str(), "x", &error), 0);
    EXPECT_EQ(error, ENOENT);
    // The root holds plain.txt and sub, so the failed write created neither the missing folder nor
    // a leftover file there.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tree.root()), {}), 2);
}

TEST(ReadWholeFile, LimitAndKinds) {
    TempTree tree;
    const std::string path = tree.file("ten", "0123456789");
    std::string bytes = "kept";
    EXPECT_EQ(read_whole_file(path.c_str(), bytes, 10), 1);
    EXPECT_EQ(bytes, "0123456789");
    bytes = "kept";
    EXPECT_EQ(read_whole_file(path.c_str(), bytes, 9), 0);
    EXPECT_EQ(read_whole_file(tree.root().c_str(), bytes, 100), 0);
    EXPECT_EQ(read_whole_file(tree.path("missing").c_str(), bytes, 100), 0);
    EXPECT_EQ(bytes, "kept");
}
