// SPDX-License-Identifier: MIT
#include "search/FilterCatalogue.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// Kinds by number, as entries store them.
FilterKind kind_of(int number) {
    return static_cast<FilterKind>(number);
}

// Writing at index count() appends, so the list keeps the order of the numbers, duplicates
// included.
FilterList list_of(const std::vector<int>& kinds) {
    FilterList list;
    for (int kind : kinds)
        list[list.count()] = filter_entry(kind_of(kind));
    return list;
}

// Reads each number back from the entry's text through filter_kind, so a comparison with the
// expected numbers also covers the marker at the end of the entry.
std::vector<int> kinds_of(const FilterList& list) {
    std::vector<int> kinds;
    for (unsigned i = 0; i < list.count(); ++i)
        kinds.push_back(filter_index(filter_kind(list[i])));
    return kinds;
}

} // namespace

TEST(FilterCatalogue, HoldsTheSixKindsInOrder) {
    const FilterList catalogue = filter_catalogue();
    ASSERT_EQ(catalogue.count(), 6u);
    for (unsigned i = 0; i < catalogue.count(); ++i) {
        // The position in the catalogue equals the kind's number, and the entry's text starts with
        // the kind's name. Moving an entry would break both.
        EXPECT_EQ(filter_index(filter_kind(catalogue[i])), static_cast<int>(i));
        EXPECT_EQ(catalogue[i].find(filter_name(kind_of(static_cast<int>(i))), 0), 0);
    }
    // The entry is the name, blanks, three tabs, the version, one more tab and the number. Here
    // that is 23 + 16 + 3 + 5 + 1 + 1 = 49 characters, while the one for all files has 42, so the
    // entries have no common length.
    EXPECT_EQ(std::string(filter_entry(FilterKind::date).c_str()),
              std::string("SELECT by date/time ...") + std::string(16, ' ') + "\t\t\tver_1\t3");
    EXPECT_EQ(filter_entry(FilterKind::all_files).length(), 42u);
    EXPECT_TRUE(filter_entry(FilterKind::several).empty());
    EXPECT_TRUE(filter_entry(kind_of(7)).empty());
    EXPECT_EQ(filter_name(kind_of(-1)), nullptr);
}

TEST(FilterCatalogue, HelpForEachKind) {
    EXPECT_STREQ(filter_help(FilterKind::all_files).message, "All files will be selected.");
    EXPECT_STREQ(filter_help(FilterKind::text_only).message,
                 "Only files containing text (ASCII or UTF-8) will be selected.");
    const struct {
        int kind;
        int topic;
    } topics[] = {{2, 1212}, {3, 1217}, {4, 1219}, {5, 1216}, {6, 1213}, {99, 1213}, {-3, 1213}};
    // These kinds give a help topic and a null message, so a caller must test the message before
    // using it. The numbers 6, 99 and -3 lie outside the catalogue and share topic 1213.
    for (const auto& row : topics) {
        SCOPED_TRACE(row.kind);
        EXPECT_EQ(filter_help(kind_of(row.kind)).message, nullptr);
        EXPECT_EQ(filter_help(kind_of(row.kind)).topic, row.topic);
    }
}

// The number is whatever follows the last tab: blanks are skipped, a sign is accepted and reading
// stops at the first other character, so "  -12abc" gives -12. No tab at all gives 99, but a tab
// without digits gives 0, the number of "all files". Too many digits stop at the largest 32-bit
// int.
TEST(FilterKind, ReadsTheNumberAfterTheLastTab) {
    const struct {
        const char* name;
        const char* text;
        int kind;
    } rows[] = {
        {"no marker", "DETECT all files", 99},
        {"empty", "", 99},
        {"null", nullptr, 99},
        {"nothing after the tab", "DETECT all files\t\t\tver_1\t", 0},
        {"blanks and a sign", "x\tver_1\t  -12abc", -12},
        {"plus sign", "x\t+4", 4},
        {"last tab counts", "a\t1\t5", 5},
        {"letters only", "a\tver_1", 0},
        {"absurd digit run saturates", "a\t99999999999999999999", 2147483647},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(filter_index(filter_kind(row.text)), row.kind);
    }
}

TEST(FilterKind, SingleAndHasKindOverAList) {
    EXPECT_EQ(single_filter_kind(list_of({})), FilterKind::no_kind);
    EXPECT_EQ(single_filter_kind(list_of({2})), FilterKind::attributes);
    EXPECT_EQ(single_filter_kind(list_of({2, 5})), FilterKind::several);
    EXPECT_TRUE(has_filter_kind(list_of({2, 5}), FilterKind::name_pattern));
    EXPECT_FALSE(has_filter_kind(list_of({2, 5}), FilterKind::all_files));
    // An empty list has no kind in it, so even asking for no_kind is false, although
    // single_filter_kind returns no_kind for the same list.
    EXPECT_FALSE(has_filter_kind(list_of({}), FilterKind::no_kind));
}

// In the expected change, -1 means "leave as it is". scan is 1 for text only and 0 for all files,
// and stays -1 on a list that was empty. select is the old index of an entry that was already in
// use and changed places with the first: adding 4 to {2, 3, 4} gives {4, 3, 2} with select 2. Such
// a swap does not count as changed.
TEST(UsedFilters, AddingFollowsTheListRules) {
    const struct {
        const char* name;
        std::vector<int> before;
        int added; // -1: an entry without the marker
        std::vector<int> after;
        bool changed;
        int scan;
        int select;
    } rows[] = {
        {"entry without kind is ignored", {2}, -1, {2}, false, -1, -1},
        {"empty list takes all files, switch stays", {}, 0, {0}, true, -1, -1},
        {"empty list takes text only, switch stays", {}, 1, {1}, true, -1, -1},
        {"text only replaces all files in place", {2, 0}, 1, {2, 1}, true, 1, -1},
        {"all files replaces text only in place", {1, 2}, 0, {0, 2}, true, 0, -1},
        {"present first: unchanged", {2, 1}, 2, {2, 1}, false, -1, -1},
        {"present later: swapped to the front", {2, 3}, 3, {3, 2}, false, -1, 1},
        {"swap with the third entry", {2, 3, 4}, 4, {4, 3, 2}, false, -1, 2},
        {"all files appended, switch off", {2}, 0, {2, 0}, true, 0, -1},
        {"text only appended, switch on", {2}, 1, {2, 1}, true, 1, -1},
        {"other kind appended", {2}, 4, {2, 4}, true, -1, -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        FilterList used = list_of(row.before);
        // The plain text has no tab and so no kind, and adding it must leave the list alone.
        const zstring entry =
            row.added < 0 ? zstring("DETECT all files") : zstring(filter_entry(kind_of(row.added)));
        const UsedFilterChange change = add_used_filter(used, entry);
        EXPECT_EQ(kinds_of(used), row.after);
        EXPECT_EQ(change.changed, row.changed);
        EXPECT_EQ(change.scan, row.scan);
        EXPECT_EQ(change.select, row.select);
    }
}

// Whatever the user adds in whatever order, no kind is ever in use twice and
// "all files" never stands beside "text files only".
TEST(UsedFilters, AnySequenceKeepsTheListSound) {
    // A fixed seed makes each run take the same 200 × 30 steps, so a failure can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        FilterList used;
        for (int step = 0; step < 30; ++step) {
            add_used_filter(used,
                            filter_entry(kind_of(static_cast<int>(random() % filter_kind_count))));
            const std::vector<int> kinds = kinds_of(used);
            const std::set<int> distinct(kinds.begin(), kinds.end());
            // The set drops duplicates, so a smaller size means a kind is in use twice. Checking
            // after each step stops the test at the addition that broke the rule.
            ASSERT_EQ(distinct.size(), kinds.size());
            ASSERT_FALSE(distinct.count(filter_index(FilterKind::all_files)) &&
                         distinct.count(filter_index(FilterKind::text_only)));
        }
    }
}
