// SPDX-License-Identifier: MIT
// WalkerThread: what the thread a search run walks its folders on does.
//
// It walks each include location of the report's filter in order, ends the
// report's readers, marks the report's queue finished and clears the flags'
// `running`. The thread itself is the run's (SearchRun), which joins it. A
// stop request ends it between locations and, through the report, within a
// walk.
#pragma once

#include "engine/RunWalkReport.h"
#include "engine/ThreadFlags.h"

// The walker thread's body.
void walk_locations(RunWalkReport& report, ThreadFlags& flags);
