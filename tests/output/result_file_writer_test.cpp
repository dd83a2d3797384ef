// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "output/ResultFileWriter.h"
#include "output/ResultList.h"
#include "output/ScriptFileWriter.h"
#include "tests/support/TempTree.h"

namespace fs = std::filesystem;

namespace {

// Runs the writer over the entries as the progress window does.
int write_all(ResultFileWriter& writer, const std::vector<std::string>& entries) {
    // An entry the writer refuses ends the loop, yet enum_end() still gets the full count and
    // finish() still runs. The tests therefore judge a save by the result of finish() alone, 1 for
    // saved and 0 for failed.
    writer.enum_begin(static_cast<int>(entries.size()));
    for (const std::string& e : entries)
        if (!writer.enum_item(zstring(e.c_str())))
            break;
    writer.enum_end(static_cast<int>(entries.size()));
    return writer.finish();
}

// Lists one level only, since directory_iterator does not descend. Its order is unspecified, so
// the names go into a set and can be compared whole. A stray extra file then fails a test just as
// a missing one does.
std::set<std::string> names_in(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

} // namespace

TEST(ResultFileWriter, WritesOneLinePerEntryInOrderAndReplacesALongerFile) {
    TempTree tree;
    // The old file is over 500 bytes and the new text far shorter. Writing over it without cutting
    // it off would leave x's and "old tail" behind the last entry.
    const std::string target = tree.file("out.txt", std::string(500, 'x') + "\nold tail\n");
    ResultFileWriter writer(zstring(target.c_str()));
    // The last entry holds the bytes ff fe, which are not valid UTF-8, so a writer that converted
    // or checked text would change them.
    ASSERT_EQ(1, write_all(writer, {"/data/a.txt", "/data/b c.txt", "/odd/\xff\xfe bytes"}));
    EXPECT_EQ("/data/a.txt\n/data/b c.txt\n/odd/\xff\xfe bytes\n", tree.read("out.txt"));
    EXPECT_EQ((std::set<std::string>{"out.txt"}), names_in(tree.root()))
        << "no temporary file left";
}

TEST(ResultFileWriter, EmptyListGivesAnEmptyFile) {
    TempTree tree;
    const std::string target = tree.file("out.txt", "old\n");
    ResultFileWriter writer(zstring(target.c_str()));
    // With no entries enum_item() is never called, so the begin, end and finish calls alone must
    // replace "old\n" with zero bytes.
    ASSERT_EQ(1, write_all(writer, {}));
    EXPECT_EQ("", tree.read("out.txt"));
}

TEST(ResultFileWriter, OldFileStaysUntilTheNewOneIsCompleteAndKeepsItsMode) {
    TempTree tree;
    const std::string target = tree.file("keep.txt", "previous\n");
    ::chmod(target.c_str(), 0640);
    {
        // The inner scope destroys this writer before enum_end() or finish() is called. The two
        // checks after it thus see what the destructor leaves: the old text, and no second file in
        // the folder.
        ResultFileWriter abandoned(zstring(target.c_str()));
        abandoned.enum_begin(2);
        abandoned.enum_item(zstring("/x"));
    }
    EXPECT_EQ("previous\n", tree.read("keep.txt")) << "an unfinished save changes nothing";
    EXPECT_EQ((std::set<std::string>{"keep.txt"}), names_in(tree.root()));

    ResultFileWriter writer(zstring(target.c_str()));
    ASSERT_EQ(1, write_all(writer, {"/y"}));
    EXPECT_EQ("/y\n", tree.read("keep.txt"));
    struct stat st {};
    ASSERT_EQ(0, ::stat(target.c_str(), &st));
    // The mask 07777 drops the file type bits and keeps the permission, setuid, setgid and sticky
    // bits. chmod() ignores the umask, so exactly 0640 was on the old file and must be on its
    // replacement.
    EXPECT_EQ(0640u, st.st_mode & 07777);
}

TEST(ResultFileWriter, FailuresAreReportedAndLeaveNoPartialFile) {
    TempTree tree;
    tree.folder("a folder");
    tree.file("a folder/inside", "kept");
    // The target is a std::string because the paths are built while the table is filled, and a
    // plain pointer into such a temporary would dangle.
    struct Row {
        const char* name;
        std::string target;
    } rows[] = {
        {"folder missing", tree.path("no such folder/out.txt")},
        {"target is a folder", tree.path("a folder")},
        {"empty name", ""},
        {"name ends in a slash", tree.path("a folder/")},
    };
    // Listing the root shows that no temporary file stayed there and that "no such folder" was not
    // created. Listing "a folder" covers the rows whose target is that folder, where "inside" must
    // survive.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ResultFileWriter writer(zstring(row.target.c_str()));
        EXPECT_EQ(0, write_all(writer, {"/a", "/b"}));
        EXPECT_EQ((std::set<std::string>{"a folder"}), names_in(tree.root()));
        EXPECT_EQ((std::set<std::string>{"inside"}), names_in(tree.path("a folder")));
    }
}

// A line is the command, a blank, the prefix, a tab, the quoted entry, a blank, a tab, the suffix
// and a line feed. For "/it's" the quoting closes, adds an escaped quote and opens again, giving
// '/it'\''s', which sh joins back into one word. Every other character, a line feed included,
// stands as it is between single quotes.
TEST(ScriptLine, LayoutAndQuoting) {
    struct Row {
        const char* name;
        ScriptStrings strings;
        const char* entry;
        const char* line;
    } rows[] = {
        {"empty prefix and suffix keep their blanks and tabs",
         {"del", "", ""},
         "/a.txt",
         "del \t'/a.txt' \t\n"},
        {"prefix and suffix as typed",
         {"cp", "-p", "/backup/"},
         "/data/a.txt",
         "cp -p\t'/data/a.txt' \t/backup/\n"},
        {"single quote", {"rm", "", ""}, "/it's", "rm \t'/it'\\''s' \t\n"},
        {"shell syntax stays literal",
         {"rm", "", ""},
         "/$(x) `y` \"z\" \\n",
         "rm \t'/$(x) `y` \"z\" \\n' \t\n"},
        {"newline inside the name", {"rm", "", ""}, "/a\nb", "rm \t'/a\nb' \t\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string line;
        append_script_line(line, row.strings, zstring(row.entry));
        EXPECT_EQ(row.line, line);
    }
}

TEST(ScriptFileWriter, ScriptWritesExactBytes) {
    TempTree tree;
    const std::string target = tree.path("1 script.sh");
    ScriptFileWriter writer(zstring(target.c_str()), ScriptStrings{"del", "", ""});
    ASSERT_EQ(1, write_all(writer, {"/x/one", "/x/two"}));
    // The #! line comes once, ahead of the entries, and each entry then has its own full command
    // line.
    EXPECT_EQ("#!/bin/sh\ndel \t'/x/one' \t\ndel \t'/x/two' \t\n", tree.read("1 script.sh"));
    // Executable as saved: 0755 less the umask.
    struct stat info {};
    ASSERT_EQ(0, ::stat(target.c_str(), &info));
    // The umask can only be read by setting it, so it is set to 0 and put back at once. The script
    // was saved earlier and is not affected. With a mask of 077, for example, the expected mode is
    // 0700.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(0755u & ~mask, info.st_mode & 0777u);
}

// The generated script, run by sh, must touch exactly the listed files: no
// name can end its quoting, run a command or expand into other names.
TEST(ScriptFileWriter, ScriptRunByShActsOnExactlyTheListedNames) {
    // No name here holds a slash, because each must be a single file name under src. Unquoted, "*"
    // would expand to other names, "a b" would split in two, and the touch forms would create a
    // file named pwned.
    TempTree tree;
    const std::vector<std::string> hostile = {
        "a b",         "it's",        "$(touch pwned)", "`touch pwned`",
        "line\nbreak", "back\\slash", "double\"quote",  "semi;colon",
        "*",           "-dash",       "\xff\xfe",       "'; touch pwned; '",
    };
    // Files whose names are pieces of the hostile ones, which a wrong quoting would hit.
    const std::vector<std::string> bystanders = {"a",     "b",    "it",    "s",        "line",
                                                 "break", "back", "slash", "pwned-not"};
    std::vector<std::string> entries;
    // Each file's content repeats its own name, so a copy that ended up under a different name is
    // caught when dest is read back.
    for (const std::string& n : hostile)
        entries.push_back(tree.file("src/" + n, "bytes of " + n));
    for (const std::string& n : bystanders)
        tree.file("src/" + n, "bystander");
    // The folder must exist before the script runs, because cp is given a target that ends in a
    // slash.
    tree.folder("dest");

    const std::string script = tree.path("copy.sh");
    // The suffix goes into the script as typed, so the test puts its own quotes around the dest
    // path. The prefix "--" ends cp's options. A line reads: cp --, a tab, the quoted source, a
    // blank, a tab, the quoted dest.
    ScriptFileWriter writer(
        zstring(script.c_str()),
        ScriptStrings{"cp", "--", zstring(("'" + tree.path("dest") + "/'").c_str())});
    ASSERT_EQ(1, write_all(writer, entries));

    // Running inside src makes a stray touch or an expanded "*" act in the folder that is compared
    // below. The paths are quoted by hand, so the temporary root must not contain a single quote.
    const std::string command = "cd '" + tree.path("src") + "' && sh '" + script + "' 2>/dev/null";
    // The exit status of a script is that of its last command, so 0 proves only the last cp.
    // Failures of earlier lines show up in the checks on dest.
    ASSERT_EQ(0, std::system(command.c_str()));

    EXPECT_EQ(std::set<std::string>(hostile.begin(), hostile.end()), names_in(tree.path("dest")));
    for (const std::string& n : hostile)
        EXPECT_EQ("bytes of " + n, tree.read("dest/" + n)) << n;
    // The expected set has "pwned-not" but no "pwned", so a command that ran out of a file name
    // adds a name and breaks the comparison.
    std::set<std::string> source_names(hostile.begin(), hostile.end());
    source_names.insert(bystanders.begin(), bystanders.end());
    EXPECT_EQ(source_names, names_in(tree.path("src")))
        << "nothing created or removed in the working folder";
    EXPECT_EQ((std::set<std::string>{"copy.sh", "dest", "src"}), names_in(tree.root()));
}

TEST(ResultList, KeepsBytesAndOrderAcrossMoves) {
    ResultList shown;
    ResultList pending;
    pending.append(std::string_view("/first"));
    pending.append(zstring("/second \xff"));
    // take_all() adds the lines after those already in shown and leaves pending empty but usable,
    // which the next appends rely on.
    shown.take_all(pending);
    EXPECT_TRUE(pending.empty());
    pending.append(std::string_view(""));
    pending.append(std::string_view("/third"));
    shown.take_all(pending);
    // The empty line counts as a line of its own: two lines from each batch make four, with "" at
    // index 2.
    ASSERT_EQ(4u, shown.count());
    EXPECT_EQ("/first", shown.at(0));
    EXPECT_EQ("/second \xff", shown.at(1));
    EXPECT_EQ("", shown.at(2));
    EXPECT_STREQ("/third", shown.c_str(3));
    shown.clear();
    EXPECT_EQ(0u, shown.count());

    // Many lines and one longer than a chunk: every line keeps its place.
    ResultList big;
    const std::string long_line(200 * 1024, 'x');
    // Moves happen at i = 0, 7000, 14000, 21000 and 28000, so batches of 1 and of 7000 lines are
    // joined. The last 1999 lines are still pending after the loop and need the extra take_all().
    for (unsigned i = 0; i < 30000; ++i) {
        pending.append(i == 12345 ? long_line : "/f/" + std::to_string(i));
        if (i % 7000 == 0)
            big.take_all(pending);
    }
    big.take_all(pending);
    ASSERT_EQ(30000u, big.count());
    for (unsigned i = 0; i < big.count(); ++i)
        ASSERT_EQ(i == 12345 ? long_line : "/f/" + std::to_string(i), big.at(i)) << i;
    EXPECT_EQ(big.at(29999), big.c_str(29999));
    // Read with the chunk of the line before: in order, backwards, and at
    // random, each line is the one at(i) gives.
    std::mt19937 pick(5);
    // The test never resets this value, so it carries over from one line to the next and from one
    // reading pattern to the next.
    std::size_t chunk = 0;
    for (unsigned step = 0; step < 3 * big.count(); ++step) {
        // With 30000 lines, steps 0 to 29999 go forwards. Step 30000 gives 60000 - 1 - 30000 =
        // 29999 and step 59999 gives 0, going backwards. The remaining 30000 steps jump about, in
        // the same order on each run because the seed is fixed.
        const unsigned i = step < big.count()       ? step
                           : step < 2 * big.count() ? 2 * big.count() - 1 - step
                                                    : static_cast<unsigned>(pick() % big.count());
        ASSERT_EQ(big.at(i), big.at(i, chunk)) << i;
    }
    pending.append(std::string_view("/again"));
    EXPECT_EQ("/again", pending.at(0));
}
