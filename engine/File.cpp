// SPDX-License-Identifier: MIT
#include "engine/File.h"

#include "search/FilterCatalogue.h"

#include <cstdio>

// Builds and tears down two small holders: a file stream closed before its file is removed, and
// the filter catalogue's tokens.
File::File() : name("default.file") {}

File::~File() {
    if (stream) {
        stream->close();
        delete stream;
        stream = nullptr;
    }
    if (delete_on_close && !name.empty())
        std::remove(name.c_str());
}

SearchNameTokens::SearchNameTokens() : tokens(filter_catalogue()) {}

SearchNameTokens::~SearchNameTokens() = default;
