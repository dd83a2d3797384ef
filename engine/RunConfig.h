// SPDX-License-Identifier: MIT
// RunConfig: everything one search run is made from. The caller builds it
// (the window thread, quindle-run's main thread, a test) and hands it to
// SearchSession::start, which moves it into the run; nothing of a run is
// process-wide.
#pragma once

#include "core/zstring.h"
#include "engine/NodeSearchFilter.h"
#include "engine/RunSizes.h"

#include <memory>

// The threads a run reads files on when nobody says otherwise: the machine's
// cores, at most 8.
unsigned default_search_threads();

// The descriptor budget (descriptor_budget) below which a run keeps to one
// thread: listers and readers each hold handles of their own, which a very
// low soft limit (ulimit -n 8 to 55) cannot give them beside the walk's, and
// a run must never lose a file to EMFILE that the one-thread walk reaches.
constexpr unsigned parallel_descriptor_budget = 32;

// The threads a run asked for `threads` works on within `budget`.
unsigned threads_within_descriptors(unsigned threads, unsigned budget);

struct RunConfig {
    // What the run searches with; owned by the run from the start on.
    std::unique_ptr<NodeSearchFilter> filter;
    // The threads the run reads files on; 1 keeps all of it on the walker
    // thread.
    unsigned threads = default_search_threads();
    // The run log's name (see RunLog); empty: no log.
    zstring log_file = "SearchLog.TXT";
    // Whether the records of plain files need their status, and file lines
    // their text, beyond what the log and the filter ask for. The session
    // adds what its receivers ask for (RunReceiver::UsesFileStatus,
    // UsesLineText).
    bool file_status = false;
    bool line_texts = false;
    // The sizes the run works in; tests shrink them.
    RunSizes sizes;
};
