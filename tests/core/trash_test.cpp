// SPDX-License-Identifier: MIT
#include "core/platform/trash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/platform/os.h"
#include "tests/support/TempTree.h"

namespace fs = std::filesystem;

namespace {

// The data folder of the trash inside the test's tree, for as long as it lives.
class DataHome {
public:
    explicit DataHome(const std::string& folder) {
        const char* was = std::getenv("XDG_DATA_HOME");
        had_ = was != nullptr;
        if (had_)
            saved_ = was;
        setenv("XDG_DATA_HOME", folder.c_str(), 1);
    }
    ~DataHome() {
        if (had_)
            setenv("XDG_DATA_HOME", saved_.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }
    DataHome(const DataHome&) = delete;
    DataHome& operator=(const DataHome&) = delete;

private:
    bool had_ = false;
    std::string saved_;
};

std::string trash_info(const TempTree& tree, const std::string& trash, const std::string& name) {
    return tree.read(trash + "/info/" + name + ".trashinfo");
}

// The Path= line of an information file.
std::string recorded_path(const std::string& info) {
    const std::size_t at = info.find("\nPath=");
    if (at == std::string::npos)
        return "";
    return info.substr(at + 6, info.find('\n', at + 1) - at - 6);
}

} // namespace

TEST(TrashPath, EveryByteButTheUnreservedOnesIsEncoded) {
    using namespace std::string_literals;
    const struct {
        const char* name;
        std::string path;
        const char* encoded;
    } rows[] = {
        {"plain", "/home/u/a-b_c.~d", "/home/u/a-b_c.~d"},
        {"blank and percent", "/a b%c", "/a%20b%25c"},
        {"not UTF-8", "/bad\xff.txt", "/bad%FF.txt"},
        {"its look-alike", "/bad\xef\xbf\xbd.txt", "/bad%EF%BF%BD.txt"},
        {"line end and quote", "/x\ny'\"", "/x%0Ay%27%22"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(trash_encoded_path(zstring(row.path)).bytes(), row.encoded);
    }
}

// A file of the data folder's file system goes to its home trash under its
// own bytes; a name already there gets a number, and nothing is replaced.
TEST(TrashHome, MovesTheFileByItsBytesAndNumbersNamesTaken) {
    TempTree tree;
    const DataHome data(tree.path("data"));
    const std::string bad = tree.file("f/bad\xff.txt", "first");
    const std::string look_alike = tree.file("f/bad\xef\xbf\xbd.txt", "second");
    zstring reason;
    ASSERT_EQ(move_to_trash(zstring(bad), reason), 1) << reason.c_str();
    EXPECT_FALSE(fs::exists(fs::symlink_status(bad)));
    EXPECT_EQ(tree.read("f/bad\xef\xbf\xbd.txt"), "second");
    EXPECT_EQ(tree.read("data/Trash/files/bad\xff.txt"), "first");
    const std::string info = trash_info(tree, "data/Trash", "bad\xff.txt");
    EXPECT_EQ(info.rfind("[Trash Info]\n", 0), 0u);
    EXPECT_EQ(recorded_path(info), trash_encoded_path(zstring(bad)).bytes());
    EXPECT_NE(info.find("\nDeletionDate="), std::string::npos);
    struct stat folder;
    ASSERT_EQ(stat(tree.path("data/Trash").c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);

    // The same name again, and a file left in files/ without its information.
    tree.file("f/bad\xff.txt", "third");
    tree.file("data/Trash/files/bad\xff.txt.2", "orphan");
    ASSERT_EQ(move_to_trash(zstring(bad), reason), 1) << reason.c_str();
    EXPECT_EQ(tree.read("data/Trash/files/bad\xff.txt"), "first");
    EXPECT_EQ(tree.read("data/Trash/files/bad\xff.txt.2"), "orphan");
    EXPECT_EQ(tree.read("data/Trash/files/bad\xff.txt.3"), "third");
    EXPECT_FALSE(fs::exists(tree.path("data/Trash/info/bad\xff.txt.2.trashinfo")));
    EXPECT_TRUE(fs::exists(tree.path("data/Trash/info/bad\xff.txt.3.trashinfo")));
}

TEST(TrashHome, ALinkIsTrashedItselfNotItsTarget) {
    TempTree tree;
    const DataHome data(tree.path("data"));
    const std::string target = tree.file("target.txt", "kept");
    fs::create_symlink(target, tree.path("link"));
    zstring reason;
    ASSERT_EQ(move_to_trash(zstring(tree.path("link")), reason), 1) << reason.c_str();
    EXPECT_EQ(tree.read("target.txt"), "kept");
    EXPECT_TRUE(fs::is_symlink(tree.path("data/Trash/files/link")));
}

TEST(TrashHome, FailuresGiveTheSystemsReasonAndLeaveNoInformation) {
    TempTree tree;
    const DataHome data(tree.path("data"));
    zstring reason;
    EXPECT_EQ(move_to_trash(zstring(tree.path("missing")), reason), 0);
    EXPECT_STREQ(reason, "No such file or directory");
    EXPECT_EQ(move_to_trash("relative/name", reason), 0);
    EXPECT_STREQ(reason, "Invalid argument");

    // The move itself fails: the information written for it goes again.
    const std::string file = tree.file("f/a.txt", "a");
    OsCalls failing = os();
    failing.rename_noreplace = [](const char*, const char*) {
        errno = EACCES;
        return -1;
    };
    {
        const ScopedOsCalls scoped(failing);
        EXPECT_EQ(move_to_trash(zstring(file), reason), 0);
    }
    EXPECT_STREQ(reason, "Permission denied");
    EXPECT_EQ(tree.read("f/a.txt"), "a");
    EXPECT_TRUE(fs::is_empty(tree.path("data/Trash/info")));
}

// A file on another file system than the data folder goes to the trash at
// the top of its own: "$top/.Trash/$uid" where a sticky "$top/.Trash" stands,
// else "$top/.Trash-$uid", with Path= relative to the top.
TEST(TrashTop, AFileElsewhereGoesToItsFileSystemsTrash) {
    for (const bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "sticky .Trash" : "no .Trash");
        TempTree tree;
        const DataHome data(tree.path("data"));
        tree.folder("data");
        const std::string file = tree.file("volume/sub/x y.txt", "x");
        if (shared) {
            tree.folder("volume/.Trash");
            ASSERT_EQ(chmod(tree.path("volume/.Trash").c_str(), 01777), 0);
        }
        // The tree's root and the data folder stand on other devices than
        // the volume, whose top is then the "volume" folder.
        static std::string other_a, other_b;
        other_a = tree.root();
        other_b = tree.path("data");
        OsCalls devices = os();
        devices.fstatat = [](int dir, const char* path, struct stat* info, int flags) {
            const int rc = real_os_calls().fstatat(dir, path, info, flags);
            if (rc == 0 && (other_a == path || other_b == path))
                info->st_dev += 1;
            return rc;
        };
        zstring reason;
        {
            const ScopedOsCalls scoped(devices);
            ASSERT_EQ(move_to_trash(zstring(file), reason), 1) << reason.c_str();
        }
        const std::string uid = std::to_string(geteuid());
        const std::string trash = shared ? "volume/.Trash/" + uid : "volume/.Trash-" + uid;
        EXPECT_EQ(tree.read(trash + "/files/x y.txt"), "x");
        EXPECT_EQ(recorded_path(trash_info(tree, trash, "x y.txt")), "sub/x%20y.txt");
        EXPECT_FALSE(fs::exists(tree.path("data/Trash")));
    }
}
