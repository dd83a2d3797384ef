// SPDX-License-Identifier: MIT
#include "output/StringEnumerator.h"

// The defaults accept everything, so a consumer overrides only what it needs.
int StringEnumerator::enum_begin(int) {
    return 1;
}

int StringEnumerator::enum_item(const zstring&) {
    return 1;
}

void StringEnumerator::enum_end(int) {}
