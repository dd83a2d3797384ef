// SPDX-License-Identifier: MIT
#include "engine/ActivityMessage.h"
#include "engine/DefinitionFilter.h"
#include "engine/NodeResult.h"
#include "engine/SearchSession.h"
#include "tests/support/Definition.h"
#include "tests/support/RecordingReceiver.h"
#include "tests/support/TempTree.h"
#include "tests/support/TestRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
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
