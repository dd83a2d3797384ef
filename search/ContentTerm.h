// SPDX-License-Identifier: MIT
// Content terms: a word or phrase with a qualifier (must contain, can contain,
// must not contain, match everything), its line in the contents dialog, its
// stored record, and the verdict a list of terms gives once a file has been
// scanned. Plain values; one thread uses a term at a time.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "core/array.h"
#include "core/zstring.h"

enum : int32_t {
    qualifier_must = 1,
    qualifier_can = 2,
    qualifier_must_not = 3,
    qualifier_everything = 4,
};

// " <must contain> " and the like; " <ERROR> " for any other qualifier.
const char* label_of(int32_t qualifier);

// The string itself is the term's text, matched as one literal block.
class ContentTerm : public zstring {
public:
    ContentTerm() = default;
    ContentTerm(const ContentTerm&) = default;
    ContentTerm& operator=(const ContentTerm&) = default;
    ~ContentTerm() override = default;

    // Record form: qualifier and found as 4 raw little-endian bytes each, then
    // the text counted. A failed read leaves the text empty and the numbers as
    // they were.
    void write(std::ostream& out) const override;
    void read(std::istream& in) override;
    // The shortest record: the two numbers and an empty text.
    static constexpr unsigned least_stream_bytes = 4 + 4 + 2;

    int set(int32_t qualifier, const zstring& text, uint32_t found);
    // Takes a dialog line apart: the first ">" ends the qualifier part; the
    // text starts two characters after it. 0 (term unchanged) when the line
    // has no ">" or no known qualifier word before it.
    int parse(const zstring& line);
    // The label, directly followed by the text.
    const zstring& display(zstring& out) const;

    int32_t qualifier() const { return qualifier_; }
    uint32_t found() const { return found_; }
    // The scan clears this before each file and sets it for each term it finds.
    void set_found(uint32_t found) { found_ = found; }

private:
    int32_t qualifier_ = 0;
    uint32_t found_ = 0;
};

using TermList = Array<ContentTerm, unsigned int>;

// The verdict over a list of terms whose `found` marks have been set by the
// scan of one file: 1 passes, 0 fails. A found must-not term fails the file
// at once; with nothing found the file passes only when every term is a
// must-not term (so the empty list passes); otherwise every must term has to
// be found, and a list without must terms needs a found can term.
int terms_verdict(const TermList& terms);

// True once a must-not term has been found: the verdict is fail whatever the
// rest of the file holds, so the scan may stop.
bool terms_decided_early(const TermList& terms);

// Text, qualifier and found mark all equal.
bool operator==(const ContentTerm& a, const ContentTerm& b);
