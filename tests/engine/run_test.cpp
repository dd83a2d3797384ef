// SPDX-License-Identifier: MIT
#include "core/platform/files.h"
#include "engine/ActivityMessage.h"
#include "engine/NodeResult.h"
#include "engine/RunConsumer.h"
#include "engine/RunSizes.h"
#include "engine/SearchSession.h"
#include "tests/support/RecordingReceiver.h"
#include "tests/support/TempTree.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace {

NodeSearchFilter* filter_of(const std::vector<std::pair<std::string, int>>& locations) {
    auto* filter = new NodeSearchFilter;
    for (unsigned i = 0; i < locations.size(); ++i) {
        filter->location_list()[i].set_path(locations[i].first.c_str());
        filter->location_list()[i].set_status(locations[i].second);
    }
    return filter;
}

// Rejects the files whose name starts with "r".
class RejectR : public NodeSearchFilter {
public:
    NodeSearchFilter* clone() const override {
        auto* copy = new RejectR;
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
    void TearDown() override { wait_search(); }
    TempTree tree;
    RecordingReceiver receiver;
    std::string log() const { return tree.path("SearchLog.TXT"); }
};

} // namespace

TEST_F(RunTest, LinesResultsAndLogOfAWholeRun) {
    tree.file("one/a.txt", "a");
    tree.file("one/r.txt", "r");
    tree.file("two/b.txt", "b");
    tree.file("SearchLog.TXT", "earlier line\n"); // appended to, never truncated
    auto* filter = new RejectR;
    filter->location_list()[0].set_path(tree.path("one").c_str());
    filter->location_list()[1].set_path(tree.path("missing").c_str());
    filter->location_list()[2].set_path(tree.path("two/").c_str());
    zstring folder_before;
    ASSERT_TRUE(current_folder(folder_before));
    ASSERT_EQ(start_search(operation_search, filter, &search_flags, &receiver, log().c_str()), 1);
    receiver.wait_for_end();
    wait_search();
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
    SearchSession session;
    session.set_run_sizes(sizes);
    ASSERT_EQ(
        session.start(operation_search, filter_of(locations), nullptr, &receiver, log().c_str()),
        1);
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
        ASSERT_EQ(start_search(operation_search, filter_of(row.locations), &search_flags, &r,
                               log().c_str()),
                  1);
        r.wait_for_end();
        wait_search();
        const std::vector<std::string> lines = r.lines();
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(kind_of(lines[0]), MessageKind::activated);
        EXPECT_EQ(kind_of(lines[1]), MessageKind::deactivated);
        EXPECT_EQ(text_of(lines[2]), "Found 0 files.");
        EXPECT_FALSE(r.stopped_by_user());
        EXPECT_FALSE(is_running());
    }
}

TEST_F(RunTest, RefusedStarts) {
    struct Row {
        const char* name;
        uint8_t operation;
        bool null_filter;
        const char* message;
    };
    const Row rows[] = {
        {"null filter", operation_search, true,
         "Error: Search filter is null (programming error)."},
        {"unknown operation", 2, false,
         "Error: Un-supported search operation (programming error)."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RecordingReceiver r;
        NodeSearchFilter* filter = row.null_filter ? nullptr : filter_of({{tree.root(), 0}});
        EXPECT_EQ(start_search(row.operation, filter, &search_flags, &r, log().c_str()), 0);
        EXPECT_EQ(r.messages(), std::vector<std::string>{row.message});
        EXPECT_FALSE(r.ended());
        EXPECT_FALSE(is_running());
    }
}

namespace {

// Holds the consumer in its first AddMessage until released, so the walker
// meets a full batch and waits there.
class HoldingReceiver : public RecordingReceiver {
public:
    void AddMessage(const zstring& line) override {
        {
            std::unique_lock<std::mutex> lock(hold_mutex_);
            reached_ = true;
            reached_cv_.notify_all();
            hold_cv_.wait(lock, [&] { return released_; });
        }
        RecordingReceiver::AddMessage(line);
    }
    void wait_until_held() {
        std::unique_lock<std::mutex> lock(hold_mutex_);
        reached_cv_.wait(lock, [&] { return reached_; });
    }
    void release() {
        std::lock_guard<std::mutex> lock(hold_mutex_);
        released_ = true;
        hold_cv_.notify_all();
    }

private:
    std::mutex hold_mutex_;
    std::condition_variable hold_cv_;
    std::condition_variable reached_cv_;
    bool reached_ = false;  // guarded by hold_mutex_
    bool released_ = false; // guarded by hold_mutex_
};

} // namespace

TEST_F(RunTest, StopWhileTheWalkerWaitsOnAFullBatch) {
    for (int i = 0; i < 12000; ++i)
        tree.file("many/" + std::to_string(i), "");
    HoldingReceiver held;
    ASSERT_EQ(start_search(operation_search, filter_of({{tree.path("many"), 0}}), &search_flags,
                           &held, log().c_str()),
              1);
    // A second start while this one runs is refused and changes nothing, even
    // before its walker exists.
    RecordingReceiver early;
    EXPECT_EQ(start_search(operation_search, filter_of({{tree.root(), 0}}), &search_flags, &early,
                           log().c_str()),
              0);
    EXPECT_EQ(early.messages().size(), 1u);
    held.wait_until_held();
    EXPECT_TRUE(is_running());
    RecordingReceiver other;
    EXPECT_EQ(start_search(operation_search, filter_of({{tree.root(), 0}}), &search_flags, &other,
                           log().c_str()),
              0);
    EXPECT_EQ(other.messages(),
              std::vector<std::string>{"NOTICE: Cannot start search: Search is already running."});
    stop_search();
    held.release();
    held.wait_for_end();
    wait_search();
    EXPECT_TRUE(held.stopped_by_user());
    EXPECT_FALSE(is_running());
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
    NodeSearchFilter* clone() const override {
        auto* copy = new GatedFilter;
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
    auto* filter = new GatedFilter;
    filter->location_list()[0].set_path(tree.root().c_str());
    ASSERT_EQ(start_search(operation_search, filter, &search_flags, &receiver, log().c_str()), 1);
    {
        std::unique_lock<std::mutex> lock(gate.mutex);
        gate.cv.wait(lock, [] { return gate.entered; });
    }
    stop_search();
    {
        std::lock_guard<std::mutex> lock(gate.mutex);
        gate.open = true;
    }
    gate.cv.notify_all();
    receiver.wait_for_end();
    wait_search();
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
    ASSERT_EQ(start_search(operation_search, filter_of({{tree.root(), 0}}), &search_flags,
                           &checking, log().c_str()),
              1);
    checking.wait_for_end();
    wait_search();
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
            StuckReceiver* stuck = new StuckReceiver;
            start_search(operation_search, filter_of({{tree.root(), 0}}), &search_flags, stuck,
                         log().c_str());
            halt_search(std::chrono::milliseconds(100));
            std::_Exit(3); // not reached: halt ends the process itself
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(RunTest, HaltWaitsForARunThatEnds) {
    tree.file("a", "");
    ASSERT_EQ(start_search(operation_search, filter_of({{tree.root(), 0}}), &search_flags,
                           &receiver, log().c_str()),
              1);
    halt_search();
    EXPECT_TRUE(receiver.ended());
    EXPECT_FALSE(is_running());
}
