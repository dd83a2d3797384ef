// SPDX-License-Identifier: MIT
// The file-type filter in a run: any of the kinds asked, known by the name
// from the MIME database (the tests' own, tests/data/mime), executables by the
// mode; it narrows what the fixed filters take and reads no file.
#include "engine/DefinitionFilter.h"
#include "engine/NodeResult.h"
#include "engine/QualifyTrace.h"
#include "engine/SearchSession.h"
#include "search/FileCategory.h"
#include "search/NarrowingFilters.h"
#include "tests/support/Definition.h"
#include "tests/support/FoundFiles.h"
#include "tests/support/RecordingReceiver.h"
#include "tests/support/TempTree.h"
#include "tests/support/TestRun.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Before the process's database is first loaded: every test here sets the same.
void use_test_database() {
    // The final 1 replaces a value already in the environment, so the MIME database installed on
    // the machine is not used. QUINDLE_TEST_DATA must be a string literal, as it is joined to
    // "/mime" at compile time.
    setenv("XDG_DATA_DIRS", QUINDLE_TEST_DATA "/mime", 1);
}

// Builds a definition whose one included location is the root of the tree. The file types are no
// part of the support builder: they are set on the finished definition as the values of the
// file-type extension, in the order given.
SearchDefinition typed(const TempTree& tree, std::vector<int> kinds,
                       std::initializer_list<const char*> types,
                       std::vector<std::pair<int, std::string>> terms = {}) {
    Definition parts;
    parts.kinds = std::move(kinds);
    parts.locations = {{tree.root(), status_include}};
    parts.terms = std::move(terms);
    SearchDefinition d = parts.build();
    Array<CountedText, unsigned int> values;
    for (const char* type : types)
        values[values.count()] = CountedText(zstring(type));
    d.set_extension_values(extension_file_type, values);
    return d;
}

// Keeps a copy of each step the filter reports, so that order, outcome and index can be checked
// after qualify has returned.
struct Steps final : QualifyTrace {
    std::vector<QualifyStep> steps;
    void step(const QualifyStep& s) override { steps.push_back(s); }
};

class FileTypeRun : public ::testing::Test {
protected:
    void SetUp() override {
        use_test_database();
        // Every file has the same content, so differences between the results come from name and
        // mode alone.
        for (const char* name : {"notes.txt", "README.MD", "main.c", "sub/view.C", "pic.png",
                                 "sub/src.tar.gz", "LICENSE", "tool", "run.c"})
            tree.file(name, "report\n");
        chmod(tree.path("tool").c_str(), 0700);
        // run.c is executable and main.c is not, so a C source can be wanted for its name, its
        // mode or both.
        chmod(tree.path("run.c").c_str(), 0701);
    }
    TempTree tree;
};

} // namespace

TEST_F(FileTypeRun, TakesAnyOfTheKindsAsked) {
    using V = std::vector<std::string>;
    // The lists are compared as whole vectors, so their order counts: upper case before lower
    // case, by the path relative to the root.
    const struct {
        const char* name;
        std::initializer_list<const char*> types;
        V expected;
    } rows[] = {
        {"documents: plain text and what is based on it", {"document"}, {"README.MD", "notes.txt"}},
        {"source: C and C++ by case", {"source"}, {"main.c", "run.c", "sub/view.C"}},
        {"images", {"image"}, {"pic.png"}},
        {"archives through the type's parent", {"archive"}, {"sub/src.tar.gz"}},
        {"executables whatever their kind", {"executable"}, {"run.c", "tool"}},
        {"any of two", {"image", "archive"}, {"pic.png", "sub/src.tar.gz"}},
        {"no file of the kind", {"video"}, {}},
        {"a later build's kind is left out", {"image", "spreadsheet"}, {"pic.png"}},
        {"only a later build's kind: no narrowing",
         {"spreadsheet"},
         {"LICENSE", "README.MD", "main.c", "notes.txt", "pic.png", "run.c", "sub/src.tar.gz",
          "sub/view.C", "tool"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(found_files(tree, typed(tree, {0}, row.types)), row.expected);
        EXPECT_EQ(found_files(tree, typed(tree, {0}, row.types), 4), row.expected);
    }
}

TEST_F(FileTypeRun, NarrowsWhatTheFixedFiltersTake) {
    tree.file("other.txt", "nothing here\n");
    using V = std::vector<std::string>;
    // other.txt is a document too but lacks "report", so the required term keeps it out: a file
    // has to pass both filters.
    EXPECT_EQ(found_files(tree, typed(tree, {0, 4}, {"document"}, {{qualifier_must, "report"}})),
              V({"README.MD", "notes.txt"}));
    EXPECT_EQ(found_files(tree, typed(tree, {1}, {"executable"})), V({"run.c", "tool"}));
}

TEST_F(FileTypeRun, OneStepForEveryEntryAndTheStatusOnlyForExecutables) {
    DefinitionFilter filter;
    zstring message;
    SearchDefinition d = typed(tree, {1}, {"image", "document"});
    // An entry of another key before them: the step stands at the first file-type entry.
    ExtensionList extensions = d.extensions();
    // The new entry takes index 0 and moves the two file-type entries to 1 and 2.
    ExtensionList with_skip;
    with_skip[0] = "skip-folder=.git";
    for (unsigned i = 0; i < extensions.count(); ++i)
        with_skip[with_skip.count()] = extensions[i];
    d.set_extensions(with_skip);
    ASSERT_EQ(prepare_filter(filter, d, message), 1) << message.c_str();
    // Images and documents are known by name, so neither the status nor the content of each file
    // is needed.
    EXPECT_FALSE(filter.reads_status());
    EXPECT_FALSE(filter.reads_every_file());
    Steps trace;
    filter.set_trace(&trace);
    NodeResult record;
    // main.c is neither image nor document, so it has to fail at the file-type step.
    ASSERT_EQ(record.load(tree.path("main.c").c_str()), 1);
    EXPECT_EQ(filter.qualify(record), 0);
    // The location, then the one file-type step rejects: the text test is never tried.
    ASSERT_EQ(trace.steps.size(), 2u);
    EXPECT_EQ(trace.steps[1].test, QualifyStep::narrowing);
    EXPECT_EQ(trace.steps[1].passed, 0);
    // 1 is the first file-type entry, behind the skip-folder entry at 0.
    EXPECT_EQ(trace.steps[1].index, 1);
    trace.steps.clear();
    ASSERT_EQ(record.load(tree.path("notes.txt").c_str()), 1);
    EXPECT_EQ(filter.qualify(record), 1);
    // Two file-type entries are set, yet they are tried together in a single narrowing step.
    EXPECT_EQ(std::count_if(trace.steps.begin(), trace.steps.end(),
                            [](const QualifyStep& s) { return s.test == QualifyStep::narrowing; }),
              1);

    // Preparing the same filter again replaces its earlier state: with "executable" among the
    // types the status is now needed.
    ASSERT_EQ(prepare_filter(filter, typed(tree, {0}, {"image", "executable"}), message), 1);
    EXPECT_TRUE(filter.reads_status());
    ASSERT_EQ(record.load(tree.path("tool").c_str()), 1);
    EXPECT_TRUE(record.executable());
    // The name "tool" says nothing of an image, so it passes on its mode alone.
    EXPECT_EQ(filter.qualify(record), 1);
}
