// SPDX-License-Identifier: MIT
// The activity-line reader. The line is the input up to its first NUL (a
// zstring holds no more). A line that parses must write back in a form that
// parses again, to the same kind and tag and, for a walker-shaped node, the
// same node and the same text.
#include "engine/ActivityMessage.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes = as_text(data, size);
    const zstring line(bytes.c_str());
    ActivityMessage message;
    if (from_text(message, line) != 1)
        return 0;
    zstring text;
    to_text(message, text);
    ActivityMessage again;
    if (from_text(again, text) != 1)
        fuzz_failure("the reader refuses what the writer wrote");
    if (again.kind() != message.kind())
        fuzz_failure("the kind changed on the way back");
    if (!(again.tag() == message.tag()))
        fuzz_failure("the tag changed on the way back");
    if (walker_shaped(message.node())) {
        if (!(again.node() == message.node()))
            fuzz_failure("the node changed on the way back");
        zstring second;
        to_text(again, second);
        if (!(second == text))
            fuzz_failure("writing what was read back gives another line");
    }
    return 0;
}
