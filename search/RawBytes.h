// SPDX-License-Identifier: MIT
// Raw little-endian numbers on byte streams, as the stored records put them:
// the same bytes on every platform, whatever the machine's own byte order.
// A read that runs out of bytes fails the stream and leaves the target alone.
#pragma once

#include <cstdint>
#include <istream>
#include <ostream>

inline void write_raw32(std::ostream& out, uint32_t value) {
    const char bytes[4] = {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF),
                           static_cast<char>((value >> 16) & 0xFF),
                           static_cast<char>((value >> 24) & 0xFF)};
    out.write(bytes, 4);
}

inline void write_raw32(std::ostream& out, int32_t value) {
    write_raw32(out, static_cast<uint32_t>(value));
}

inline bool read_raw32(std::istream& in, uint32_t& value) {
    unsigned char bytes[4];
    if (!in.read(reinterpret_cast<char*>(bytes), 4))
        return false;
    value = static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
            (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    return true;
}

inline bool read_raw32(std::istream& in, int32_t& value) {
    uint32_t bits;
    if (!read_raw32(in, bits))
        return false;
    value = static_cast<int32_t>(bits);
    return true;
}
