// SPDX-License-Identifier: MIT
#include "core/DataFileHeader.h"

#include "core/paths.h"

#include <cstring>
#include <istream>
#include <ostream>

// Writes and recognises the header at the front of a data file: signature, label, creator, then
// version, in the same order both ways. check runs read and reports header_found_, which tells
// whether the signature was met. Without a signature the other fields keep their earlier values
// and the stream goes back to where it stood.
DataFileHeader::DataFileHeader() : label_(__DATE__) {
    program_file_name(creator_);
}

int DataFileHeader::check(std::istream& in) {
    read(in);
    return header_found_ ? 1 : 0;
}

void DataFileHeader::write(std::ostream& out) const {
    out.write(reinterpret_cast<const char*>(signature_bytes), sizeof signature_bytes);
    label_.write_stream(out);
    creator_.write_stream(out);
    uint64_t bits;
    std::memcpy(&bits, &format_version_, sizeof bits);
    char bytes[8];
    // Shifting fixes the byte order whatever the host's own: 1.0 goes out as six 00 bytes, then F0
    // 3F.
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    out.write(bytes, sizeof bytes);
}

void DataFileHeader::read(std::istream& in) {
    header_found_ = false;
    const std::istream::pos_type start = in.tellg();
    char bytes[8];
    in.read(bytes, sizeof signature_bytes);
    if (in.gcount() != static_cast<std::streamsize>(sizeof signature_bytes) ||
        std::memcmp(bytes, signature_bytes, sizeof signature_bytes) != 0) {
        // Put the stream back as it was, even when the file was shorter than
        // the signature, so the caller can read it from its start.
        in.clear();
        // Must follow clear: seekg does not move a stream whose failbit is set.
        in.seekg(start);
        return;
    }
    header_found_ = true;
    label_.read_stream(in);
    creator_.read_stream(in);
    in.read(bytes, sizeof bytes);
    // A stream that ends inside the version leaves header_found_ true and format_version_ at its
    // old value.
    if (in.gcount() != static_cast<std::streamsize>(sizeof bytes))
        return;
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits |= static_cast<uint64_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    std::memcpy(&format_version_, &bits, sizeof bits);
}
