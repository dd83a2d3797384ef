// SPDX-License-Identifier: MIT
// The file node record reader. A record is read for what it is worth (the
// stream's state tells). The reader must accept what the writer makes of any
// node it read; a walker-shaped node must also come back byte for byte.
#include "fuzz/FuzzSupport.h"
#include "search/Node.h"

namespace {

bool read_one(Node& node, std::istream& in) {
    node.read(in);
    return !in.fail();
}
void write_one(const Node& node, std::ostream& out) {
    node.write(out);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Node node;
    std::istringstream in(as_text(data, size));
    if (!read_one(node, in))
        return 0;
    std::ostringstream once;
    write_one(node, once);
    Node again;
    std::istringstream back(once.str());
    if (!read_one(again, back))
        fuzz_failure("the reader refuses what the writer wrote");
    if (walker_shaped(node))
        check_round_trip(node, read_one, write_one);
    return 0;
}
