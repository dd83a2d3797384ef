// SPDX-License-Identifier: MIT
// CurrentSearch: the holder of the current search definition and of the
// flag that says it has changes not yet saved. The start-up makes the one of
// the program before the first window and hands it to the windows that read
// or write the definition; a search works on a copy. Window thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "search/SearchDefinition.h"

class CurrentSearch {
public:
    CurrentSearch() : current_(search_file_label, search_file_version) {}
    CurrentSearch(const CurrentSearch&) = delete;
    CurrentSearch& operator=(const CurrentSearch&) = delete;

    int32_t changed() const { return changed_; }
    void set_changed(int32_t changed) {
        const bool turned = changed != changed_;
        changed_ = changed;
        if (turned && on_changed_)
            on_changed_();
    }
    // Called whenever the flag takes another value, so a window can mark its
    // title; an empty function stops the calls.
    void set_changed_listener(std::function<void()> listener) { on_changed_ = std::move(listener); }
    SearchDefinition& current() { return current_; }
    const SearchDefinition& current() const { return current_; }

private:
    int32_t changed_ = 0;
    SearchDefinition current_;
    std::function<void()> on_changed_;
};
