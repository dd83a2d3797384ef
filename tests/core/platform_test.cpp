// SPDX-License-Identifier: MIT
#include "core/platform/files.h"
#include "core/platform/listing.h"
#include "core/platform/os.h"
#include "tests/core/CoreTestSupport.h"
#include "tests/support/TempTree.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Exercises the platform layer on real temporary trees: listing folders, opening folders and
// files, working out attributes, and finding the temporary and current folder. Most tests walk a
// table of rows under SCOPED_TRACE, so a failure names its row. Where a failure or a foreign
// setting is needed on demand, a test copies the call table, swaps single entries and installs the
// copy with ScopedOsCalls, which must stay alive while the code under test runs. The swapped
// entries are lambdas without captures, so what they share with a test sits in globals or statics.
// The first helpers turn the visitor-style listing into vectors that can be compared.
std::vector<DirEntry> list_all(int fd, int* result = nullptr, int* error = nullptr) {
    std::vector<DirEntry> entries;
    const int r = list_folder(
        fd,
        [&](const DirEntry& e) {
            // Returning true asks for the next entry, so the visitor itself never cuts the listing
            // short.
            entries.push_back(e);
            return true;
        },
        error);
    if (result)
        *result = r;
    return entries;
}

std::vector<std::string> names_of(const std::vector<DirEntry>& entries) {
    std::vector<std::string> names;
    for (const DirEntry& e : entries)
        names.push_back(e.name.c_str());
    return names;
}

// Gives the order in which the system itself hands out the names, without the two dot entries.
// Comparing with it shows that list_folder neither sorts nor drops anything. The path must name a
// folder that can be opened.
std::vector<std::string> readdir_order(const std::string& path) {
    std::vector<std::string> names;
    DIR* dir = opendir(path.c_str());
    while (const dirent* d = readdir(dir))
        if (std::strcmp(d->d_name, ".") != 0 && std::strcmp(d->d_name, "..") != 0)
            names.push_back(d->d_name);
    closedir(dir);
    return names;
}

} // namespace

TEST(ListFolder, DescribesEveryKindOfEntry) {
    // The zone is pinned before the listing because local_write_time is broken down in local time,
    // and the hour checked below holds for UTC.
    ScopedEnv tz("TZ", "UTC0");
    TempTree tree;
    tree.file("d/plain.txt", "hello");
    // In UTC this is 6 May 2020, 07:08:09, which is where the hour 7, the second 9 and the year
    // 120 (counted from 1900) come from.
    tree.set_mtime("d/plain.txt", 1588748889);
    tree.file("d/.hidden", "");
    tree.folder("d/sub");
    ASSERT_EQ(mkfifo(tree.path("d/fifo").c_str(), 0644), 0);
    ASSERT_EQ(symlink("plain.txt", tree.path("d/to-file").c_str()), 0);
    ASSERT_EQ(symlink("sub", tree.path("d/to-folder").c_str()), 0);
    ASSERT_EQ(symlink("missing", tree.path("d/dangling").c_str()), 0);
    ASSERT_EQ(symlink("fifo", tree.path("d/to-fifo").c_str()), 0);

    UniqueFd dir = open_folder(tree.path("d").c_str());
    ASSERT_TRUE(dir.valid());
    int result = 0;
    const std::vector<DirEntry> entries = list_all(dir.get(), &result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(names_of(entries), readdir_order(tree.path("d")));
    std::map<std::string, DirEntry> by_name;
    for (const DirEntry& e : entries)
        by_name[e.name.c_str()] = e;

    using namespace attribute;
    // A link takes its kind from what it leads to: a file gives file, a folder gives
    // link_to_folder. A link to nothing or to a FIFO is still listed, but as passed_over, and the
    // one to the FIFO keeps the system_file attribute.
    struct Row {
        const char* name;
        EntryKind kind;
        unsigned attributes;
    } rows[] = {
        {"plain.txt", EntryKind::file, archive}, {".hidden", EntryKind::file, archive | hidden},
        {"sub", EntryKind::folder, folder},      {"fifo", EntryKind::special, system_file},
        {"to-file", EntryKind::file, archive},   {"to-folder", EntryKind::link_to_folder, folder},
        {"dangling", EntryKind::passed_over, 0}, {"to-fifo", EntryKind::passed_over, system_file},
    };
    // Equal sizes, together with one match for each row's name, rule out both missing and extra
    // entries.
    ASSERT_EQ(entries.size(), std::size(rows));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(by_name.count(row.name), 1u);
        const DirEntry& e = by_name[row.name];
        EXPECT_EQ(e.kind, row.kind);
        // Whether read_only is set depends on the user running the test and the modes the tree's
        // files were given, so it is masked out here and tested with fixed identities in the
        // Attributes test.
        EXPECT_EQ(e.attributes & ~read_only, row.attributes);
    }
    const DirEntry& plain = by_name["plain.txt"];
    EXPECT_EQ(plain.size, 5);
    EXPECT_EQ(plain.write_time, 1588748889);
    EXPECT_EQ(plain.local_write_time.tm_year, 120);
    EXPECT_EQ(plain.local_write_time.tm_hour, 7);
    EXPECT_EQ(plain.local_write_time.tm_sec, 9);
    struct stat info;
    ASSERT_EQ(stat(tree.path("d/plain.txt").c_str(), &info), 0);
    EXPECT_EQ(plain.inode, info.st_ino);
    EXPECT_EQ(plain.device, info.st_dev);
    // A link to a file is described by its target.
    EXPECT_EQ(by_name["to-file"].size, 5);
    EXPECT_EQ(by_name["to-file"].inode, info.st_ino);

    // The caller's descriptor is untouched: a second listing sees the same.
    EXPECT_EQ(names_of(list_all(dir.get())), names_of(entries));
}

TEST(ListFolder, StopsWhenTheVisitorSaysSo) {
    TempTree tree;
    for (const char* name : {"a", "b", "c"})
        tree.file(std::string("d/") + name);
    UniqueFd dir = open_folder(tree.path("d").c_str());
    int seen = 0;
    // The visitor answers true for the first entry (1 < 2) and false for the second (2 < 2), so
    // the third is not visited. Stopping early is a normal end, hence the result 1.
    EXPECT_EQ(list_folder(dir.get(), [&](const DirEntry&) { return ++seen < 2; }), 1);
    EXPECT_EQ(seen, 2);
}

TEST(ListFolder, ReportsSystemFailures) {
    TempTree tree;
    tree.file("d/a");
    tree.file("d/b");
    // Opened before any call is replaced, so the failures below strike inside list_folder and not
    // here.
    UniqueFd dir = open_folder(tree.path("d").c_str());
    ASSERT_TRUE(dir.valid());
    struct Row {
        const char* name;
        void (*break_it)(OsCalls& calls);
        int result;
        int error;
        std::size_t entries;
    } rows[] = {
        {"folder cannot be reopened",
         [](OsCalls& c) {
             // list_folder opens the folder anew from the descriptor it is given, which is what
             // leaves the caller's read position alone. When that open fails, nothing is listed
             // and the errno comes back.
             c.openat = [](int, const char*, int, mode_t) {
                 errno = EACCES;
                 return -1;
             };
         },
         0, EACCES, 0},
        {"reading fails",
         [](OsCalls& c) {
             // A null from readdir means either the end or a failure, and errno alone tells them
             // apart. Without that check this row would pass for an empty folder with result 1.
             c.readdir = [](DIR*) -> dirent* {
                 errno = EIO;
                 return nullptr;
             };
         },
         0, EIO, 0},
        {"entries vanish",
         [](OsCalls& c) {
             // Stands for names deleted between readdir and the status call. Such entries are left
             // out silently: the listing still succeeds, and error keeps its 0.
             c.fstatat = [](int, const char*, struct stat*, int) {
                 errno = ENOENT;
                 return -1;
             };
         },
         1, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from a fresh copy of the table, so the fault of one row does not carry
        // over into the next.
        OsCalls calls = os();
        row.break_it(calls);
        ScopedOsCalls scoped(calls);
        // The -1 is neither of the expected results, so a result that was not written would show.
        int result = -1, error = 0;
        EXPECT_EQ(list_all(dir.get(), &result, &error).size(), row.entries);
        EXPECT_EQ(result, row.result);
        EXPECT_EQ(error, row.error);
    }
}

// One permission class decides, as in the kernel: owner first, then group, then others. With mode
// 0466 the owner gets 4 and is read-only although group and others hold 6; with 0464 a member of
// group 100 gets 6 and may write.
TEST(Attributes, ReadOnlyFollowsTheClassThatApplies) {
    UserIdentity user;
    user.uid = 1000;
    user.gid = 100;
    user.groups = {100, 27};
    // Left as built, the identity acts as root: any write bit in the mode will do, even 0002 on a
    // stranger's file, while 0555 has none and counts as read-only.
    UserIdentity root;
    struct Row {
        const char* name;
        // Held by reference, so user and root must be declared before the table and outlive it.
        const UserIdentity& who;
        uid_t owner;
        gid_t group;
        mode_t mode;
        bool read_only;
    } rows[] = {
        {"owner may write", user, 1000, 5, 0644, false},
        {"owner may not, others may", user, 1000, 5, 0466, true},
        {"group member", user, 2000, 100, 0464, false},
        {"supplementary group", user, 2000, 27, 0444, true},
        {"other class", user, 2000, 5, 0446, false},
        {"other class without the bit", user, 2000, 5, 0664, true},
        {"root with any write bit", root, 2000, 5, 0002, false},
        {"root without one", root, 0, 0, 0555, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        struct stat info {};
        info.st_mode = S_IFREG | row.mode;
        info.st_uid = row.owner;
        info.st_gid = row.group;
        EXPECT_EQ((attributes_of("f", info, row.who) & attribute::read_only) != 0, row.read_only);
    }
}

TEST(OpenFolders, ChildrenAreNeverLinksAndDeepPathsOpen) {
    TempTree tree;
    tree.folder("real");
    ASSERT_EQ(symlink("real", tree.path("link").c_str()), 0);
    UniqueFd root = open_folder(tree.root().c_str());
    ASSERT_TRUE(root.valid());
    EXPECT_TRUE(open_child_folder(root.get(), "real").valid());
    int error = 0;
    // The same link is refused as a child but accepted by open_folder below. Code that walks a
    // tree through open_child_folder therefore cannot be led out of it by a link.
    EXPECT_FALSE(open_child_folder(root.get(), "link", &error).valid());
    EXPECT_NE(error, 0);
    EXPECT_TRUE(open_folder(tree.path("link").c_str()).valid()); // a named place is taken as given
    EXPECT_FALSE(open_folder_below(root.get(), "link/x").valid());

    // Deeper than PATH_MAX, made and reopened without one long path.
    const std::string part(50, 'p');
    std::string relative;
    // This descriptor moves down one level per round, while root stays at the top for the lookup
    // from above.
    UniqueFd at = open_folder(tree.root().c_str());
    for (int i = 0; i < 100; ++i) {
        // The kernel is handed just the 50-byte name relative to the parent's descriptor, so the
        // length of the whole path does not matter.
        ASSERT_EQ(mkdirat(at.get(), part.c_str(), 0700), 0);
        at = open_child_folder(at.get(), part.c_str());
        ASSERT_TRUE(at.valid());
        relative += part + "/";
    }
    // 100 levels of 50 letters and a slash make 5100 bytes, more than a single system call accepts
    // as a path.
    ASSERT_GT(relative.size(), 4096u);
    // The descriptor is not needed, just the name. Had the open failed, the listing of the deep
    // folder below would lack "leaf" and the test would fail there.
    close(openat(at.get(), "leaf", O_CREAT | O_WRONLY | O_CLOEXEC, 0600));
    // The leading "./" and the slash left at the end of relative are part of the test: neither may
    // count as a folder name.
    UniqueFd deep = open_folder_below(root.get(), ("./" + relative).c_str());
    ASSERT_TRUE(deep.valid());
    EXPECT_EQ(names_of(list_all(deep.get())), std::vector<std::string>{"leaf"});

    // Inode and device together identify a folder, so equal pairs prove that the walk down and the
    // lookup from the root ended in the same place.
    FolderInfo a, b;
    ASSERT_EQ(folder_info(deep.get(), a), 1);
    ASSERT_EQ(folder_info(at.get(), b), 1);
    EXPECT_EQ(a.inode, b.inode);
    EXPECT_EQ(a.device, b.device);
    // An empty relative path stands for the base folder itself.
    UniqueFd same = open_folder_below(root.get(), "");
    ASSERT_EQ(folder_info(same.get(), a), 1);
    ASSERT_EQ(folder_info(root.get(), b), 1);
    EXPECT_EQ(a.inode, b.inode);
}

TEST(OpenFolders, PseudoFileSystemsAreKnown) {
    struct Row {
        const char* name;
        // The number statfs reports as the type of a file system. The tmpfs and ext4 rows are the
        // counter-examples, since both hold ordinary files.
        long type;
        int pseudo;
    } rows[] = {
        {"proc", 0x9fa0, 1},           {"sysfs", 0x62656572, 1}, {"bpf", 0xcafe4a11L, 1},
        {"hugetlbfs", 0x958458f6L, 1}, {"tmpfs", 0x01021994, 0}, {"ext4", 0xef53, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(is_pseudo_file_system(row.type), row.pseudo);
    }
}

// Counts the descriptors opened for reading that are not regular files: the
// open of a device or FIFO alone has effects (a driver's open runs, a FIFO's
// writer is released), so checking after the open is too late.
namespace {

std::atomic<int> reading_opens_of_specials{0};

// Hands the descriptor back unchanged so that it can wrap an open call. A failed open skips the
// fstat, which keeps its errno intact for the caller. Descriptors opened with O_PATH are not
// counted, because they name a device or FIFO without really opening it.
int count_special_opens(int fd) {
    struct stat info;
    if (fd >= 0 && fstat(fd, &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode) &&
        (fcntl(fd, F_GETFL) & O_PATH) == 0)
        ++reading_opens_of_specials;
    return fd;
}

} // namespace

TEST(OpenFiles, ReadingOpensOnlyRegularFiles) {
    TempTree tree;
    tree.file("plain", "abc");
    tree.folder("sub");
    ASSERT_EQ(mkfifo(tree.path("fifo").c_str(), 0644), 0);
    ASSERT_EQ(symlink("plain", tree.path("link").c_str()), 0);
    ASSERT_EQ(symlink("fifo", tree.path("link to fifo").c_str()), 0);
    ASSERT_EQ(symlink("/dev/null", tree.path("device").c_str()), 0);
    UniqueFd root = open_folder(tree.root().c_str());
    struct Row {
        const char* name;
        // Whether a link as the last name may be followed; "link" appears with both values and
        // opens just when it is true.
        bool follow;
        bool opens;
    } rows[] = {
        {"plain", true, true}, {"link", true, true},          {"link", false, false},
        {"fifo", true, false}, {"link to fifo", true, false}, {"device", true, false},
        {"sub", true, false},  {"missing", true, false},
    };
    OsCalls calls = os();
    // Both open and openat are wrapped, so an open through either entry is counted. They forward
    // to real_os_calls() and not to the table being put together here.
    calls.open = [](const char* path, int flags, mode_t mode) {
        return count_special_opens(real_os_calls().open(path, flags, mode));
    };
    calls.openat = [](int dir, const char* path, int flags, mode_t mode) {
        return count_special_opens(real_os_calls().openat(dir, path, flags, mode));
    };
    // The order matters: the second round overwrites calls.open and nothing puts it back, so the
    // round with /proc has to come first.
    for (const bool without_proc : {false, true}) {
        if (without_proc)
            calls.open = [](const char* path, int flags, mode_t mode) {
                // Makes paths below /proc look absent, as where it is not mounted, and so forces
                // open_regular_file onto its other way of opening. All other paths still reach the
                // counting wrapper.
                if (std::strncmp(path, "/proc/", 6) == 0) {
                    errno = ENOENT;
                    return -1;
                }
                return count_special_opens(real_os_calls().open(path, flags, mode));
            };
        ScopedOsCalls scoped(calls);
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (row.follow ? "" : ", not followed") +
                         (without_proc ? ", without /proc" : ""));
            int error = 0;
            struct stat info {};
            UniqueFd fd = open_regular_file(root.get(), row.name, &error, &info, row.follow);
            EXPECT_EQ(fd.valid(), row.opens);
            if (row.opens) {
                EXPECT_EQ(info.st_size, 3);
                char buffer[8];
                // The buffer is larger than the file, so the result is the 3 bytes there were and
                // not the 8 asked for.
                EXPECT_EQ(read_bytes(fd.get(), buffer, sizeof buffer), 3);
                // Offset 1 lies inside the data and is its own answer. Offset 3 is the end of the
                // file, where no data follows, so the answer is -1.
                EXPECT_EQ(next_data(fd.get(), 1), 1);
                EXPECT_EQ(next_data(fd.get(), 3), -1);
            } else {
                EXPECT_NE(error, 0);
            }
        }
    }
    // Without /proc the fallback opens by name; a FIFO is still only met as a
    // bare handle, since the status comes first.
    EXPECT_EQ(reading_opens_of_specials.load(), 0);
}

// A listed regular file is opened by name in one call; whatever has been put
// in its place since (a FIFO, a device, a folder, a link) is refused without
// a byte read and without blocking.
TEST(OpenFiles, ListedFilesOpenInOneCallAndRefuseWhatTookTheirPlace) {
    TempTree tree;
    tree.file("plain", "abc");
    tree.folder("sub");
    // No one writes to this FIFO, so an open that waits for a writer would hang the test instead
    // of failing it.
    ASSERT_EQ(mkfifo(tree.path("fifo").c_str(), 0644), 0);
    ASSERT_EQ(symlink("plain", tree.path("link").c_str()), 0);
    // Only root may make a device node; elsewhere that row is left out.
    const bool device = mknod(tree.path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    UniqueFd root = open_folder(tree.root().c_str());
    struct Row {
        const char* name;
        int error; // 0: opens
    } rows[] = {
        {"plain", 0},    {"fifo", EINVAL}, {"null", EINVAL},
        {"sub", EINVAL}, {"link", ELOOP},  {"missing", ENOENT},
    };
    for (const Row& row : rows) {
        if (!device && std::strcmp(row.name, "null") == 0)
            continue;
        SCOPED_TRACE(row.name);
        int error = 0;
        struct stat info {};
        UniqueFd fd = open_listed_file(root.get(), row.name, &error, &info);
        EXPECT_EQ(fd.valid(), row.error == 0);
        // The codes differ by cause: EINVAL for something that opened or exists but is not a
        // regular file, ELOOP for a link that may not be followed. On success the 0 set above must
        // remain.
        EXPECT_EQ(error, row.error);
        if (row.error == 0) {
            EXPECT_TRUE(S_ISREG(info.st_mode));
            EXPECT_EQ(info.st_size, 3);
            char buffer[8];
            EXPECT_EQ(read_bytes(fd.get(), buffer, sizeof buffer), 3);
        }
    }
}

namespace {

// What /proc/sys/fs/protected_hardlinks holds for the test; null: it cannot
// be opened.
struct ProtectedHardlinks {
    // Static because the lambda below captures nothing. Each call of make changes it for every
    // table made earlier, so one such table should be in use at a time.
    static inline const char* value = nullptr;
    static OsCalls make(const char* v) {
        value = v;
        OsCalls c = os();
        c.open = [](const char* path, int flags, mode_t mode) {
            if (std::strcmp(path, "/proc/sys/fs/protected_hardlinks") != 0)
                return real_os_calls().open(path, flags, mode);
            if (!value) {
                errno = EACCES;
                return -1;
            }
            // A pipe stands in for the file, since the caller just needs a descriptor to read
            // from. The few bytes fit its buffer, so the write does not wait for a reader.
            int ends[2];
            if (pipe(ends) != 0)
                return -1;
            const std::size_t size = std::strlen(value);
            if (write(ends[1], value, size) != static_cast<ssize_t>(size))
                return -1;
            // With the writing end closed the reader meets the end of the file after the text.
            // Left open, a read for more would block.
            close(ends[1]);
            // The reading end now belongs to the caller, who closes it like any opened file.
            return ends[0];
        };
        return c;
    }
};

} // namespace

TEST(OpenFiles, OneCallOpensOnlyWhereHardLinksAreProtected) {
    // Just a 1, with or without a line end, counts as protected. The "10" row rules out a test of
    // the first character alone, and an empty or unreadable setting counts as unprotected.
    const struct {
        const char* value;
        bool protected_;
    } rows[] = {{"1\n", true}, {"1", true},     {"0\n", false},
                {"", false},   {"10\n", false}, {nullptr, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value ? row.value : "(unreadable)");
        ScopedOsCalls calls(ProtectedHardlinks::make(row.value));
        EXPECT_EQ(hardlinks_protected(), row.protected_);
    }
}

TEST(OpenFiles, AppendingRefusesPlantedFiles) {
    TempTree tree;
    tree.file("target", "keep");
    ASSERT_EQ(symlink(tree.path("target").c_str(), tree.path("link").c_str()), 0);
    ASSERT_EQ(mkfifo(tree.path("fifo").c_str(), 0644), 0);
    tree.file("theirs", "x");
    struct Row {
        const char* name;
        bool other_user;
        bool opens;
    } rows[] = {
        {"new", false, true},
        {"link", false, false},
        {"fifo", false, false},
        {"theirs", true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        OsCalls calls = os();
        // The file belongs to the user running the test, so the process claims another id instead.
        // That makes the file look foreign without needing root.
        if (row.other_user)
            calls.geteuid = [] { return static_cast<uid_t>(getuid() + 4242); };
        ScopedOsCalls scoped(calls);
        int error = 0;
        UniqueFd fd = open_for_append(tree.path(row.name).c_str(), &error);
        EXPECT_EQ(fd.valid(), row.opens);
        if (fd.valid())
            EXPECT_EQ(write_all(fd.get(), "ab", 2), 1);
        else
            EXPECT_NE(error, 0);
    }
    // The link row must not have written through to its target.
    EXPECT_EQ(tree.read("target"), "keep");
    EXPECT_EQ(tree.read("new"), "ab");
    struct stat info;
    ASSERT_EQ(stat(tree.path("new").c_str(), &info), 0);
    // A file created here is private to its owner.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Opening the file again must neither refuse it nor cut it: "cd" lands behind the "ab" from
    // the loop.
    UniqueFd again = open_for_append(tree.path("new").c_str());
    write_all(again.get(), "cd", 2);
    EXPECT_EQ(tree.read("new"), "abcd");
}

TEST(ProcessFolders, TemporaryFolderFromTheEnvironment) {
    // A value that is unset, empty or relative falls back to /tmp. A slash at the end is dropped,
    // except where it is the whole path.
    struct Row {
        const char* value;
        const char* expected;
    } rows[] = {
        {nullptr, "/tmp"},         {"", "/tmp"}, {"relative/tmp", "/tmp"},
        {"/var/tmp/", "/var/tmp"}, {"/", "/"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value ? row.value : "unset");
        ScopedEnv tmp("TMPDIR", row.value);
        zstring folder;
        temp_folder(folder);
        EXPECT_EQ(folder, row.expected);
    }
}

TEST(ProcessFolders, CurrentFolderHasNoLengthLimit) {
    char real[4096];
    ASSERT_TRUE(getcwd(real, sizeof real));
    zstring folder;
    ASSERT_EQ(current_folder(folder), 1);
    EXPECT_EQ(folder, real);

    OsCalls calls = os();
    // Keeps getcwd's contract: the 20001 characters and the closing zero need 20002 bytes, and any
    // smaller buffer gets ERANGE. current_folder has to retry with more room until the name fits.
    calls.getcwd = [](char* buffer, std::size_t size) -> char* {
        const std::string deep = "/" + std::string(20000, 'd');
        if (size <= deep.size()) {
            errno = ERANGE;
            return nullptr;
        }
        std::memcpy(buffer, deep.c_str(), deep.size() + 1);
        return buffer;
    };
    ScopedOsCalls scoped(calls);
    // folder still holds the name from the first call, so the exact length also shows that it is
    // replaced and not appended to.
    ASSERT_EQ(current_folder(folder), 1);
    EXPECT_EQ(folder.length(), 20001u);
}
