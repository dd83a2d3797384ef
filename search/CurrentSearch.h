// SPDX-License-Identifier: MIT
// CurrentSearch: the program's one holder of the current search
// definition and of the flag that says it has changes not yet saved. Every
// window reads and writes the definition through it; a search works on a copy.
// Window thread only.
#pragma once

#include <cstdint>

#include "search/SearchDefinition.h"

class CurrentSearch {
public:
    CurrentSearch() : current_(search_file_label, search_file_version) {}
    CurrentSearch(const CurrentSearch&) = delete;
    CurrentSearch& operator=(const CurrentSearch&) = delete;

    int32_t changed() const { return changed_; }
    void set_changed(int32_t changed) { changed_ = changed; }
    SearchDefinition& current() { return current_; }
    const SearchDefinition& current() const { return current_; }

private:
    int32_t changed_ = 0;
    SearchDefinition current_;
};

// The instance of the program, made on first use: the start-up calls it before
// it makes the first window, so it outlives them all.
CurrentSearch& current_search();
