// SPDX-License-Identifier: MIT
// File: a named file stream that can remove its file when it goes away, and
// SearchNameTokens: the six filter entries of the catalogue by kind. Both are
// small holders for the callers around result handling; one thread each.
#pragma once

#include "core/array.h"
#include "core/zstring.h"

#include <cstdint>
#include <fstream>

class File {
public:
    File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    // Closes and frees the stream; then removes the file `name` when
    // delete_on_close is set and the name is not empty.
    virtual ~File();

    uint32_t delete_on_close = 0;
    std::fstream* stream = nullptr; // owned
    zstring name;
};

class SearchNameTokens {
public:
    // tokens[k] is the catalogue entry of kind k, for k = 0..5.
    SearchNameTokens();
    virtual ~SearchNameTokens();

    Array<n_stream, unsigned int> tokens;
};
