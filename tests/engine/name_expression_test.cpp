// SPDX-License-Identifier: MIT
// The name-expression filter in a run: RE2 over the file's name alone,
// unanchored, letters of either case unless the expression says (?-i), any
// of several expressions takes a name; it narrows what the fixed filters
// take, reads no file, and a definition holding one that does not compile is
// refused with RE2's message.
#include "engine/DefinitionFilter.h"
#include "engine/NodeResult.h"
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

using V = std::vector<std::string>;

// Builds a definition whose scope is the whole tree and adds the expressions to it. The caller may
// pass terms or masks in parts, but its kinds and locations are overwritten here.
SearchDefinition named(const TempTree& tree, std::vector<int> kinds, const V& expressions,
                       Definition parts = {}) {
    parts.kinds = std::move(kinds);
    parts.locations = {{tree.root(), status_include}};
    SearchDefinition d = parts.build();
    std::vector<zstring> values;
    for (const std::string& e : expressions)
        values.emplace_back(std::string_view(e));
    set_name_expressions(d, values);
    return d;
}

class NameExpressionRun : public ::testing::Test {
protected:
    // Each file has the same contents, so differences in the results come from the names. "draft"
    // occurs once as a folder and once inside a file name, to tell the two apart. The odd byte is
    // written in octal because a hexadecimal escape would take the following b as another digit.
    void SetUp() override {
        for (const char* name :
             {"main.c", "main.h", "Makefile", "README.md", "readme.txt", "draft/notes.txt",
              "old-Draft.odt", "IMG_0042.JPG", "Ärger.txt", "a\377b.bin"})
            tree.file(name, "report\n");
    }
    TempTree tree;
};

} // namespace

TEST_F(NameExpressionRun, MatchesTheNameAsRE2Does) {
    // The vectors are compared in order, and the expected names stand in byte order: "Makefile"
    // comes before "main.h", and "Ärger.txt" comes after the ASCII names.
    const struct {
        const char* name;
        V expressions;
        V expected;
    } rows[] = {
        {"unanchored, either case, the name only (not its folder)", {"draft"}, {"old-Draft.odt"}},
        {"anchored at the end", {"\\.(c|h)$"}, {"main.c", "main.h"}},
        {"anchored at the start, either case", {"^readme"}, {"README.md", "readme.txt"}},
        {"(?-i) matches case", {"(?-i)^README"}, {"README.md"}},
        {"(?i) is the default already", {"(?i)^img_\\d{4}\\.jpg$"}, {"IMG_0042.JPG"}},
        {"any of two", {"^Makefile$", "\\.h$"}, {"Makefile", "main.h"}},
        {"Unicode case folding", {"^ärger"}, {"Ärger.txt"}},
        {"a byte that is not UTF-8 is one character", {"^a.b\\.bin$"}, {"a\377b.bin"}},
        {"nothing matches", {"^zzz"}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(found_files(tree, named(tree, {0}, row.expressions)), row.expected);
        EXPECT_EQ(found_files(tree, named(tree, {0}, row.expressions), 4), row.expected);
    }
}

TEST_F(NameExpressionRun, NarrowsWhatTheFixedFiltersTakeAndReadsNoFile) {
    // Its name fits "txt$" but it lacks the term, so it must be missing from the first result
    // below.
    tree.file("empty.txt", "");
    Definition with_term;
    with_term.terms = {{qualifier_must, "report"}};
    // Contents and the expression must both hold.
    EXPECT_EQ(found_files(tree, named(tree, {0, 4}, {"txt$"}, with_term)),
              V({"draft/notes.txt", "readme.txt", "Ärger.txt"}));
    // Name masks that take every name are narrowed too.
    Definition masks;
    masks.masks = {{"*", status_include}};
    EXPECT_EQ(found_files(tree, named(tree, {0, 5}, {"^main"}, masks)), V({"main.c", "main.h"}));

    DefinitionFilter filter;
    zstring message;
    // An assertion, because what the filter says about its needs is only meaningful once it has
    // been prepared.
    ASSERT_EQ(prepare_filter(filter, named(tree, {0}, {"x"}), message), 1);
    // The expression looks at the name alone, so it must not make the run fetch a file's status or
    // read its contents.
    EXPECT_FALSE(filter.reads_status());
    EXPECT_FALSE(filter.reads_every_file());
}

TEST_F(NameExpressionRun, AnExpressionThatDoesNotCompileRefusesTheRun) {
    // One expression that does not compile is enough, even after a good one. The message is the
    // expression, a colon and RE2's own text, which may quote the faulty part again. In the last
    // row each repetition is within RE2's limit of 1000, so the expression parses and fails only
    // when its program grows too large.
    const struct {
        const char* name;
        V expressions;
        const char* message;
    } rows[] = {
        {"unclosed group", {"^ok$", "(abc"}, "(abc: missing ): (abc"},
        {"bad repeat", {"*.txt"}, "*.txt: no argument for repetition operator: *"},
        {"too big for the memory budget",
         {"\\pL{1000}\\pL{1000}\\pL{1000}"},
         "\\pL{1000}\\pL{1000}\\pL{1000}: pattern too large - compile failed"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        DefinitionFilter filter;
        zstring message;
        EXPECT_EQ(prepare_filter(filter, named(tree, {0}, row.expressions), message), 0);
        EXPECT_STREQ(message.c_str(), row.message);
    }
}
