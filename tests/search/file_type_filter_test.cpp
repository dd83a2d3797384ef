// SPDX-License-Identifier: MIT
// The file-type filter as a search definition stores it: one file-type= entry
// per kind, read back as a set, written in a fixed order; a later build's
// kind is kept and reported, never dropped.
#include "search/FileCategory.h"
#include "search/NarrowingFilters.h"
#include "search/SearchDefinition.h"
#include "tests/support/Golden.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// Copies the entries in stored order, using the counted length so that the text is not cut at a
// zero byte.
std::vector<std::string> entries(const SearchDefinition& d) {
    std::vector<std::string> out;
    for (unsigned i = 0; i < d.extensions().count(); ++i)
        out.emplace_back(d.extensions()[i].c_str(), d.extensions()[i].length());
    return out;
}

} // namespace

TEST(FileTypeFilter, GoldenFileWritesAndReadsBack) {
    SearchDefinition d = narrowed({});
    FileCategorySet set;
    // Added against the order of the names, where document precedes source, so the written order
    // has to come from set_file_types and not from the calls here.
    set.add(FileCategory::source);
    set.add(FileCategory::document);
    set_file_types(d, set);
    std::ostringstream out;
    ASSERT_EQ(d.write_file(out), 1);
    EXPECT_EQ(out.str(), golden("search_file_type.sea"));
    SearchDefinition read;
    // Reads the golden text again rather than the output above, so reading is checked on its own
    // even when the written bytes differ.
    std::istringstream in(golden("search_file_type.sea"));
    ASSERT_EQ(read.read_file(in), 1);
    EXPECT_TRUE(read == d);
    // The filter list keeps the fixed kinds alone.
    EXPECT_EQ(read.filters().count(), 2u);
    const FileCategorySet back = file_types_of(read);
    EXPECT_TRUE(back.holds(FileCategory::document));
    EXPECT_TRUE(back.holds(FileCategory::source));
    EXPECT_FALSE(back.holds(FileCategory::image));
    EXPECT_EQ(unreadable_extensions(read).count(), 0u);
}

// set_file_types removes the file-type entries it can read, appends the new kinds in the order of
// the names and puts unreadable ones after them. With "spreadsheet" and "audio" stored and audio
// set, the result is audio, then spreadsheet. Entries of other keys, such as skip-folder, stay
// where they were.
TEST(FileTypeFilter, SetReplacesTheKindsAndKeepsWhatItCannotRead) {
    using V = std::vector<std::string>;
    const struct {
        const char* name;
        std::initializer_list<const char*> stored;
        std::initializer_list<FileCategory> kinds;
        V written;
    } rows[] = {
        {"kinds in the names' order",
         {},
         {FileCategory::executable, FileCategory::image},
         {"file-type=image", "file-type=executable"}},
        {"others stay, the old kinds go",
         {"skip-folder=.git", "file-type=audio"},
         {FileCategory::video},
         {"skip-folder=.git", "file-type=video"}},
        {"a later build's kind is kept after the known ones",
         {"file-type=spreadsheet", "file-type=audio"},
         {FileCategory::audio},
         {"file-type=audio", "file-type=spreadsheet"}},
        {"no kind removes the known entries", {"file-type=audio"}, {}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SearchDefinition d = narrowed(row.stored);
        FileCategorySet set;
        for (FileCategory kind : row.kinds)
            set.add(kind);
        // Called even for an empty set, which is how a user's file-type choice is taken away
        // again.
        set_file_types(d, set);
        EXPECT_EQ(entries(d), row.written);
    }
}

// Names are matched with their case, so "Image" is as unknown as "spreadsheet". For such an entry
// file_types_of returns an empty set, so a caller must also ask unreadable_extensions to tell it
// from a definition without a file-type filter.
TEST(FileTypeFilter, KindsThisBuildCannotReadAreReportedAndLeftOut) {
    const struct {
        const char* name;
        const char* entry;
        bool unreadable;
    } rows[] = {
        {"a kind", "file-type=archive", false},
        {"a later kind", "file-type=spreadsheet", true},
        {"a kind in capitals", "file-type=Image", true},
        {"empty", "file-type=", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const SearchDefinition d = narrowed({row.entry});
        EXPECT_EQ(unreadable_extensions(d).count(), row.unreadable ? 1u : 0u);
        EXPECT_EQ(file_types_of(d).empty(), row.unreadable);
    }
}

TEST(FileTypeFilter, HasACatalogueLineOfItsOwn) {
    const NarrowingKey* row = narrowing_key(extension_file_type);
    ASSERT_NE(row, nullptr);
    // Both pointers are checked with ASSERT because the lines after them dereference the row and
    // read its text.
    ASSERT_NE(row->line, nullptr);
    EXPECT_STREQ(row->line, "SELECT by file type ...");
    const CountedText entry = narrowing_entry(*row);
    // Compares addresses: the entry made from a row must lead back to that very row and not to one
    // with equal text.
    EXPECT_EQ(narrowing_line_of(entry), row);
}
