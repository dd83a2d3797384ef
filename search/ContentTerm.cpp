// SPDX-License-Identifier: MIT
#include "search/ContentTerm.h"

#include <istream>
#include <ostream>

#include "search/RawBytes.h"

const char* label_of(int32_t qualifier) {
    switch (qualifier) {
    case qualifier_must:
        return " <must contain> ";
    case qualifier_can:
        return " <can contain> ";
    case qualifier_must_not:
        return " <must not contain> ";
    case qualifier_everything:
        return " <match everything> ";
    // A default-made term ends up here too, as its qualifier is 0.
    default:
        return " <ERROR> ";
    }
}

// The order is fixed by read, which expects the qualifier, the mark and then the text.
void ContentTerm::write(std::ostream& out) const {
    write_raw32(out, qualifier_);
    write_raw32(out, found_);
    write_stream(out);
}

void ContentTerm::read(std::istream& in) {
    // Read into locals first, so a record cut short does not change the term's own numbers.
    int32_t qualifier = 0;
    uint32_t found = 0;
    if (!read_raw32(in, qualifier) || !read_raw32(in, found)) {
        zstring::operator=("");
        return;
    }
    read_stream(in);
    if (in.fail())
        return;
    qualifier_ = qualifier;
    found_ = found;
}

int ContentTerm::set(int32_t qualifier, const zstring& text, uint32_t found) {
    qualifier_ = qualifier;
    found_ = found;
    zstring::operator=(text);
    return 1;
}

int ContentTerm::parse(const zstring& line) {
    const int close = line.find('>');
    if (close < 0)
        return 0;
    const zstring head = line.substr(0, static_cast<unsigned>(close));
    // Tried in this order: "must not" before "must ", "can not" before "can ".
    static const struct {
        const char* word;
        int32_t qualifier;
    } words[] = {
        {"must not", qualifier_must_not},  {"must ", qualifier_must},
        {"can not", qualifier_must_not},   {"can ", qualifier_can},
        {" everyt", qualifier_everything},
    };
    for (const auto& w : words) {
        // For " <must contain> tea" the head is " <must contain": "must not" is absent, so "must "
        // decides.
        if (head.find(w.word, 0) >= 0) {
            qualifier_ = w.qualifier;
            // Skips the ">" and the blank after it: in " <must contain> tea" the ">" is at 14 and
            // the text starts at 16. A later ">" belongs to the text.
            zstring::operator=(line.substr(static_cast<unsigned>(close) + 2, ~0u));
            return 1;
        }
    }
    return 0;
}

const zstring& ContentTerm::display(zstring& out) const {
    // The labels hold the words parse looks for, so it can take this line apart again for the four
    // known qualifiers.
    out = label_of(qualifier_);
    out += *this;
    return out;
}

bool terms_decided_early(const TermList& terms) {
    for (unsigned i = 0; i < terms.count(); ++i)
        if (terms[i].qualifier() == qualifier_must_not && terms[i].found())
            return true;
    return false;
}

// Works on the marks alone, in three steps: a found must-not term, then nothing found at all, then
// the must and can terms. A found can term does not make up for a missing must term, while a found
// must term passes whether or not the can terms were found.
int terms_verdict(const TermList& terms) {
    if (terms_decided_early(terms))
        return 0;
    bool any_found = false;
    // Starts true, so the empty list counts as all must-not and passes.
    bool all_must_not = true;
    for (unsigned i = 0; i < terms.count(); ++i) {
        any_found = any_found || terms[i].found();
        all_must_not = all_must_not && terms[i].qualifier() == qualifier_must_not;
    }
    if (!any_found)
        return all_must_not ? 1 : 0;
    bool has_must = false;
    bool can_found = false;
    for (unsigned i = 0; i < terms.count(); ++i) {
        const ContentTerm& term = terms[i];
        if (term.qualifier() == qualifier_must) {
            if (!term.found())
                return 0;
            has_must = true;
        }
        can_found = can_found || (term.qualifier() == qualifier_can && term.found());
    }
    return (has_must || can_found) ? 1 : 0;
}

bool operator==(const ContentTerm& a, const ContentTerm& b) {
    return a.qualifier() == b.qualifier() && a.found() == b.found() &&
           static_cast<const zstring&>(a) == static_cast<const zstring&>(b);
}
