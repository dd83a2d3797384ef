// SPDX-License-Identifier: MIT
#include "engine/FolderRules.h"

#include "core/platform/files.h"
#include "core/platform/os.h"
#include "search/NarrowingFilters.h"

#include <fcntl.h>
#include <sys/stat.h>

// Decides which folders a walk may go into, from the limits in a search definition: folders
// excluded with all below them, name masks, depth, and staying on the root's file system. enters()
// judges one folder on the way down and relies on those above it having passed. reaches() replays
// those steps from the root to a given folder and names the first one that blocks it. Excluded
// folders are compared as text, so they are stored in the spelling walk_root_of() gives.
FolderRules::FolderRules(const SearchDefinition& definition)
    : one_file_system_(definition.one_file_system()) {
    Array<CountedText, unsigned int> values;
    definition.get_extension_values(extension_exclude_below, values);
    for (unsigned i = 0; i < values.count(); ++i) {
        // Compared as the walk spells its folders: absolute, no trailing "/".
        zstring folder;
        // An empty value would otherwise turn into the current folder and exclude it. A relative
        // one is dropped when the current folder cannot be found.
        if (!values[i].empty() && walk_root_of(values[i], folder))
            below_.insert(folder.c_str());
    }
    definition.get_skip_folders(values);
    for (unsigned i = 0; i < values.count(); ++i)
        if (!values[i].empty())
            skip_.emplace_back(values[i].c_str());
    // A value this build cannot read sets no limit.
    if (const std::optional<zstring> depth = extension_value(definition, extension_max_depth))
        if (!parse_count(*depth, max_depth_))
            max_depth_ = 0;
    if (const std::optional<zstring> depth = extension_value(definition, extension_min_depth))
        if (!parse_count(*depth, min_depth_))
            min_depth_ = 0;
}

// The level of the files directly in `folder`, which must be `root` or lie below it: with root
// "/r", "/r" gives 1 and "/r/a/b" gives 3.
uint64_t file_level(const zstring& root, const zstring& folder) {
    // The root "/" spells its sub-folders "/a", any other root "R/a".
    std::size_t from = root.length();
    if (root.length() == 1) {
        // The slash of "/" itself must not count as a step down; for "/a" it does, giving 2.
        if (folder.length() == 1)
            return 1;
        from = 0;
    }
    uint64_t level = 1;
    for (std::size_t i = from; i < folder.length(); ++i)
        level += folder.c_str()[i] == '/';
    return level;
}

int walk_root_of(const zstring& location, zstring& out) {
    zstring full = location;
    // An empty location means the current folder. On failure 0 is returned and `out` is left as it
    // was.
    if (full.empty() || full[0] != '/') {
        zstring here;
        if (!current_folder(here))
            return 0;
        full = full.empty() ? here : join_path(here, full);
    }
    unsigned n = full.length();
    // Stops at one character so that "/" survives, while "/a//" becomes "/a".
    while (n > 1 && full[n - 1] == '/')
        --n;
    out = full.substr(0, n);
    return 1;
}

bool FolderRules::walks_root(const zstring& root) const {
    return excluded_at_or_above(root.c_str()).empty();
}

// Gives the nearest excluded folder, or an empty string when there is none. "/a/b" is looked up as
// "/a/b", "/a" and then "/".
std::string FolderRules::excluded_at_or_above(std::string path) const {
    if (below_.empty())
        return std::string();
    // The folder itself, then each folder above it.
    for (;;) {
        if (below_.count(path) != 0)
            return path;
        const std::size_t slash = path.rfind('/');
        if (slash == std::string::npos || path == "/")
            return std::string();
        // A slash at 0 is the root's own and is kept, so the last round tests "/".
        path.resize(slash == 0 ? 1 : slash);
    }
}

// Depth is not tested here; reaches() asks enters_at() for that separately.
bool FolderRules::enters(const zstring& path, const char* name, dev_t device,
                         dev_t root_device) const {
    if (one_file_system_ && device != root_device)
        return false;
    // Every folder above this one was entered, so it is enough to look at the
    // folder itself.
    if (!below_.empty() && below_.count(path.c_str()) != 0)
        return false;
    // Masks are matched against the folder's own name, not its path.
    for (const std::string& mask : skip_)
        if (mask_matches(mask.c_str(), name))
            return false;
    return true;
}

FolderRules::Reach FolderRules::reaches(const zstring& root, const zstring& folder,
                                        zstring& blocking) const {
    const std::string top = root.c_str();
    const std::string target = folder.c_str();
    const std::string excluded = excluded_at_or_above(top);
    if (!excluded.empty()) {
        blocking = excluded.c_str();
        return Reach::excluded_below;
    }
    struct stat info;
    // When a folder below cannot be stated, it is given the root's device, so a failed stat alone
    // never reports another file system.
    const dev_t root_device =
        os().fstatat(AT_FDCWD, top.c_str(), &info, 0) == 0 ? info.st_dev : dev_t(0);
    // Each folder below the root, from the top down.
    std::size_t at = top == "/" ? 0 : top.size();
    uint64_t level = 0;
    while (at < target.size()) {
        // Raised before the test, so the first folder below the root is level 1.
        if (!enters_at(++level)) {
            blocking = target.substr(0, target.find('/', at + 1)).c_str();
            return Reach::too_deep;
        }
        const std::size_t next = target.find('/', at + 1);
        const std::string path = target.substr(0, next);
        const std::string name = path.substr(path.rfind('/') + 1);
        const dev_t device =
            os().fstatat(AT_FDCWD, path.c_str(), &info, 0) == 0 ? info.st_dev : root_device;
        if (!enters(zstring(path.c_str()), name.c_str(), device, root_device)) {
            blocking = path.c_str();
            // enters() tests the device first, so the reason is looked for in the same order; what
            // is neither this nor an excluded folder was refused by a mask.
            if (one_file_system_ && device != root_device)
                return Reach::other_file_system;
            return below_.count(path) != 0 ? Reach::excluded_below : Reach::skipped_by_name;
        }
        if (next == std::string::npos)
            break;
        at = next;
    }
    return Reach::reached;
}
