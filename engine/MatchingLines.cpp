// SPDX-License-Identifier: MIT
#include "engine/MatchingLines.h"

#include "core/platform/files.h"
#include "engine/TermExpression.h"
#include "engine/WordCharacters.h"
#include "engine/WordMatcher.h"
#include "search/ContentsLine.h"
#include "search/SearchDefinition.h"
#include "search/TermOptions.h"

#include <fcntl.h>
#include <re2/re2.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace {

using Span = std::pair<std::size_t, std::size_t>;

// A null flag means the work cannot be cancelled. Relaxed order is enough, as the flag only asks
// for a stop and guards no other data.
bool cancelled(const std::atomic<bool>* cancel) {
    return cancel && cancel->load(std::memory_order_relaxed);
}

// Tab, line feed, vertical tab and carriage return count as a blank; form feed (12) does not. Only
// ASCII letters are folded, so other letters compare by their exact bytes.
int fold(unsigned char b, bool match_case) {
    if (b == 9 || b == 10 || b == 11 || b == 13)
        return 32;
    if (!match_case && b >= 'a' && b <= 'z')
        return b - 'a' + 'A';
    return b;
}

// Where a literal key that matches at p ends: its blank runs, in the key and
// in the data, each stand for one blank.
std::size_t literal_end(const std::string& data, std::size_t p, std::string_view key,
                        bool match_case) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(data[i]); };
    std::size_t q = 0;
    // Compares nothing but blanks, since the matcher has already found the hit; it only measures
    // how far the hit reaches. With key "a b" and data "a", space, tab, space, "b", the single key
    // blank takes p from 1 to 4, and the end is 5 although the key has 3 bytes.
    while (p < data.size() && q < key.size()) {
        const int y = fold(static_cast<unsigned char>(key[q]), match_case);
        if (y == 32) {
            while (q + 1 < key.size() &&
                   fold(static_cast<unsigned char>(key[q + 1]), match_case) == 32)
                ++q;
            while (p + 1 < data.size() && fold(byte(p + 1), match_case) == 32)
                ++p;
        }
        ++p;
        ++q;
    }
    return p;
}

// The literal keys of one case mode.
struct Literals {
    WordMatcher matcher;
    bool match_case = false;
    // Set once a key is added; without it literal_spans skips the search.
    bool any = false;
};

void literal_spans(Literals& l, const std::string& data, std::vector<Span>& out,
                   const std::atomic<bool>* cancel) {
    if (!l.any || data.empty())
        return;
    std::size_t seen = 0;
    for (int id = l.matcher.search(data.data(), static_cast<unsigned>(data.size())); id != -1;
         id = l.matcher.next_hit()) {
        const std::size_t at = l.matcher.position();
        const MatcherKey& key = l.matcher.key(l.matcher.key_index());
        // The end is at least one byte past the start, so a literal hit never gives an empty span.
        out.emplace_back(at,
                         std::max(at + 1, literal_end(data, at, key.text().bytes(), l.match_case)));
        // The flag is looked at once per 4096 hits to keep its cost low. The spans found so far
        // stay in `out`.
        if (++seen % 4096 == 0 && cancelled(cancel))
            return;
    }
}

void expression_spans(const TermExpression& e, bool whole_word, const std::string& data,
                      std::vector<Span>& out, const std::atomic<bool>* cancel) {
    if (!e.ok())
        return;
    const re2::StringPiece all(data);
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    std::size_t from = 0;
    std::size_t seen = 0;
    // The end of the data is itself a valid start, because an expression can match empty there.
    while (from <= data.size()) {
        re2::StringPiece match;
        // The whole text is passed along with a start offset, not a shortened piece, so that "^"
        // and "\b" still see what comes before `from`.
        if (!e.re().Match(all, from, data.size(), RE2::UNANCHORED, &match, 1))
            return;
        const auto begin = static_cast<std::size_t>(match.data() - data.data());
        const std::size_t end = begin + match.size();
        if (whole_word && !is_whole_match(bytes, data.size(), begin, end)) {
            // Goes on one byte after the rejected match's start, not after its end, because a
            // whole-word match may begin inside it.
            from = begin + 1;
            continue;
        }
        // An empty match (say "^") marks its line.
        out.emplace_back(begin, end);
        // An empty match must move on by one byte, or the same place would match forever.
        from = end > begin ? end : end + 1;
        if (++seen % 4096 == 0 && cancelled(cancel))
            return;
    }
}

// The spans grouped into lines: each group runs from the start of the line
// where its first span begins to the end of the line where its last ends.
void group_lines(const std::string& data, std::vector<Span>& spans, std::size_t cap,
                 FileLines& out) {
    // Everything below relies on this order: groups take neighbouring spans, line numbers only
    // count forward, and spans are merged with the last one kept.
    std::sort(spans.begin(), spans.end());
    uint64_t line = 1;
    std::size_t counted_to = 0; // newlines before here are in `line`
    const auto line_end = [&](std::size_t at) {
        const std::size_t nl = data.find('\n', at);
        return nl == std::string::npos ? data.size() : nl;
    };
    std::size_t i = 0;
    while (i < spans.size()) {
        const std::size_t begin = spans[i].first;
        // When no newline comes before, rfind gives npos, and adding 1 wraps it to 0, the start of
        // the data.
        const std::size_t start = begin == 0 ? 0 : data.rfind('\n', begin - 1) + 1;
        // Counts only the newlines since the previous group's start, so the data is gone through
        // once in total and not once per group.
        line += static_cast<uint64_t>(
            std::count(data.begin() + static_cast<std::ptrdiff_t>(counted_to),
                       data.begin() + static_cast<std::ptrdiff_t>(start), '\n'));
        counted_to = start;
        // Looks from the last matched byte, not from the end. In "ab\ncd" the span 0 to 3 ends
        // with the newline at 2, so stop is 2 and the line "cd" is not pulled in.
        std::size_t stop = line_end(spans[i].second > begin ? spans[i].second - 1 : begin);
        std::size_t j = i;
        // Spans that begin on the group's lines join it, and may extend it.
        while (j < spans.size() && spans[j].first <= stop) {
            const std::size_t last =
                spans[j].second > spans[j].first ? spans[j].second - 1 : spans[j].first;
            stop = std::max(stop, line_end(last));
            ++j;
        }
        // Groups past the cap are still formed, so that `more` counts them all.
        if (cap == 0 || out.lines.size() < cap) {
            MatchingLine m;
            m.number = line;
            m.text = data.substr(start, stop - start);
            for (std::size_t k = i; k < j; ++k) {
                const std::size_t b = spans[k].first - start;
                // A span that takes in the closing newline is clipped to the text, which leaves
                // that newline out.
                const std::size_t e = std::min(spans[k].second, stop) - start;
                // Spans that overlap or touch become one, so the list stays ordered and disjoint:
                // 0 to 3 and 2 to 5 give 0 to 5.
                if (!m.spans.empty() && b <= m.spans.back().second)
                    m.spans.back().second = std::max(m.spans.back().second, e);
                else
                    m.spans.emplace_back(b, e);
            }
            out.lines.push_back(std::move(m));
        } else {
            ++out.more;
        }
        i = j;
    }
}

bool allowed_ascii(unsigned char b) {
    return (b >= 32 && b <= 126) || (b >= 9 && b <= 13) || b == 26;
}

// The first `limit` bytes of a regular file; `cut` when more follow. 0 and
// errno in `error` when it cannot be opened or read.
int read_head(const zstring& path, unsigned long limit, std::string& bytes, bool& cut, int& error) {
    const UniqueFd fd = open_regular_file(AT_FDCWD, path.c_str(), &error);
    if (!fd.valid())
        return 0;
    bytes.clear();
    cut = false;
    char buffer[65536];
    // A read may return fewer bytes than asked, so reading goes on until the limit, the end of the
    // file or an error.
    while (bytes.size() < limit) {
        const unsigned long want = std::min<unsigned long>(sizeof buffer, limit - bytes.size());
        const long n = read_bytes(fd.get(), buffer, want);
        if (n < 0) {
            error = errno;
            return 0;
        }
        if (n == 0)
            return 1;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    // One more byte is tried, because a file of exactly `limit` bytes also ends the loop above and
    // is not cut.
    cut = read_bytes(fd.get(), buffer, 1) > 0;
    return 1;
}

// A sequence the head's end cuts is left out, so it does not count against
// the text.
void drop_cut_sequence(std::string& bytes) {
    // A UTF-8 sequence has at most 4 bytes, so a cut one leaves 3 at most. For "a" followed by E2
    // 82, the first step back finds a continuation byte and the second the lead byte; if decoding
    // those two bytes gives a negative result, both go and "a" is left.
    for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
        const auto b = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if ((b & 0xC0) == 0xC0) {
            char32_t c = 0;
            const auto* p =
                reinterpret_cast<const unsigned char*>(bytes.data()) + bytes.size() - back;
            if (decode_utf8(p, back, c) < 0)
                bytes.resize(bytes.size() - back);
            return;
        }
        if ((b & 0xC0) != 0x80)
            return;
    }
}

} // namespace

bool is_text_bytes(const std::string& bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n;) {
        if (p[i] < 0x80) {
            if (!allowed_ascii(p[i]))
                return false;
            ++i;
            continue;
        }
        char32_t c = 0;
        const int length = decode_utf8(p + i, n - i, c);
        if (length <= 0)
            return false;
        i += static_cast<std::size_t>(length);
    }
    // Empty input is not text, so both callers in this file report an empty file as binary.
    return !bytes.empty();
}

FileLines matching_lines_in(const std::string& bytes, const SearchDefinition& definition,
                            std::size_t cap, const std::atomic<bool>* cancel) {
    FileLines out;
    if (!is_text_bytes(bytes)) {
        out.binary = true;
        return out;
    }
    // A matcher has one case mode for all its keys, hence two: index 0 ignores case, index 1
    // matches it.
    Literals literals[2];
    literals[1].match_case = true;
    literals[1].matcher.set_match_case(true);
    std::vector<std::unique_ptr<TermExpression>> expressions;
    std::vector<bool> expression_whole;
    const TermList& terms = definition.terms();
    const std::vector<TermOptions> options = term_options(definition);
    for (unsigned t = 0; t < terms.count(); ++t) {
        const ContentTerm& term = terms[t];
        // Only what takes a file is shown.
        if (term.qualifier() != qualifier_must && term.qualifier() != qualifier_can)
            continue;
        // Each word of a list becomes a key of its own in the matcher that ignores case, matched
        // as a whole word unless inner_words is set. The term's entry in `options` is not used
        // here.
        if (is_word_list_text(term)) {
            WordListTerm list;
            list.set_text(term);
            WordList words;
            list.words(words);
            for (unsigned w = 0; w < words.count(); ++w)
                literals[0].matcher.add_key(words[w], static_cast<int>(t), list.inner_words() == 0);
            literals[0].any = literals[0].any || words.count() > 0;
            continue;
        }
        const TermOptions& o = options[t];
        if (o.regex) {
            expressions.push_back(std::make_unique<TermExpression>(term, o.match_case));
            // Kept in step with `expressions`: the same index in both belongs to one term.
            expression_whole.push_back(o.whole_word);
            continue;
        }
        Literals& l = literals[o.match_case ? 1 : 0];
        l.matcher.add_key(term, static_cast<int>(t), o.whole_word);
        l.any = true;
    }
    std::vector<Span> spans;
    for (Literals& l : literals)
        literal_spans(l, bytes, spans, cancel);
    for (std::size_t e = 0; e < expressions.size() && !cancelled(cancel); ++e)
        expression_spans(*expressions[e], expression_whole[e], bytes, spans, cancel);
    // Also runs after a cancel, so the spans gathered until then still give lines. With no usable
    // terms there are no spans and the result is empty, but not binary.
    group_lines(bytes, spans, cap, out);
    return out;
}

FileLines matching_lines(const zstring& path, const SearchDefinition& definition, std::size_t cap,
                         const std::atomic<bool>* cancel) {
    std::string bytes;
    bool cut = false;
    int error = 0;
    if (!read_head(path, matching_lines_limit, bytes, cut, error)) {
        FileLines out;
        out.error = error != 0 ? error : EIO;
        return out;
    }
    // Must come before the text test, or a file cut in the middle of a character would count as
    // binary.
    if (cut)
        drop_cut_sequence(bytes);
    FileLines out = matching_lines_in(bytes, definition, cap, cancel);
    // Set afterwards because matching_lines_in builds its own result and knows nothing of the
    // file; a binary file gets it too.
    out.cut = cut;
    return out;
}

FileLines first_lines(const zstring& path, std::size_t count) {
    constexpr unsigned long head = 64 * 1024;
    FileLines out;
    std::string bytes;
    bool cut = false;
    int error = 0;
    if (!read_head(path, head, bytes, cut, error)) {
        out.error = error != 0 ? error : EIO;
        return out;
    }
    if (cut)
        drop_cut_sequence(bytes);
    if (!is_text_bytes(bytes)) {
        out.binary = true;
        return out;
    }
    out.cut = cut;
    std::size_t at = 0;
    uint64_t number = 1;
    // A newline at the very end adds no empty line: "a\nb\n" gives "a" and "b", then `at` is 4,
    // the size. If the head was cut, the last line may be only the beginning of a longer one.
    while (at < bytes.size() && out.lines.size() < count) {
        std::size_t nl = bytes.find('\n', at);
        if (nl == std::string::npos)
            nl = bytes.size();
        MatchingLine line;
        line.number = number++;
        line.text = bytes.substr(at, nl - at);
        out.lines.push_back(std::move(line));
        at = nl + 1;
    }
    return out;
}
