// SPDX-License-Identifier: MIT
// The narrowing filters in a run: they narrow what the fixed filters take
// ("DETECT all files" alone included), a file is tested at its edges, a value
// this build cannot read takes no part, and the trace names the entry.
#include "core/platform/os.h"
#include "engine/DefinitionFilter.h"
#include "engine/FolderRules.h"
#include "engine/NodeResult.h"
#include "engine/QualifyTrace.h"
#include "engine/SearchSession.h"
#include "search/NarrowingFilters.h"
#include "tests/support/Definition.h"
#include "tests/support/FoundFiles.h"
#include "tests/support/RecordingReceiver.h"
#include "tests/support/TempTree.h"
#include "tests/support/TestRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

SearchDefinition sized(const TempTree& tree, std::vector<int> kinds, const char* size,
                       std::vector<std::pair<int, std::string>> terms = {}) {
    Definition parts;
    parts.kinds = std::move(kinds);
    parts.locations = {{tree.root(), status_include}};
    parts.terms = std::move(terms);
    SearchDefinition d = parts.build();
    set_extension_value(d, extension_size, zstring(size));
    return d;
}

struct Steps final : QualifyTrace {
    std::vector<QualifyStep> steps;
    void step(const QualifyStep& s) override { steps.push_back(s); }
};

} // namespace

TEST(NarrowingSize, TakesFilesAtItsEdges) {
    TempTree tree;
    tree.file("empty");
    tree.file("nine", std::string(9, 'x'));
    tree.file("ten", std::string(10, 'x'));
    tree.file("sub/twenty", std::string(20, 'x'));
    tree.file("sub/twenty-one", std::string(21, 'x'));
    using V = std::vector<std::string>;
    const struct {
        const char* name;
        const char* size;
        V expected;
    } rows[] = {
        {"exactly at the lower side", "10-", {"sub/twenty", "sub/twenty-one", "ten"}},
        {"exactly at the upper side", "-20", {"empty", "nine", "sub/twenty", "ten"}},
        {"a range", "10-20", {"sub/twenty", "ten"}},
        {"one size", "9-9", {"nine"}},
        {"zero bytes", "-0", {"empty"}},
        {"no side: any size", "-", {"empty", "nine", "sub/twenty", "sub/twenty-one", "ten"}},
        {"no size fits", "21-20", {}},
        {"a value this build cannot read: left out",
         "10q-",
         {"empty", "nine", "sub/twenty", "sub/twenty-one", "ten"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // "DETECT all files" alone would settle every file: the size still narrows.
        EXPECT_EQ(found_files(tree, sized(tree, {0}, row.size)), row.expected);
        EXPECT_EQ(found_files(tree, sized(tree, {0}, row.size), 4), row.expected);
    }
}

TEST(NarrowingSize, NarrowsWhatTheFixedFiltersTake) {
    TempTree tree;
    tree.file("small.txt", "report\n");
    tree.file("large.txt", "report " + std::string(100, 'x') + "\n");
    tree.file("large.bin", std::string(100, '\0'));
    using V = std::vector<std::string>;
    // Text files only and a contents term each take files that the size then narrows.
    EXPECT_EQ(found_files(tree, sized(tree, {1}, "50-")), V({"large.txt"}));
    EXPECT_EQ(found_files(tree, sized(tree, {0, 4}, "-50", {{qualifier_must, "report"}})),
              V({"small.txt"}));
    EXPECT_EQ(found_files(tree, sized(tree, {0, 4}, "50-", {{qualifier_must, "report"}}), 4),
              V({"large.txt"}));
}

TEST(NarrowingSize, RejectsBeforeReadingAndNeedsTheStatus) {
    TempTree tree;
    const std::string path = tree.file("big.txt", std::string(100, 'a'));
    DefinitionFilter filter;
    zstring message;
    SearchDefinition d = sized(tree, {1}, "-50");
    ASSERT_EQ(prepare_filter(filter, d, message), 1);
    EXPECT_TRUE(filter.reads_status());
    EXPECT_FALSE(filter.reads_every_file());
    Steps trace;
    filter.set_trace(&trace);
    NodeResult record;
    ASSERT_EQ(record.load(path.c_str()), 1);
    EXPECT_EQ(filter.qualify(record), 0);
    // The location, then the size rejects: the text test is never tried.
    ASSERT_EQ(trace.steps.size(), 2u);
    EXPECT_EQ(trace.steps[1].test, QualifyStep::narrowing);
    EXPECT_EQ(trace.steps[1].passed, 0);
    EXPECT_EQ(trace.steps[1].index, 0);
    // Without narrowing filters the same definition needs no status.
    set_extension_value(d, extension_size, std::nullopt);
    ASSERT_EQ(prepare_filter(filter, d, message), 1);
    EXPECT_FALSE(filter.reads_status());
}

// A narrowing filter narrows what a fixed filter takes: alone (its DETECT
// line removed after it was added) it would take nothing, so the search is
// refused as one without a scope. Without narrowing entries the fixed rules
// stand as they were.
TEST(NarrowingAlone, IsRefusedForWantOfAScope) {
    TempTree tree;
    const struct {
        const char* name;
        std::vector<int> kinds;
        bool scan;
        const char* entry; // nullptr: none
        const char* message;
    } rows[] = {
        {"size alone", {}, false, "size=10-", "Please specify a search scope to DETECT."},
        {"recent changes alone",
         {},
         false,
         "changed-within=60",
         "Please specify a search scope to DETECT."},
        {"executables alone",
         {},
         false,
         "file-type=executable",
         "Please specify a search scope to DETECT."},
        {"size with the date filter", {3}, false, "size=10-", ""},
        {"depth alone acts on the walk", {}, false, "max-depth=2", ""},
        {"no filter and no entry, as ever", {}, false, nullptr, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Definition parts;
        parts.kinds = row.kinds;
        parts.locations = {{tree.root(), status_include}};
        parts.scan = row.scan;
        SearchDefinition d = parts.build();
        if (row.entry) {
            ExtensionList entries;
            entries[0] = row.entry;
            d.set_extensions(entries);
        }
        DefinitionFilter filter;
        zstring message;
        EXPECT_EQ(prepare_filter(filter, d, message), *row.message ? 0 : 1);
        EXPECT_STREQ(message.c_str(), row.message);
    }
}

// The run's start is the clock's now when the filter is set: a file just
// inside and just outside each limit.
TEST(NarrowingChanged, CountsBackFromTheRunsStart) {
    TempTree tree;
    constexpr std::time_t start = 1700000000;
    for (const auto& [name, age] : std::vector<std::pair<std::string, std::time_t>>{
             {"future", -5}, {"now", 0}, {"at-100", 100}, {"at-101", 101}, {"at-99", 99}}) {
        tree.file(name, "x");
        tree.set_mtime(name, start - age);
    }
    static std::time_t clock = start;
    OsCalls calls = os();
    calls.now = [] { return clock; };
    const ScopedOsCalls fixed(calls);
    using V = std::vector<std::string>;
    const struct {
        const char* name;
        std::vector<std::pair<const char*, const char*>> entries;
        V expected;
    } rows[] = {
        {"within 100 s", {{extension_changed_within, "100"}}, {"at-100", "at-99", "future", "now"}},
        {"before 100 s", {{extension_changed_before, "100"}}, {"at-100", "at-101"}},
        {"between 99 and 100 s",
         {{extension_changed_within, "100"}, {extension_changed_before, "99"}},
         {"at-100", "at-99"}},
        {"within 0 s", {{extension_changed_within, "0"}}, {"future", "now"}},
        {"before longer than time", {{extension_changed_before, "9223372036854775807"}}, {}},
        {"a value this build cannot read",
         {{extension_changed_within, "3d"}},
         {"at-100", "at-101", "at-99", "future", "now"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Definition parts;
        parts.kinds = {0};
        parts.locations = {{tree.root(), status_include}};
        SearchDefinition d = parts.build();
        for (const auto& [key, value] : row.entries)
            set_extension_value(d, key, zstring(value));
        EXPECT_EQ(found_files(tree, d), row.expected);
    }
}

// Depth counts from each include location (1: its own files); below the
// greatest depth no folder is entered.
TEST(NarrowingDepth, LimitsTheWalk) {
    TempTree tree;
    for (const char* f : {"a/one", "a/b/two", "a/b/c/three", "a/b/c/d/four", "x/five"})
        tree.file(f, "x");
    using V = std::vector<std::string>;
    const struct {
        const char* name;
        const char* max;
        const char* min;
        V expected;
    } rows[] = {
        {"one level", "1", nullptr, {"a/one"}},
        {"two levels", "2", nullptr, {"a/b/two", "a/one"}},
        {"at least three", nullptr, "3", {"a/b/c/d/four", "a/b/c/three"}},
        {"exactly the third", "3", "3", {"a/b/c/three"}},
        {"beyond the tree", "50", "50", {}},
        {"0 is no limit", "0", "0", {"a/b/c/d/four", "a/b/c/three", "a/b/two", "a/one"}},
        {"unreadable: no limit", "-1", "x", {"a/b/c/d/four", "a/b/c/three", "a/b/two", "a/one"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Definition parts;
        parts.kinds = {0};
        parts.locations = {{tree.path("a"), status_include}};
        SearchDefinition d = parts.build();
        if (row.max)
            set_extension_value(d, extension_max_depth, zstring(row.max));
        if (row.min)
            set_extension_value(d, extension_min_depth, zstring(row.min));
        EXPECT_EQ(found_files(tree, d), row.expected);
        EXPECT_EQ(found_files(tree, d, 4), row.expected);
    }
    // Counted from each location: "x" has its file at level 1.
    Definition parts;
    parts.kinds = {0};
    parts.locations = {{tree.path("a"), status_include}, {tree.path("x"), status_include}};
    SearchDefinition d = parts.build();
    set_extension_value(d, extension_max_depth, zstring("1"));
    EXPECT_EQ(found_files(tree, d), V({"a/one", "x/five"}));
}

TEST(NarrowingDepth, LevelOfAFolderBelowItsRoot) {
    const struct {
        const char* root;
        const char* folder;
        uint64_t level;
    } rows[] = {
        {"/", "/", 1},     {"/", "/a", 2},      {"/a", "/a", 1},
        {"/a", "/a/b", 2}, {"/a", "/a/b/c", 3}, {"/a/b", "/a/b/c/d", 3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.root) + " " + row.folder);
        EXPECT_EQ(file_level(row.root, row.folder), row.level);
    }
}
