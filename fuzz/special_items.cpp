// SPDX-License-Identifier: MIT
// The special-items file reader: a bare list of mask records.
#include "fuzz/FuzzSupport.h"
#include "search/ProgramSetup.h"

namespace {

// Exactly 1 counts as a good read; whatever else comes back is a refusal.
bool read_one(MaskList& masks, std::istream& in) {
    return read_special_items(in, masks) == 1;
}
void write_one(const MaskList& masks, std::ostream& out) {
    write_special_items(out, masks);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MaskList masks;
    // The list starts with one entry, so a refused read that leaves it untouched fails the count
    // check below.
    masks[0] = NameMask(status_exclude, "stale");
    std::istringstream in(as_text(data, size));
    if (!read_one(masks, in)) {
        if (masks.count() != 0)
            fuzz_failure("a refused list was not emptied");
        return 0;
    }
    check_round_trip(masks, read_one, write_one);
    return 0;
}
