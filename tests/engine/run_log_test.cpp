// SPDX-License-Identifier: MIT
// The run log: where it goes, that it stays under its size, that it holds
// whole lines only, and that a run tells once when it cannot write it.
#include "core/platform/os.h"
#include "engine/ActivityMessage.h"
#include "engine/RunLog.h"
#include "engine/SearchSession.h"
#include "tests/core/CoreTestSupport.h"
#include "tests/support/RecordingReceiver.h"
#include "tests/support/TempTree.h"
#include "tests/support/TestRun.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <vector>

namespace {

// Builds a filter that searches a single folder, using the first entry of the location list. The
// caller owns the result.
std::unique_ptr<NodeSearchFilter> filter_of(const std::string& location) {
    auto filter = std::make_unique<NodeSearchFilter>();
    filter->location_list()[0].set_path(location.c_str());
    filter->location_list()[0].set_status(status_include);
    return filter;
}

// Returns copies in the order of recording, so the caller can count them and look at the first.
std::vector<RecordingReceiver::Event> events_of_kind(const RecordingReceiver& r, MessageKind kind) {
    std::vector<RecordingReceiver::Event> out;
    for (const RecordingReceiver::Event& e : r.events())
        if (e.kind == kind)
            out.push_back(e);
    return out;
}

} // namespace

// Both environment variables point into the temporary tree, so the log folders of the user who
// runs the tests stay untouched.
TEST(RunLog, BelongsToItsUserInTheStateFolder) {
    TempTree tree;
    struct Row {
        const char* name;
        const char* xdg_state; // null: unset
        std::string given;
        // Written as if the tree were the root folder; the loop puts the real tree in front,
        // except where a full path was given.
        std::string placed;
    };
    const std::vector<Row> rows = {
        {"XDG_STATE_HOME", "/state", "SearchLog.TXT", "/state/quindle/SearchLog.TXT"},
        {"a bare name of a path", "/state", "sub/run.log", "/state/quindle/run.log"},
        {"no XDG_STATE_HOME", nullptr, "SearchLog.TXT", "/home/.local/state/quindle/SearchLog.TXT"},
        {"a relative XDG_STATE_HOME is ignored", "state", "SearchLog.TXT",
         "/home/.local/state/quindle/SearchLog.TXT"},
        {"a full path as it is", "/state", "/elsewhere/x.log", "/elsewhere/x.log"},
        {"no name: no log", "/state", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // An absolute value is moved into the tree, "/state" becoming the tree's state folder,
        // while a relative one is passed on unchanged because its being relative is the point of
        // that row.
        const std::string state = row.xdg_state && row.xdg_state[0] == '/'
                                      ? tree.path(row.xdg_state + 1)
                                      : (row.xdg_state ? row.xdg_state : "");
        // Set before the log is constructed, because the file name is already settled by the time
        // the constructor returns.
        ScopedEnv xdg("XDG_STATE_HOME", row.xdg_state ? state.c_str() : nullptr);
        ScopedEnv home("HOME", tree.path("home").c_str());
        // An empty name and a full path are expected back exactly as given; the rest are looked
        // for inside the tree.
        const std::string want = row.placed.empty() || row.given[0] == '/'
                                     ? row.placed
                                     : tree.path(row.placed.substr(1));
        RunLog log(row.given.c_str());
        EXPECT_EQ(std::string(log.file_name()), want);
        EXPECT_EQ(log.enabled(), !want.empty());
        // open() has not been called, yet the folder must already exist, with access for its owner
        // alone. The row with a full path is left out, since its folder is not in the tree.
        if (!want.empty() && row.given[0] != '/') {
            struct stat info {};
            const std::string folder = want.substr(0, want.rfind('/'));
            ASSERT_EQ(stat(folder.c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 0777, 0700u);
        }
    }
}

// Checks first how the name of the full log is formed, then the renaming itself. The "1" goes
// before the last extension; a dot in a folder name or at the start of the file name does not
// count as one.
TEST(RunLog, FullLogIsRenamedAndBegunAnew) {
    TempTree tree;
    const std::vector<std::pair<std::string, std::string>> names = {
        {"/a/SearchLog.TXT", "/a/SearchLog.1.TXT"},
        {"/a/run", "/a/run.1"},
        {"/a/.hidden", "/a/.hidden.1"},
        {"/a.b/run", "/a.b/run.1"},
        {"/a/run.tar.log", "/a/run.tar.1.log"},
    };
    for (const auto& [name, rotated] : names)
        EXPECT_EQ(std::string(RunLog(name.c_str()).rotated_name()), rotated) << name;

    const std::string path = tree.path("SearchLog.TXT");
    // An older renamed log is put in place first, to show that it is replaced and not added to.
    tree.file("SearchLog.1.TXT", "the oldest lines\n");
    const std::string line(40, 'x');
    RunLog log(path.c_str(), 100);
    ASSERT_EQ(log.open(), 1);
    for (int i = 0; i < 3; ++i) {
        // Text is placed in the block and reaches the file with flush, which returns 1 on success.
        log.block() = line + std::to_string(i) + "\n";
        ASSERT_EQ(log.flush(), 1);
    }
    // 41+1 bytes a line: two fit under 100, the third begins a new file and the
    // full one replaces the older one.
    EXPECT_EQ(tree.read("SearchLog.1.TXT"), line + "0\n" + line + "1\n");
    EXPECT_EQ(tree.read("SearchLog.TXT"), line + "2\n");
    EXPECT_EQ(log.error(), 0);
}

// Two programs append to one log (two windows): the one that finds it full
// after the other has renamed it takes up the new file instead of renaming
// that one over the full log.
TEST(RunLog, AFileAnotherWriterRenamedIsNotRenamedAgain) {
    TempTree tree;
    const std::string path = tree.path("SearchLog.TXT");
    const std::string line(40, 'x');
    RunLog first(path.c_str(), 100);
    RunLog second(path.c_str(), 100);
    // Both open the log before anything is written, so they start out holding the same file.
    ASSERT_EQ(first.open(), 1);
    ASSERT_EQ(second.open(), 1);
    first.block() = line + "1\n";
    ASSERT_EQ(first.flush(), 1);
    second.block() = line + "2\n";
    ASSERT_EQ(second.flush(), 1);
    // Full for the next line: the first writer renames it and begins anew.
    first.block() = line + "3\n";
    ASSERT_EQ(first.flush(), 1);
    // The second still holds the renamed file, which is full too.
    second.block() = line + "4\n";
    ASSERT_EQ(second.flush(), 1);
    EXPECT_EQ(tree.read("SearchLog.1.TXT"), line + "1\n" + line + "2\n");
    EXPECT_EQ(tree.read("SearchLog.TXT"), line + "3\n" + line + "4\n");
    EXPECT_EQ(first.error(), 0);
    EXPECT_EQ(second.error(), 0);
}

// Checks that a block is written completely or not at all, and that the log can still be used
// after a failure.
TEST(RunLog, FailedWriteLeavesWholeLines) {
    TempTree tree;
    tree.file("SearchLog.TXT", "an earlier line\n");
    RunLog log(tree.path("SearchLog.TXT").c_str());
    ASSERT_EQ(log.open(), 1);
    {
        // A disk that fills up in the middle of the block.
        OsCalls calls = os();
        // The first call really writes half of the 22 bytes, leaving "one line\nan" in the file,
        // and the next reports a full disk. The log therefore has to take back bytes that are
        // already there.
        calls.write = [](int fd, const void* data, std::size_t size) -> ssize_t {
            static bool first = true;
            if (first) {
                first = false;
                return real_os_calls().write(fd, data, size / 2);
            }
            errno = ENOSPC;
            return -1;
        };
        ScopedOsCalls scoped(calls);
        log.block() = "one line\nanother line\n";
        EXPECT_EQ(log.flush(), 0);
    }
    // The file is back at its earlier length; not even the complete first line of the failed block
    // remains.
    EXPECT_EQ(tree.read("SearchLog.TXT"), "an earlier line\n");
    EXPECT_EQ(log.error(), ENOSPC);
    log.block() = "later\n";
    // The real write is in place again here, and a new block follows directly on the earlier line.
    EXPECT_EQ(log.flush(), 1);
    EXPECT_EQ(tree.read("SearchLog.TXT"), "an earlier line\nlater\n");
}

// Runs the same two-file search with a log that cannot be opened, one that works and none at all,
// and counts the failure notices.
TEST(RunLog, ARunTellsOnceThatItsLogFailed) {
    TempTree tree;
    tree.file("data/a", "1");
    tree.file("data/b", "2");
    struct Row {
        const char* name;
        std::string log;
        // The number of log_failed events expected: one for the whole run, however many lines
        // could not be logged.
        std::size_t told;
        std::string reason;
    };
    const std::vector<Row> rows = {
        {"log cannot be opened", tree.path("missing/SearchLog.TXT"), 1,
         "No such file or directory"},
        {"log written", tree.path("SearchLog.TXT"), 0, ""},
        {"no log", "", 0, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SearchSession session;
        RecordingReceiver receiver;
        session.add_receiver(&receiver);
        ASSERT_EQ(session.start(test_run(filter_of(tree.path("data")), row.log)), 1);
        receiver.wait_for_end();
        // The receiver is destroyed before the session at the end of each pass, so the run must be
        // over by then.
        session.wait();
        const auto told = events_of_kind(receiver, MessageKind::log_failed);
        // An ASSERT, because the checks below read the first element.
        ASSERT_EQ(told.size(), row.told);
        if (row.told) {
            EXPECT_EQ(told[0].path, row.log);
            EXPECT_EQ(told[0].reason, row.reason);
            // The robot window shows it as an error line.
            ActivityMessage message;
            from_text(message, told[0].text.c_str());
            EXPECT_EQ(message.kind(), MessageKind::other);
        }
        // Both files are found in every row: a failing log does not stop the search. The working
        // log lies outside the data folder and so does not add a result.
        EXPECT_EQ(receiver.results().size(), 2u);
    }
}
