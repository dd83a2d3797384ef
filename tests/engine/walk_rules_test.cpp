// SPDX-License-Identifier: MIT
// The folders a walk leaves out beyond its locations: excluded with their
// sub-folders, skipped by name, on another file system than their root.
#include "core/platform/os.h"
#include "engine/DefinitionFilter.h"
#include "engine/FolderRules.h"
#include "engine/SearchSession.h"
#include "tests/support/Definition.h"
#include "tests/support/FoundFiles.h"
#include "tests/support/OpenDescriptors.h"
#include "tests/support/RecordingReceiver.h"
#include "tests/support/TempTree.h"
#include "tests/support/TestRun.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Folders whose path holds "/mnt" report another device than the rest.
OsCalls other_device_below_mnt() {
    // Starting from the current table leaves all other calls as they are. The replacements forward
    // to real_os_calls(), since os() would lead back to them once this table is installed.
    OsCalls calls = os();
    calls.fstat = [](int fd, struct stat* info) {
        const int result = real_os_calls().fstat(fd, info);
        // A failed call leaves no status to change. The tree's own root must not have "/mnt" in
        // its path, or root and sub-folders would all move to the same device and no border would
        // be left to find.
        if (result == 0 && S_ISDIR(info->st_mode) &&
            path_of_descriptor(fd).find("/mnt") != std::string::npos)
            info->st_dev += 1;
        return result;
    };
    calls.fstatat = [](int dir_fd, const char* path, struct stat* info, int flags) {
        const int result = real_os_calls().fstatat(dir_fd, path, info, flags);
        // The path is tested as given, without resolving dir_fd: a bare "mnt" keeps its device
        // here and shows the other one only through fstat on the opened folder.
        if (result == 0 && S_ISDIR(info->st_mode) && std::strstr(path, "/mnt"))
            info->st_dev += 1;
        return result;
    };
    return calls;
}

} // namespace

TEST(WalkRules, FoldersLeftOut) {
    TempTree tree;
    // "cache" beside "Cache" needs a file system that tells case apart.
    for (const char* f :
         {"top.txt", "cache/a.txt", "cache/deep/b.txt", "Cache/c.txt", "src/.git/objects/d",
          "src/main.c", "src/GIT/e", ".GIT/f", "mnt/g.txt", "mnt/sub/h.txt", "keep/.gitignore"})
        tree.file(f, "x");
    const std::string root = tree.root();
    struct Row {
        const char* name;
        std::vector<const char*> below; // excluded with their sub-folders
        std::vector<const char*> skip;  // folder name masks
        bool one_file_system;
        std::vector<std::string> expected;
    };
    // Kept in byte order, with paths relative to the root, because the comparison with the found
    // files below is by position as well as by name.
    const std::vector<std::string> all = {
        ".GIT/f",          "Cache/c.txt", "cache/a.txt",   "cache/deep/b.txt",
        "keep/.gitignore", "mnt/g.txt",   "mnt/sub/h.txt", "src/.git/objects/d",
        "src/GIT/e",       "src/main.c",  "top.txt"};
    // Keeps the order of the full list. A name that is not in that list is ignored without notice,
    // so a misspelt one takes nothing out.
    const auto without = [&](std::vector<std::string> gone) {
        std::vector<std::string> rest;
        for (const std::string& f : all)
            if (std::find(gone.begin(), gone.end(), f) == gone.end())
                rest.push_back(f);
        return rest;
    };
    // The mask ".git" folds case and takes out both src/.git and .GIT, but needs the whole name,
    // so src/GIT stays. "*git*" takes that too, while keep/.gitignore stays in both rows because
    // it is a file.
    const Row rows[] = {
        {"nothing left out", {}, {}, false, all},
        {"excluded below: the folder and everything under it, not its namesake in other case",
         {"/cache"},
         {},
         false,
         without({"cache/a.txt", "cache/deep/b.txt"})},
        {"excluded below with a trailing slash",
         {"/cache/"},
         {},
         false,
         without({"cache/a.txt", "cache/deep/b.txt"})},
        {"excluded below: a deeper folder only",
         {"/cache/deep"},
         {},
         false,
         without({"cache/deep/b.txt"})},
        {"skipped by name anywhere, A-Z folded as name masks are",
         {},
         {".git"},
         false,
         without({"src/.git/objects/d", ".GIT/f"})},
        {"skipped by a mask with wildcards; files of that name stay",
         {},
         {"*git*"},
         false,
         without({"src/.git/objects/d", ".GIT/f", "src/GIT/e"})},
        {"the root's own name is no reason to skip it", {}, {"*"}, false, {"top.txt"}},
        {"one file system", {}, {}, true, without({"mnt/g.txt", "mnt/sub/h.txt"})},
    };
    // In force for every row, so the rows that do not ask for one file system also show that a
    // change of device alone leaves nothing out.
    ScopedOsCalls devices(other_device_below_mnt());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SearchDefinition d = Definition{{0}, {{root, 0}}, {}, {}}.build();
        for (const char* b : row.below)
            d.set_excludes_below((root + b).c_str(), true);
        Array<CountedText, unsigned int> skip;
        // Writing at the index count() appends.
        for (const char* s : row.skip)
            skip[skip.count()] = s;
        d.set_skip_folders(skip);
        d.set_one_file_system(row.one_file_system);
        EXPECT_EQ(found_files(tree, d, default_search_threads()), row.expected);
        // What the rules say of each file's folder is what the walk did.
        const FolderRules rules(d);
        // A file's folder can stand for the file here because no row leaves out a file by itself:
        // it is expected exactly when its folder is reached.
        for (const std::string& f : all) {
            const std::size_t slash = f.rfind('/');
            // "top.txt" has no slash and belongs to the root; "cache/deep/b.txt" gives the root
            // plus "/cache/deep".
            const std::string folder =
                slash == std::string::npos ? root : root + "/" + f.substr(0, slash);
            zstring blocking;
            const bool reached = rules.reaches(zstring(root.c_str()), zstring(folder.c_str()),
                                               blocking) == FolderRules::Reach::reached;
            EXPECT_EQ(reached,
                      std::find(row.expected.begin(), row.expected.end(), f) != row.expected.end())
                << f << " blocked at " << blocking.c_str();
        }
    }
}

TEST(WalkRules, ARootInsideAFolderExcludedBelowIsNotWalked) {
    TempTree tree;
    tree.file("a/b/c.txt", "x");
    tree.file("d/e.txt", "x");
    // The number after each path is its status: a/b and d are included, a is excluded although it
    // holds the root a/b.
    SearchDefinition d = Definition{
        {0},
        {{tree.path("a/b"), 0}, {tree.path("d"), 0}, {tree.path("a"), 1}},
        {},
        {}}.build();
    // Here the path is already a location, while the rows of the test above exclude folders that
    // are not listed as one.
    d.set_excludes_below(tree.path("a").c_str(), true);
    // The exclusion of the outer folder wins over the root listed inside it, so a/b/c.txt is not
    // found.
    EXPECT_EQ(found_files(tree, d, default_search_threads()), std::vector<std::string>{"d/e.txt"});
}
