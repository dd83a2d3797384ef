// SPDX-License-Identifier: MIT
#include "engine/TermScanner.h"

#include "engine/WordCharacters.h"

#include <re2/re2.h>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

bool is_whole(const char* text, std::size_t n, std::size_t begin, std::size_t end) {
    return is_whole_match(reinterpret_cast<const unsigned char*>(text), n, begin, end);
}

// Whether the expression can only match its own bytes, and the literal
// keys find exactly what RE2 would: printable ASCII without RE2's special
// characters and without blanks (which literal keys fold). Without match
// case, also without k and s, whose Unicode case folding takes the Kelvin
// sign and the long s, which the A-Z folding of literal keys does not.
bool is_plain_literal(std::string_view pattern, bool match_case) {
    // An empty expression stays with RE2, which finds empty matches; an empty literal key would
    // hit at every non-zero byte instead.
    if (pattern.empty())
        return false;
    for (const char c : pattern) {
        // The range test comes first because strchr also finds the terminating zero, and it turns
        // away bytes from 128 up whether char is signed or not.
        if (c <= ' ' || c > '~' || std::strchr("\\.+*?()|[]{}^$", c) != nullptr)
            return false;
        if (!match_case && (c == 'k' || c == 'K' || c == 's' || c == 'S'))
            return false;
    }
    return true;
}

} // namespace

// Hands a word matcher's hits on under the scanner's key numbers, and the
// sink's answers back.
class TermScanner::Forward : public MatchSink {
public:
    Forward(const std::vector<unsigned>& keys, const std::vector<Key>& all, MatchSink& sink)
        : keys_(keys), all_(all), sink_(sink) {}
    int on_hit(const MatchHit& hit) override {
        // The matcher numbers its own keys from 0. If the scanner's key 0 matches case and key 1
        // folds, the folding matcher reports key 0, and keys_ turns that into 1.
        MatchHit outer = hit;
        outer.key = keys_[hit.key];
        outer.id = all_[outer.key].id;
        return sink_.on_hit(outer);
    }

private:
    const std::vector<unsigned>& keys_;
    const std::vector<Key>& all_;
    MatchSink& sink_;
};

TermScanner::TermScanner() {
    // add_literal picks the matcher by match_case ? 1 : 0, so the one at index 1 must be the exact
    // one.
    matchers_[1].set_match_case(true);
}

TermScanner::~TermScanner() = default;

unsigned TermScanner::add_literal(const zstring& text, int id, bool whole_word, bool match_case) {
    const int m = match_case ? 1 : 0;
    const auto index = static_cast<unsigned>(keys_.size());
    // key_count is read before add_key, so it is the number the new key is about to get. The id
    // must not be -1: add_key refuses that one without using up a number, and matcher_keys_ would
    // no longer line up with the matcher's keys.
    keys_.push_back({id, m, matchers_[m].key_count()});
    matchers_[m].add_key(text, id, whole_word);
    matcher_keys_[m].push_back(index);
    return index;
}

unsigned TermScanner::add_expression(const zstring& pattern, int id, bool whole_word,
                                     bool match_case) {
    // A literal written as an expression goes the literal keys' faster way;
    // it meets lines of any length then, as they do.
    if (is_plain_literal(pattern.bytes(), match_case))
        return add_literal(pattern, id, whole_word, match_case);
    const auto index = static_cast<unsigned>(keys_.size());
    // A pattern that does not compile takes an index too, so the numbers callers hold stay in step
    // with keys_.
    keys_.push_back({id, -1, static_cast<unsigned>(expressions_.size())});
    expressions_.push_back(
        {std::make_unique<const TermExpression>(pattern, match_case), index, whole_word});
    return index;
}

void TermScanner::begin_stream() {
    for (WordMatcher& m : matchers_)
        if (m.key_count() > 0)
            m.begin_stream();
    expression_done_.assign(expressions_.size(), 0);
    // Expressions that did not compile count as done from the start, which keeps search_lines from
    // ever running them. A key the sink dropped in the last stream is wanted again.
    for (std::size_t e = 0; e < expressions_.size(); ++e)
        expression_done_[e] = expressions_[e].compiled->ok() ? 0 : 1;
    line_.clear();
    file_.clear();
    offset_ = 0;
    line_too_long_ = false;
}

bool TermScanner::expressions_wanted(bool spanning) const {
    for (std::size_t e = 0; e < expressions_.size(); ++e)
        if (!expression_done_[e] && expressions_[e].compiled->spans_lines() == spanning)
            return true;
    return false;
}

void TermScanner::give_up(bool spanning) {
    line_too_long_ = true;
    for (std::size_t e = 0; e < expressions_.size(); ++e)
        if (expressions_[e].compiled->spans_lines() == spanning)
            expression_done_[e] = 1;
}

// Runs the unfinished expressions of one kind (line by line or spanning) over text whose first
// byte is at `offset` in the stream. Hits come expression by expression, so their ends may go
// backwards from one expression to the next. Gives 0 once the sink says stop.
int TermScanner::search_lines(const char* text, std::size_t n, uint64_t offset, bool spanning,
                              MatchSink& sink) {
    const re2::StringPiece all(text, n);
    for (std::size_t e = 0; e < expressions_.size(); ++e) {
        if (expression_done_[e] || expressions_[e].compiled->spans_lines() != spanning)
            continue;
        const Expression& x = expressions_[e];
        std::size_t from = 0;
        while (from <= n) {
            re2::StringPiece match;
            // The whole text is passed with a start position, not a shortened piece, so ^ and \b
            // still see the bytes before `from`. `from` may equal n, where an empty match is still
            // possible.
            if (!x.compiled->re().Match(all, from, n, RE2::UNANCHORED, &match, 1))
                break;
            const auto begin = static_cast<std::size_t>(match.data() - text);
            const std::size_t end = begin + match.size();
            if (x.whole_word && !is_whole(text, n, begin, end)) {
                // Going on from `end` would lose matches that begin inside the refused one. With
                // b-a|a on "xb-a", the match at 1 to 4 touches the x; from 2 on, the "a" at 3 is
                // found and is whole.
                from = begin + 1;
                continue;
            }
            MatchHit hit;
            hit.key = x.key;
            hit.id = keys_[x.key].id;
            hit.end = offset + end;
            const int answer = sink.on_hit(hit);
            if (answer == MatchSink::stop)
                return 0;
            if (answer == MatchSink::drop_key) {
                expression_done_[e] = 1;
                break;
            }
            // An empty match must move on by one byte or it would be found forever: x* on "ab"
            // matches at 0, 1 and 2, then `from` is 3 and the loop ends.
            from = end > begin ? end : end + 1;
        }
    }
    return 1;
}

int TermScanner::feed(const char* chunk, std::size_t n, MatchSink& sink) {
    for (int m = 0; m < 2; ++m) {
        if (matchers_[m].key_count() == 0)
            continue;
        Forward forward(matcher_keys_[m], keys_, sink);
        // A stop returns before offset_ and the kept bytes are brought up to date, which is why
        // the stream cannot be continued afterwards.
        if (!matchers_[m].feed(chunk, n, forward))
            return 0;
    }
    const uint64_t chunk_offset = offset_;
    offset_ += n;
    // Expressions that span lines are not run before end_stream, so here the bytes are only
    // gathered, until the limit ends that search.
    if (n > 0 && expressions_wanted(true)) {
        file_.append(chunk, n);
        if (file_.size() > line_limit_) {
            give_up(true);
            file_.clear();
        }
    }
    if (n == 0 || !expressions_wanted(false))
        return 1;
    // Everything up to the last line feed is complete lines and is searched in one go, in place;
    // only the rest has to be copied.
    const char* last = static_cast<const char*>(memrchr(chunk, '\n', n));
    if (last == nullptr) {
        line_.append(chunk, n);
        if (line_.size() > line_limit_) {
            give_up(false);
            line_.clear();
        }
        return 1;
    }
    std::size_t from = 0;
    if (!line_.empty()) {
        // The line the last chunk cut, completed by this one's first.
        const char* first = static_cast<const char*>(std::memchr(chunk, '\n', n));
        from = static_cast<std::size_t>(first - chunk) + 1;
        line_.append(chunk, from);
        // line_ now holds the kept bytes and `from` bytes of this chunk. After "ab\ncd", the chunk
        // "ef\ngh" at offset 5 makes "cdef\n" with from 3, so the line began at 5 - (5 - 3) = 3.
        const uint64_t line_offset = chunk_offset - (line_.size() - from);
        // The one extra byte is the line feed, which does not count towards the limit.
        const bool too_long = line_.size() > line_limit_ + 1;
        if (too_long) {
            give_up(false);
        } else if (!search_lines(line_.data(), line_.size(), line_offset, false, sink)) {
            return 0;
        }
        line_.clear();
        // give_up has just finished the line expressions, so the rest of the chunk need not be
        // searched or kept.
        if (too_long)
            return 1;
    }
    const auto through = static_cast<std::size_t>(last - chunk) + 1;
    if (through > from &&
        !search_lines(chunk + from, through - from, chunk_offset + from, false, sink))
        return 0;
    line_.assign(chunk + through, n - through);
    return 1;
}

int TermScanner::end_stream(MatchSink& sink) {
    for (int m = 0; m < 2; ++m) {
        if (matchers_[m].key_count() == 0)
            continue;
        Forward forward(matcher_keys_[m], keys_, sink);
        if (!matchers_[m].end_stream(forward))
            return 0;
    }
    // The last line has no line feed to complete it. In the example in feed, "gh" is left with
    // offset_ at 10, so it begins at 8.
    if (!line_.empty() && expressions_wanted(false)) {
        const uint64_t line_offset = offset_ - line_.size();
        const int result = search_lines(line_.data(), line_.size(), line_offset, false, sink);
        line_.clear();
        if (!result)
            return 0;
    }
    if (expressions_wanted(true)) {
        // file_ begins with the stream's first byte, hence offset 0. It is searched even when
        // empty, so a pattern that matches nothing but emptiness can still hit.
        const int result = search_lines(file_.data(), file_.size(), 0, true, sink);
        file_.clear();
        return result;
    }
    return 1;
}
