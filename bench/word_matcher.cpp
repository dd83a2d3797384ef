// SPDX-License-Identifier: MIT
// Throughput of the word matcher: MB/s over 4 MiB fed in 64 KiB chunks, for
// 1, 4 and 32 keys that occur rarely, on text-like and binary-like bytes;
// with the vector skip, without it, and the plain comparison at every byte
// against every key for scale; and the cost of building the automaton.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "engine/WordMatcher.h"

namespace {

constexpr std::size_t data_size = 4u << 20;
constexpr std::size_t chunk_size = 64u << 10;

std::string random_word(std::mt19937& rng, const std::string& letters) {
    std::string w(4 + rng() % 7, 'a');
    for (char& c : w)
        c = letters[rng() % letters.size()];
    return w;
}

// Words drawn with English letter frequencies, some capitalised, blanks and
// line ends between them, punctuation now and then.
std::string text_like() {
    std::mt19937 rng(7);
    const std::string letters = "eeeeeeeeeeeettttttttttaaaaaaaaoooooooiiiiiiinnnnnnnsssssshhhhhhrrr"
                                "rrrddddllllcccuuummwwffggyyppbbvkjxqz";
    std::string out;
    while (out.size() < data_size) {
        std::string w = random_word(rng, letters);
        if (rng() % 8 == 0)
            w[0] = static_cast<char>(w[0] - 32);
        out += w;
        const unsigned r = rng() % 16;
        out += r == 0 ? ".\n" : r == 1 ? ", " : " ";
    }
    out.resize(data_size);
    return out;
}

std::string binary_like() {
    std::mt19937 rng(11);
    std::string out(data_size, 0);
    for (char& c : out) {
        const unsigned r = rng() % 4;
        c = r == 0 ? '\0' : static_cast<char>(rng());
    }
    return out;
}

std::vector<std::string> keys_for(int count) {
    std::mt19937 rng(3);
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i)
        keys.push_back(random_word(rng, "abcdefghijklmnopqrstuvwxyz") +
                       (i % 3 == 0 ? " point" : ""));
    return keys;
}

class Counter : public MatchSink {
public:
    long hits = 0;
    int answer = keep_going;
    int on_hit(const MatchHit&) override {
        ++hits;
        return answer;
    }
};

void scan_all(benchmark::State& state, WordMatcher& m, const std::string& data, Counter& counter) {
    for (auto _ : state) {
        m.begin_stream();
        for (std::size_t at = 0; at < data.size(); at += chunk_size)
            m.feed(data.data() + at, std::min(chunk_size, data.size() - at), counter);
        m.end_stream(counter);
    }
    benchmark::DoNotOptimize(counter.hits);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}

const std::string& data_of(int kind) {
    static const std::string text = text_like();
    static const std::string binary = binary_like();
    return kind == 0 ? text : binary;
}

void run_stream(benchmark::State& state, bool skipping) {
    const std::string& data = data_of(static_cast<int>(state.range(1)));
    WordMatcher m;
    m.set_skipping(skipping);
    int id = 0;
    for (const std::string& k : keys_for(static_cast<int>(state.range(0))))
        m.add_key(k.c_str(), id++);
    Counter counter;
    scan_all(state, m, data, counter);
    state.SetLabel(state.range(1) == 0 ? "text" : "binary");
}

void BM_Skipping(benchmark::State& state) {
    run_stream(state, true);
}

void BM_EveryByte(benchmark::State& state) {
    run_stream(state, false);
}

// As a content test scans: three terms that occur at once (short words of
// the text itself, every place a candidate) are dropped at their first hit,
// and the scan goes on for a fourth that never occurs.
void BM_FoundTermsDropped(benchmark::State& state) {
    const std::string& data = data_of(0);
    WordMatcher m;
    m.add_key("e", 0);
    m.add_key("t", 1);
    m.add_key("a", 2);
    m.add_key("quindle", 3);
    Counter counter;
    counter.answer = MatchSink::drop_key;
    scan_all(state, m, data, counter);
}

void BM_PlainComparison(benchmark::State& state) {
    const std::string& data = data_of(static_cast<int>(state.range(1)));
    std::vector<MatcherKey> keys;
    for (const std::string& k : keys_for(static_cast<int>(state.range(0))))
        keys.emplace_back(k.c_str(), 0, false);
    const std::size_t slice = 256u << 10; // a quarter MiB is enough to time it
    long hits = 0;
    for (auto _ : state) {
        const char* end = data.data() + slice;
        for (const char* p = data.data(); p < end; ++p)
            for (const MatcherKey& k : keys)
                hits += k.matches_at(p, end);
    }
    benchmark::DoNotOptimize(hits);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * slice));
    state.SetLabel(state.range(1) == 0 ? "text" : "binary");
}

// Building the automaton for whole-word keys (the costliest kind), as a
// content test does once per filter copy.
void BM_Build(benchmark::State& state) {
    const std::vector<std::string> keys = keys_for(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        WordMatcher m;
        for (int id = 0; id < static_cast<int>(keys.size()); ++id)
            m.add_key((keys[id] + (id % 2 ? "-x" : "")).c_str(), id, true);
        m.begin_stream();
        benchmark::DoNotOptimize(m.stream_offset());
    }
}

void key_and_data_args(benchmark::internal::Benchmark* b) {
    for (int kind : {0, 1})
        for (int keys : {1, 4, 32})
            b->Args({keys, kind});
}

BENCHMARK(BM_Skipping)->Apply(key_and_data_args);
BENCHMARK(BM_EveryByte)->Apply(key_and_data_args);
BENCHMARK(BM_PlainComparison)->Apply(key_and_data_args);
BENCHMARK(BM_FoundTermsDropped);
BENCHMARK(BM_Build)->Arg(1)->Arg(4)->Arg(32);

} // namespace

BENCHMARK_MAIN();
