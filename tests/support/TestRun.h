// SPDX-License-Identifier: MIT
// The config of a test's run: its filter, its log (empty: none), its
// threads and its sizes, so that each test says only what it changes.
#pragma once

#include "engine/RunConfig.h"

#include <memory>
#include <string>
#include <utility>

inline RunConfig test_run(std::unique_ptr<NodeSearchFilter> filter, const std::string& log = "",
                          unsigned threads = default_search_threads(),
                          const RunSizes& sizes = RunSizes()) {
    RunConfig config;
    config.filter = std::move(filter);
    config.log_file = log.c_str();
    config.threads = threads;
    config.sizes = sizes;
    return config;
}
