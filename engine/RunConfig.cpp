// SPDX-License-Identifier: MIT
#include "engine/RunConfig.h"

#include "core/platform/files.h"

#include <algorithm>

unsigned default_search_threads() {
    // As ripgrep: past a dozen, more readers mostly wait on the kernel's
    // locks; below that, fewer threads than another program's leave a
    // busy machine's cores to it.
    return std::min(usable_cores(), 12u);
}

unsigned threads_within_descriptors(unsigned threads, unsigned budget) {
    return budget < parallel_descriptor_budget ? 1u : threads;
}
