// SPDX-License-Identifier: MIT
#include "search/CurrentSearch.h"

// Hands out the one CurrentSearch, built on the first call.
CurrentSearch& current_search() {
    static CurrentSearch instance;
    return instance;
}
