// SPDX-License-Identifier: MIT
// Shared checks of the fuzz targets. Beyond "no crash, no leak, no sanitizer
// report", a reader that accepts some bytes must accept what the writer makes
// of the result, and writing that again must give the same bytes: anything
// else loses or changes data on the next save.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "search/Node.h"

inline std::string as_text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

[[noreturn]] inline void fuzz_failure(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

// read(T&, std::istream&) -> bool accepted; write(const T&, std::ostream&).
template <class T, class Read, class Write>
void check_round_trip(const T& accepted, Read read, Write write) {
    std::ostringstream first;
    write(accepted, first);
    T again = accepted;
    std::istringstream in(first.str());
    if (!read(again, in))
        fuzz_failure("the reader refuses what the writer wrote");
    std::ostringstream second;
    write(again, second);
    if (second.str() != first.str())
        fuzz_failure("writing what was read back gives other bytes");
}

// A node whose folder is written the way the walker writes folders (absolute,
// no empty component, no trailing "/" but the root): only such a node comes
// back from its record form field for field. A bare name is split into the
// placeholders "<NODRIVE>" and "<NOPATH>", which the joined path then carries
// as text, and a folder ending in "/" loses one "/" each round.
inline bool walker_shaped(const Node& node) {
    const zstring& path = node.path();
    if (!node.drive().empty() || path[0] != '/' || path.find("//", 0) >= 0)
        return false;
    return path == "/" || path[path.length() - 1] != '/';
}
