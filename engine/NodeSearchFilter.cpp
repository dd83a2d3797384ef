// SPDX-License-Identifier: MIT
#include "engine/NodeSearchFilter.h"

NodeSearchFilter* NodeSearchFilter::clone() const {
    auto* copy = new NodeSearchFilter;
    copy->locations_ = locations_;
    copy->walk_limits_ = walk_limits_;
    return copy;
}

bool NodeSearchFilter::skips_folder(const char* name) const {
    for (const std::string& mask : walk_limits_.skip_folders)
        if (mask_matches(mask.c_str(), name))
            return true;
    return false;
}

int NodeSearchFilter::qualify(NodeResult&) {
    return 1;
}

unsigned NodeSearchFilter::get_locations(LocationList& out) const {
    out = locations_;
    return out.count();
}
