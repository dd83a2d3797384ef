// SPDX-License-Identifier: MIT
// MatchingLines: the lines of one file where a search's content terms match,
// with line numbers and the places of the matches, for the preview pane and
// quindle-run --show-lines. Only the terms that take a file (must contain,
// can contain) are shown; a literal hit that spans lines gives the line
// where it starts, continued to the line where it ends. A file that is not
// text (a disallowed control byte, bytes that are not UTF-8) gives no lines,
// only that it is binary.
//
// Plain functions; any thread. A search of its own: the file is read again.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/zstring.h"

class SearchDefinition;

struct MatchingLine {
    uint64_t number = 0; // of the first line, from 1
    std::string text;    // the line's bytes without its line end (lines joined by "\n")
    std::vector<std::pair<std::size_t, std::size_t>> spans; // matches: [begin, end) in text
};

struct FileLines {
    std::vector<MatchingLine> lines;
    uint64_t more = 0;   // matching lines past the cap
    bool binary = false; // not text: no lines
    bool cut = false;    // the file goes on past what was read
    int error = 0;       // errno of a file that could not be opened or read
};

// The bytes of a file that are looked at for its lines; a longer file is cut
// there.
constexpr unsigned long matching_lines_limit = 256ul << 20;

// Finds the lines of the file at `path`; at most `cap` lines (0: all). A
// set `cancel` ends the work early (the lines found so far are kept).
FileLines matching_lines(const zstring& path, const SearchDefinition& definition,
                         std::size_t cap = 0, const std::atomic<bool>* cancel = nullptr);

// The same over bytes already read.
FileLines matching_lines_in(const std::string& bytes, const SearchDefinition& definition,
                            std::size_t cap = 0, const std::atomic<bool>* cancel = nullptr);

// The first `count` lines of a text file, from its first 64 KiB (a preview
// without content terms); binary or error as above.
FileLines first_lines(const zstring& path, std::size_t count);

// Whether the bytes are text as the search's text test says.
bool is_text_bytes(const std::string& bytes);
