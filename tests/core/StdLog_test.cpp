// SPDX-License-Identifier: MIT
#include "core/StdLog.h"

#include "tests/core/CoreTestSupport.h"
#include "tests/support/TempTree.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>
#include <string>

namespace {

constexpr std::time_t may_6_2020_070809 = 1588748889; // UTC
// Date, two spaces, time and four spaces: 8 + 2 + 8 + 4 = 22 characters. The size sums further
// down rely on that width.
const std::string stamp_text = "05/06/20  07:08:09    ";

// A temporary folder of the test's own, UTC and a clock standing still.
struct LogPlace {
    // The tree comes first because the next member's initializer asks it for its root. Members are
    // destroyed in reverse, so TMPDIR has its old value back before the tree goes.
    TempTree tree;
    ScopedEnv tmp{"TMPDIR", tree.root().c_str()};
    ScopedEnv tz{"TZ", "UTC0"};
    FixedClock clock{may_6_2020_070809};
};

} // namespace

// Only an absolute name is kept as given. A relative one loses its folder part, so "sub/run.log"
// becomes run.log in TMPDIR, while a backslash is an ordinary character of the name.
TEST(StdLogPlacement, BareNamesGoIntoTheTemporaryFolder) {
    LogPlace place;
    const std::string tmp = place.tree.root();
    struct Row {
        const char* name;
        std::string expected;
    } rows[] = {
        {"SearchLog.TXT", tmp + "/SearchLog.TXT"},
        {"sub/run.log", tmp + "/run.log"},
        {"a\\b.log", tmp + "/a\\b.log"},
        {"/var/log/exact.log", "/var/log/exact.log"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The text is copied into a string within the same expression, before the temporary StdLog
        // is destroyed.
        EXPECT_EQ(std::string(StdLog(row.name).file_name()), row.expected);
    }
    EXPECT_EQ(std::string(StdLog().file_name()), tmp + "/SearchLog.TXT");
    EXPECT_EQ(std::string(StdLogger().file_name()), tmp + "/StdLog.Log");
}

TEST(StdLogWriting, AppendsStampedLines) {
    LogPlace place;
    place.tree.file("SearchLog.TXT", "earlier\n");
    StdLog log;
    EXPECT_EQ(log.log_to_file("one"), 1);
    EXPECT_EQ(log.log_to_file("two"), 1);
    // An empty text still makes a line: the stamp and a newline.
    EXPECT_EQ(log.log_to_file(""), 1);
    EXPECT_EQ(place.tree.read("SearchLog.TXT"),
              "earlier\n" + stamp_text + "one\n" + stamp_text + "two\n" + stamp_text + "\n");
    // last_line() leaves out the newline that went into the file, so after the empty text it is
    // the bare stamp.
    EXPECT_EQ(std::string(log.last_line()), stamp_text);
    EXPECT_EQ(stamp_text.size(), 22u);

    EXPECT_EQ(std::string(log.stamp("only stamped")), stamp_text + "only stamped");
    // The argument is the log's own last line, so stamp() has to cope with a source that it is
    // about to replace. The old line, stamp included, ends up behind the new stamp.
    EXPECT_EQ(std::string(log.stamp(log.last_line())), stamp_text + stamp_text + "only stamped");
    struct stat info;
    ASSERT_EQ(stat(place.tree.path("SearchLog.TXT").c_str(), &info), 0);
    // The 8 bytes of "earlier\n", three stamps of 22, and 4 + 4 + 1 for the three texts with their
    // newlines make 83. The two stamp() calls above added nothing to the file.
    EXPECT_EQ(info.st_size, static_cast<off_t>(8 + 3 * 22 + 9));
}

TEST(StdLogWriting, LogAndLogLineEchoWhatTheyWrite) {
    LogPlace place;
    struct Row {
        const char* name;
        bool line;
        int to_file;
        const char* echo_end;
        std::string file;
    } rows[] = {
        {"log to file", false, 1, "", stamp_text + "m"},
        {"log echo only", false, 0, "", ""},
        {"log_line to file", true, 1, "\n", stamp_text + "m\n"},
        {"log_line echo only", true, 0, "\n", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The row's name doubles as the log's file name, so each row starts without a file, and
        // the echo-only rows expect to read back nothing.
        StdLogger logger(row.name);
        std::ostringstream echo;
        const char* result =
            row.line ? logger.log_line(echo, "m", row.to_file) : logger.log(echo, "m", row.to_file);
        ASSERT_NE(result, nullptr);
        // The returned text never carries the newline, even where log_line() put one into the echo
        // and the file.
        EXPECT_EQ(std::string(result), stamp_text + "m");
        EXPECT_EQ(echo.str(), stamp_text + "m" + row.echo_end);
        EXPECT_EQ(place.tree.read(row.name), row.file);
    }
}

TEST(StdLogWriting, AFileThatDoesNotOpenNeverStopsTheCaller) {
    LogPlace place;
    ASSERT_EQ(
        symlink(place.tree.file("target", "keep").c_str(), place.tree.path("link.log").c_str()), 0);
    struct Row {
        const char* name;
        std::string file;
    } rows[] = {
        {"missing folder", place.tree.path("missing/run.log")},
        {"planted link", place.tree.path("link.log")},
        {"a folder", place.tree.folder("folder.log")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StdLog log(row.file.c_str());
        // Gives last_line() a known value. A failed log_to_file() must leave it alone, whereas the
        // failing log() further down still replaces it with its own stamped text.
        log.stamp("before");
        EXPECT_EQ(log.log_to_file("lost"), 0);
        EXPECT_EQ(std::string(log.last_line()), stamp_text + "before");

        std::ostringstream echo;
        EXPECT_EQ(log.log(echo, "m", 1), nullptr);
        // The error prefix goes to the echo only; last_line() stays free of it.
        EXPECT_EQ(echo.str(), "ERROR: Cannot open LOG FILE >> " + stamp_text + "m");
        EXPECT_EQ(std::string(log.last_line()), stamp_text + "m");
        std::ostringstream line_echo;
        EXPECT_EQ(log.log_line(line_echo, "n", 1), nullptr);
        EXPECT_EQ(line_echo.str(), "ERROR: Cannot open LOG FILE >> " + stamp_text + "n\n");
    }
    // The link was refused rather than followed, so its target kept its content.
    EXPECT_EQ(place.tree.read("target"), "keep");
}

TEST(StdLogWriting, AFailedWriteIsNotReportedAsSuccess) {
    LogPlace place;
    OsCalls calls = os();
    // Only write is replaced, so the file still opens and the failure comes afterwards, as on a
    // full disk.
    calls.write = [](int, const void*, std::size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    };
    ScopedOsCalls scoped(calls);
    StdLog log;
    EXPECT_EQ(log.log_to_file("full"), 0);
    std::ostringstream echo;
    EXPECT_EQ(log.log(echo, "m", 1), nullptr);
}
