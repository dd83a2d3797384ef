// SPDX-License-Identifier: MIT
// The word matcher: finds every place where one of a set of keys occurs in
// file bytes. Comparison folds a-z to A-Z (unless the matcher is set to match
// case, for all its keys) and treats any run of blanks, tabs,
// line feeds, vertical tabs and carriage returns as one blank, in the data and
// in the key alike (so "new  york" finds "new\n york"). A key matches at any
// byte, also inside a longer word, unless it was added as a whole word. A zero
// byte ends the data: no hit spans one. The byte 0xFF never matches a key
// character, so a key holding it is never found. The empty key matches at
// every non-zero byte.
//
// Two ways to use it:
//
// 1. Block by block, each block on its own (search, then next_hit until -1):
//    every (position, key) hit once, by position and at one position in key
//    order. A hit never spans two blocks. A key that begins with a blank hits
//    at every byte of the blank run it starts in.
//
// 2. As one stream over a whole file (begin_stream, feed for each chunk,
//    end_stream): the automaton state is carried from chunk to chunk, so a key
//    that straddles two chunks (even across a long blank run) is found exactly
//    as if the file had been one block. Each occurrence is reported once, to a
//    MatchSink, when its last byte has been read: with its key, identifier
//    and the stream offset just past its last byte. A whole-word hit is known
//    only when the character after it is read, so it can arrive with the next
//    chunk or at end_stream. Hits are reported in order of that offset (one
//    whose next character a chunk's end cuts may come up to three bytes
//    late); for a key
//    that begins with a blank, one hit stands for the whole run it starts in,
//    and a key that ends in a blank ends at the first blank of its run.
//    Chunks may have any size, including 0. Add every key before
//    begin_stream: adding one starts the stream afresh. A sink that drops a
//    key once it has what it needs also speeds up the rest of the scan: the
//    dropped key no longer holds up the skipping.
//
// Whole words (add_key with whole_word set): the hit must not touch a word
// character (WordCharacters.h: Unicode letters, marks, digits, connector
// punctuation, decoded from UTF-8) on a side where the key itself ends in a
// word character. Block edges, the stream's ends, zero bytes and bytes that
// are not UTF-8 count as non-word. A key "cat" is then found in "a cat." and
// in "、cat、" but not in "concatenate" or "écat"; this is grep -w's rule for
// keys that begin and end in word characters. Deciding the character before a
// hit looks back at most 64 bytes into the chunk before; a key whose blank
// run reaches further back is taken as whole on that side.
//
// Keys are turned into the automaton lazily, on the first search or
// begin_stream after add_key; that takes microseconds for a few keys and up
// to a millisecond for dozens of whole-word keys, so a caller that scans many
// files with the same keys builds one matcher and calls begin_stream per
// file. One matcher belongs to one thread; each thread builds its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/array.h"
#include "core/zstring.h"

class MatcherKey {
public:
    MatcherKey() = default;
    MatcherKey(const zstring& text, int id, bool whole_word);
    MatcherKey(const MatcherKey&) = default;
    MatcherKey& operator=(const MatcherKey&) = default;

    // The value a byte is compared as: blanks (9, 10, 11, 13, 32) give 32, a-z
    // give A-Z, 0xFF gives -1 (matches nothing), any other byte itself (as a
    // signed character). Form feed is not a blank.
    int fold(char c) const;

    // Whether the key occurs at `at`, comparing up to `end` or the first zero
    // byte. The plain comparison, one position; the matcher does not use it.
    bool matches_at(const char* at, const char* end) const;

    const zstring& text() const { return text_; }
    int id() const { return id_; }
    bool whole_word() const { return whole_word_; }

private:
    zstring text_; // as given, not folded
    int id_ = 0;
    bool whole_word_ = false;
};

struct MatchHit {
    unsigned key = 0; // index of the key, in the order keys were added
    int id = 0;       // the key's identifier
    uint64_t end = 0; // stream offset just past the hit's last byte
};

// Receives the hits of a stream, on the thread that feeds it.
class MatchSink {
public:
    enum Answer {
        keep_going = 0, // report further hits
        drop_key = 1,   // no further hits of this key in this stream
        stop = 2        // end feeding now; begin_stream before the next use
    };
    virtual ~MatchSink() = default;
    virtual int on_hit(const MatchHit& hit) = 0;
};

class WordMatcher {
public:
    WordMatcher();
    WordMatcher(const WordMatcher&) = delete;
    WordMatcher& operator=(const WordMatcher&) = delete;
    ~WordMatcher();

    // Appends a key; the identifier -1 is refused (0), otherwise 1.
    int add_key(const zstring& text, int id, bool whole_word = false);
    // Off (the default): a-z and A-Z compare equal. On: every byte compares
    // as itself, blanks aside. Applies to every key; starts the stream afresh.
    void set_match_case(bool on);
    bool match_case() const { return match_case_; }
    unsigned key_count() const { return keys_.count(); }
    const MatcherKey& key(unsigned index) const { return keys_[index]; }

    // Block use. search starts on a new block and returns the identifier of
    // its first hit, -1 when there is none (or no keys, or a null block);
    // next_hit continues after the last hit. The block must stay valid until
    // the last next_hit.
    int search(const char* block, unsigned length);
    int next_hit();
    // Where the last hit of the block stands and whose key it is.
    unsigned position() const { return position_; }
    unsigned key_index() const { return key_index_; }
    unsigned length() const { return length_; }
    const char* data() const { return data_; }

    // Stream use. feed and end_stream give 1, or 0 when the sink said stop.
    void begin_stream();
    int feed(const char* chunk, std::size_t n, MatchSink& sink);
    int end_stream(MatchSink& sink);
    uint64_t stream_offset() const { return stream_.offset; }

    // Off: every byte goes through the automaton. On (the default): where the
    // automaton waits for the first byte of a key, a vector scan skips to the
    // next byte that can begin one. Both give the same hits.
    void set_skipping(bool on) { skipping_ = on; }

    struct Automaton;
    struct SkipTables;

private:
    // A whole-word hit waiting for the character after it.
    struct Waiting {
        unsigned key = 0;
        uint64_t end = 0;
        unsigned char next[4] = {}; // the bytes after it read so far
        unsigned char have = 0;
    };
    static constexpr unsigned history_size = 64;

    struct Stream {
        uint32_t state = 0;
        uint64_t offset = 0;
        std::vector<unsigned char> dropped; // per key
        std::vector<Waiting> waiting;       // whole-word hits, until their next character is known
        // The chunk being read, and the last bytes before it.
        const unsigned char* chunk = nullptr;
        unsigned char history[history_size] = {};
        unsigned history_length = 0;
        std::unique_ptr<SkipTables> skip;    // without the dropped keys; null: the automaton's
        std::vector<unsigned> newly_dropped; // keys still in skip
        bool skip_stale = false;             // newly_dropped is not empty
    };

    void build();
    int run(Stream& stream, const unsigned char* p, std::size_t n, MatchSink& sink);
    int deliver(Stream& stream, unsigned key, uint64_t end, MatchSink& sink);
    int report(Stream& stream, uint32_t state, uint64_t at, std::size_t index, std::size_t n,
               MatchSink& sink);
    bool before_is_boundary(const Stream& stream, unsigned key, uint64_t end) const;
    int settle_waiting(Stream& stream, const unsigned char* p, std::size_t n, MatchSink& sink);
    static void keep_history(Stream& stream, const unsigned char* p, std::size_t n);
    void collect_block_hits();

    Array<MatcherKey, unsigned int> keys_;
    std::unique_ptr<Automaton> automaton_; // null until built for the current keys
    Stream stream_;
    bool skipping_ = true;
    bool match_case_ = false;

    // The current block and the place of the last hit in it.
    unsigned length_ = 0;
    unsigned position_ = 0;
    const char* data_ = nullptr;
    const char* start_ = nullptr;
    unsigned key_index_ = 0;
    std::vector<std::pair<unsigned, unsigned>> block_hits_; // (position, key index), sorted
    std::size_t next_block_hit_ = 0;
};
