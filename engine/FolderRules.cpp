// SPDX-License-Identifier: MIT
#include "engine/FolderRules.h"

#include "engine/FolderWalker.h"

FolderRules::FolderRules(const SavedSearchFile& definition)
    : one_file_system_(definition.one_file_system()) {
    Array<n_stream, unsigned int> values;
    definition.get_extension_values(extension_exclude_below, values);
    for (unsigned i = 0; i < values.count(); ++i) {
        // Compared as the walk spells its folders: absolute, no trailing "/".
        zstring folder;
        if (!values[i].empty() && walk_root_of(values[i], folder))
            below_.insert(folder.c_str());
    }
    definition.get_skip_folders(values);
    for (unsigned i = 0; i < values.count(); ++i)
        if (!values[i].empty())
            skip_.emplace_back(values[i].c_str());
}

bool FolderRules::walks_root(const zstring& root) const {
    if (below_.empty())
        return true;
    std::string path = root.c_str();
    // The root itself, then each folder above it.
    for (;;) {
        if (below_.count(path) != 0)
            return false;
        const std::size_t slash = path.rfind('/');
        if (slash == std::string::npos || path == "/")
            return true;
        path.resize(slash == 0 ? 1 : slash);
    }
}

bool FolderRules::enters(const zstring& path, const char* name, dev_t device,
                         dev_t root_device) const {
    if (one_file_system_ && device != root_device)
        return false;
    // Every folder above this one was entered, so it is enough to look at the
    // folder itself.
    if (!below_.empty() && below_.count(path.c_str()) != 0)
        return false;
    for (const std::string& mask : skip_)
        if (mask_matches(mask.c_str(), name))
            return false;
    return true;
}
