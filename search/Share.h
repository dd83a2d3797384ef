// SPDX-License-Identifier: MIT
// SharedTransientData: the program's one holder of the current search
// definition and of the flag that says it has changes not yet saved. Every
// window reads and writes the definition through it; a search works on a copy.
// Window thread only.
#pragma once

#include <cstdint>

#include "search/SavedSearchFile.h"

class SharedTransientData {
public:
    SharedTransientData() : current_(search_file_label, search_file_version) {}
    virtual ~SharedTransientData() = default;
    SharedTransientData(const SharedTransientData&) = delete;
    SharedTransientData& operator=(const SharedTransientData&) = delete;

    int32_t changed() const { return changed_; }
    void set_changed(int32_t changed) { changed_ = changed; }
    SavedSearchFile& current() { return current_; }
    const SavedSearchFile& current() const { return current_; }

private:
    int32_t changed_ = 0;
    SavedSearchFile current_;
};

// The instance of the program, made on first use: the start-up calls it before
// it makes the first window, so it outlives them all.
SharedTransientData& shared_transient_data();
