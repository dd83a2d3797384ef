// SPDX-License-Identifier: MIT
#include "engine/QualifyTrace.h"

// Repeats the location and mask matching in stored order to find the first entry that decides: an
// exclude location, or a mask answering anything but match_none.
int deciding_exclude(const LocationList& locations, const Node& node) {
    for (unsigned i = 0; i < locations.count(); ++i)
        if (locations[i].match(node) == match_exclude)
            return static_cast<int>(i);
    return -1;
}

int deciding_mask(const MaskList& masks, const Node& node) {
    for (unsigned i = 0; i < masks.count(); ++i)
        if (masks[i].match(node) != match_none)
            return static_cast<int>(i);
    return -1;
}
