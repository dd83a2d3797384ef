// The file node record reader. A record is read for what it is worth (the
// stream's state tells). The reader must accept what the writer makes of any
// node it read; a node whose folder is written the way the walker writes
// folders (absolute, no empty component, no trailing "/" but the root) must
// also come back byte for byte. Other texts are not stable by design: a bare
// name is split into the placeholders "<NODRIVE>" and "<NOPATH>", which the
// joined path then carries as text, and a folder ending in "/" loses one "/"
// each round.
#include "fuzz/FuzzSupport.h"
#include "search/Node.h"

namespace {

bool read_one(Node& node, std::istream& in) {
    node.read(in);
    return !in.fail();
}
void write_one(const Node& node, std::ostream& out) { node.write(out); }

bool walker_shaped(const Node& node) {
    const zstring& path = node.path();
    if (!node.drive().empty() || path[0] != '/' || path.find("//", 0) >= 0)
        return false;
    return path == "/" || path[path.length() - 1] != '/';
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
