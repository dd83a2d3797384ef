// SPDX-License-Identifier: MIT
// CurrentSearch: the holder of the current search definition and of the
// flag that says it has changes not yet saved. The start-up makes the one of
// the program before the first window and hands it to the windows that read
// or write the definition; a search works on a copy. Window thread only.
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
