// SPDX-License-Identifier: MIT
#include "search/TermOptions.h"

#include "search/ContentsLine.h"
#include "search/SearchDefinition.h"

// Keeps per-term search options as text entries of the form "qualifier:letters:text" in a
// definition's extension section. term_options parses them into a vector that runs parallel to the
// term list, and set_term_options writes such a vector back. An entry names its term by qualifier
// and text, not by position, so terms can be reordered without losing options. When a term goes,
// is_stale_term_entry tells that its entry has no owner.
zstring TermOptions::letters() const {
    zstring out;
    if (whole_word)
        out += "w";
    if (match_case)
        out += "s";
    if (regex)
        out += "r";
    return out;
}

// "12:wr:a:b" gives qualifier 12, whole word and regex, and the text "a:b", since only the first
// two colons divide. Empty letters are accepted. The outputs are set only on success.
int parse_term_entry(const zstring& value, int32_t& qualifier, TermOptions& options,
                     zstring& text) {
    const std::string_view v = value.bytes();
    const std::size_t first = v.find(':');
    // At most nine digits, so the largest number, 999999999, fits an int32_t and the sum below
    // cannot overflow.
    if (first == std::string_view::npos || first == 0 || first > 9)
        return 0;
    const std::size_t second = v.find(':', first + 1);
    if (second == std::string_view::npos)
        return 0;
    int32_t number = 0;
    for (std::size_t i = 0; i < first; ++i) {
        if (v[i] < '0' || v[i] > '9')
            return 0;
        number = number * 10 + (v[i] - '0');
    }
    TermOptions read;
    for (std::size_t i = first + 1; i < second; ++i) {
        switch (v[i]) {
        case 'w':
            read.whole_word = true;
            break;
        case 's':
            read.match_case = true;
            break;
        case 'r':
            read.regex = true;
            break;
        default:
            // An unknown letter refuses the whole entry; set_term_options then carries it over
            // unchanged.
            return 0;
        }
    }
    qualifier = number;
    options = read;
    text = zstring(v.substr(second + 1));
    return 1;
}

namespace {

bool same_term(const ContentTerm& term, int32_t qualifier, const zstring& text) {
    return term.qualifier() == qualifier && term.bytes() == text.bytes();
}

} // namespace

std::vector<TermOptions> term_options(const SearchDefinition& definition) {
    const TermList& terms = definition.terms();
    std::vector<TermOptions> out(terms.count());
    std::vector<bool> given(terms.count(), false);
    Array<CountedText, unsigned int> values;
    definition.get_extension_values(extension_term, values);
    for (unsigned i = 0; i < values.count(); ++i) {
        int32_t qualifier = 0;
        TermOptions options;
        zstring text;
        if (!parse_term_entry(values[i], qualifier, options, text))
            continue;
        // The first term with this qualifier and text; a word list takes none.
        for (unsigned t = 0; t < terms.count(); ++t) {
            if (!same_term(terms[t], qualifier, text))
                continue;
            // The first entry for a term wins; later ones are ignored.
            if (!given[t] && !is_word_list_text(terms[t])) {
                out[t] = options;
                given[t] = true;
            }
            // Stops at the first match even if it took nothing, so a later duplicate term keeps
            // the default options.
            break;
        }
    }
    return out;
}

void set_term_options(SearchDefinition& definition, const std::vector<TermOptions>& options) {
    const TermList& terms = definition.terms();
    Array<CountedText, unsigned int> old_values;
    definition.get_extension_values(extension_term, old_values);
    Array<CountedText, unsigned int> values;
    // Entries that do not parse are collected first, because set_extension_values below replaces
    // everything under this key.
    for (unsigned i = 0; i < old_values.count(); ++i) {
        int32_t qualifier = 0;
        TermOptions read;
        zstring text;
        if (!parse_term_entry(old_values[i], qualifier, read, text))
            values[values.count()] = old_values[i];
    }
    // The vector may be shorter than the term list; terms beyond its end are written without
    // options.
    for (unsigned t = 0; t < terms.count() && t < options.size(); ++t) {
        if (!options[t].any() || is_word_list_text(terms[t]))
            continue;
        // On reading, an entry goes to the first term with its qualifier and text, so one written
        // for a later duplicate would land on the earlier term.
        bool earlier = false;
        for (unsigned u = 0; u < t && !earlier; ++u)
            earlier = same_term(terms[u], terms[t].qualifier(), terms[t]);
        if (earlier)
            continue;
        CountedText value(std::to_string(terms[t].qualifier()));
        value += ":";
        value += options[t].letters();
        value += ":";
        value += terms[t];
        values[values.count()] = value;
    }
    definition.set_extension_values(extension_term, values);
}

bool is_stale_term_entry(const zstring& value, const TermList& terms) {
    int32_t qualifier = 0;
    TermOptions options;
    zstring text;
    // An entry that cannot be parsed cannot be matched to a term, so it counts as not stale and is
    // kept.
    if (!parse_term_entry(value, qualifier, options, text))
        return false;
    for (unsigned t = 0; t < terms.count(); ++t)
        if (same_term(terms[t], qualifier, text))
            return false;
    return true;
}
