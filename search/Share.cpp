// SPDX-License-Identifier: MIT
#include "search/Share.h"

SharedTransientData& shared_transient_data() {
    static SharedTransientData instance;
    return instance;
}
