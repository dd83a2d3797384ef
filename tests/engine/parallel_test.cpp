// SPDX-License-Identifier: MIT
// A run on several threads gives the consumer exactly what a run on one
// thread gives: the same records with the same verdicts, in the same order.
#include "core/platform/os.h"
#include "engine/DefinitionFilter.h"
#include "engine/RunWalkReport.h"
#include "engine/SearchSession.h"
#include "search/FilterCatalogue.h"
#include "tests/support/DeepChain.h"
#include "tests/support/Definition.h"
#include "tests/support/OpenDescriptors.h"
#include "tests/support/RecordingReceiver.h"
#include "tests/support/TempTree.h"

#include <gtest/gtest.h>

#include <errno.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Sizes small enough that the trees below fill and give back many batches of
// the queue and have their big folders' statuses read in several slices.
constexpr RunSizes small_sizes{16, 4, 12};
// A run of the big tree gives at least this many lines: several batches.
constexpr std::size_t several_batches = 4 * (small_sizes.batch_limit + 1);
// The program's own sizes, for the runs the others are compared with.
constexpr RunSizes program_sizes{};

// Every line of a run without its time stamp: the records with their
// verdicts in the order the consumer got them, and the closing lines.
std::vector<std::string> run_lines(const SearchDefinition& definition, unsigned threads,
                                   const std::string& log, const RunSizes& sizes = small_sizes) {
    auto filter = std::make_unique<DefinitionFilter>();
    filter->set_definition(definition);
    SearchSession session;
    RecordingReceiver receiver;
    session.add_receiver(&receiver);
    RunConfig config;
    config.filter = std::move(filter);
    config.threads = threads;
    config.log_file = log.c_str();
    config.sizes = sizes;
    EXPECT_EQ(session.start(std::move(config)), 1);
    receiver.wait_for_end();
    session.wait();
    std::vector<std::string> lines;
    for (const std::string& line : receiver.lines())
        lines.push_back(line.size() >= 22 ? line.substr(22) : line);
    unlink(log.c_str());
    return lines;
}

// Files in the folders f0 .. f9: big folders (small_sizes.big_folder entries
// that are no folders or more; f1 just that many, as f5 with its fifo and
// links) and small ones (f4 one entry short of it).
constexpr int files_in[] = {20, 12, 13, 3, 11, 8, 5, 16, 2, 14};
static_assert(small_sizes.big_folder == 12);

// Folders of files of every kind the walk reports or passes over, more
// records than several batches of the queue at small sizes.
class ParallelRun : public ::testing::Test {
protected:
    void SetUp() override {
        data_ = tree_.folder("data");
        for (int f = 0; f < static_cast<int>(std::size(files_in)); ++f) {
            const std::string folder = "data/f" + std::to_string(f) + "/";
            for (int i = 0; i < files_in[f]; ++i) {
                std::string body;
                switch (i % 6) {
                case 0:
                    body = "plain words\n";
                    break;
                case 1:
                    body = "has the marker inside\n";
                    break;
                case 2:
                    body = std::string("marker\0binary", 13);
                    break;
                case 3:
                    body = "";
                    break;
                case 4:
                    body = "MARKER and other\n";
                    break;
                default:
                    body = std::string(3000, 'x') + " marker";
                    break;
                }
                tree_.file(folder + "n" + std::to_string(i) + (i % 4 == 0 ? ".h" : ".txt"), body);
            }
        }
        tree_.file("data/f3/deeper/still/m.txt", "marker");
        tree_.folder("data/f4/empty");
        ASSERT_EQ(mkfifo(tree_.path("data/f5/fifo").c_str(), 0600), 0);
        ASSERT_EQ(symlink("n1.txt", tree_.path("data/f5/to_file").c_str()), 0);
        ASSERT_EQ(symlink("../f6", tree_.path("data/f5/to_folder").c_str()), 0);
        ASSERT_EQ(symlink("gone", tree_.path("data/f5/dangling").c_str()), 0);
    }

    TempTree tree_;
    std::string data_;
    std::string log() const { return tree_.path("SearchLog.TXT"); }
};

} // namespace

TEST_F(ParallelRun, SameRecordsVerdictsAndOrderOnAnyNumberOfThreads) {
    struct Row {
        const char* name;
        Definition d;
    };
    const Row rows[] = {
        {"all files", {{0}, {{data_, 0}}, {}, {}}},
        {"contents", {{4}, {{data_, 0}}, {}, {{1, "marker"}}}},
        {"text only", {{1}, {{data_, 0}}, {}, {}}},
        {"text and must-not", {{1, 4}, {{data_, 0}}, {}, {{1, "marker"}, {3, "inside"}}}},
        {"name masks then contents", {{5, 4}, {{data_, 0}}, {{"*.h", 1}}, {{1, "marker"}}}},
        {"contents with an exclude location",
         {{4}, {{data_, 0}, {tree_.path("data/f7"), 1}}, {}, {{1, "marker"}}}},
        {"two roots",
         {{4}, {{tree_.path("data/f9"), 0}, {tree_.path("data/f2"), 0}}, {}, {{1, "other"}}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const SearchDefinition d = row.d.build();
        const std::vector<std::string> one = run_lines(d, 1, log(), program_sizes);
        ASSERT_GT(one.size(), 3u);
        for (unsigned threads : {1u, 2u, 5u}) {
            SCOPED_TRACE(threads);
            EXPECT_EQ(run_lines(d, threads, log()), one);
        }
    }
}

// The tree is big enough for the sizes: several batches, and both kinds of
// folder.
TEST_F(ParallelRun, TreeCrossesEveryBoundaryAtSmallSizes) {
    const SearchDefinition d = Definition{{0}, {{data_, 0}}, {}, {}}.build();
    EXPECT_GT(run_lines(d, 1, log()).size(), several_batches);
    bool big = false;
    bool small = false;
    for (const int files : files_in) {
        big = big || files >= static_cast<int>(small_sizes.big_folder);
        small = small || files < static_cast<int>(small_sizes.big_folder);
    }
    EXPECT_TRUE(big && small);
}

namespace {

// A receiver that reads no file's status.
class StatusFreeReceiver : public RecordingReceiver {
public:
    bool UsesFileStatus() const override { return false; }
};

// One like quindle-run's plain output: no status and no line texts either.
class RecordsOnlyReceiver : public StatusFreeReceiver {
public:
    bool UsesLineText() const override { return false; }
};

struct Found {
    // With the verdict in front; what was not searched as "! PATH: REASON".
    std::vector<std::string> paths;
    bool any_size = false; // some plain file came with a size
    bool any_text = false; // some file line came with its text
    bool operator==(const Found& other) const { return paths == other.paths; }
};

template <class Receiver>
Found run_records(const SearchDefinition& definition, unsigned threads,
                  const RunSizes& sizes = small_sizes) {
    auto filter = std::make_unique<DefinitionFilter>();
    filter->set_definition(definition);
    SearchSession session;
    Receiver receiver;
    session.add_receiver(&receiver);
    RunConfig config;
    config.filter = std::move(filter);
    config.threads = threads;
    config.log_file = "";
    config.sizes = sizes;
    EXPECT_EQ(session.start(std::move(config)), 1);
    receiver.wait_for_end();
    session.wait();
    Found found;
    for (const RecordingReceiver::Event& e : receiver.events()) {
        if (e.kind == MessageKind::not_searched)
            found.paths.push_back("! " + e.path + ": " + e.reason);
        if (e.verdict < 0)
            continue;
        found.paths.push_back(std::to_string(e.verdict) + " " + e.path);
        // A link is always followed, so it always has its target's status.
        const bool link = e.path.size() > 8 && e.path.substr(e.path.size() - 8) == "/to_file";
        found.any_text = found.any_text || !e.text.empty();
        found.any_size = found.any_size ||
                         (!link && !e.text.empty() && e.text.find(" + 0 0 ") == std::string::npos);
    }
    return found;
}

} // namespace

// With no log and a receiver that reads no status, plain files are reported
// from their listing: the same records with the same verdicts in the same
// order, a FIFO still a special file; a filter that needs the status still
// gets it. A receiver that reads no line texts gets none, and the same
// records.
TEST_F(ParallelRun, RunsThatReadNoStatusFindTheSame) {
    ASSERT_EQ(mkfifo(tree_.path("data/f8/.hidden-fifo").c_str(), 0600), 0);
    SearchDefinition dated = Definition{{3}, {{data_, 0}}, {}, {}}.build();
    dated.set_date(DateRuleMoment(1990, 1, 1, 0, 0, 0), date_on_or_after);
    struct Row {
        const char* name;
        SearchDefinition d;
        bool status_read;
    };
    const Row rows[] = {
        {"all files", Definition{{0}, {{data_, 0}}, {}, {}}.build(), false},
        {"name masks", Definition{{5}, {{data_, 0}}, {{"*.h", 1}, {"*", 0}}, {}, false}.build(),
         false},
        {"text only", Definition{{1}, {{data_, 0}}, {}, {}}.build(), true},
        {"date", dated, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Found with = run_records<RecordingReceiver>(row.d, 1, program_sizes);
        ASSERT_GT(with.paths.size(), several_batches);
        EXPECT_TRUE(with.any_size);
        for (unsigned threads : {1u, 5u}) {
            SCOPED_TRACE(threads);
            const Found without = run_records<StatusFreeReceiver>(row.d, threads);
            EXPECT_EQ(without, with);
            EXPECT_EQ(without.any_size, row.status_read);
            const Found bare = run_records<RecordsOnlyReceiver>(row.d, threads);
            EXPECT_EQ(bare, with);
            EXPECT_FALSE(bare.any_text);
        }
    }
}

namespace {

// Counts, through the call table, the status reads by name and the opens for
// reading of the tree's plain files (names ending in .txt or .h; the links
// and the FIFO have other names).
struct PlainFileCalls {
    static inline std::atomic<int> statuses{0};
    static inline std::atomic<int> opens{0};
    static bool plain(const char* path) {
        const std::string name = std::strrchr(path, '/') ? std::strrchr(path, '/') + 1 : path;
        const auto ends = [&](const std::string& end) {
            return name.size() > end.size() &&
                   name.compare(name.size() - end.size(), end.size(), end) == 0;
        };
        return ends(".txt") || ends(".h");
    }
    static OsCalls make() {
        statuses.store(0);
        opens.store(0);
        OsCalls c = os();
        c.fstatat = [](int fd, const char* path, struct stat* info, int flags) {
            if (plain(path))
                statuses.fetch_add(1);
            return real_os_calls().fstatat(fd, path, info, flags);
        };
        c.openat = [](int fd, const char* path, int flags, mode_t mode) {
            if ((flags & O_PATH) == 0 && plain(path))
                opens.fetch_add(1);
            return real_os_calls().openat(fd, path, flags, mode);
        };
        return c;
    }
};

} // namespace

// A run that needs no status reads none for what its listing types as a
// file, on the walker and on the readers alike: the name test settles a file
// from its listing, and only a file it hands on to a test of the bytes is
// opened, once (its status then comes from the open file). A filter or
// receiver that wants the status still gets it.
TEST_F(ParallelRun, NameTestsReadNothingButTheListing) {
    struct Row {
        const char* name;
        Definition d;
    };
    const Row rows[] = {
        // No mask takes a .txt file: the contents test opens it (no terms:
        // it passes when it opens).
        {"masks fall through to the bytes", {{5}, {{data_, 0}}, {{"*.h", 1}}, {}}},
        {"masks before the text test", {{5, 1}, {{data_, 0}}, {{"*.h", 1}}, {}, false}},
    };
    for (const Row& row : rows) {
        const SearchDefinition d = row.d.build();
        const Found with = run_records<RecordingReceiver>(d, 1, program_sizes);
        const auto txt = std::count_if(with.paths.begin(), with.paths.end(), [](const auto& p) {
            return p.size() > 4 && p.compare(p.size() - 4, 4, ".txt") == 0;
        });
        ASSERT_GT(txt, 0);
        for (unsigned threads : {1u, 5u}) {
            SCOPED_TRACE(std::string(row.name) + ", " + std::to_string(threads) + " threads");
            ScopedOsCalls counted(PlainFileCalls::make());
            EXPECT_EQ(run_records<RecordsOnlyReceiver>(d, threads), with);
            EXPECT_EQ(PlainFileCalls::statuses.load(), 0);
            EXPECT_EQ(PlainFileCalls::opens.load(), txt);
            run_records<RecordingReceiver>(d, threads);
            EXPECT_GT(PlainFileCalls::statuses.load(), 0);
        }
    }
}

namespace {

// What /proc/sys/fs/protected_hardlinks says for the run: "1" lets listed
// regular files open in one call; "0", or a setting that cannot be read,
// keeps every open on the bare handle first. Counts the opens by name for
// reading, the mark of the one call.
struct HardlinkSetting {
    static inline const char* value = nullptr;
    static inline std::atomic<int> reading_opens_by_name{0};
    static OsCalls make(const char* v) {
        value = v;
        reading_opens_by_name.store(0);
        OsCalls c = os();
        c.open = [](const char* path, int flags, mode_t mode) {
            if (std::strcmp(path, "/proc/sys/fs/protected_hardlinks") != 0)
                return real_os_calls().open(path, flags, mode);
            if (!value) {
                errno = EACCES;
                return -1;
            }
            int ends[2];
            if (pipe(ends) != 0)
                return -1;
            const ssize_t size = static_cast<ssize_t>(std::strlen(value));
            const bool written = write(ends[1], value, static_cast<std::size_t>(size)) == size;
            close(ends[1]);
            if (!written) {
                close(ends[0]);
                return -1;
            }
            return ends[0];
        };
        c.openat = [](int fd, const char* path, int flags, mode_t mode) {
            if ((flags & (O_PATH | O_DIRECTORY)) == 0 && std::strchr(path, '/') == nullptr &&
                !(path[0] >= '0' && path[0] <= '9'))
                reading_opens_by_name.fetch_add(1);
            return real_os_calls().openat(fd, path, flags, mode);
        };
        return c;
    }
};

} // namespace

// Listed regular files open in one call only where hard links are protected;
// elsewhere through a bare handle first. Readers and the lone walker find the
// same either way.
TEST_F(ParallelRun, OneCallOpensOnlyWhereHardLinksAreProtected) {
    const SearchDefinition d = Definition{{4}, {{data_, 0}}, {}, {{1, "marker"}}}.build();
    const std::vector<std::string> one = run_lines(d, 1, log(), program_sizes);
    const struct {
        const char* name;
        const char* value;
        bool one_call;
    } rows[] = {
        {"protected", "1\n", true},
        {"not protected", "0\n", false},
        {"setting unreadable", nullptr, false},
    };
    for (const auto& row : rows) {
        for (unsigned threads : {1u, 5u}) {
            SCOPED_TRACE(std::string(row.name) + ", " + std::to_string(threads) + " threads");
            ScopedOsCalls scoped(HardlinkSetting::make(row.value));
            EXPECT_EQ(run_lines(d, threads, log()), one);
            EXPECT_EQ(HardlinkSetting::reading_opens_by_name.load() > 0, row.one_call);
        }
    }
}

// Few descriptors to spare: the window shrinks to what the limit allows and
// the run still gives every record in order.
namespace {

// Refuses every pidfd_getfd after the first (the pool's check that a handle
// can be brought over at all), so that no folder's handle reaches a
// reader's own table.
struct FolderHandlesRefused {
    static inline std::atomic<int> calls{0};
    static OsCalls make() {
        calls.store(0);
        OsCalls c = os();
        c.pidfd_getfd = [](int pidfd, int fd) {
            if (calls.fetch_add(1) == 0)
                return real_os_calls().pidfd_getfd(pidfd, fd);
            errno = EPERM;
            return -1;
        };
        return c;
    }
};

} // namespace

// Readers work in descriptor tables of their own where the system allows;
// where it refuses the table, the handle on the process or a folder's
// handle, they read in the shared table or by full path, and find the same,
// described records (the run log wants the status) as well as listed ones.
TEST_F(ParallelRun, ReadersWithoutTablesOfTheirOwnFindTheSame) {
    const SearchDefinition d = Definition{{4}, {{data_, 0}}, {}, {{1, "marker"}}}.build();
    const std::vector<std::string> one = run_lines(d, 1, log(), program_sizes);
    OsCalls no_table = os();
    no_table.unshare_files = [] {
        errno = EPERM;
        return -1;
    };
    OsCalls no_process = os();
    no_process.pidfd_self = [] {
        errno = ENOSYS;
        return -1;
    };
    const struct {
        const char* name;
        OsCalls calls;
    } rows[] = {
        {"own tables", os()},
        {"no table of their own", no_table},
        {"no handle on the process", no_process},
        {"no folder handle brought over", FolderHandlesRefused::make()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        FolderHandlesRefused::calls.store(0);
        ScopedOsCalls scoped(row.calls);
        EXPECT_EQ(run_lines(d, 5, log()), one);
    }
}

TEST_F(ParallelRun, FewDescriptors) {
    const SearchDefinition d = Definition{{4}, {{data_, 0}}, {}, {{1, "marker"}}}.build();
    const std::vector<std::string> one = run_lines(d, 1, log(), program_sizes);
    struct rlimit before;
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
    struct rlimit tight = before;
    tight.rlim_cur = 48;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
    const std::vector<std::string> several = run_lines(d, 4, log());
    setrlimit(RLIMIT_NOFILE, &before);
    EXPECT_EQ(several, one);
}

// At a very low soft limit (ulimit -n 8 to 16) a run on many threads finds
// every file one thread finds, reading each, and says nothing: it keeps to
// one thread there.
TEST_F(ParallelRun, AVeryLowLimitLosesNoFile) {
    for (int f = 0; f < 40; ++f)
        for (int i = 0; i < 25; ++i)
            tree_.file("data/many/m" + std::to_string(f) + "/n" + std::to_string(i), "marker");
    const SearchDefinition d = Definition{{4}, {{data_, 0}}, {}, {{1, "marker"}}}.build();
    const std::vector<std::string> one = run_lines(d, 1, "", program_sizes);
    ASSERT_GT(one.size(), 1000u);
    struct rlimit before;
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
    for (const rlim_t soft : {10, 12, 16}) {
        SCOPED_TRACE(soft);
        struct rlimit tight = before;
        tight.rlim_cur = soft;
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
        const std::vector<std::string> several = run_lines(d, 8, "", program_sizes);
        setrlimit(RLIMIT_NOFILE, &before);
        EXPECT_EQ(several, one);
    }
}

TEST(ParallelRunDescriptors, ThreadsWithinTheBudget) {
    const struct {
        unsigned threads, budget, expected;
    } rows[] = {
        {8, 8, 1},
        {8, parallel_descriptor_budget - 1, 1},
        {8, parallel_descriptor_budget, 8},
        {4, 1000, 4},
        {1, 1000, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.threads) + " threads, budget " +
                     std::to_string(row.budget));
        EXPECT_EQ(threads_within_descriptors(row.threads, row.budget), row.expected);
    }
}

// Listing a folder whose name starts with "slow" takes longer the larger the
// digit after it, so listers finish folders in another order than the walk
// takes them.
ssize_t slow_getdents(int fd, void* buffer, std::size_t size) {
    const std::string target = path_of_descriptor(fd);
    const std::size_t last = target.rfind('/');
    if (last != std::string::npos && target.compare(last + 1, 4, "slow") == 0 &&
        target.size() > last + 5)
        usleep(static_cast<useconds_t>(4000 * (target[last + 5] - '0')));
    return real_os_calls().getdents(fd, buffer, size);
}

TEST(ParallelRunOrder, FoldersListedOutOfOrderStillComeInWalkOrder) {
    TempTree tree;
    for (const char* folder : {"slow3", "fast", "slow1/slow5", "slow1/fast", "slow2/slow1/slow4",
                               "slow4/slow2", "slow4/fast/slow3"})
        for (int i = 0; i < 4; ++i)
            tree.file(std::string("data/") + folder + "/n" + std::to_string(i) + ".txt",
                      i % 2 ? "marker" : "plain");
    tree.file("data/slow1/top.txt", "marker");
    const std::string data = tree.path("data");
    const std::string log = tree.path("SearchLog.TXT");
    OsCalls calls = os();
    calls.getdents = slow_getdents;
    ScopedOsCalls scoped(calls);
    for (const Definition& d : {Definition{{0}, {{data, 0}}, {}, {}},
                                Definition{{4}, {{data, 0}}, {}, {{1, "marker"}}}}) {
        const std::vector<std::string> one = run_lines(d.build(), 1, log, program_sizes);
        ASSERT_GT(one.size(), 20u);
        for (unsigned threads : {2u, 5u}) {
            SCOPED_TRACE(threads);
            EXPECT_EQ(run_lines(d.build(), threads, log), one);
        }
    }
}

// A tree far deeper than the descriptor limit, beside a wide one, under
// `ulimit -n 64`: no subtree is lost for want of a handle, on any number of
// threads, and the records come as without the limit.
TEST(ParallelRunDescriptors, DeepTreeUnderATinyLimitFindsEveryFile) {
    TempTree tree;
    const int levels = 20000;
    DeepChain chain(tree.folder("deep"), levels, 4000);
    for (int f = 0; f < 200; ++f)
        for (int i = 0; i < 3; ++i)
            tree.file("wide/w" + std::to_string(f) + "/n" + std::to_string(i), "a marker");
    const SearchDefinition d = Definition{
        {4},
        {{tree.path("deep"), 0}, {tree.path("wide"), 0}},
        {},
        {{3, "marker"}}}.build();
    const std::string log = tree.path("SearchLog.TXT");
    const std::vector<std::string> unlimited = run_lines(d, 1, log, program_sizes);
    int deep_files = 0;
    for (const std::string& line : unlimited)
        deep_files +=
            line.find("/f") != std::string::npos || line.find("/leaf") != std::string::npos;
    EXPECT_EQ(deep_files, levels / 4000 + 1);
    struct rlimit before;
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
    struct rlimit tight = before;
    tight.rlim_cur = 64;
    for (unsigned threads : {1u, 4u}) {
        SCOPED_TRACE(threads);
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
        const std::vector<std::string> lines = run_lines(d, threads, log);
        setrlimit(RLIMIT_NOFILE, &before);
        EXPECT_EQ(lines, unlimited);
    }
}

namespace {

// A reader that comes to data/f9/n5.txt stays at it until the test lets it go,
// after it has asked the run to stop: the run cannot end before the stop, and
// the stop finds the readers holding records.
struct HeldFile {
    static inline std::atomic<bool> reached{false};
    static inline std::atomic<bool> released{false};
    static OsCalls make() {
        reached.store(false);
        released.store(false);
        OsCalls c = os();
        c.read = [](int fd, void* buffer, std::size_t size) {
            const std::string path = path_of_descriptor(fd);
            if (path.size() > 10 && path.compare(path.size() - 10, 10, "/f9/n5.txt") == 0) {
                reached.store(true);
                while (!released.load())
                    std::this_thread::yield();
            }
            return real_os_calls().read(fd, buffer, size);
        };
        return c;
    }
};

} // namespace

// A stop while the readers hold records ends the run, and a run after it
// starts clean.
TEST_F(ParallelRun, StopWhileReadersHoldRecords) {
    const SearchDefinition d = Definition{{4}, {{data_, 0}}, {}, {{1, "marker"}}}.build();
    {
        SearchSession session;
        ScopedOsCalls held(HeldFile::make());
        auto filter = std::make_unique<DefinitionFilter>();
        filter->set_definition(d);
        RecordingReceiver receiver;
        session.add_receiver(&receiver);
        RunConfig config;
        config.filter = std::move(filter);
        config.threads = 4;
        config.log_file = log().c_str();
        config.sizes = small_sizes;
        ASSERT_EQ(session.start(std::move(config)), 1);
        while (!HeldFile::reached.load() && !receiver.ended())
            std::this_thread::yield();
        ASSERT_TRUE(HeldFile::reached.load()) << "the run ended without reading the held file";
        session.stop();
        HeldFile::released.store(true);
        receiver.wait_for_end();
        session.wait();
        EXPECT_TRUE(receiver.stopped_by_user());
        EXPECT_FALSE(session.is_running());
    }
    unlink(log().c_str());
    const std::vector<std::string> one = run_lines(d, 1, log(), program_sizes);
    EXPECT_EQ(run_lines(d, 3, log()), one);
}

namespace {

// Files named "n7.txt" are gone by the time anyone asks for them: listed,
// but their status and their contents cannot be had.
struct VanishingFiles {
    static inline OsCalls real{};
    static bool gone(const char* path) {
        const char* last = std::strrchr(path, '/');
        return std::strcmp(last ? last + 1 : path, "n7.txt") == 0;
    }
    static OsCalls make() {
        real = os();
        OsCalls c = real;
        c.fstatat = [](int fd, const char* path, struct stat* info, int flags) {
            if (gone(path)) {
                errno = ENOENT;
                return -1;
            }
            return real.fstatat(fd, path, info, flags);
        };
        c.openat = [](int fd, const char* path, int flags, mode_t mode) {
            if (gone(path)) {
                errno = ENOENT;
                return -1;
            }
            return real.openat(fd, path, flags, mode);
        };
        return c;
    }
};

} // namespace

// A file that vanishes between its listing and its status is reported as not
// searched in its place whichever thread describes it, never left out in
// silence, and the count of files agrees.
TEST_F(ParallelRun, FilesGoneBeforeTheirStatus) {
    const Definition rows[] = {{{0}, {{data_, 0}}, {}, {}},
                               {{4}, {{data_, 0}}, {}, {{1, "marker"}}}};
    // The folders holding an n7.txt.
    const auto folders_with_n7 =
        std::count_if(std::begin(files_in), std::end(files_in), [](int n) { return n > 7; });
    ScopedOsCalls vanishing(VanishingFiles::make());
    for (const Definition& row : rows) {
        const SearchDefinition d = row.build();
        const std::vector<std::string> one = run_lines(d, 1, log(), program_sizes);
        long gone = 0;
        for (const std::string& line : one) {
            if (line.find("n7.txt") == std::string::npos)
                continue;
            ++gone;
            EXPECT_EQ(line.rfind("Not searched: ", 0), 0u) << line;
            EXPECT_EQ(line.substr(line.size() - 27), ": No such file or directory") << line;
        }
        EXPECT_EQ(gone, folders_with_n7);
        EXPECT_EQ(run_lines(d, 4, log()), one);
    }
    // A run that reads no status finds out at the open, and reports the same.
    const Definition listing_only[] = {{{5}, {{data_, 0}}, {{"*.h", 1}}, {}},
                                       {{5, 1}, {{data_, 0}}, {{"*.h", 1}}, {}, false}};
    for (const Definition& row : listing_only) {
        const SearchDefinition d = row.build();
        const Found with = run_records<RecordingReceiver>(d, 1, program_sizes);
        const auto gone = std::count_if(with.paths.begin(), with.paths.end(), [](const auto& p) {
            return p.rfind("! ", 0) == 0 &&
                   p.find("/n7.txt: No such file or directory") != std::string::npos;
        });
        EXPECT_EQ(gone, folders_with_n7);
        for (unsigned threads : {1u, 4u})
            EXPECT_EQ(run_records<RecordsOnlyReceiver>(d, threads), with) << threads << " threads";
    }
}
