// SPDX-License-Identifier: MIT
// TermScanner: finds the content terms of a search in one file's bytes, fed
// chunk by chunk, and tells a MatchSink of each key's hits (MatchSink and
// MatchHit as the word matcher has them; the key is the scanner's index).
//
// Literal keys go through the word matcher (WordMatcher.h), one for the keys
// that fold a-z and one for those that match case, so they keep its rules:
// blank runs fold, any line length streams through, hits straddle chunks.
//
// Expressions are RE2's, line-oriented: ^ and $ stand at line ends, a match
// never spans a line end unless the pattern holds a line feed (such an
// expression meets the whole file at its end), and there is no blank
// folding. Without match case RE2 folds case (Unicode). With whole
// word a match counts only where it touches no word character on a side
// where it ends in one (the literal keys' rule), retrying from the next byte
// after one that does not. A line is searched once it is complete, so the
// bytes of a line cut by a chunk's end are kept until it ends; a line (or,
// for an expression that spans lines, a file) longer than the line limit
// ends the expressions' search of the file (line_too_long), while the
// literal keys go on.
//
// An expression that can only match its own bytes (printable ASCII, no
// special character, no blank; without match case no k or s either, which
// RE2 folds with non-ASCII letters) is searched as a literal key: the same
// hits, at the literal keys' speed and through lines of any length.
//
// One scanner belongs to one thread, which also compiles its expressions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/zstring.h"
#include "engine/TermExpression.h"
#include "engine/WordMatcher.h"

class TermScanner {
public:
    // An expression meets lines up to this long.
    static constexpr std::size_t default_line_limit = std::size_t{8} << 20;

    TermScanner();
    ~TermScanner();
    TermScanner(const TermScanner&) = delete;
    TermScanner& operator=(const TermScanner&) = delete;

    // Each gives the key's index. An expression that does not compile is
    // kept and never hits; prepare refuses such a definition beforehand.
    unsigned add_literal(const zstring& text, int id, bool whole_word, bool match_case);
    unsigned add_expression(const zstring& pattern, int id, bool whole_word, bool match_case);
    unsigned key_count() const { return static_cast<unsigned>(keys_.size()); }
    void set_line_limit(std::size_t bytes) { line_limit_ = bytes; }

    void begin_stream();
    // 1, or 0 when the sink said stop (begin_stream before the next use).
    int feed(const char* chunk, std::size_t n, MatchSink& sink);
    int end_stream(MatchSink& sink);
    // The stream met a line longer than the limit while an expression still
    // looked for a hit.
    bool line_too_long() const { return line_too_long_; }

private:
    struct Key {
        int id = 0;
        int matcher = -1;         // 0 folded, 1 exact; -1 an expression
        unsigned matcher_key = 0; // its index there, or in expressions_
    };
    struct Expression {
        std::unique_ptr<const TermExpression> compiled;
        unsigned key = 0;
        bool whole_word = false;
    };
    class Forward;

    int search_lines(const char* text, std::size_t n, uint64_t offset, bool spanning,
                     MatchSink& sink);
    bool expressions_wanted(bool spanning) const;
    void give_up(bool spanning);

    std::vector<Key> keys_;
    WordMatcher matchers_[2];
    std::vector<unsigned> matcher_keys_[2]; // the scanner's index of each matcher key
    std::vector<Expression> expressions_;
    std::vector<unsigned char> expression_done_;
    std::string line_; // the start of a line cut by a chunk's end
    std::string file_; // for expressions that span lines: everything so far
    uint64_t offset_ = 0;
    std::size_t line_limit_ = default_line_limit;
    bool line_too_long_ = false;
};
