// SPDX-License-Identifier: MIT
#include "engine/ActivityMessage.h"
#include "engine/DefinitionFilter.h"
#include "engine/NodeResult.h"
#include "engine/SearchRun.h"
#include "engine/SearchSession.h"
#include "tests/support/Definition.h"
#include "tests/support/RecordingReceiver.h"
#include "tests/support/TempTree.h"
#include "tests/support/TestRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

std::unique_ptr<DefinitionFilter> contents_filter(const std::string& root, const char* term) {
    auto filter = std::make_unique<DefinitionFilter>();
    filter->set_definition(Definition{{4}, {{root, 0}}, {}, {{1, term}}}.build());
    return filter;
}

struct Scratch {
    TempTree tree;
    std::string log = tree.path("run.log");
};

} // namespace

// A run's stop is its own: the next run of the same session starts clean and
// finds what it should.
TEST(SearchSessionFlags, AStoppedRunLeavesNoStopToTheNext) {
    Scratch run;
    const std::string hit = run.tree.file("data/hit.txt", std::string(30000, 'x') + " alpha");
    run.tree.file("data/miss.txt", "beta");
    SearchSession session;
    {
        RecordingReceiver stopped;
        session.add_receiver(&stopped);
        ASSERT_EQ(session.start(test_run(contents_filter(run.tree.path("data"), "alpha"), run.log)),
                  1);
        session.stop();
        session.wait();
        session.remove_receiver(&stopped);
        EXPECT_FALSE(session.is_running());
    }
    RecordingReceiver receiver;
    session.add_receiver(&receiver);
    ASSERT_EQ(session.start(test_run(contents_filter(run.tree.path("data"), "alpha"), run.log)), 1);
    session.wait();
    EXPECT_EQ(receiver.results(), std::vector<std::string>{hit});
    EXPECT_FALSE(receiver.stopped_by_user());
}

// A receiver that only collects (as the results page's feed does).
class Collector : public RecordingReceiver {
public:
    bool ShowsMessages() const override { return false; }
};

// Every registered receiver sees the same run; a message box is shown once,
// by the first receiver that shows messages.
TEST(SearchSessionFanOut, EveryReceiverGetsTheRunAndOneGetsTheMessage) {
    Scratch run;
    run.tree.file("data/a.txt", "alpha");
    run.tree.file("data/b.txt", "beta");
    SearchSession session;
    Collector collector;
    RecordingReceiver first, second, removed;
    session.add_receiver(&collector);
    session.add_receiver(&first);
    session.add_receiver(&second);
    session.add_receiver(&removed);
    session.remove_receiver(&removed);
    ASSERT_EQ(session.start(test_run(contents_filter(run.tree.path("data"), "alpha"), run.log)), 1);
    session.wait();
    EXPECT_EQ(first.lines(), second.lines());
    EXPECT_EQ(first.results(), second.results());
    EXPECT_EQ(first.results().size(), 1u);
    EXPECT_EQ(first.starts(), 1);
    EXPECT_TRUE(removed.lines().empty());
    EXPECT_EQ(removed.starts(), 0);

    EXPECT_EQ(session.start(RunConfig()), 0);
    EXPECT_TRUE(collector.messages().empty());
    EXPECT_EQ(first.messages().size(), 1u);
    EXPECT_TRUE(second.messages().empty());
}

// Each line carries its kind and, for a file, its record: what the text says
// is what the fields say.
TEST(SearchSessionEvents, LinesCarryTheirKindAndRecord) {
    Scratch run;
    const std::string a = run.tree.file("data/a.txt", "alpha");
    const std::string b = run.tree.file("data/b.txt", "beta");
    SearchSession session;
    RecordingReceiver receiver;
    session.add_receiver(&receiver);
    ASSERT_EQ(session.start(test_run(contents_filter(run.tree.path("data"), "alpha"), run.log)), 1);
    session.wait();
    const std::vector<RecordingReceiver::Event> events = receiver.events();
    ASSERT_GE(events.size(), 5u);
    EXPECT_EQ(events.front().kind, MessageKind::activated);
    std::vector<std::string> qualified, rejected;
    for (const RecordingReceiver::Event& e : events) {
        ActivityMessage parsed;
        from_text(parsed, e.text.substr(std::min<std::size_t>(22, e.text.size())).c_str());
        if (e.kind == MessageKind::qualified || e.kind == MessageKind::rejected) {
            EXPECT_EQ(parsed.kind(), e.kind) << e.text;
            EXPECT_EQ(e.has_result, e.kind == MessageKind::qualified);
            EXPECT_EQ(e.verdict,
                      static_cast<int>(e.kind == MessageKind::qualified ? Verdict::qualified
                                                                        : Verdict::rejected));
            (e.kind == MessageKind::qualified ? qualified : rejected).push_back(e.path);
        } else {
            EXPECT_TRUE(e.path.empty()) << e.text;
            EXPECT_FALSE(e.has_result);
        }
    }
    EXPECT_EQ(qualified, std::vector<std::string>{a});
    EXPECT_EQ(rejected, std::vector<std::string>{b});
    EXPECT_EQ(events.back().kind, MessageKind::other); // the count line
    EXPECT_NE(events.back().text.find("Found 2 files."), std::string::npos);
}

namespace {

// Takes every file, but holds the walker at each one until the run is
// stopped: a run of it ends only through its stop.
class HoldsUntilStopped : public NodeSearchFilter {
public:
    static inline std::atomic<bool> reached{false};
    std::unique_ptr<NodeSearchFilter> clone() const override {
        auto copy = std::make_unique<HoldsUntilStopped>();
        copy->locations_ = locations_;
        return copy;
    }
    int qualify(NodeResult&) override {
        reached.store(true);
        while (!(flags() && flags()->stop_requested()))
            std::this_thread::yield();
        return 1;
    }
};

} // namespace

// Whoever owns a run that is still walking, letting it go stops it and joins
// its threads: the receiver has heard the end by the time the owner is gone.
TEST(SearchRunOwnership, LettingGoOfARunStopsAndJoinsIt) {
    struct Row {
        const char* name;
        bool through_session; // else a SearchRun of the test's own
    };
    const Row rows[] = {{"a session", true}, {"a run", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Scratch run;
        run.tree.file("data/a.txt", "alpha");
        auto filter = std::make_unique<HoldsUntilStopped>();
        filter->location_list()[0].set_path(run.tree.path("data").c_str());
        filter->location_list()[0].set_status(status_include);
        HoldsUntilStopped::reached.store(false);
        RecordingReceiver receiver;
        {
            auto session = std::make_unique<SearchSession>();
            std::unique_ptr<SearchRun> own;
            if (row.through_session) {
                session->add_receiver(&receiver);
                ASSERT_EQ(session->start(test_run(std::move(filter), run.log, 1)), 1);
            } else {
                own =
                    std::make_unique<SearchRun>(test_run(std::move(filter), run.log, 1), receiver);
                own->start();
            }
            while (!HoldsUntilStopped::reached.load())
                std::this_thread::yield();
            EXPECT_TRUE(row.through_session ? session->is_running() : own->is_running());
            EXPECT_FALSE(receiver.ended());
        }
        EXPECT_TRUE(receiver.ended());
        EXPECT_EQ(receiver.starts(), 1);
        const std::vector<std::string> lines = receiver.lines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().substr(22).rfind("Found ", 0), 0u);
    }
}
