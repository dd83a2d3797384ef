// SPDX-License-Identifier: MIT
// PretendSession: a search session that a window test may have answer "a
// search runs" without a run, to see how the windows behave meanwhile. Its
// real runs work as any session's. Window thread only.
#pragma once

#include "engine/SearchSession.h"

class PretendSession : public SearchSession {
public:
    bool is_running() const override { return pretend_running || SearchSession::is_running(); }

    bool pretend_running = false;
};
