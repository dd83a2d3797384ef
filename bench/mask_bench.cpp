// SPDX-License-Identifier: MIT
// The mask test and the node record form: both run once per file of a search.
// fnmatch(3) with FNM_CASEFOLD is the yardstick for the mask test.
#include <benchmark/benchmark.h>
#include <fnmatch.h>

#include <sstream>
#include <string>
#include <vector>

#include "search/Criteria.h"
#include "search/Node.h"

namespace {

// Times mask matching against fnmatch, matching through nodes with full paths, and a node's round
// trip through string streams. The first two benchmarks share the mask table and this name list,
// so their rates compare like with like. The list is built on the first call, 7 stems by 8 endings
// giving 56 names, and stays unchanged after that. Rates count names matched or records copied,
// not loop rounds.
const std::vector<std::string>& names() {
    static const std::vector<std::string> list = [] {
        std::vector<std::string> v;
        const char* stems[] = {
            "README", "notes", "main", "Makefile", "libquindle_search", "a", "report-2001-04-21"};
        const char* exts[] = {".txt", ".TXT", ".cpp", ".h", "", ".tar.gz", ".o", ".md"};
        for (const char* stem : stems)
            for (const char* ext : exts)
                v.push_back(std::string(stem) + ext);
        return v;
    }();
    return list;
}

// The benchmark argument is an index into this table, so adding or removing a mask means changing
// both DenseRange bounds: 0 to 5 covers these six. No name in the list ends in .a, so under
// fnmatch lib*.a times rejection only.
const char* masks[] = {"*.txt", "README.*", "*", "lib*.a", "*report*2001*", "?ain.cpp"};

void MaskMatches(benchmark::State& state) {
    const char* mask = masks[state.range(0)];
    for (auto _ : state)
        for (const auto& name : names())
            benchmark::DoNotOptimize(mask_matches(mask, name.c_str()));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * names().size()));
    state.SetLabel(mask);
}
BENCHMARK(MaskMatches)->DenseRange(0, 5);

void Fnmatch(benchmark::State& state) {
    const char* mask = masks[state.range(0)];
    for (auto _ : state)
        for (const auto& name : names())
            benchmark::DoNotOptimize(fnmatch(mask, name.c_str(), FNM_CASEFOLD));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * names().size()));
    state.SetLabel(mask);
}
BENCHMARK(Fnmatch)->DenseRange(0, 5);

void MaskDataMatch(benchmark::State& state) {
    const NameMask mask(status_include, "*.txt");
    // Nodes and their paths are made before the timed loop, so the rate covers the matching alone.
    std::vector<Node> nodes(names().size());
    for (std::size_t i = 0; i < nodes.size(); ++i)
        nodes[i].set_full_path(("/home/ann/src/" + names()[i]).c_str());
    for (auto _ : state)
        for (const auto& node : nodes)
            benchmark::DoNotOptimize(mask.match(node));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * nodes.size()));
}
BENCHMARK(MaskDataMatch);

void NodeWriteRead(benchmark::State& state) {
    Node node;
    node.set_full_path("/home/ann/projects/quindle/search/Searchobjects.cpp");
    node.set_time(2001, 4, 21, 9, 5, 7);
    node.set_attributes(attribute_archive);
    node.set_size(123456);
    for (auto _ : state) {
        std::ostringstream out;
        node.write(out);
        std::istringstream in(out.str());
        // A fresh node each round keeps values from an earlier read out of this one. Building both
        // streams is part of the measured time.
        Node back;
        back.read(in);
        benchmark::DoNotOptimize(back);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(NodeWriteRead);

} // namespace

BENCHMARK_MAIN();
