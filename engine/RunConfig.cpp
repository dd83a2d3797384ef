// SPDX-License-Identifier: MIT
#include "engine/RunConfig.h"

#include "core/platform/files.h"

#include <algorithm>

unsigned default_search_threads() {
    return std::min(usable_cores(), 8u);
}
