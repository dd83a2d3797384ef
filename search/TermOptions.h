// SPDX-License-Identifier: MIT
// The options of a plain content term (whole word, match case, regular
// expression) and how a search file keeps them: extension entries
// "term=QUALIFIER:FLAGS:TEXT", one for the first term with that qualifier and
// text (no index, so a build that reorders or deletes terms never moves
// options onto another term). FLAGS are letters: w whole word, s match case,
// r regular expression. A reader that ignores the entries sees the plain
// terms. Word-list terms keep their own "inside words" switch and take none
// of these. Plain values and functions; the caller's thread.
#pragma once

#include <vector>

#include "core/zstring.h"
#include "search/ContentTerm.h"

class SearchDefinition;

inline constexpr const char extension_term[] = "term";

struct TermOptions {
    bool whole_word = false;
    bool match_case = false;
    bool regex = false;

    bool any() const { return whole_word || match_case || regex; }
    // The flag letters, "wsr" in that order, those that are set.
    zstring letters() const;
    bool operator==(const TermOptions&) const = default;
};

// Takes an entry's value apart: 1, or 0 for a value this build cannot read
// (no qualifier number, an unknown flag letter).
int parse_term_entry(const zstring& value, int32_t& qualifier, TermOptions& options, zstring& text);

// The options of each of the definition's terms, in the terms' order; a term
// no readable entry names has none.
std::vector<TermOptions> term_options(const SearchDefinition& definition);

// Writes the entries for the definition's terms and these options (one per
// term, in the terms' order; missing ones count as none). Entries this build
// cannot read stay as they are.
void set_term_options(SearchDefinition& definition, const std::vector<TermOptions>& options);

// Whether a readable entry names no term of the list (it is dropped when the
// definition is written).
bool is_stale_term_entry(const zstring& value, const TermList& terms);
