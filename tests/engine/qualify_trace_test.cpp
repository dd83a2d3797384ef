// SPDX-License-Identifier: MIT
// The trace a filter gives of one file's qualification: every test it tries,
// in its order, with the reason, and the same verdict as without a trace.
#include "engine/DefinitionFilter.h"
#include "engine/NodeResult.h"
#include "engine/QualifyTrace.h"
#include "tests/support/Definition.h"
#include "tests/support/TempTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Recorded : QualifyTrace {
    std::vector<QualifyStep> steps;
    void step(const QualifyStep& s) override { steps.push_back(s); }
};

struct Traced {
    int verdict = -1;
    std::vector<QualifyStep> steps;
};

Traced trace(const Definition& definition, const std::string& path) {
    DefinitionFilter filter;
    filter.set_definition(definition.build());
    Recorded recorded;
    filter.set_trace(&recorded);
    NodeResult record;
    EXPECT_TRUE(record.load(path.c_str()));
    Traced out;
    out.verdict = filter.qualify(record);
    out.steps = recorded.steps;

    // The trace only listens: the same filter without it decides the same.
    DefinitionFilter plain;
    plain.set_definition(definition.build());
    NodeResult again;
    again.load(path.c_str());
    EXPECT_EQ(plain.qualify(again), out.verdict);
    return out;
}

std::vector<QualifyStep::Test> tests_of(const Traced& t) {
    std::vector<QualifyStep::Test> out;
    for (const QualifyStep& s : t.steps)
        out.push_back(s.test);
    return out;
}

} // namespace

TEST(QualifyTrace, TellsEveryTestInTheEngineOrderWithItsReason) {
    TempTree tree;
    const std::string hit = tree.file("docs/notes.txt", "alpha beta gamma\n");
    const std::string binary = tree.file("docs/data.txt", std::string("abc\0def", 7));
    Definition d;
    d.kinds = {filter_index(FilterKind::name_pattern), filter_index(FilterKind::text_only),
               filter_index(FilterKind::contents)};
    d.locations = {{tree.root(), status_include}};
    d.masks = {{"*.bin", status_exclude}, {"*.txt", status_include}};
    d.terms = {{qualifier_must, "beta"}, {qualifier_can, "delta"}};

    // "*.txt" takes the name; the reading tests still follow, each term
    // with the offset just past its first hit.
    using T = QualifyStep;
    const Traced masked = trace(d, hit);
    EXPECT_EQ(masked.verdict, 1);
    ASSERT_EQ(tests_of(masked), (std::vector<T::Test>{T::location, T::masks, T::text, T::term,
                                                      T::term, T::contents}));
    EXPECT_EQ(masked.steps[1].passed, 1);
    EXPECT_EQ(masked.steps[1].index, 1);
    EXPECT_EQ(masked.steps[2].passed, 1);
    EXPECT_EQ(masked.steps[3].passed, 1);
    EXPECT_EQ(masked.steps[3].offset, 10); // just past "beta"
    EXPECT_EQ(masked.steps[4].passed, 0);
    EXPECT_EQ(masked.steps[4].offset, -1);
    EXPECT_EQ(masked.steps.back().passed, 1);

    // No mask decides: the name test falls through to the contents at once,
    // before the text test, as the engine does.
    d.masks = {{"*.bin", status_exclude}};
    const Traced undecided = trace(d, hit);
    EXPECT_EQ(undecided.verdict, 1);
    ASSERT_EQ(tests_of(undecided),
              (std::vector<T::Test>{T::location, T::masks, T::term, T::term, T::contents, T::text,
                                    T::term, T::term, T::contents}));
    EXPECT_EQ(undecided.steps[1].passed, -1);
    EXPECT_EQ(undecided.steps[1].index, -1);

    // Without masks in use: the text test tells the first byte that is not text.
    d.kinds = {filter_index(FilterKind::text_only), filter_index(FilterKind::contents)};
    const Traced rejected = trace(d, binary);
    EXPECT_EQ(rejected.verdict, 0);
    ASSERT_EQ(tests_of(rejected), (std::vector<T::Test>{T::location, T::text}));
    EXPECT_EQ(rejected.steps[1].passed, 0);
    EXPECT_EQ(rejected.steps[1].offset, 3);
}

TEST(QualifyTrace, NamesTheExcludeLocationAndTheSettlingAllFilesFilter) {
    TempTree tree;
    const std::string file = tree.file("skip/a.txt", "x");
    Definition d;
    d.kinds = {filter_index(FilterKind::all_files)};
    d.locations = {{tree.root(), status_include}, {tree.path("skip"), status_exclude}};
    const Traced excluded = trace(d, file);
    EXPECT_EQ(excluded.verdict, 0);
    ASSERT_EQ(excluded.steps.size(), 1u);
    EXPECT_EQ(excluded.steps[0].test, QualifyStep::location);
    EXPECT_EQ(excluded.steps[0].index, 1);

    d.locations = {{tree.root(), status_include}};
    const Traced all = trace(d, file);
    EXPECT_EQ(all.verdict, 1);
    ASSERT_EQ(tests_of(all),
              (std::vector<QualifyStep::Test>{QualifyStep::location, QualifyStep::all_files}));
    EXPECT_TRUE(all.steps[1].settles);
}

// The text test's trace points at the byte the engine's own check stops at.
TEST(QualifyTrace, TextTestTellsWhereTheTextEnds) {
    struct Row {
        const char* name;
        std::string bytes;
        int passed;
        int64_t offset;
    } rows[] = {
        {"UTF-8 text", "caf\xc3\xa9\n", 1, -1},
        {"a byte that is no UTF-8",
         "ab\xff"
         "cd",
         0, 2},
        {"a zero byte", std::string("abc\0def", 7), 0, 3},
        {"cut by the end", "caf\xc3", 0, 4},
        {"empty", "", 0, -1},
    };
    TempTree tree;
    Definition d;
    d.kinds = {filter_index(FilterKind::text_only)};
    d.locations = {{tree.root(), status_include}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Traced t = trace(d, tree.file("t.txt", row.bytes));
        ASSERT_EQ(t.steps.size(), 2u);
        EXPECT_EQ(t.steps[1].test, QualifyStep::text);
        EXPECT_EQ(t.steps[1].passed, row.passed);
        EXPECT_EQ(t.steps[1].offset, row.offset);
        EXPECT_EQ(t.verdict, row.passed);
    }
}
