// SPDX-License-Identifier: MIT
// DataFileHeader: the header that opens the program's own data files (the search
// file and the setup file): six signature bytes FE 6E 41 55 7A FF, the label
// and the creator as counted texts, and the format version as an 8-byte
// little-endian IEEE double.
//
// Reading tells whether a stream begins with the header; when it does not,
// the stream is put back where it was, so a file without a header can still
// be read from its start.
//
// No locking: one thread uses a header at a time.
#pragma once

#include "core/zstring.h"

#include <cstdint>
#include <iosfwd>

class DataFileHeader {
public:
    static constexpr unsigned char signature_bytes[6] = {0xFE, 0x6E, 0x41, 0x55, 0x7A, 0xFF};

    // The label starts as the build date ("Mmm dd yyyy"), the creator as the
    // program's file name.
    DataFileHeader();

    // read, then whether the header was there.
    int check(std::istream& in);
    void write(std::ostream& out) const;
    void read(std::istream& in);

    void set_creator(const char* text) { creator_ = text; }
    void set_label(const char* text) { label_ = text; }
    void set_version(double number) { format_version_ = number; }

    bool header_found() const { return header_found_; }
    double format_version() const { return format_version_; }
    const zstring& label() const { return label_; }
    const zstring& creator() const { return creator_; }

private:
    bool header_found_ = false;
    double format_version_ = 0.0;
    zstring label_;
    zstring creator_;
};
