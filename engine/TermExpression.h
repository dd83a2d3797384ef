// SPDX-License-Identifier: MIT
// TermExpression: a regular expression of a content term or a name filter,
// compiled by RE2 (linear time, a memory budget per expression, so no saved
// search can make a run hang), or RE2's message with the part of the pattern
// that is wrong. For contents it is line-oriented: ^ and $ stand at line
// ends, and it never matches a line feed unless the pattern holds one. A
// compiled expression is read-only and may be used by any thread.
#pragma once

#include <memory>

#include "core/zstring.h"

namespace re2 {
class RE2;
}

// A compiled expression, or RE2's message when the pattern does not compile.
class TermExpression {
public:
    // Line-oriented as above, unless for a file name (one text, no lines).
    TermExpression(const zstring& pattern, bool match_case, bool for_names = false);
    // The pattern holds a line feed, so a match may span lines.
    bool spans_lines() const { return spans_lines_; }
    ~TermExpression();
    TermExpression(const TermExpression&) = delete;
    TermExpression& operator=(const TermExpression&) = delete;

    bool ok() const;
    // RE2's message with the part of the pattern that is wrong.
    const zstring& error() const { return error_; }
    const re2::RE2& re() const { return *re_; }
    // Whether the bytes hold a match anywhere (file names); a byte that is
    // not part of well-formed UTF-8 counts as one character U+FFFD.
    bool found_in(const zstring& text) const;

private:
    std::unique_ptr<re2::RE2> re_;
    zstring error_;
    bool spans_lines_ = false;
};

// The checked pattern: 1, or 0 and the message "PATTERN: RE2's message".
int check_expression(const zstring& pattern, bool match_case, zstring& message,
                     bool for_names = false);
