// SPDX-License-Identifier: MIT
#include "core/platform/os.h"
#include "engine/FolderRules.h"
#include "engine/RunWalkReport.h"
#include "tests/support/DeepChain.h"
#include "tests/support/OpenDescriptors.h"
#include "tests/support/TempTree.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace {

// Records what a walk reports: "F <folder>/<name>" per file and "D <path>"
// per folder, in order.
class ListingReport : public WalkVisitor {
public:
    WalkStep begin() override { return WalkStep::go_on; }
    void warning(const WalkWarning& w) override { warnings.emplace_back(w.message().c_str()); }
    WalkStep file(const zstring& folder, const ListedEntry& entry) override {
        const std::string f = folder.c_str();
        events.push_back("F " + f + (f == "/" ? "" : "/") + entry.name);
        kinds.push_back(entry.kind);
        attributes.push_back(entry.attributes);
        sizes.push_back(entry.size);
        if (files_left == 0)
            return WalkStep::stop;
        if (files_left > 0)
            --files_left;
        return WalkStep::go_on;
    }
    WalkStep folder(const zstring& path, const ListedEntry&) override {
        events.push_back(std::string("D ") + path.c_str());
        return WalkStep::go_on;
    }
    std::vector<std::string> events;
    std::vector<std::string> warnings;
    std::vector<EntryKind> kinds;
    std::vector<unsigned> attributes;
    std::vector<uint64_t> sizes;
    int files_left = -1;
};

// The order a plain recursive listing sees: each folder in readdir order, a
// sub-folder listed where it is met. Links are left to the walker's rules.
void reference_walk(const std::string& folder, std::vector<std::string>& out) {
    DIR* dir = opendir(folder.c_str());
    ASSERT_NE(dir, nullptr);
    while (const dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string full = folder + "/" + name;
        struct stat own;
        ASSERT_EQ(lstat(full.c_str(), &own), 0);
        if (S_ISDIR(own.st_mode)) {
            out.push_back("D " + full);
            reference_walk(full, out);
        } else {
            out.push_back("F " + full);
        }
    }
    closedir(dir);
}

} // namespace

TEST(FolderWalkerWalk, ReportsEntriesInListingOrderWithSubFoldersWhereMet) {
    TempTree tree;
    tree.file("F1", "1");
    tree.file("S/F2", "22");
    tree.file("S/T/deep", "");
    tree.file("S/T/U/V/deeper", "");
    tree.file("S/T/after", "");
    tree.file("S/after", "");
    tree.file("F3", "333");
    // Names with any bytes: blanks, a backslash, a line end, bytes that are not UTF-8.
    tree.file("odd name\\with\nline", "x");
    tree.file(std::string("S/\xff\xfe latin1 \xe9"), "y");
    tree.folder("empty");
    std::vector<std::string> expected;
    reference_walk(tree.root(), expected);

    ListingReport report;
    FolderWalker finder;
    EXPECT_EQ(finder.walk(report, tree.root().c_str()), 9);
    EXPECT_EQ(report.events, expected);
    EXPECT_TRUE(report.warnings.empty());
    EXPECT_EQ(finder.last_count(), 9);
    EXPECT_EQ(finder.depth(), 0);

    // With room for two open folders, the others are read ahead and reopened:
    // the order stays the same.
    ListingReport tight;
    FolderWalker tight_finder(2);
    EXPECT_EQ(tight_finder.walk(tight, tree.root().c_str()), 9);
    EXPECT_LE(tight_finder.peak_open_folders(), 2u + 1); // one more while stepping back
    EXPECT_EQ(tight.events, expected);

    // File systems that give no type in the listing walk the same.
    static OsCalls real;
    real = os();
    OsCalls untyped = real;
    untyped.readdir = [](DIR* dir) {
        dirent* e = real.readdir(dir);
        if (e)
            e->d_type = DT_UNKNOWN;
        return e;
    };
    ScopedOsCalls scoped(untyped);
    ListingReport again;
    EXPECT_EQ(finder.walk(again, tree.root().c_str()), 9);
    EXPECT_EQ(again.events, expected);
}

TEST(FolderWalkerWalk, HostileEntries) {
    TempTree tree;
    tree.file("target.txt", "12345");
    ASSERT_EQ(mkfifo(tree.path("fifo").c_str(), 0600), 0);
    ASSERT_EQ(symlink("target.txt", tree.path("link-to-file").c_str()), 0);
    ASSERT_EQ(symlink(".", tree.path("loop").c_str()), 0);
    ASSERT_EQ(symlink("nowhere", tree.path("dangling").c_str()), 0);
    ASSERT_EQ(symlink("fifo", tree.path("link-to-fifo").c_str()), 0);
    tree.file(".hidden", "");

    ListingReport report;
    FolderWalker finder;
    finder.walk(report, tree.root().c_str());
    struct Row {
        const char* name;
        bool reported;
        EntryKind kind;
        unsigned attributes_set;
        uint64_t size;
    };
    const Row rows[] = {
        {"target.txt", true, EntryKind::file, attribute::archive, 5},
        {"fifo", true, EntryKind::special, attribute::system_file, 0},
        {"link-to-file", true, EntryKind::file, attribute::archive, 5},
        {".hidden", true, EntryKind::file, attribute::hidden | attribute::archive, 0},
        {"loop", false, EntryKind::passed_over, 0, 0},
        {"dangling", false, EntryKind::passed_over, 0, 0},
        {"link-to-fifo", false, EntryKind::passed_over, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string event = "F " + tree.path(row.name);
        std::size_t at = report.events.size();
        for (std::size_t i = 0; i < report.events.size(); ++i)
            if (report.events[i] == event)
                at = i;
        ASSERT_EQ(at < report.events.size(), row.reported);
        if (!row.reported)
            continue;
        EXPECT_EQ(report.kinds[at], row.kind);
        EXPECT_EQ(report.attributes[at] & row.attributes_set, row.attributes_set);
        EXPECT_EQ(report.sizes[at], row.size);
    }
    EXPECT_EQ(report.events.size(), 4u);
}

// A folder refused at the door, and one whose listing fails part way: each
// gives its warning in its place, what was listed before still counts, and
// the walk goes on; the same with folders listed ahead on other threads.
TEST(FolderWalkerWalk, UnreadableFolderWarnsAndTheWalkGoesOn) {
    TempTree tree;
    tree.file("a/before", "");
    tree.file("a/locked/secret", "");
    tree.file("a/broken/kept", "");
    tree.file("a/open/visible", "");
    // Running as root, modes deny nothing: the folder is refused at the door.
    static std::function<int(int, const char*, int, mode_t)> real_openat;
    static std::function<ssize_t(int, void*, std::size_t)> real_getdents;
    const OsCalls saved = os();
    real_openat = saved.openat;
    real_getdents = saved.getdents;
    OsCalls calls = saved;
    calls.openat = [](int fd, const char* name, int flags, mode_t mode) {
        if (std::strcmp(name, "locked") == 0) {
            errno = EACCES;
            return -1;
        }
        return real_openat(fd, name, flags, mode);
    };
    // "broken" gives its entries, then an I/O error instead of its end.
    calls.getdents = [](int fd, void* buffer, std::size_t size) {
        const ssize_t got = real_getdents(fd, buffer, size);
        const std::string target = got == 0 ? path_of_descriptor(fd) : std::string();
        if (target.size() > 7 && target.compare(target.size() - 7, 7, "/broken") == 0) {
            errno = EIO;
            return static_cast<ssize_t>(-1);
        }
        return got;
    };
    ScopedOsCalls scoped(calls);

    std::vector<std::string> first_events;
    std::vector<std::string> first_warnings;
    for (const unsigned listers : {0u, 3u}) {
        for (const bool describe : {false, true}) {
            SCOPED_TRACE(std::to_string(listers) + (describe ? " listers describing" : " listers"));
            ListingReport report;
            FolderWalker finder;
            finder.set_listers(listers);
            finder.set_describe_ahead(describe);
            EXPECT_EQ(finder.walk(report, tree.root().c_str()), 3);
            ASSERT_EQ(report.warnings.size(), 2u);
            const std::vector<std::string> warnings = {
                "WARNING: Folder " + tree.path("a/locked") + " not found!",
                "WARNING: Folder " + tree.path("a/broken") + " not found!"};
            EXPECT_TRUE(std::is_permutation(report.warnings.begin(), report.warnings.end(),
                                            warnings.begin()));
            for (const char* name : {"a/open/visible", "a/broken/kept", "a/before"})
                EXPECT_EQ(
                    std::count(report.events.begin(), report.events.end(), "F " + tree.path(name)),
                    1);
            if (first_events.empty()) {
                first_events = report.events;
                first_warnings = report.warnings;
            }
            EXPECT_EQ(report.events, first_events);
            EXPECT_EQ(report.warnings, first_warnings);
        }
    }
}

// Folders of many files have their statuses read in slices by several
// threads while the walk takes them in order: the walk reports what one
// thread reports, also when it must close such a folder for want of
// descriptors, and a stop part way through one ends the walk.
// Slices of 4 from 12 entries on: the root and "big" are read in many
// slices, the last one short; "small" is described whole.
TEST(FolderWalkerWalk, BigFoldersDescribedInSlicesKeepTheirOrder) {
    constexpr uint32_t slice = 4;
    constexpr std::size_t big_folder = 12;
    const int root_files = 30;
    const int big_files = 45;
    TempTree tree;
    for (int i = 0; i < root_files; ++i)
        tree.file("f" + std::to_string(i), std::string(static_cast<std::size_t>(i % 7), 'x'));
    for (int i = 0; i < big_files; ++i)
        tree.file("big/g" + std::to_string(i), std::string(static_cast<std::size_t>(i % 5), 'y'));
    tree.file("big/sub/inner", "z");
    tree.file("big/sub/deeper/most", "");
    ASSERT_EQ(symlink("sub", (tree.root() + "/big/to-folder").c_str()), 0);
    ASSERT_EQ(symlink("g1", (tree.root() + "/big/to-file").c_str()), 0);
    ASSERT_EQ(symlink("nowhere", (tree.root() + "/big/dangling").c_str()), 0);
    tree.file("small/one", "1");

    ListingReport alone;
    FolderWalker plain;
    const int total = plain.walk(alone, tree.root().c_str());
    ASSERT_EQ(total, root_files + big_files + 1 + 2 + 1);
    struct Row {
        unsigned listers;
        unsigned open_folders;
    };
    for (const Row row : {Row{1, 0}, Row{4, 0}, Row{4, 2}}) {
        SCOPED_TRACE(std::to_string(row.listers) + " listers, " + std::to_string(row.open_folders) +
                     " open folders");
        ListingReport report;
        FolderWalker finder(row.open_folders);
        finder.set_listers(row.listers);
        finder.set_describe_ahead(true);
        finder.set_status_slices(slice, big_folder);
        EXPECT_EQ(finder.walk(report, tree.root().c_str()), total);
        EXPECT_EQ(report.events, alone.events);
        EXPECT_EQ(report.kinds, alone.kinds);
        EXPECT_EQ(report.sizes, alone.sizes);
        EXPECT_EQ(report.attributes, alone.attributes);

        ListingReport stopped;
        const int taken = root_files + big_files / 2;
        stopped.files_left = taken;
        EXPECT_EQ(finder.walk(stopped, tree.root().c_str()), taken);
        EXPECT_EQ(finder.depth(), 0);
        // Up to the refused file, as one thread walks; each level then stops.
        ASSERT_GE(stopped.events.size(), static_cast<std::size_t>(taken) + 1);
        EXPECT_TRUE(std::equal(stopped.events.begin(), stopped.events.begin() + taken + 1,
                               alone.events.begin()));
    }
}

namespace {

// A helper of the walk (a lister) that comes to the held folder, or to a
// status in it, stays in that system call until the walk has ended. The walk
// can end only if a stop ends its wait for that helper.
struct HeldHelper {
    enum class Hold { listing, status };
    static inline Hold hold = Hold::listing;
    static inline std::thread::id walker;
    static inline std::atomic<bool> opened_by_helper{false};
    static inline std::atomic<bool> reached{false};
    static inline std::atomic<bool> released{false};
    static bool on_helper() { return std::this_thread::get_id() != walker; }
    static void stay() {
        reached.store(true);
        while (!released.load())
            std::this_thread::yield();
    }
    static OsCalls make(Hold h) {
        hold = h;
        walker = std::this_thread::get_id();
        opened_by_helper.store(false);
        reached.store(false);
        released.store(false);
        OsCalls c = os();
        c.openat = [](int fd, const char* path, int flags, mode_t mode) {
            if (std::strcmp(path, "held") == 0 && on_helper()) {
                opened_by_helper.store(true);
                if (hold == Hold::listing)
                    stay();
            }
            return real_os_calls().openat(fd, path, flags, mode);
        };
        c.fstatat = [](int fd, const char* path, struct stat* info, int flags) {
            if (hold == Hold::status && path[0] == 'f' && on_helper())
                stay();
            return real_os_calls().fstatat(fd, path, info, flags);
        };
        return c;
    }
};

// Holds the walk at its way into "only" until a helper has taken "held"
// (so the walk cannot list it itself), and at "held" until a helper sits in
// a status of it; lets the helpers go once the walk has ended.
class HeldWalkReport : public ListingReport {
public:
    WalkStep folder(const zstring& path, const ListedEntry& entry) override {
        const std::string p = path.c_str();
        if (p.ends_with("/only"))
            while (!HeldHelper::opened_by_helper.load())
                std::this_thread::yield();
        if (p.ends_with("/held"))
            while (!HeldHelper::reached.load())
                std::this_thread::yield();
        return ListingReport::folder(path, entry);
    }
    void end(int count) override {
        HeldHelper::released.store(true);
        ListingReport::end(count);
    }
};

} // namespace

// A stop ends the walk's wait for a listing a lister is at and for a status
// slice a lister is reading: the walk unwinds with the stop's warning while
// that lister still sits in its system call (it is let go only when the walk
// has ended, so without the stop this test would hang).
TEST(FolderWalkerWalk, AStopEndsTheWaitsForAHelper) {
    TempTree tree;
    for (int i = 0; i < 12; ++i)
        tree.file("only/held/f" + std::to_string(i), "x");
    const struct {
        const char* name;
        HeldHelper::Hold hold;
    } rows[] = {
        {"a lister at the listing the walk needs", HeldHelper::Hold::listing},
        {"a lister at a status slice the walk needs", HeldHelper::Hold::status},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ScopedOsCalls held(HeldHelper::make(row.hold));
        std::stop_source stop;
        FolderWalker finder;
        finder.set_listers(2);
        finder.set_describe_ahead(row.hold == HeldHelper::Hold::status);
        finder.set_status_slices(2, 4);
        finder.set_stop(stop.get_token());
        std::jthread stopper([&] {
            while (!HeldHelper::reached.load() && !HeldHelper::released.load())
                std::this_thread::yield();
            // Most likely the walk is asleep in its wait by now; a stop that
            // comes before it must end the walk just as well.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            stop.request_stop();
        });
        HeldWalkReport report;
        EXPECT_EQ(finder.walk(report, tree.root().c_str()), 0);
        EXPECT_EQ(finder.depth(), 0);
        EXPECT_TRUE(HeldHelper::reached.load());
        EXPECT_NE(std::find(report.warnings.begin(), report.warnings.end(),
                            "WARNING: Folder recusrion stopped."),
                  report.warnings.end());
        for (const std::string& event : report.events)
            EXPECT_EQ(event.find("/held/f"), std::string::npos) << event;
    }
}

TEST(FolderWalkerWalk, RootThatCannotBeListedGivesAWarningAndNothingElse) {
    ListingReport report;
    FolderWalker finder;
    EXPECT_EQ(finder.walk(report, "/nonexistent/quindle/root"), 0);
    EXPECT_TRUE(report.events.empty());
    EXPECT_EQ(report.warnings.size(), 1u);
}

TEST(FolderWalkerWalk, AStoppedFileUnwindsEveryLevel) {
    TempTree tree;
    tree.file("a/b/c/one", "");
    tree.file("a/b/c/two", "");
    tree.file("a/b/three", "");
    tree.file("a/four", "");
    ListingReport report;
    report.files_left = 1;
    FolderWalker finder;
    EXPECT_EQ(finder.walk(report, tree.root().c_str()), 1);
    EXPECT_FALSE(report.warnings.empty());
    for (const std::string& w : report.warnings)
        EXPECT_EQ(w, "WARNING: Folder recusrion stopped.");
    EXPECT_EQ(finder.depth(), 0);
}

TEST(FolderWalkerWalk, EachStepACallbackGivesDoesWhatItSays) {
    // Answers every call of one callback with the row's step; records "L" per
    // listed file, "F" per reported file, "D" per folder met (by name).
    class Scripted : public WalkVisitor {
    public:
        WalkStep begin() override { return begin_step; }
        WalkStep file(const zstring&, const ListedEntry& entry) override {
            events.push_back(std::string("F ") + entry.name);
            return file_step;
        }
        WalkStep folder(const zstring&, const ListedEntry& entry) override {
            events.push_back(std::string("D ") + entry.name);
            return folder_step;
        }
        WalkStep file_listed(const zstring&, const std::shared_ptr<FolderHandle>&, unsigned,
                             const char* name, unsigned char) override {
            events.push_back(std::string("L ") + name);
            return listed_step;
        }
        WalkStep begin_step = WalkStep::go_on;
        WalkStep file_step = WalkStep::go_on;
        WalkStep folder_step = WalkStep::go_on;
        WalkStep listed_step = WalkStep::go_on;
        std::vector<std::string> events;
    };
    using V = std::vector<std::string>;
    const V all_described = {"D sub", "F one", "F three", "F two", "L one", "L three", "L two"};
    struct Row {
        const char* name;
        WalkStep Scripted::*callback;
        WalkStep step;
        int count;  // files the walk took
        V events;   // sorted, when the walk is not stopped
        bool stops; // the walk ends at the first file
    };
    const Row rows[] = {
        {"begin go_on walks", &Scripted::begin_step, WalkStep::go_on, 3, all_described, false},
        {"begin stop cancels the walk", &Scripted::begin_step, WalkStep::stop, 0, {}, false},
        {"folder skip leaves the folder out",
         &Scripted::folder_step,
         WalkStep::skip,
         1,
         {"D sub", "F one", "L one"},
         false},
        {"folder stop leaves it out too",
         &Scripted::folder_step,
         WalkStep::stop,
         1,
         {"D sub", "F one", "L one"},
         false},
        {"file skip counts nothing", &Scripted::file_step, WalkStep::skip, 0, all_described, false},
        {"file stop ends the walk at once", &Scripted::file_step, WalkStep::stop, 0, {}, true},
        {"listed taken counts without file()",
         &Scripted::listed_step,
         WalkStep::taken,
         3,
         {"D sub", "L one", "L three", "L two"},
         false},
        {"listed skip neither counts nor describes",
         &Scripted::listed_step,
         WalkStep::skip,
         0,
         {"D sub", "L one", "L three", "L two"},
         false},
        {"listed stop ends the walk at once", &Scripted::listed_step, WalkStep::stop, 0, {}, true},
    };
    TempTree tree;
    tree.file("one", "1");
    tree.file("sub/two", "2");
    tree.file("sub/three", "3");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Scripted report;
        report.*row.callback = row.step;
        FolderWalker finder;
        EXPECT_EQ(finder.walk(report, tree.root().c_str()), row.count);
        std::vector<std::string> events = report.events;
        if (row.stops) {
            // Which entry comes first is the file system's order; the stop
            // ends everything after it.
            const bool listed = row.callback == &Scripted::listed_step;
            EXPECT_EQ(std::count_if(events.begin(), events.end(),
                                    [&](const std::string& e) { return e[0] != 'D'; }),
                      listed ? 1 : 2); // a reported file was listed first
            EXPECT_EQ(
                std::count_if(events.begin(), events.end(),
                              [&](const std::string& e) { return e[0] == (listed ? 'L' : 'F'); }),
                1);
            continue;
        }
        std::sort(events.begin(), events.end());
        EXPECT_EQ(events, row.events);
    }
}

namespace {

int open_descriptors() {
    int n = 0;
    DIR* d = opendir("/proc/self/fd");
    while (readdir(d))
        ++n;
    closedir(d);
    return n - 3; // ".", "..", and the listing's own
}

} // namespace

TEST(FolderWalkerWalk, TwentyThousandLevelsWithinAFixedNumberOfDescriptors) {
    struct Row {
        const char* name;
        unsigned open_folders;
    };
    const Row rows[] = {{"default budget", FolderWalker::default_open_folders}, {"tiny budget", 3}};
    TempTree tree;
    const int levels = 20000;
    DeepChain chain(tree.root(), levels, 1000);
    const int before = open_descriptors();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        class Counting : public WalkVisitor {
        public:
            WalkStep begin() override { return WalkStep::go_on; }
            void warning(const WalkWarning&) override { ++warnings; }
            WalkStep file(const zstring& folder, const ListedEntry& entry) override {
                ++files;
                if (std::strcmp(entry.name, "leaf") == 0)
                    leaf_folder_length = folder.length();
                const int now = open_descriptors();
                if (now > most_open)
                    most_open = now;
                return WalkStep::go_on;
            }
            WalkStep folder(const zstring&, const ListedEntry&) override { return WalkStep::go_on; }
            int files = 0;
            int warnings = 0;
            unsigned leaf_folder_length = 0;
            int most_open = 0;
        } report;
        FolderWalker finder(row.open_folders);
        EXPECT_EQ(finder.walk(report, tree.root().c_str()), levels / 1000 + 1);
        EXPECT_EQ(report.warnings, 0);
        EXPECT_EQ(report.leaf_folder_length, tree.root().size() + 2u * levels);
        EXPECT_GT(report.leaf_folder_length, static_cast<unsigned>(PATH_MAX));
        EXPECT_LE(finder.peak_open_folders(), row.open_folders + 1);
        EXPECT_LE(report.most_open - before, static_cast<int>(row.open_folders) + 2);
        EXPECT_EQ(open_descriptors(), before);
    }
}

TEST(WalkRoot, LocationTextBecomesAnAbsoluteFolderWithoutTrailingSlash) {
    zstring here;
    ASSERT_TRUE(current_folder(here));
    struct Row {
        const char* location;
        std::string expected;
    };
    const Row rows[] = {
        {"/usr/", "/usr"},
        {"/", "/"},
        {"///", "/"},
        {"/a//b//", "/a//b"},
        {"rel/x/",
         std::string(here.c_str()) + (std::string(here.c_str()) == "/" ? "" : "/") + "rel/x"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.location);
        zstring out;
        ASSERT_TRUE(walk_root_of(row.location, out));
        EXPECT_EQ(std::string(out.c_str()), row.expected);
    }
}
