// SPDX-License-Identifier: MIT
// FoundFiles: the files a whole run over a definition finds, for the engine
// tests that compare found sets: relative to the tree, sorted. The
// definition must be one prepare_filter takes (a refusal fails the test).
#pragma once

#include "engine/DefinitionFilter.h"
#include "engine/SearchSession.h"
#include "tests/support/RecordingReceiver.h"
#include "tests/support/TempTree.h"
#include "tests/support/TestRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

inline std::vector<std::string> found_files(const TempTree& tree, const SearchDefinition& d,
                                            unsigned threads = 1) {
    auto filter = std::make_unique<DefinitionFilter>();
    zstring message;
    EXPECT_EQ(prepare_filter(*filter, d, message), 1) << message.c_str();
    RecordingReceiver receiver;
    SearchSession session;
    session.add_receiver(&receiver);
    EXPECT_EQ(session.start(test_run(std::move(filter), "SearchLog.TXT", threads)), 1);
    receiver.wait_for_end();
    session.wait();
    std::vector<std::string> got;
    for (const std::string& path : receiver.results())
        got.push_back(path.substr(tree.root().size() + 1));
    std::sort(got.begin(), got.end());
    return got;
}
