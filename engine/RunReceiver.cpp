// SPDX-License-Identifier: MIT
#include "engine/RunReceiver.h"

#include "core/zstring.h"

// Unpacks a batch into single calls, wrapping each text in a zstring that lasts for that call.
void RunReceiver::AddMessages(const Line* lines, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        AddMessage(zstring(lines[i].text));
        if (lines[i].result)
            AddResult(*lines[i].result);
    }
}
