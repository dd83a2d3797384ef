// SPDX-License-Identifier: MIT
#include "core/paths.h"

#include "core/platform/files.h"
#include "core/platform/os.h"
#include "tests/core/CoreTestSupport.h"
#include "tests/support/TempTree.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

// A current folder the tests choose, without changing the real one.
std::string fake_cwd;

// The replacement captures nothing, so the folder reaches it through fake_cwd. An empty folder
// stands for a getcwd that fails with EACCES.
OsCalls with_cwd(const std::string& folder) {
    fake_cwd = folder;
    OsCalls calls = os();
    calls.getcwd = [](char* buffer, std::size_t size) -> char* {
        if (fake_cwd.empty()) {
            errno = EACCES;
            return nullptr;
        }
        std::strncpy(buffer, fake_cwd.c_str(), size);
        return buffer;
    };
    return calls;
}

// lstat looks at a link itself, not at what it points to. A missing path gives 0, which passes
// neither a permission nor a folder check.
mode_t mode_of(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

} // namespace

// Any slash in the name leaves it as it is. The result is 0 only for the wildcard, whose name is
// changed all the same; with no current folder the bare name stays and the result is still 1.
TEST(QualifyFileName, PutsTheCurrentFolderBeforeABareName) {
    struct Row {
        const char* name;
        const char* cwd;
        const char* given;
        const char* expected;
        int result;
    } rows[] = {
        {"bare name", "/work", "report.txt", "/work/report.txt", 1},
        {"name with a folder stays", "/work", "a/b.txt", "a/b.txt", 1},
        {"absolute stays", "/work", "/x/y", "/x/y", 1},
        {"backslash is a plain byte", "/work", "a\\b.txt", "/work/a\\b.txt", 1},
        {"root gives one slash", "/", "report.txt", "/report.txt", 1},
        {"empty name", "/work", "", "/work/", 1},
        {"wildcard refused but qualified", "/work", "*.txt", "/work/*.txt", 0},
        {"no current folder", "", "report.txt", "report.txt", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScopedOsCalls calls(with_cwd(row.cwd));
        zstring name(row.given);
        EXPECT_EQ(qualify_file_name(name), row.result);
        EXPECT_EQ(name, row.expected);
    }
}

TEST(ProgramPath, SplitsTheExecutablePath) {
    zstring path, file, folder;
    program_path(path);
    program_file_name(file);
    program_folder(folder);
    EXPECT_EQ(path.c_str()[0], '/');
    // The name of the test program itself. Renaming that program breaks this test and the ones
    // that expect test_core.tmp.
    EXPECT_EQ(file, "test_core");
    EXPECT_EQ(folder + "/" + file, path);
}

TEST(ProgramPath, EmptyWhenTheSystemCannotTell) {
    OsCalls calls = os();
    calls.readlink = [](const char*, char*, std::size_t) -> ssize_t {
        errno = ENOENT;
        return -1;
    };
    ScopedOsCalls scoped(calls);
    // Filled beforehand to show that each call empties its argument on failure instead of leaving
    // old text behind.
    zstring path("x"), file("x"), folder("x");
    EXPECT_STREQ(program_path(path), "");
    EXPECT_STREQ(program_file_name(file), "");
    EXPECT_STREQ(program_folder(folder), "");
}

TEST(BesideProgram, NamesAFileInThePerUserFolder) {
    TempTree tree;
    {
        ScopedEnv xdg("XDG_CONFIG_HOME", tree.path("cfg").c_str());
        zstring name("SearchResults.zYz");
        EXPECT_EQ(std::string(beside_program(name)), tree.path("cfg/quindle/SearchResults.zYz"));
        // Asking for the path also creates the folder, open to its owner alone; nothing in this
        // test made cfg.
        EXPECT_EQ(mode_of(tree.path("cfg/quindle")) & 0777, 0700u);
        zstring empty;
        EXPECT_EQ(std::string(beside_program(empty)), tree.path("cfg/quindle/"));
    }
    // A relative XDG_CONFIG_HOME counts as unset, so both rounds end in .config under HOME. The
    // cast gives both list elements the same type, without which the loop's list could not be
    // deduced.
    for (const char* xdg_value : {static_cast<const char*>(nullptr), "relative/cfg"}) {
        SCOPED_TRACE(xdg_value ? xdg_value : "unset");
        ScopedEnv xdg("XDG_CONFIG_HOME", xdg_value);
        ScopedEnv home("HOME", tree.path("home").c_str());
        zstring name("CONFIG");
        EXPECT_EQ(std::string(beside_program(name)), tree.path("home/.config/quindle/CONFIG"));
        EXPECT_TRUE(is_folder(tree.path("home/.config/quindle").c_str()));
    }
}

TEST(PrivateTempFolder, IsCreatedPrivateInTheTemporaryFolder) {
    TempTree tree;
    // The doubled slash at the end must not show up in the resulting path.
    ScopedEnv tmp("TMPDIR", (tree.root() + "//").c_str());
    zstring folder;
    private_temp_folder(folder);
    EXPECT_EQ(std::string(folder), tree.path("test_core.tmp"));
    // The wider mask takes in the set-user, set-group and sticky bits too, so none of them may be
    // set.
    EXPECT_EQ(mode_of(folder.c_str()) & 07777, 0700u);
    EXPECT_TRUE(S_ISDIR(mode_of(folder.c_str())));
    zstring again;
    // The second call meets the folder the first one made and accepts it, as it is a real folder
    // of the same user.
    EXPECT_EQ(std::string(private_temp_folder(again)), std::string(folder));

    zstring file("work.txt");
    EXPECT_EQ(std::string(temp_file_path(file)), tree.path("test_core.tmp/work.txt"));
}

// Whatever already has the folder's name is used only if it is a real folder owned by the current
// user. Otherwise the private folder is made under the per-user configuration folder instead.
TEST(PrivateTempFolder, RefusesWhatSomeoneElsePutThere) {
    struct Row {
        const char* name;
        void (*plant)(TempTree& tree);
        bool other_user;
    } rows[] = {
        {"a link to another folder",
         [](TempTree& tree) {
             // ASSERT_EQ returns from the function it stands in, here the lambda, which must
             // therefore return void.
             ASSERT_EQ(
                 symlink(tree.folder("elsewhere").c_str(), tree.path("tmp/test_core.tmp").c_str()),
                 0);
         },
         false},
        {"a file", [](TempTree& tree) { tree.file("tmp/test_core.tmp", "x"); }, false},
        {"another user's folder", [](TempTree& tree) { tree.folder("tmp/test_core.tmp"); }, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempTree tree;
        // Must come before plant(): symlink() does not create the folder its link goes into.
        tree.folder("tmp");
        row.plant(tree);
        ScopedEnv tmp("TMPDIR", tree.path("tmp").c_str());
        ScopedEnv xdg("XDG_CONFIG_HOME", tree.path("cfg").c_str());
        OsCalls calls = os();
        // Handing a folder to another owner takes special rights, so the test changes who the
        // program believes it is instead.
        if (row.other_user)
            calls.geteuid = [] { return static_cast<uid_t>(getuid() + 4242); };
        ScopedOsCalls scoped(calls);
        zstring folder;
        private_temp_folder(folder);
        EXPECT_EQ(std::string(folder), tree.path("cfg/quindle/test_core.tmp"));
        EXPECT_TRUE(is_folder(folder));
        // Matters for the link row: nothing may have been created through the link.
        EXPECT_FALSE(is_folder(tree.path("elsewhere/test_core.tmp").c_str()));
    }
}

// 1 means that the last folder was newly made. 0 covers both a folder that was there already and a
// failure, so a caller who must tell them apart has to look for the folder. The rows share one
// tree and depend on their order: the second finds what the first made.
TEST(MakeFolders, CreatesEveryMissingFolder) {
    TempTree tree;
    tree.file("file", "x");
    tree.folder("have");
    struct Row {
        const char* name;
        std::string path;
        int result;
        const char* must_exist;
    } rows[] = {
        {"three new levels", tree.path("a/b/c"), 1, "a/b/c"},
        {"last one exists already", tree.path("a/b/c"), 0, "a/b/c"},
        {"only the last is new", tree.path("have/new"), 1, "have/new"},
        {"a file on the way", tree.path("file/sub"), 0, nullptr},
        {"doubled slash", tree.path("d//e"), 1, "d/e"},
        {"trailing slash", tree.path("f/"), 1, "f"},
    };
    char before[4096];
    // The working folder belongs to the whole process, so make_folders() must not leave it
    // changed; the comparison at the end checks that.
    ASSERT_TRUE(getcwd(before, sizeof before));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(make_folders(row.path.c_str()), row.result);
        if (row.must_exist) {
            EXPECT_TRUE(is_folder(tree.path(row.must_exist).c_str()));
        }
    }
    char after[4096];
    ASSERT_TRUE(getcwd(after, sizeof after));
    EXPECT_STREQ(before, after);
}

TEST(MakeFolders, StopsWhenAFolderCannotBeMade) {
    TempTree tree;
    OsCalls calls = os();
    // Every mkdir fails, so the first missing level already ends the work with 0 and nothing is
    // left on disk.
    calls.mkdir = [](const char*, mode_t) {
        errno = EACCES;
        return -1;
    };
    ScopedOsCalls scoped(calls);
    EXPECT_EQ(make_folders(tree.path("a/b").c_str()), 0);
    EXPECT_FALSE(is_folder(tree.path("a").c_str()));
}
