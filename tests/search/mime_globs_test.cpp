// SPDX-License-Identifier: MIT
#include "search/FileCategory.h"
#include "search/MimeGlobs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/TempTree.h"

namespace {

// A small database in two data folders, "user" before "system", shaped as
// update-mime-database writes them (highest weight first, "cs" flags, the
// lowered twin of a case-sensitive pattern).
class MimeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Each line holds weight, type and pattern, with an optional flag. The last two lines must
        // be passed over without failing the load: one has no such form, the other has a weight
        // above 100.
        tree.file("system/mime/globs2", "# generated\n"
                                        "80:text/html:*.html\n"
                                        "50:text/plain:*.txt\n"
                                        "50:application/gzip:*.gz\n"
                                        "50:application/x-compressed-tar:*.tar.gz\n"
                                        "50:text/x-c++src:*.C:cs\n"
                                        "50:text/x-c++src:*.c\n"
                                        "50:text/x-csrc:*.c:cs\n"
                                        "50:text/x-csrc:*.c\n"
                                        "50:text/x-makefile:makefile\n"
                                        "50:application/x-trash:*~\n"
                                        "60:application/x-sharedlib:*.so.[0-9]*\n"
                                        "10:text/x-readme:readme*\n"
                                        "50:image/png:*.png\n"
                                        "50:application/x-old:*.old\n"
                                        "50:application/zip:*.zip\n"
                                        "50:application/vnd.oasis.opendocument.text:*.odt\n"
                                        "50:application/x-mystery:*.myst\n"
                                        "this line is not a glob\n"
                                        "500:text/plain:*.heavy\n");
        // Each line names a type and then its parent. x-mystery reaches gzip in two steps, and the
        // last two lines point at each other, so a walk up the parents must notice where it has
        // already been.
        tree.file("system/mime/subclasses", "application/x-compressed-tar application/gzip\n"
                                            "text/x-c++src text/x-csrc\n"
                                            "application/vnd.oasis.opendocument.text "
                                            "application/zip\n"
                                            "application/x-mystery application/x-compressed-tar\n"
                                            "text/x-loop-a text/x-loop-b\n"
                                            "text/x-loop-b text/x-loop-a\n");
        // The user's folder comes first: it takes *.old away from the system's
        // type and gives *.png a type of its own at a higher weight.
        tree.file("user/mime/globs2", "60:image/x-user-png:*.png\n"
                                      "50:application/x-old:__NOGLOBS__\n"
                                      "50:text/x-new:*.old\n");
        // The order is the precedence. The folder "missing" is not created, and load has to skip
        // it and carry on with the system's data.
        folders = {tree.path("user"), tree.path("missing"), tree.path("system")};
    }

    // Goes from the name to a type id and on to the type's text. A name without a type gives an
    // empty string, which is what the rows with "" expect.
    std::string type(const MimeGlobs& globs, const std::string& name) {
        return std::string(globs.name_of(globs.type_of_name(name)));
    }

    TempTree tree;
    std::vector<std::string> folders;
};

// Among patterns of one sort the higher weight wins, then the longer pattern: "src.tar.gz" fits
// *.gz and *.tar.gz, both at 50, and takes the second. A suffix goes before a full glob whatever
// the weights, so "ld.so.1.gz" is gzip at 50 despite the sharedlib glob at 60. A case-sensitive
// pattern is tried on the name as written, before the lowered name.
TEST_F(MimeFixture, TypeOfNameFollowsWeightLengthAndCase) {
    MimeGlobs globs;
    std::string error;
    ASSERT_TRUE(globs.load(folders, error)) << error;
    struct Row {
        const char* name;
        const char* file;
        const char* type;
    };
    const Row rows[] = {
        {"plain suffix", "notes.txt", "text/plain"},
        {"suffix matched lowered", "NOTES.TXT", "text/plain"},
        {"longest pattern wins", "src.tar.gz", "application/x-compressed-tar"},
        {"longest pattern wins lowered", "SRC.TAR.GZ", "application/x-compressed-tar"},
        {"shorter alone", "log.gz", "application/gzip"},
        {"case-sensitive pattern takes its case", "main.C", "text/x-c++src"},
        {"case-sensitive twin beats the lowered one", "main.c", "text/x-csrc"},
        {"literal name lowered", "Makefile", "text/x-makefile"},
        {"literal is the whole name", "Makefile.bak", ""},
        {"suffix without a dot", "draft~", "application/x-trash"},
        {"full glob with a set", "libz.so.1", "application/x-sharedlib"},
        {"full glob set refuses", "libz.so.x", ""},
        {"a suffix before a full glob of higher weight", "ld.so.1.gz", "application/gzip"},
        {"weight beats length", "README.txt", "text/plain"},
        {"low weight alone", "README", "text/x-readme"},
        {"higher weight beats the same suffix", "index.html", "text/html"},
        {"earlier folder's weight", "photo.png", "image/x-user-png"},
        {"no globs below drops the system's pattern", "data.old", "text/x-new"},
        {"weight above 100 is not read", "x.heavy", ""},
        {"no dot, no pattern", "LICENSE", ""},
        {"hidden name is a name", ".txt", "text/plain"},
        {"empty name", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(type(globs, row.file), row.type);
    }
    // Ids from both lookups must agree, since callers may compare them directly. An unknown type
    // gives no_type and not a new id.
    EXPECT_EQ(globs.id_of("text/x-csrc"), globs.type_of_name("a.c"));
    EXPECT_EQ(globs.id_of("no/such-type"), MimeGlobs::no_type);
}

// Stated parents come first, then text/plain is added for text types even when no line says so:
// text/x-c++src gets text/x-csrc and text/plain. text/plain itself gets nothing, as it would
// otherwise be its own parent.
TEST_F(MimeFixture, ParentsComeFromSubclassesAndTextIsPlainText) {
    MimeGlobs globs;
    std::string error;
    ASSERT_TRUE(globs.load(folders, error)) << error;
    EXPECT_EQ(globs.parents_of("application/x-compressed-tar"),
              (std::vector<std::string_view>{"application/gzip"}));
    EXPECT_EQ(globs.parents_of("text/x-c++src"),
              (std::vector<std::string_view>{"text/x-csrc", "text/plain"}));
    EXPECT_EQ(globs.parents_of("text/plain"), std::vector<std::string_view>{});
    EXPECT_EQ(globs.parents_of("image/png"), std::vector<std::string_view>{});
}

// A type's own table row is asked first, then its media type, then its parents, nearest first.
// That order keeps an OpenDocument text a document although its parent is a zip, and
// image/vnd.djvu a document although it is an image type. Types absent from the fixture, such as
// audio/flac, are still placed by their media type.
TEST_F(MimeFixture, CategoryGoesByTableMediaTypeAndNearestParent) {
    MimeGlobs globs;
    std::string error;
    ASSERT_TRUE(globs.load(folders, error)) << error;
    struct Row {
        const char* type;
        FileCategory category;
    };
    const Row rows[] = {
        {"text/plain", FileCategory::document},
        {"text/x-readme", FileCategory::document}, // a text type: plain text
        {"text/x-csrc", FileCategory::source},
        {"text/x-c++src", FileCategory::source},
        {"image/png", FileCategory::image},
        {"image/x-user-png", FileCategory::image},
        {"audio/flac", FileCategory::audio},
        {"video/mp4", FileCategory::video},
        {"image/vnd.djvu", FileCategory::document}, // the table before the media type
        {"application/zip", FileCategory::archive},
        // A zip inside, but listed as a document: the type's own row wins.
        {"application/vnd.oasis.opendocument.text", FileCategory::document},
        {"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
         FileCategory::document},
        {"application/x-compressed-tar", FileCategory::archive}, // through gzip
        {"application/x-mystery", FileCategory::archive},        // two levels up
        {"text/x-loop-a", FileCategory::document},               // a loop ends
        {"application/x-sharedlib", FileCategory::none},
        {"application/octet-stream", FileCategory::none},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        EXPECT_EQ(mime_type_category(globs, row.type), row.category);
    }
    // The table answers by type id, so names resolved by globs can be looked up in it directly. It
    // must also accept no_type, the result for a name that no pattern fits.
    const FileCategoryTable table(globs);
    EXPECT_EQ(table.of(globs.type_of_name("report.odt")), FileCategory::document);
    EXPECT_EQ(table.of(globs.type_of_name("a.tar.gz")), FileCategory::archive);
    EXPECT_EQ(table.of(MimeGlobs::no_type), FileCategory::none);
}

// Names and categories must convert both ways, since search definitions store the name. Reading is
// case-sensitive, and an empty or unknown name gives no value rather than FileCategory::none.
TEST(FileCategoryNames, ReadBackAndListInOrder) {
    for (std::string_view name : file_category_names()) {
        SCOPED_TRACE(std::string(name));
        const auto category = file_category_from_name(name);
        ASSERT_TRUE(category.has_value());
        EXPECT_EQ(file_category_name(*category), name);
    }
    EXPECT_FALSE(file_category_from_name("Document").has_value());
    EXPECT_FALSE(file_category_from_name("").has_value());
    EXPECT_FALSE(file_category_from_name("spreadsheet").has_value());
    EXPECT_EQ(known_file_categories(),
              "document, image, audio, video, archive, source, executable");
}

// The second argument says whether the file is executable. It counts in addition to the category:
// with image and executable in the set, a source file passes when the flag is true and fails when
// it is false.
TEST(FileCategorySetTakes, AnyOfItsCategoriesAndExecutableOnTop) {
    FileCategorySet set;
    EXPECT_TRUE(set.empty());
    set.add(FileCategory::image);
    set.add(FileCategory::executable);
    EXPECT_TRUE(set.takes(FileCategory::image, false));
    EXPECT_TRUE(set.takes(FileCategory::source, true));
    EXPECT_FALSE(set.takes(FileCategory::source, false));
    EXPECT_FALSE(set.takes(FileCategory::none, false));
}

TEST(MimeGlobsLoad, NoDatabaseIsAnErrorThatSaysSo) {
    TempTree tree;
    // One folder exists but holds no globs2, the other does not exist at all. Both cases together
    // must fail the load.
    tree.folder("empty/mime");
    MimeGlobs globs;
    std::string error;
    EXPECT_FALSE(globs.load({tree.path("empty"), tree.path("nothing")}, error));
    // The message has to name the package to install and the folders that were searched, so the
    // user can act on it.
    EXPECT_NE(error.find("shared-mime-info"), std::string::npos) << error;
    EXPECT_NE(error.find(tree.path("empty")), std::string::npos) << error;
    // After a failed load the object stays usable: it is empty and finds no type for any name,
    // rather than failing.
    EXPECT_TRUE(globs.empty());
    EXPECT_EQ(globs.type_of_name("a.txt"), MimeGlobs::no_type);
}

TEST(MimeGlobsFolders, FollowTheBaseDirectoryRules) {
    struct Row {
        const char* name;
        const char* data_home;
        const char* data_dirs;
        std::vector<std::string> folders;
    };
    const std::string home = std::getenv("HOME");
    // The data home comes first, then the data dirs in their order. Empty and relative entries are
    // dropped, so "/a::rel:/b" leaves /a and /b, and a relative data home falls back to the
    // default below HOME. A null in a row means the variable is unset.
    const Row rows[] = {
        {"both set", "/h", "/a:/b", {"/h", "/a", "/b"}},
        {"relative entries ignored", "rel", "/a::rel:/b", {home + "/.local/share", "/a", "/b"}},
        {"defaults", nullptr, nullptr, {home + "/.local/share", "/usr/local/share", "/usr/share"}},
    };
    const char* saved_home = std::getenv("XDG_DATA_HOME");
    // The value is copied because a later setenv may invalidate the pointer from getenv. After the
    // loop that pointer is tested for null, but the text comes from the copy.
    const std::string kept_home = saved_home ? saved_home : "";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.data_home ? setenv("XDG_DATA_HOME", row.data_home, 1) : unsetenv("XDG_DATA_HOME");
        row.data_dirs ? setenv("XDG_DATA_DIRS", row.data_dirs, 1) : unsetenv("XDG_DATA_DIRS");
        EXPECT_EQ(MimeGlobs::data_folders_from_environment(), row.folders);
    }
    saved_home ? setenv("XDG_DATA_HOME", kept_home.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_DATA_DIRS");
}

// Unlike the search masks, these patterns know sets. Both ! and ^ negate, a ] directly after the
// opening bracket is a member, and a [ that is not closed stands for itself, so "a[b" matches
// "a[b". A star may match nothing, but a set takes exactly one character: "libc.so." fails for
// want of a digit. In "*a*b*c" the parts must come in order and the text must end in c.
TEST(MimeGlobMatches, SetsStarsAndOrdinaryBrackets) {
    struct Row {
        const char* pattern;
        const char* text;
        bool matches;
    };
    const Row rows[] = {
        {"*.so.[0-9]*", "libc.so.6", true},
        {"*.so.[0-9]*", "libc.so.", false},
        {"[!a]b", "cb", true},
        {"[!a]b", "ab", false},
        {"[^a]b", "ab", false},
        {"[]]x", "]x", true},
        {"a[b", "a[b", true},
        {"*a*b*c", "xxaxxbxxc", true},
        {"*a*b*c", "xxaxxcxxb", false},
        {"?", "", false},
        {"*", "", true},
        {"[0-9][0-9][0-9].vdr", "001.vdr", true},
        {"*.anim[1-9j]", "x.animj", true},
        {"*.anim[1-9j]", "x.anim0", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.pattern) + " / " + row.text);
        EXPECT_EQ(mime_glob_matches(row.pattern, row.text), row.matches);
    }
}

} // namespace
