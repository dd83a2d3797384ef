// SPDX-License-Identifier: MIT
// FolderRules: which folders a run's walk leaves out beyond its locations, as
// the definition's extensions say: folders excluded with everything below
// them, folders skipped by name wherever they are, and staying on the file
// system of each root; and where a location's walk starts (walk_root_of),
// as the rules compare folders in the walk's spelling.
//
// Built once per filter from its definition and never changed afterwards, so
// any thread of the walk may ask it at the same time.
#pragma once

#include "search/SearchDefinition.h"

#include <sys/types.h>

#include <string>
#include <unordered_set>
#include <vector>

// A location's folder text as a walk root: made absolute against the current
// folder, trailing "/" removed ("/" stays the root). 0 when the current
// folder is needed and cannot be read.
int walk_root_of(const zstring& location, zstring& out);

class FolderRules {
public:
    explicit FolderRules(const SearchDefinition& definition);

    // True when the rules leave nothing out (the walk need not ask).
    bool is_empty() const {
        return below_.empty() && skip_.empty() && !one_file_system_ && max_depth_ == 0 &&
               min_depth_ == 0;
    }

    // Levels below each root, counted as fd does (1: the root's own files);
    // 0: no limit. Below max_depth no folder is entered; files above
    // min_depth are left out.
    uint64_t max_depth() const { return max_depth_; }
    uint64_t min_depth() const { return min_depth_; }
    bool enters_at(uint64_t folder_level) const {
        return max_depth_ == 0 || folder_level < max_depth_;
    }
    bool takes_at(uint64_t file_level) const { return min_depth_ == 0 || file_level >= min_depth_; }

    // A root (full path, as the walk starts at it): not walked when it lies at
    // or below a folder excluded with its sub-folders.
    bool walks_root(const zstring& root) const;
    // A sub-folder the walk is about to enter: its full path, its name, its
    // device and the device of the root the walk started at.
    bool enters(const zstring& path, const char* name, dev_t device, dev_t root_device) const;

    // Whether a walk from `root` comes to `folder` (the root or a folder below
    // it, full paths as the walk spells them), asking the rules above for the
    // root and each folder in between as the walk would. Otherwise `blocking`
    // is the folder the walk leaves out.
    enum class Reach { reached, excluded_below, skipped_by_name, other_file_system, too_deep };
    Reach reaches(const zstring& root, const zstring& folder, zstring& blocking) const;

private:
    // The nearest folder excluded with its sub-folders at or above `path`;
    // empty when there is none.
    std::string excluded_at_or_above(std::string path) const;

    std::unordered_set<std::string> below_; // full paths, trailing "/" removed
    std::vector<std::string> skip_;         // name masks
    bool one_file_system_ = false;
    uint64_t max_depth_ = 0;
    uint64_t min_depth_ = 0;
};

// The level of a file directly in `folder` below `root` (full paths as the
// walk spells them, the folder at or below the root): 1 for the root's own.
uint64_t file_level(const zstring& root, const zstring& folder);
