// SPDX-License-Identifier: MIT
#include "core/platform/files.h"
#include "core/platform/os.h"
#include "engine/ActivityMessage.h"
#include "engine/NodeResult.h"
#include "engine/RunSizes.h"
#include "engine/SearchSession.h"
#include "tests/support/OpenDescriptors.h"
#include "tests/support/RecordingReceiver.h"
#include "tests/support/TempTree.h"
#include "tests/support/TestRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::unique_ptr<NodeSearchFilter>
filter_of(const std::vector<std::pair<std::string, int>>& locations) {
    auto filter = std::make_unique<NodeSearchFilter>();
    for (unsigned i = 0; i < locations.size(); ++i) {
        filter->location_list()[i].set_path(locations[i].first.c_str());
        filter->location_list()[i].set_status(locations[i].second);
    }
    return filter;
}

// Rejects the files whose name starts with "r".
class RejectR : public NodeSearchFilter {
public:
    std::unique_ptr<NodeSearchFilter> clone() const override {
        auto copy = std::make_unique<RejectR>();
        copy->locations_ = locations_;
        return copy;
    }
    int qualify(NodeResult& record) override { return record.name()[0] == 'r' ? 0 : 1; }
};

std::vector<std::string> file_lines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// The text after the 22-character stamp.
std::string text_of(const std::string& line) {
    return line.size() >= 22 ? line.substr(22) : "";
}

MessageKind kind_of(const std::string& line) {
    ActivityMessage message;
    from_text(message, line.c_str());
    return message.kind();
}

class RunTest : public ::testing::Test {
protected:
    void TearDown() override { session.wait(); }
    // Starts a run of `filter` logging to log(), with `to` among the
    // session's receivers.
    int start(RunReceiver& to, std::unique_ptr<NodeSearchFilter> filter,
              const RunSizes& sizes = RunSizes()) {
        session.add_receiver(&to);
        return session.start(test_run(std::move(filter), log(), default_search_threads(), sizes));
    }
    TempTree tree;
    RecordingReceiver receiver;
    SearchSession session;
    std::string log() const { return tree.path("SearchLog.TXT"); }
};

} // namespace

TEST_F(RunTest, LinesResultsAndLogOfAWholeRun) {
    tree.file("one/a.txt", "a");
    tree.file("one/r.txt", "r");
    tree.file("two/b.txt", "b");
    tree.file("SearchLog.TXT", "earlier line\n"); // appended to, never truncated
    auto filter = std::make_unique<RejectR>();
    filter->location_list()[0].set_path(tree.path("one").c_str());
    filter->location_list()[1].set_path(tree.path("missing").c_str());
    filter->location_list()[2].set_path(tree.path("two/").c_str());
    zstring folder_before;
    ASSERT_TRUE(current_folder(folder_before));
    ASSERT_EQ(start(receiver, std::move(filter)), 1);
    receiver.wait_for_end();
    session.wait();
    zstring folder_after;
    ASSERT_TRUE(current_folder(folder_after));
    EXPECT_EQ(std::string(folder_after.c_str()), std::string(folder_before.c_str()));

    EXPECT_FALSE(receiver.stopped_by_user());
    EXPECT_TRUE(receiver.messages().empty());
    const std::vector<std::string> results = receiver.results();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1], tree.path("two/b.txt"));

    const std::vector<std::string> lines = receiver.lines();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(kind_of(lines[0]), MessageKind::activated);
    int qualified = 0, rejected = 0;
    for (int i : {1, 2, 4}) {
        const MessageKind kind = kind_of(lines[i]);
        qualified += kind == MessageKind::qualified;
        rejected += kind == MessageKind::rejected;
    }
    EXPECT_EQ(qualified, 2);
    EXPECT_EQ(rejected, 1);
    // The root that does not exist is reported in its place, as a plain line
    // that the activity reader takes for no file line (as the count line).
    EXPECT_EQ(text_of(lines[3]),
              "Not searched: " + tree.path("missing") + ": No such file or directory");
    EXPECT_EQ(kind_of(lines[3]), MessageKind::unclassified);
    const RecordingReceiver::Event missing = receiver.events()[3];
    EXPECT_EQ(missing.kind, MessageKind::not_searched);
    EXPECT_EQ(missing.path, tree.path("missing"));
    EXPECT_EQ(missing.reason, "No such file or directory");
    EXPECT_FALSE(missing.has_result);
    ActivityMessage end;
    ASSERT_EQ(from_text(end, lines[5].c_str()), 1);
    EXPECT_EQ(end.kind(), MessageKind::deactivated);
    EXPECT_STREQ(end.node().name(), "b.txt"); // the last record's node
    EXPECT_EQ(text_of(lines[6]), "Found 3 files.");
    ActivityMessage count_line;
    EXPECT_EQ(from_text(count_line, lines[6].c_str()), 0);

    std::vector<std::string> logged = file_lines(log());
    ASSERT_EQ(logged.size(), 8u);
    EXPECT_EQ(logged[0], "earlier line");
    logged.erase(logged.begin());
    EXPECT_EQ(logged, lines);
}

TEST_F(RunTest, EndLineNamesTheLastFileAfterItsBatchWasGivenBack) {
    // The only file is the first record of a batch; the missing roots behind
    // it fill that batch and one slot of the next, so by the end of the run
    // the walker has reused the file's slot for a not-searched record.
    RunSizes sizes;
    sizes.batch_limit = 3;
    tree.file("one/a.txt", "a");
    std::vector<std::pair<std::string, int>> locations = {{tree.path("one"), 0}};
    for (unsigned i = 0; i < 2 * (sizes.batch_limit + 1); ++i)
        locations.emplace_back(tree.path("missing" + std::to_string(i)), 0);
    ASSERT_EQ(start(receiver, filter_of(locations), sizes), 1);
    receiver.wait_for_end();
    session.wait();
    const std::vector<std::string> lines = receiver.lines();
    ASSERT_EQ(lines.size(), locations.size() + 3);
    ActivityMessage end;
    ASSERT_EQ(from_text(end, lines[lines.size() - 2].c_str()), 1);
    EXPECT_EQ(end.kind(), MessageKind::deactivated);
    EXPECT_STREQ(end.node().name(), "a.txt");
    EXPECT_STREQ(end.node().path(), tree.path("one").c_str());
    EXPECT_EQ(text_of(lines.back()), "Found 1 files.");
}

TEST_F(RunTest, RunsWithoutAnyFileEndNormally) {
    struct Row {
        const char* name;
        std::vector<std::pair<std::string, int>> locations;
    };
    tree.folder("empty");
    const Row rows[] = {
        {"no location", {}},
        {"only an exclude location", {{tree.root(), 1}}},
        {"an empty folder", {{tree.path("empty"), 0}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RecordingReceiver r;
        ASSERT_EQ(start(r, filter_of(row.locations)), 1);
        r.wait_for_end();
        session.wait();
        session.remove_receiver(&r);
        const std::vector<std::string> lines = r.lines();
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(kind_of(lines[0]), MessageKind::activated);
        EXPECT_EQ(kind_of(lines[1]), MessageKind::deactivated);
        EXPECT_EQ(text_of(lines[2]), "Found 0 files.");
        EXPECT_FALSE(r.stopped_by_user());
        EXPECT_FALSE(session.is_running());
    }
}

TEST_F(RunTest, AStartWithoutAFilterIsRefused) {
    EXPECT_EQ(start(receiver, nullptr), 0);
    EXPECT_EQ(receiver.messages(),
              std::vector<std::string>{"Error: Search filter is null (programming error)."});
    EXPECT_FALSE(receiver.ended());
    EXPECT_FALSE(session.is_running());
}

namespace {

// Holds the consumer in its first write to the run log until released, so
// the walker meets a full batch and waits there. The consumer is held outside
// the receivers, so the session still answers the test meanwhile.
struct HeldLogWrite {
    static inline std::mutex mutex;
    static inline std::condition_variable cv;
    static inline bool reached = false;  // guarded by mutex
    static inline bool released = false; // guarded by mutex
    static OsCalls make() {
        reached = false;
        released = false;
        OsCalls c = os();
        c.write = [](int fd, const void* data, std::size_t size) -> ssize_t {
            const std::string path = path_of_descriptor(fd);
            const std::string log_name = "/SearchLog.TXT";
            if (path.size() > log_name.size() &&
                path.compare(path.size() - log_name.size(), log_name.size(), log_name) == 0) {
                std::unique_lock<std::mutex> lock(mutex);
                reached = true;
                cv.notify_all();
                cv.wait(lock, [] { return released; });
            }
            return real_os_calls().write(fd, data, size);
        };
        return c;
    }
    static void wait_until_held() {
        std::unique_lock<std::mutex> lock(mutex);
        cv.wait(lock, [] { return reached; });
    }
    static void release() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            released = true;
        }
        cv.notify_all();
    }
};

} // namespace

TEST_F(RunTest, StopWhileTheWalkerWaitsOnAFullBatch) {
    for (int i = 0; i < 12000; ++i)
        tree.file("many/" + std::to_string(i), "");
    RecordingReceiver& held = receiver;
    ScopedOsCalls holding(HeldLogWrite::make());
    ASSERT_EQ(start(held, filter_of({{tree.path("many"), 0}})), 1);
    // A second start while this one runs is refused and changes nothing, even
    // before its walker exists.
    const std::string refused = "NOTICE: Cannot start search: Search is already running.";
    EXPECT_EQ(start(held, filter_of({{tree.root(), 0}})), 0);
    EXPECT_EQ(held.messages(), std::vector<std::string>{refused});
    HeldLogWrite::wait_until_held();
    EXPECT_TRUE(session.is_running());
    EXPECT_EQ(start(held, filter_of({{tree.root(), 0}})), 0);
    EXPECT_EQ(held.messages(), (std::vector<std::string>{refused, refused}));
    session.stop();
    HeldLogWrite::release();
    held.wait_for_end();
    session.wait();
    EXPECT_TRUE(held.stopped_by_user());
    EXPECT_FALSE(session.is_running());
    const std::vector<std::string> lines = held.lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(kind_of(lines[lines.size() - 2]), MessageKind::deactivated);
    EXPECT_EQ(text_of(lines.back()).rfind("Found ", 0), 0u);
    EXPECT_LT(lines.size(), 12000u);
}

namespace {

// A filter whose qualification waits until the test lets it go: the consumer
// then waits for records while the walker is busy.
struct Gate {
    std::mutex mutex;
    std::condition_variable cv;
    bool entered = false; // guarded by mutex
    bool open = false;    // guarded by mutex
};
Gate gate;

class GatedFilter : public NodeSearchFilter {
public:
    std::unique_ptr<NodeSearchFilter> clone() const override {
        auto copy = std::make_unique<GatedFilter>();
        copy->locations_ = locations_;
        return copy;
    }
    int qualify(NodeResult&) override {
        std::unique_lock<std::mutex> lock(gate.mutex);
        gate.entered = true;
        gate.cv.notify_all();
        gate.cv.wait(lock, [] { return gate.open; });
        return 1;
    }
};

} // namespace

TEST_F(RunTest, StopWhileTheConsumerWaitsForRecords) {
    tree.file("a", "");
    tree.file("b", "");
    auto filter = std::make_unique<GatedFilter>();
    filter->location_list()[0].set_path(tree.root().c_str());
    ASSERT_EQ(start(receiver, std::move(filter)), 1);
    {
        std::unique_lock<std::mutex> lock(gate.mutex);
        gate.cv.wait(lock, [] { return gate.entered; });
    }
    session.stop();
    {
        std::lock_guard<std::mutex> lock(gate.mutex);
        gate.open = true;
    }
    gate.cv.notify_all();
    receiver.wait_for_end();
    session.wait();
    EXPECT_TRUE(receiver.stopped_by_user());
    EXPECT_LE(receiver.results().size(), 1u);
}

namespace {

// Checks, for every line it receives, that the line is already in the log.
class LogCheckingReceiver : public RecordingReceiver {
public:
    explicit LogCheckingReceiver(std::string log) : log_(std::move(log)) {}
    void AddMessage(const zstring& line) override {
        std::ifstream in(log_, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        if (all.str().find(std::string(line.c_str()) + "\n") == std::string::npos)
            ++missing;
        RecordingReceiver::AddMessage(line);
    }
    int missing = 0; // consumer thread only, read after the end

private:
    std::string log_;
};

} // namespace

TEST_F(RunTest, EveryLineIsInTheLogBeforeTheWindowGetsIt) {
    for (int i = 0; i < 50; ++i)
        tree.file("d" + std::to_string(i % 5) + "/f" + std::to_string(i), "");
    LogCheckingReceiver checking(log());
    ASSERT_EQ(start(checking, filter_of({{tree.root(), 0}})), 1);
    checking.wait_for_end();
    session.wait();
    session.remove_receiver(&checking);
    EXPECT_EQ(checking.lines().size(), 50u + 1 /* the log */ + 3);
    EXPECT_EQ(checking.missing, 0);
}

namespace {

// Never lets its run end: RunEnded blocks for good.
class StuckReceiver : public RecordingReceiver {
public:
    void RunEnded(bool) override {
        std::mutex never;
        std::unique_lock<std::mutex> lock(never);
        std::condition_variable cv;
        cv.wait(lock, [] { return false; });
    }
};

} // namespace

TEST_F(RunTest, HaltEndsTheProcessWhenTheRunDoesNotEnd) {
    tree.file("a", "");
    EXPECT_EXIT(
        {
            // Both live on: halt ends the process while the run still uses them.
            auto* stuck = new StuckReceiver;
            auto* stuck_session = new SearchSession;
            stuck_session->add_receiver(stuck);
            stuck_session->start(test_run(filter_of({{tree.root(), 0}}), log()));
            stuck_session->halt(std::chrono::milliseconds(100));
            std::_Exit(3); // not reached: halt ends the process itself
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(RunTest, HaltWaitsForARunThatEnds) {
    tree.file("a", "");
    ASSERT_EQ(start(receiver, filter_of({{tree.root(), 0}})), 1);
    session.halt();
    EXPECT_TRUE(receiver.ended());
    EXPECT_FALSE(session.is_running());
}
