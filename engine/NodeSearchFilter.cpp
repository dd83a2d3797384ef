// SPDX-License-Identifier: MIT
#include "engine/NodeSearchFilter.h"

std::unique_ptr<NodeSearchFilter> NodeSearchFilter::clone() const {
    auto copy = std::make_unique<NodeSearchFilter>();
    copy->locations_ = locations_;
    return copy;
}

int NodeSearchFilter::qualify(NodeResult&) {
    return 1;
}

unsigned NodeSearchFilter::get_locations(LocationList& out) const {
    out = locations_;
    return out.count();
}
