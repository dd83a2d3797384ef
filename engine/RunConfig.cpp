// SPDX-License-Identifier: MIT
#include "engine/RunConfig.h"

#include "core/platform/files.h"

#include <algorithm>

unsigned default_search_threads() {
    return std::min(usable_cores(), 8u);
}

unsigned threads_within_descriptors(unsigned threads, unsigned budget) {
    return budget < parallel_descriptor_budget ? 1u : threads;
}
