// SPDX-License-Identifier: MIT
#include "engine/WordMatcher.h"

#include "engine/WordCharacters.h"

#include <algorithm>
#include <deque>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define QUINDLE_MATCHER_AVX2 1
#endif

// How the matcher works.
//
// Every key is folded and its blank runs made single; what is left is a string
// over "classes": one class per folded value that occurs in some key, plus
// three classes for all other bytes (ASCII non-word and word bytes, and bytes
// from 128 up; zero, 0xFF and bytes no key holds fall there, so nothing ever
// matches across them). A whole-word key that begins with a word character
// becomes several strings, one per class before it that is no ASCII word
// byte; where that class is a byte from 128 up, the hit is kept only when the
// character the byte ends (decoded back from it) is no word character. Where
// the key ends in a word character, its hit waits for the next character (in
// the next chunk, or the end of the data) to be no word character. These
// strings make an Aho-Corasick automaton with a full transition table,
// over the text with its blank runs made single. Reading raw bytes, a blank
// that follows a blank must leave the state as it is: a state reached by a
// blank loops on further blanks (to a silent twin when the state reports hits,
// so a key ending in a blank is reported once per run).
//
// States are numbered resting states first (the start of the automaton and the
// states that only record "a non-word byte came before"), then the others,
// then those that report hits; a state's number is premultiplied by the row
// width. So the inner loop is one table load per byte and one compare. In a
// resting state the scan jumps ahead with a vector test over the next four
// bytes of each place (nibble tables per byte offset, keys spread over eight
// buckets, or sixteen past eight keys) to the next place where a key that is
// still wanted may begin; the state there follows from the byte before it
// alone. Where such places come too densely for the jumps to pay, a stretch
// goes byte by byte before the jumps are tried again.

namespace {

bool is_word_byte(unsigned char b) {
    return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == '_';
}

// The value a byte is compared as; letters keep their case when it matters.
int fold_byte(char c, bool match_case) {
    const auto b = static_cast<unsigned char>(c);
    if (b == 9 || b == 10 || b == 11 || b == 13)
        return 32;
    if (!match_case && b >= 'a' && b <= 'z')
        return b - 'a' + 'A';
    return static_cast<signed char>(c);
}

// Whether a key's first or last character is a word character, decoded
// from the key's own bytes.
bool key_begins_with_word(const zstring& text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.bytes().data());
    return !text.bytes().empty() && word_character_at(p, text.bytes().size()) == 1;
}

bool key_ends_with_word(const zstring& text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.bytes().data());
    return word_character_before(p, p + text.bytes().size());
}

constexpr unsigned skip_span = 4;     // bytes the skip test looks at
constexpr unsigned nonword_other = 0; // class of ASCII non-word bytes no key holds
constexpr unsigned word_other = 1;    // class of ASCII word bytes no key holds
constexpr unsigned high_other = 2;    // class of bytes from 128 up no key holds

struct Output {
    unsigned key;
    unsigned char waits;        // 1: a whole word, found once the next character is no word
    unsigned char check_before; // 1: the byte before the key is from 128 up; decode it
};

#ifdef QUINDLE_MATCHER_AVX2
bool cpu_has_avx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#else
bool cpu_has_avx2() {
    return false;
}
#endif

} // namespace

// The skip test: bit b of low[s][j][x & 15] & high[s][j][x >> 4] is set when
// byte x may stand j bytes after the start of a hit of a key of bucket b of
// set s. Keys share 8 buckets per set, and a second set is used past 8 keys;
// a shared bucket only lets more places through.
struct WordMatcher::SkipTables {
    unsigned sets = 1;
    unsigned char low[2][skip_span][16] = {};
    unsigned char high[2][skip_span][16] = {};

    // The test at one place; bytes past n may be anything.
    bool may_start_at(const unsigned char* p, std::size_t i, std::size_t n) const {
        for (unsigned set = 0; set < sets; ++set) {
            unsigned buckets = 0xff;
            for (unsigned j = 0; j < skip_span && i + j < n; ++j)
                buckets &= low[set][j][p[i + j] & 15] & high[set][j][p[i + j] >> 4];
            if (buckets != 0)
                return true;
        }
        return false;
    }
};

namespace {

// One key's share of the skip tables: its bucket, and per offset the low and
// high nibbles its bytes may have there.
struct KeySkip {
    unsigned set = 0;
    unsigned char bucket = 0;
    uint16_t low[skip_span] = {};
    uint16_t high[skip_span] = {};
};

void add_to_skip(WordMatcher::SkipTables& t, const KeySkip& key) {
    if (key.bucket != 0 && key.set + 1 > t.sets)
        t.sets = key.set + 1;
    for (unsigned j = 0; j < skip_span; ++j) {
        for (unsigned x = 0; x < 16; ++x) {
            if (key.low[j] & (1u << x))
                t.low[key.set][j][x] |= key.bucket;
            if (key.high[j] & (1u << x))
                t.high[key.set][j][x] |= key.bucket;
        }
    }
}

// Takes a dropped key out: its bucket is made again from the keys left in it.
void leave_out(WordMatcher::SkipTables& t, const std::vector<KeySkip>& keys,
               const std::vector<unsigned char>& dropped, unsigned gone) {
    const unsigned set = keys[gone].set;
    const auto bucket = keys[gone].bucket;
    for (unsigned j = 0; j < skip_span; ++j) {
        for (unsigned x = 0; x < 16; ++x) {
            t.low[set][j][x] &= static_cast<unsigned char>(~bucket);
            t.high[set][j][x] &= static_cast<unsigned char>(~bucket);
        }
    }
    t.sets = 1;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        if (dropped[k] || keys[k].bucket == 0)
            continue;
        if (keys[k].set == set && keys[k].bucket == bucket)
            add_to_skip(t, keys[k]);
        if (keys[k].set + 1 > t.sets)
            t.sets = keys[k].set + 1;
    }
}

} // namespace

struct WordMatcher::Automaton {
    unsigned width = 0; // classes per row
    unsigned char cls[256] = {};
    std::vector<uint32_t> next; // [state + class] -> state, both premultiplied
    uint32_t start = 0;
    uint32_t rest_limit = 0;         // states below rest
    uint32_t output_from = 0;        // states from here report hits
    std::vector<uint32_t> out_begin; // per state number, into outs
    std::vector<Output> outs;
    uint32_t restart[256] = {}; // per class: the resting state after a byte of it
    bool can_skip = false;
    SkipTables skip;               // for all keys
    std::vector<KeySkip> key_skip; // per key, to leave dropped keys out
    bool any_body = false;         // some key can be found by the automaton
    std::vector<unsigned> empty_keys;
    std::vector<std::vector<bool>> body_blanks; // per key: which tokens are blanks
    bool match_case = false;

    const Output* outputs_of(uint32_t state, const Output** end) const {
        const uint32_t n = state / width;
        *end = outs.data() + out_begin[n + 1];
        return outs.data() + out_begin[n];
    }
};

MatcherKey::MatcherKey(const zstring& text, int id, bool whole_word)
    : text_(text), id_(id), whole_word_(whole_word) {}

int MatcherKey::fold(char c) const {
    return fold_byte(c, false);
}

bool MatcherKey::matches_at(const char* at, const char* end) const {
    auto ended = [&](const char* p) { return p >= end || *p == 0; };
    if (ended(at))
        return false;
    const char* q = text_.c_str();
    while (!ended(at) && *q != 0) {
        int x = fold(*at);
        if (x == 32) {
            while (at + 1 < end && fold(at[1]) == 32)
                ++at;
        }
        int y = fold(*q);
        if (y == 32) {
            while (fold(q[1]) == 32)
                ++q;
        }
        if (x == -1 || y == -1 || x != y)
            return false;
        ++at;
        ++q;
    }
    return *q == 0;
}

WordMatcher::WordMatcher() = default;
WordMatcher::~WordMatcher() = default;

void WordMatcher::set_match_case(bool on) {
    match_case_ = on;
    automaton_.reset();
}

int WordMatcher::add_key(const zstring& text, int id, bool whole_word) {
    if (id == -1)
        return 0;
    keys_[keys_.count()] = MatcherKey(text, id, whole_word);
    automaton_.reset();
    return 1;
}

namespace {

// The keys as the automaton reads them: each folded, its blank runs made
// single, as a string over the classes the keys use.
struct KeyClasses {
    // Per key; empty for the empty key and for one that can never match.
    std::vector<std::vector<unsigned char>> bodies;
    int class_of[256]; // folded value -> class, -1 for none
    std::vector<unsigned char> class_value = {0, 0, 0};
    std::vector<bool> class_word = {false, true, false}; // an ASCII word byte
    std::vector<bool> class_high = {false, false, true}; // a byte from 128 up

    unsigned width() const { return static_cast<unsigned>(class_value.size()); }
    unsigned symbol(unsigned char value) const { return static_cast<unsigned>(class_of[value]); }
};

// Keys as folded values with blank runs made single; a key holding 0xFF can
// never match and gets no strings. Also notes, per key, which tokens are
// blanks, and which keys are empty.
KeyClasses fold_keys(const Array<MatcherKey, unsigned int>& keys, WordMatcher::Automaton& a) {
    const unsigned nkeys = keys.count();
    KeyClasses k;
    k.bodies.resize(nkeys);
    std::fill(std::begin(k.class_of), std::end(k.class_of), -1);
    a.body_blanks.resize(nkeys);
    for (unsigned key = 0; key < nkeys; ++key) {
        std::vector<unsigned char>& body = k.bodies[key];
        const zstring& text = keys[key].text();
        bool dead = false;
        for (unsigned i = 0; i < text.length(); ++i) {
            const int f = fold_byte(text[i], a.match_case);
            if (f == -1) {
                dead = true;
                break;
            }
            if (f == 32 && !body.empty() && body.back() == 32)
                continue;
            body.push_back(static_cast<unsigned char>(f));
        }
        if (dead) {
            body.clear();
            continue;
        }
        if (body.empty()) {
            a.empty_keys.push_back(key);
            continue;
        }
        for (unsigned char v : body) {
            a.body_blanks[key].push_back(v == 32);
            if (k.class_of[v] < 0) {
                k.class_of[v] = static_cast<int>(k.class_value.size());
                k.class_value.push_back(v);
                k.class_word.push_back(is_word_byte(v));
                k.class_high.push_back(v >= 0x80);
            }
        }
        a.any_body = true;
    }
    return k;
}

// The class of every raw byte: that of its folded value, else one of the two
// classes of bytes no key holds.
void fill_byte_classes(const KeyClasses& k, WordMatcher::Automaton& a) {
    a.width = k.width();
    for (unsigned b = 0; b < 256; ++b) {
        const int f = fold_byte(static_cast<char>(b), a.match_case);
        const int c = f == -1 ? -1 : k.class_of[static_cast<unsigned char>(f)];
        const unsigned other = b >= 0x80                                     ? high_other
                               : is_word_byte(static_cast<unsigned char>(b)) ? word_other
                                                                             : nonword_other;
        a.cls[b] = static_cast<unsigned char>(c >= 0 ? static_cast<unsigned>(c) : other);
    }
}

// The trie of all strings; go[node * width + class] is a child, -1 none.
// After link_failures every entry is a transition, and loop_raw_blanks adds
// the rows of silent twins past the trie's own nodes.
struct Trie {
    struct Node {
        int symbol = -1;
        unsigned depth = 0;
        int fail = 0;
        std::vector<Output> out;
    };
    unsigned width = 0;
    std::vector<Node> nodes;
    std::vector<int> go;
    std::vector<bool> first_symbol; // per class: some key begins with it

    explicit Trie(unsigned classes)
        : width(classes), nodes(1), go(classes, -1), first_symbol(classes, false) {}

    void insert(const std::vector<unsigned>& symbols, Output out) {
        int n = 0;
        for (unsigned s : symbols) {
            if (go[n * width + s] < 0) {
                go[n * width + s] = static_cast<int>(nodes.size());
                Node fresh;
                fresh.symbol = static_cast<int>(s);
                fresh.depth = nodes[n].depth + 1;
                nodes.push_back(std::move(fresh));
                go.resize(go.size() + width, -1);
            }
            n = go[n * width + s];
        }
        nodes[n].out.push_back(out);
    }
};

// One string per key, or, for a whole-word key that begins with a word
// character, one per class before it that is no ASCII word byte.
Trie make_trie(const KeyClasses& k, const Array<MatcherKey, unsigned int>& keys) {
    const unsigned width = k.width();
    Trie trie(width);
    std::vector<unsigned> nonword_classes;
    for (unsigned c = 0; c < width; ++c)
        if (!k.class_word[c])
            nonword_classes.push_back(c);
    for (unsigned key = 0; key < keys.count(); ++key) {
        if (k.bodies[key].empty())
            continue;
        std::vector<unsigned> body;
        for (unsigned char v : k.bodies[key])
            body.push_back(k.symbol(v));
        trie.first_symbol[body.front()] = true;
        const bool ww = keys[key].whole_word();
        const bool lead = ww && key_begins_with_word(keys[key].text());
        const Output out{key,
                         static_cast<unsigned char>(ww && key_ends_with_word(keys[key].text())), 0};
        if (!lead) {
            trie.insert(body, out);
            continue;
        }
        for (unsigned l : nonword_classes) {
            std::vector<unsigned> symbols = {l};
            symbols.insert(symbols.end(), body.begin(), body.end());
            Output checked = out;
            checked.check_before = k.class_high[l] ? 1 : 0;
            trie.insert(symbols, checked);
        }
    }
    return trie;
}

// Failure links, and the missing transitions filled in, breadth first: a
// node's row is complete before any deeper node needs it.
void link_failures(Trie& trie) {
    const unsigned width = trie.width;
    std::vector<Trie::Node>& nodes = trie.nodes;
    std::deque<int> queue = {0};
    while (!queue.empty()) {
        const int u = queue.front();
        queue.pop_front();
        const int f = nodes[u].fail;
        if (u != 0)
            nodes[u].out.insert(nodes[u].out.end(), nodes[f].out.begin(), nodes[f].out.end());
        for (unsigned c = 0; c < width; ++c) {
            int& v = trie.go[u * width + c];
            const int via_fail = u == 0 ? 0 : trie.go[f * width + c];
            if (v >= 0) {
                nodes[v].fail = via_fail;
                queue.push_back(v);
            } else {
                v = via_fail;
            }
        }
    }
}

// Raw blanks: a state reached by a blank stays on further blanks; one that
// reports hits moves to a silent twin instead. Gives, for every state (the
// twins after the trie's nodes), whether it reports hits.
std::vector<bool> loop_raw_blanks(Trie& trie, int blank_class) {
    const unsigned width = trie.width;
    const std::size_t trie_size = trie.nodes.size();
    std::vector<int>& rows = trie.go;
    std::vector<bool> reports(trie_size, false);
    for (std::size_t n = 0; n < trie_size; ++n)
        reports[n] = !trie.nodes[n].out.empty();
    if (blank_class < 0)
        return reports;
    const auto blank = static_cast<unsigned>(blank_class);
    for (std::size_t n = 1; n < trie_size; ++n) {
        if (trie.nodes[n].symbol != blank_class)
            continue;
        if (!reports[n]) {
            rows[n * width + blank] = static_cast<int>(n);
            continue;
        }
        const int twin = static_cast<int>(reports.size());
        rows[n * width + blank] = twin;
        for (unsigned c = 0; c < width; ++c) {
            const int to = rows[n * width + c];
            rows.push_back(to);
        }
        reports.push_back(false);
    }
    return reports;
}

// The rank of every state: 0 for the resting states (the start and the
// states that only hold a non-word byte that no key begins with), 2 for those
// that report hits, 1 for the others.
std::vector<int> rank_states(const Trie& trie, const std::vector<bool>& reports) {
    const std::size_t trie_size = trie.nodes.size();
    std::vector<int> rank(reports.size(), 1);
    for (std::size_t n = 0; n < reports.size(); ++n) {
        if (reports[n])
            rank[n] = 2;
        else if (n == 0 || (n < trie_size && trie.nodes[n].depth == 1 &&
                            !trie.first_symbol[static_cast<unsigned>(trie.nodes[n].symbol)]))
            rank[n] = 0;
    }
    return rank;
}

// Numbers the states by rank, premultiplied by the row width, and writes the
// table, each state's hits in key order, and the restart state after each
// class.
void number_states(const Trie& trie, const std::vector<bool>& reports, WordMatcher::Automaton& a) {
    const unsigned width = trie.width;
    const std::size_t trie_size = trie.nodes.size();
    const std::size_t total = reports.size();
    const std::vector<int>& rows = trie.go;
    const std::vector<int> rank = rank_states(trie, reports);
    std::vector<int> by_rank(total);
    for (std::size_t n = 0; n < total; ++n)
        by_rank[n] = static_cast<int>(n);
    std::stable_sort(by_rank.begin(), by_rank.end(),
                     [&](int x, int y) { return rank[x] < rank[y]; });
    std::vector<uint32_t> number(total);
    for (std::size_t i = 0; i < total; ++i)
        number[by_rank[i]] = static_cast<uint32_t>(i * width);

    a.next.assign(total * width, 0);
    a.out_begin.assign(total + 1, 0);
    for (std::size_t i = 0; i < total; ++i) {
        const int n = by_rank[i];
        for (unsigned c = 0; c < width; ++c)
            a.next[i * width + c] = number[rows[n * width + c]];
        if (rank[n] == 0)
            a.rest_limit = static_cast<uint32_t>((i + 1) * width);
        if (rank[n] == 2 && a.output_from == 0)
            a.output_from = static_cast<uint32_t>(i * width);
        if (reports[n] && static_cast<std::size_t>(n) < trie_size) {
            std::vector<Output> out = trie.nodes[n].out;
            std::sort(out.begin(), out.end(),
                      [](const Output& x, const Output& y) { return x.key < y.key; });
            a.outs.insert(a.outs.end(), out.begin(), out.end());
        }
        a.out_begin[i + 1] = static_cast<uint32_t>(a.outs.size());
    }
    if (a.output_from == 0)
        a.output_from = static_cast<uint32_t>(total * width);
    a.start = number[rows[nonword_other]];
    for (unsigned c = 0; c < width; ++c)
        a.restart[c] = number[rows[c]];
}

// The skip tables. A raw byte stands for one key token until the first
// blank token: a blank run may be longer than one byte, so from there on
// (and past the key's end) any byte may follow.
void fill_skip_tables(const KeyClasses& k, WordMatcher::Automaton& a) {
    const unsigned width = k.width();
    const auto nkeys = static_cast<unsigned>(k.bodies.size());
    std::vector<unsigned> low_nibbles(width, 0);
    std::vector<unsigned> high_nibbles(width, 0);
    for (unsigned b = 0; b < 256; ++b) {
        low_nibbles[a.cls[b]] |= 1u << (b & 15);
        high_nibbles[a.cls[b]] |= 1u << (b >> 4);
    }
    unsigned live = 0;
    a.key_skip.resize(nkeys);
    for (unsigned key = 0; key < nkeys; ++key) {
        const std::vector<unsigned char>& body = k.bodies[key];
        if (body.empty())
            continue;
        KeySkip& ks = a.key_skip[key];
        ks.bucket = static_cast<unsigned char>(1u << (live % 8));
        ks.set = (live / 8) % 2;
        ++live;
        bool exact = true;
        for (unsigned j = 0; j < skip_span; ++j) {
            exact = exact && j < body.size();
            if (!exact) {
                ks.low[j] = ks.high[j] = 0xffff;
                continue;
            }
            const unsigned want = k.symbol(body[j]);
            ks.low[j] = static_cast<uint16_t>(low_nibbles[want]);
            ks.high[j] = static_cast<uint16_t>(high_nibbles[want]);
            exact = body[j] != 32;
        }
        a.can_skip = true;
    }
    for (const KeySkip& ks : a.key_skip)
        add_to_skip(a.skip, ks);
}

} // namespace

// The stages the comment at the top names, in order.
void WordMatcher::build() {
    auto a = std::make_unique<Automaton>();
    a->match_case = match_case_;
    const KeyClasses classes = fold_keys(keys_, *a);
    fill_byte_classes(classes, *a);
    Trie trie = make_trie(classes, keys_);
    link_failures(trie);
    const std::vector<bool> reports = loop_raw_blanks(trie, classes.class_of[32]);
    number_states(trie, reports, *a);
    fill_skip_tables(classes, *a);
    automaton_ = std::move(a);
}

void WordMatcher::begin_stream() {
    if (!automaton_)
        build();
    stream_.state = automaton_->start;
    stream_.offset = 0;
    stream_.dropped.assign(keys_.count(), 0);
    stream_.waiting.clear();
    stream_.chunk = nullptr;
    stream_.history_length = 0;
    stream_.skip.reset();
    stream_.newly_dropped.clear();
    stream_.skip_stale = false;
}

namespace {

#ifdef QUINDLE_MATCHER_AVX2
__attribute__((target("avx2"), always_inline)) inline __m256i nibble_table(const unsigned char* t) {
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t)));
}

// The buckets of keys that may have the 32 bytes at `at` at one offset.
__attribute__((target("avx2"), always_inline)) inline __m256i buckets(const unsigned char* at,
                                                                      __m256i low, __m256i high) {
    const __m256i nibble = _mm256_set1_epi8(0x0f);
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    return _mm256_and_si256(
        _mm256_shuffle_epi8(low, _mm256_and_si256(v, nibble)),
        _mm256_shuffle_epi8(high, _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble)));
}

// The four offsets of one set of tables, kept in registers.
struct SetRegisters {
    __m256i low[skip_span];
    __m256i high[skip_span];
};

__attribute__((target("avx2"), always_inline)) inline SetRegisters
load_set(const WordMatcher::SkipTables& t, unsigned set) {
    static_assert(skip_span == 4, "the vector loop tests four bytes");
    SetRegisters r;
    r.low[0] = nibble_table(t.low[set][0]);
    r.low[1] = nibble_table(t.low[set][1]);
    r.low[2] = nibble_table(t.low[set][2]);
    r.low[3] = nibble_table(t.low[set][3]);
    r.high[0] = nibble_table(t.high[set][0]);
    r.high[1] = nibble_table(t.high[set][1]);
    r.high[2] = nibble_table(t.high[set][2]);
    r.high[3] = nibble_table(t.high[set][3]);
    return r;
}

// The buckets of the set whose keys may start at each of the 32 places at `at`.
__attribute__((target("avx2"), always_inline)) inline __m256i set_buckets(const unsigned char* at,
                                                                          const SetRegisters& r) {
    return _mm256_and_si256(
        _mm256_and_si256(buckets(at, r.low[0], r.high[0]), buckets(at + 1, r.low[1], r.high[1])),
        _mm256_and_si256(buckets(at + 2, r.low[2], r.high[2]),
                         buckets(at + 3, r.low[3], r.high[3])));
}

// The first index from i on where a hit may start, or n.
template <bool two_sets>
__attribute__((target("avx2"), always_inline)) inline std::size_t
next_start_avx2(const WordMatcher::SkipTables& t, const unsigned char* p, std::size_t i,
                std::size_t n) {
    const SetRegisters first = load_set(t, 0);
    const SetRegisters second = load_set(t, two_sets ? 1 : 0);
    const __m256i zero = _mm256_setzero_si256();
    while (i + 32 + skip_span - 1 <= n) {
        const unsigned char* at = p + i;
        __m256i all = set_buckets(at, first);
        if (two_sets)
            all = _mm256_or_si256(all, set_buckets(at, second));
        const auto none = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(all, zero)));
        if (none != 0xffffffffu)
            return i + static_cast<unsigned>(__builtin_ctz(~none));
        i += 32;
    }
    while (i < n && !t.may_start_at(p, i, n))
        ++i;
    return i;
}

enum class SkipEnd { done, stopped, dropped, dense };

// Steps the automaton through p[i, n) from state s, jumping ahead wherever it
// rests. on_output(state, index) is called for every state that reports and
// says whether to go on. Gives the index reached and why it ended there: at n;
// one past the byte whose hits said stop; one past the byte whose hit dropped
// a key (the caller renews the tables); or where places that may begin a key
// came too densely for the jumps to pay (the caller goes on byte by byte).
template <class OnOutput>
__attribute__((target("avx2"))) std::size_t
skip_through_avx2(const WordMatcher::Automaton& a, const WordMatcher::SkipTables& tables,
                  const unsigned char* p, std::size_t i, std::size_t n, uint32_t& s,
                  OnOutput& on_output, const bool& dropped, SkipEnd& why) {
    constexpr std::size_t trial_stops = 64;
    constexpr std::size_t least_mean_jump = 12;
    const uint32_t* next = a.next.data();
    const unsigned char* cls = a.cls;
    const uint32_t rest_limit = a.rest_limit;
    const uint32_t output_from = a.output_from;
    uint32_t state = s;
    std::size_t stops = 0;
    std::size_t jumped = 0;
    why = SkipEnd::done;
    while (i < n) {
        if (state < rest_limit) {
            const std::size_t j = tables.sets > 1 ? next_start_avx2<true>(tables, p, i, n)
                                                  : next_start_avx2<false>(tables, p, i, n);
            if (j > i) {
                // Nothing can begin before j, so the byte before j alone
                // gives the state.
                state = a.restart[cls[p[j - 1]]];
                jumped += j - i;
                i = j;
            }
            if (i == n)
                break;
            if (++stops == trial_stops) {
                if (jumped < trial_stops * least_mean_jump) {
                    why = SkipEnd::dense;
                    break;
                }
                stops = 0;
                jumped = 0;
            }
        }
        do {
            state = next[state + cls[p[i]]];
            if (state >= output_from) {
                if (!on_output(state, i)) {
                    s = state;
                    why = SkipEnd::stopped;
                    return i + 1;
                }
                if (dropped) {
                    s = state;
                    why = SkipEnd::dropped;
                    return i + 1;
                }
            }
            ++i;
        } while (i < n && state >= rest_limit);
    }
    s = state;
    return i;
}
#endif

// Collects the hits of one block.
class BlockCollector : public MatchSink {
public:
    std::vector<std::pair<uint64_t, unsigned>> ends; // (end, key)
    int on_hit(const MatchHit& hit) override {
        ends.emplace_back(hit.end, hit.key);
        return keep_going;
    }
};

} // namespace

int WordMatcher::deliver(Stream& stream, unsigned key, uint64_t end, MatchSink& sink) {
    if (stream.dropped[key])
        return 1;
    MatchHit hit;
    hit.key = key;
    hit.id = keys_[key].id();
    hit.end = end;
    const int answer = sink.on_hit(hit);
    if (answer == MatchSink::drop_key) {
        stream.dropped[key] = 1;
        stream.newly_dropped.push_back(key);
        stream.skip_stale = true;
    }
    return answer != MatchSink::stop;
}

int WordMatcher::report(Stream& stream, uint32_t state, uint64_t at, std::size_t index,
                        std::size_t n, MatchSink& sink) {
    const Output* end = nullptr;
    for (const Output* o = automaton_->outputs_of(state, &end); o != end; ++o) {
        if (stream.dropped[o->key])
            continue;
        if (o->check_before && !before_is_boundary(stream, o->key, at + 1))
            continue;
        if (o->waits) {
            const unsigned char* after = stream.chunk + index + 1;
            const std::size_t left = n - index - 1;
            const int word = word_character_at(after, left);
            if (word == 1)
                continue;
            if (word < 0) {
                // The chunk ends before the next character does.
                Waiting waiting;
                waiting.key = o->key;
                waiting.end = at + 1;
                waiting.have = static_cast<unsigned char>(std::min<std::size_t>(left, 3));
                std::copy(after, after + waiting.have, waiting.next);
                stream.waiting.push_back(waiting);
                continue;
            }
        }
        if (!deliver(stream, o->key, at + 1, sink))
            return 0;
    }
    return 1;
}

bool WordMatcher::before_is_boundary(const Stream& stream, unsigned key, uint64_t end) const {
    // Inside run, the stream's offset is that of the chunk's first byte.
    const uint64_t base = stream.offset;
    auto byte_at = [&](uint64_t at) -> int {
        if (at >= base)
            return stream.chunk[at - base];
        if (base - at <= stream.history_length)
            return stream.history[stream.history_length - (base - at)];
        return -1;
    };
    auto blank = [&](int b) {
        return b >= 0 && fold_byte(static_cast<char>(b), match_case_) == 32;
    };
    // Back over the key's tokens to its first byte; a blank token stands for
    // a whole run.
    const std::vector<bool>& tokens = automaton_->body_blanks[key];
    uint64_t i = end;
    for (std::size_t k = tokens.size(); k-- > 0;) {
        --i;
        if (!tokens[k])
            continue;
        while (i > 0 && blank(byte_at(i - 1)))
            --i;
        if (i > 0 && byte_at(i - 1) < 0)
            return true;
    }
    unsigned char before[4] = {};
    unsigned have = 0;
    for (uint64_t at = i >= 4 ? i - 4 : 0; at < i; ++at) {
        const int b = byte_at(at);
        if (b < 0) {
            have = 0;
            continue;
        }
        before[have++] = static_cast<unsigned char>(b);
    }
    return !word_character_before(before, before + have);
}

int WordMatcher::settle_waiting(Stream& stream, const unsigned char* p, std::size_t n,
                                MatchSink& sink) {
    if (stream.waiting.empty())
        return 1;
    std::vector<Waiting> waiting;
    waiting.swap(stream.waiting);
    for (Waiting& w : waiting) {
        int word = word_character_at(w.next, w.have);
        for (std::size_t used = 0; word < 0 && p != nullptr && used < n && w.have < 4; ++used) {
            w.next[w.have++] = p[used];
            word = word_character_at(w.next, w.have);
        }
        if (word < 0 && p != nullptr) {
            stream.waiting.push_back(w);
            continue;
        }
        // At the end of the data, a sequence cut short is no character.
        if (word == 1)
            continue;
        if (!deliver(stream, w.key, w.end, sink))
            return 0;
    }
    return 1;
}

void WordMatcher::keep_history(Stream& stream, const unsigned char* p, std::size_t n) {
    if (n >= history_size) {
        std::copy(p + n - history_size, p + n, stream.history);
        stream.history_length = history_size;
        return;
    }
    const auto keep =
        std::min<unsigned>(stream.history_length, history_size - static_cast<unsigned>(n));
    std::copy(stream.history + stream.history_length - keep, stream.history + stream.history_length,
              stream.history);
    std::copy(p, p + n, stream.history + keep);
    stream.history_length = keep + static_cast<unsigned>(n);
}

int WordMatcher::run(Stream& stream, const unsigned char* p, std::size_t n, MatchSink& sink) {
    const Automaton& a = *automaton_;
    const uint32_t* next = a.next.data();
    const unsigned char* cls = a.cls;
    const uint32_t output_from = a.output_from;
    const uint64_t base = stream.offset;
    uint32_t s = stream.state;
    std::size_t i = 0;
    stream.chunk = p;

    auto finish = [&](int result) {
        stream.state = s;
        stream.offset = base + i;
        keep_history(stream, p, i);
        return result;
    };

    // The empty key hits at every non-zero byte: byte by byte while one is
    // still wanted.
    auto empty_wanted = [&] {
        for (unsigned k : a.empty_keys)
            if (!stream.dropped[k])
                return true;
        return false;
    };
    // A whole word found at the end of the last chunk waits for this byte.
    if (!stream.waiting.empty() && n > 0 && !settle_waiting(stream, p, n, sink))
        return 0;
    auto step = [&](uint32_t t, std::size_t at) {
        return t < output_from || report(stream, t, base + at, at, n, sink);
    };
    while (i < n && !a.empty_keys.empty() && empty_wanted()) {
        const uint32_t t = next[s + cls[p[i]]];
        s = t;
        if (!step(t, i)) {
            ++i;
            return finish(0);
        }
        if (p[i] != 0) {
            for (unsigned k : a.empty_keys) {
                if (!deliver(stream, k, base + i + 1, sink)) {
                    ++i;
                    return finish(0);
                }
            }
        }
        ++i;
    }
    if (!a.any_body) {
        i = n;
        return finish(1);
    }

#ifdef QUINDLE_MATCHER_AVX2
    if (skipping_ && a.can_skip && cpu_has_avx2()) {
        // After a dense stretch, this many bytes go byte by byte before the
        // jumps are tried again.
        constexpr std::size_t dense_pause = 4096;
        while (i < n) {
            // Keys dropped from this stream no longer stop the jumps.
            if (stream.skip_stale) {
                if (!stream.skip)
                    stream.skip = std::make_unique<SkipTables>(a.skip);
                for (unsigned k : stream.newly_dropped)
                    leave_out(*stream.skip, a.key_skip, stream.dropped, k);
                stream.newly_dropped.clear();
                stream.skip_stale = false;
            }
            SkipEnd why = SkipEnd::done;
            i = skip_through_avx2(a, stream.skip ? *stream.skip : a.skip, p, i, n, s, step,
                                  stream.skip_stale, why);
            if (why == SkipEnd::stopped)
                return finish(0);
            if (why != SkipEnd::dense)
                continue;
            for (const std::size_t pause_end = std::min(n, i + dense_pause);
                 i < pause_end && !stream.skip_stale; ++i) {
                const uint32_t t = next[s + cls[p[i]]];
                s = t;
                if (!step(t, i)) {
                    ++i;
                    return finish(0);
                }
            }
        }
    }
#endif
    for (; i < n; ++i) {
        const uint32_t t = next[s + cls[p[i]]];
        s = t;
        if (!step(t, i)) {
            ++i;
            return finish(0);
        }
    }
    return finish(1);
}

int WordMatcher::feed(const char* chunk, std::size_t n, MatchSink& sink) {
    if (!automaton_ || stream_.dropped.size() != keys_.count())
        begin_stream();
    if (chunk == nullptr || n == 0)
        return 1;
    return run(stream_, reinterpret_cast<const unsigned char*>(chunk), n, sink);
}

int WordMatcher::end_stream(MatchSink& sink) {
    if (!automaton_ || stream_.dropped.size() != keys_.count())
        begin_stream();
    // The end of the data completes the whole words that wait for the next
    // byte.
    stream_.state = automaton_->start;
    return settle_waiting(stream_, nullptr, 0, sink);
}

void WordMatcher::collect_block_hits() {
    block_hits_.clear();
    next_block_hit_ = 0;
    Stream local;
    local.state = automaton_->start;
    local.offset = 0;
    local.dropped.assign(keys_.count(), 0);
    BlockCollector collector;
    const auto* p = reinterpret_cast<const unsigned char*>(data_);
    run(local, p, length_, collector);
    settle_waiting(local, nullptr, 0, collector);

    auto blank = [&](std::size_t i) {
        return fold_byte(static_cast<char>(p[i]), match_case_) == 32;
    };
    for (const auto& [end, key] : collector.ends) {
        const std::vector<bool>& tokens = automaton_->body_blanks[key];
        if (tokens.empty()) {
            block_hits_.emplace_back(static_cast<unsigned>(end - 1), key);
            continue;
        }
        // Back over the tokens to the first byte of the hit; the run of
        // blanks a key begins with is walked back to its first byte.
        std::size_t i = static_cast<std::size_t>(end);
        for (std::size_t k = tokens.size(); k-- > 0;) {
            --i;
            if (tokens[k])
                while (i > 0 && blank(i - 1))
                    --i;
        }
        if (!tokens.front()) {
            block_hits_.emplace_back(static_cast<unsigned>(i), key);
            continue;
        }
        for (std::size_t j = i; j < length_ && blank(j); ++j)
            block_hits_.emplace_back(static_cast<unsigned>(j), key);
    }
    std::sort(block_hits_.begin(), block_hits_.end());
}

int WordMatcher::search(const char* block, unsigned length) {
    if (block == nullptr || keys_.count() == 0)
        return -1;
    if (!automaton_)
        build();
    length_ = length;
    data_ = block;
    start_ = block;
    position_ = 0;
    key_index_ = 0;
    collect_block_hits();
    return next_hit();
}

int WordMatcher::next_hit() {
    if (data_ == nullptr || keys_.count() == 0)
        return -1;
    if (next_block_hit_ >= block_hits_.size()) {
        position_ = length_;
        return -1;
    }
    position_ = block_hits_[next_block_hit_].first;
    key_index_ = block_hits_[next_block_hit_].second;
    ++next_block_hit_;
    return keys_[key_index_].id();
}
