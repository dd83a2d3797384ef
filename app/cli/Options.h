// SPDX-License-Identifier: MIT
// quindle-run's command line: getopt_long conventions (--opt=value, "--",
// bundled short options), the search definition built from a search file
// and the options in their order, and every refusal as one line
// "quindle-run: WHAT: REASON".
#pragma once

#include "search/NarrowingFilters.h"
#include "search/SearchDefinition.h"

#include <string>
#include <vector>

enum class OutputForm { lines, nul, json, count, csv };

struct CliOptions {
    std::string search_file; // empty: none given
    std::string save_file;   // --save, absolute
    std::string log_file;    // --log, absolute; empty: no run log
    OutputForm form = OutputForm::lines;
    bool stats = false;
    bool help = false;
    bool version = false;
    bool only_matching = false;    // --only-name was given
    unsigned threads = 0;          // 0: the default
    unsigned long max_results = 0; // --max-results; 0: no limit
    // -w, -s and --regex, for every --contains, --may-contain and --lacks.
    bool whole_word = false;
    bool match_case = false;
    bool regex = false;
    std::vector<unsigned> given_terms; // the terms those options gave, by index
    bool show_lines = false;           // --show-lines
    // What the run should know but does not stop it (a value of the search
    // file this build cannot read), one line each, without the program name.
    std::vector<std::string> notices;
};

// Parses argv into the options and the definition. false when the command
// line is refused; the message is in `error` (without the program name).
bool parse_command_line(int argc, char** argv, CliOptions& options, SearchDefinition& definition,
                        std::string& error);

// An absolute path without "." and ".." parts, doubled or trailing "/"; no
// link is resolved ("/a/link/.." is "/a"), as fd and find print what was
// typed. A relative path is taken from `current`.
std::string normal_path(const std::string& path, const std::string& current);

// Reads "YYYY-MM-DD", with " HH:MM[:SS]" or "THH:MM[:SS]" and optionally "Z"
// or "+HH:MM" after it; a moment with an offset is turned into local time.
// false and the reason for text that is not such a moment or an impossible
// date (2024-02-31).
bool parse_moment(const std::string& text, DateRuleMoment& out, std::string& reason);

// Reads a --size value as fd does: "+N" at least, "-N" at most, N alone
// exactly; a unit b, k, m, g, t (powers of 1000) or ki, mi, gi, ti (of 1024),
// any case, an optional "b" after it. false and the reason otherwise.
bool parse_size_option(const std::string& text, SizeRange& out, std::string& reason);

// Reads a duration as fd does: a number and a unit (s, min, h, d, w, or
// seconds, minutes, hours, days, weeks and their short forms), several of them
// added ("1h 30min", "1h30min"); no months or years. In seconds; false and
// the reason otherwise.
bool parse_duration(const std::string& text, uint64_t& out, std::string& reason);

// Loads a search file, telling apart a missing file, a folder, an empty file,
// another kind of file and a damaged search file in `reason`.
bool load_search_file(const std::string& path, SearchDefinition& out, std::string& reason);
