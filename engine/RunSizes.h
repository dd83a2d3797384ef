// SPDX-License-Identifier: MIT
// RunSizes: the sizes a search run works in. Every run of the program uses
// the defaults; a test shrinks them so that a small tree still fills and
// drains several batches and has big folders' statuses read in several
// slices.
#pragma once

#include "engine/FolderListing.h"
#include "engine/HandOverQueue.h"

#include <cstddef>
#include <cstdint>

struct RunSizes {
    // Records a batch of the hand-over queue holds before it is full (at most
    // the default).
    unsigned batch_limit = default_batch_limit;
    // With listers that read statuses ahead: a folder of big_folder files or
    // more has them read in slices of status_slice entries.
    uint32_t status_slice = default_status_slice;
    std::size_t big_folder = default_big_folder;
};
