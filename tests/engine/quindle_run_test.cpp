// SPDX-License-Identifier: MIT
#include "tests/support/TempTree.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Finds the runner relative to the test binary itself, not the working directory: a test at
// /b/tests/t gives /b/tests/../app/quindle-run. Needs Linux's /proc.
std::string runner_path() {
    char self[PATH_MAX] = {};
    // readlink adds no terminator, so the length comes from n. A failed call returns -1, which
    // becomes an empty string here, and the result is then the bare "/../app/quindle-run".
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string dir = std::string(self, n > 0 ? static_cast<std::size_t>(n) : 0);
    dir = dir.substr(0, dir.rfind('/'));
    return dir + "/../app/quindle-run";
}

// What one finished program left behind. The status stays -1 only when no pipe could be made, a
// value no exit code can have, so a comparison with an expected status fails.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs quindle-run (or another program) with the arguments, the temporary
// folder set to `tmp`. `interrupt` sends Ctrl-C once the first output has come.
Outcome run(const std::vector<std::string>& args, const std::string& tmp, bool interrupt = false,
            const std::string& program = runner_path()) {
    int out_pipe[2];
    if (pipe(out_pipe) != 0)
        return {};
    // Standard error goes to a file and not to a second pipe, so the parent has a single pipe to
    // drain and the child cannot block on a full error pipe meanwhile. The file is truncated at
    // each run, so it holds the errors of that run alone.
    const std::string err_file = tmp + "/stderr.txt";
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out_pipe[1], 1);
        const int err = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(err, 2);
        close(out_pipe[0]);
        // argv points into the strings of argv_text, so argv_text must be complete before the
        // first pointer is taken: a later insert could move the strings.
        std::vector<std::string> argv_text{program};
        argv_text.insert(argv_text.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : argv_text)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        // Set after the fork, so the test process keeps its own TMPDIR.
        setenv("TMPDIR", tmp.c_str(), 1);
        execv(argv[0], argv.data());
        // Reached only if execv fails. _exit leaves the test process's exit handlers and buffered
        // output alone, which the child has inherited; 127 is the shell's code for a command that
        // could not be run.
        _exit(127);
    }
    // While the parent held this write end, read would never report the end of the output, even
    // after the child has gone.
    close(out_pipe[1]);
    Outcome outcome;
    if (interrupt) {
        // Waits without a time limit until there is output or the child closes its end. The child
        // is not yet reaped at this point, so pid still belongs to it when the signal is sent.
        pollfd p{out_pipe[0], POLLIN, 0};
        poll(&p, 1, -1);
        kill(pid, SIGINT);
    }
    char buffer[65536];
    // The output is drained before waitpid: a child that writes more than the pipe holds would
    // block in write and never exit if the parent waited first.
    for (;;) {
        const ssize_t n = read(out_pipe[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        outcome.out.append(buffer, static_cast<std::size_t>(n));
    }
    close(out_pipe[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // Follows the shell's convention for a death by signal: SIGINT is 2, so it reads as 130.
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // Read only after waitpid, when the child can no longer add to it.
    std::ifstream err(err_file);
    std::stringstream all;
    all << err.rdbuf();
    outcome.err = all.str();
    return outcome;
}

// Returns the parts that are closed by `end`; text after the last one is dropped. "a\nb\n" gives a
// and b, "a\nb" gives only a, and an empty text gives nothing. A name cut off by an interrupt is
// therefore not counted, and a missing final separator shows up as a missing entry.
std::vector<std::string> split(const std::string& text, char end) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == end) {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    return parts;
}

// Gives each test a fresh tree with two separate folders: `data` is searched, while `tmp` serves
// as TMPDIR and collects stderr.txt and SearchLog.TXT. Keeping them apart stops the files of a run
// from turning up among its own results.
class QuindleRun : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running.
        if (access(runner_path().c_str(), X_OK) != 0)
            GTEST_SKIP() << "quindle-run not built";
        tmp = tree.folder("tmp");
        data = tree.folder("data");
        // The contents serve the filters: "alpha" and "ALPHA" show that a content search ignores
        // case, "gamma" is in one file only, and the two bytes of d.txt are what --text must
        // reject.
        tree.file("data/a.h", "alpha\n");
        tree.file("data/b.c", "beta\n");
        tree.file("data/sub/c.h", "ALPHA and gamma\n");
        tree.file("data/sub/d.txt", "\xff\xfe");
    }
    TempTree tree;
    std::string tmp;
    std::string data;
};

} // namespace

// Runs the program once per row and compares exit status, errors and files. The rows expect 0 when
// something was found, 1 when a valid search found nothing, and 2 when the search could not be
// carried out as asked.
TEST_F(QuindleRun, ExitStatusAndOutput) {
    struct Row {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::vector<std::string> files; // relative to data, in any order; empty: no output
        const char* err;
    };
    // DATA and NOFILE stand for paths that are known only once the tree exists; the loop below
    // puts them in. The row with the mask *.H expects the .h files, so masks ignore case too.
    const Row rows[] = {
        {"no location", {}, 2, {}, "No search directories selected.\n"},
        {"only exclude", {"--not-in", "/x"}, 2, {}, "No INCLUDE directories selected.\n"},
        {"all files", {"--in", "DATA"}, 0, {"a.h", "b.c", "sub/c.h", "sub/d.txt"}, ""},
        {"only *.h",
         {"--in", "DATA", "--name", "*.H", "--not-name", "*"},
         0,
         {"a.h", "sub/c.h"},
         ""},
        {"exclude folder", {"--in", "DATA", "--not-in", "DATA/sub"}, 0, {"a.h", "b.c"}, ""},
        {"contains", {"--in", "DATA", "--contains", "alpha"}, 0, {"a.h", "sub/c.h"}, ""},
        {"contains and lacks",
         {"--in", "DATA", "--contains", "alpha", "--lacks", "gamma"},
         0,
         {"a.h"},
         ""},
        {"text only", {"--in", "DATA", "--text"}, 0, {"a.h", "b.c", "sub/c.h"}, ""},
        {"attributes hidden", {"--in", "DATA", "--attributes", "h"}, 1, {}, ""},
        {"since the far past",
         {"--in", "DATA", "--since", "1980-01-01 00:00:00"},
         0,
         {"a.h", "b.c", "sub/c.h", "sub/d.txt"},
         ""},
        {"before the far past", {"--in", "DATA", "--before", "1980-01-01 00:00:00"}, 1, {}, ""},
        {"nothing found", {"--in", "DATA", "--contains", "nowhere"}, 1, {}, ""},
        {"bad option", {"--bogus"}, 2, {}, "quindle-run: unknown option --bogus (see --help)\n"},
        {"missing value", {"--in"}, 2, {}, "quindle-run: --in needs a value (see --help)\n"},
        {"bad date",
         {"--in", "DATA", "--before", "yesterday"},
         2,
         {},
         "quindle-run: --before wants \"YYYY-MM-DD HH:MM:SS\", not \"yesterday\"\n"},
        {"bad attribute",
         {"--in", "DATA", "--attributes", "x"},
         2,
         {},
         "quindle-run: --attributes takes the letters r n s h a, not x\n"},
        {"unreadable search file", {"NOFILE"}, 2, {}, "Unable to read this file.\nNOFILE\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> args;
        for (const std::string& a : row.args) {
            std::string v = a;
            // Only a leading DATA is replaced, and what follows is kept: "DATA/sub" becomes the
            // data folder plus "/sub".
            if (v.rfind("DATA", 0) == 0)
                v = data + v.substr(4);
            if (v == "NOFILE")
                v = tree.path("none.sea");
            args.push_back(v);
        }
        const Outcome o = run(args, tmp);
        EXPECT_EQ(o.status, row.status);
        std::string expected_err = row.err;
        // The message names the real path, which the table cannot hold, so the text is built here.
        if (std::string(row.name) == "unreadable search file")
            expected_err = "Unable to read this file.\n" + tree.path("none.sea") + "\n";
        EXPECT_EQ(o.err, expected_err);
        std::vector<std::string> got = split(o.out, '\n');
        std::vector<std::string> want;
        for (const std::string& f : row.files)
            want.push_back(data + "/" + f);
        // Both sides are sorted because the order of the walk is not part of what this table
        // checks.
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
    }
}

// Three runs share one tmp, so their log lines pile up in a single SearchLog.TXT, which is checked
// at the end.
TEST_F(QuindleRun, NulSeparatorsCountAndWalkOrder) {
    const Outcome plain = run({"--in", data}, tmp);
    const Outcome nul = run({"--in", data, "-0"}, tmp);
    // Compared unsorted: the separator may change, the order of the files may not.
    EXPECT_EQ(split(nul.out, '\0'), split(plain.out, '\n'));
    const std::vector<std::string> files = split(plain.out, '\n');
    ASSERT_EQ(files.size(), 4u);
    // A sub-folder is walked completely where it is met: its two files are
    // next to each other.
    std::size_t first_sub = 0;
    // Bounded by the size, so that output without any sub-folder file ends in the failed assertion
    // below and not in a read past the end. With a.h, sub/c.h, sub/d.txt, b.c it stops at 1, and
    // entry 2 must then be in sub as well.
    while (first_sub < files.size() && files[first_sub].find("/sub/") == std::string::npos)
        ++first_sub;
    ASSERT_LT(first_sub + 1, files.size());
    EXPECT_NE(files[first_sub + 1].find("/sub/"), std::string::npos);
    const Outcome count = run({"--in", data, "--count"}, tmp);
    EXPECT_EQ(count.status, 0);
    EXPECT_EQ(count.out, "4\n");

    // The run log: start, one line per file, end, count line, per run.
    std::ifstream log(tmp + "/SearchLog.TXT");
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);)
        lines.push_back(line);
    // Each run logs a start line, four file lines, an end line and a count line, which makes 7,
    // and 21 for the three runs. The --count run logs its files like the others although it prints
    // only the number.
    ASSERT_EQ(lines.size(), 3u * 7);
    EXPECT_EQ(lines[6].substr(22), "Found 4 files.");
    EXPECT_EQ(lines[20].substr(22), "Found 4 files.");
}

// Saves a search, runs it from the file and compares the output with that of the same options
// given directly. The saving call itself must print nothing.
TEST_F(QuindleRun, SavedSearchRunsLikeItsOptions) {
    const std::string sea = tree.path("saved.sea");
    const Outcome saved =
        run({"--in", data, "--name", "*.h", "--not-name", "*", "--save", sea}, tmp);
    EXPECT_EQ(saved.status, 0);
    EXPECT_EQ(saved.out, "");
    const Outcome direct = run({"--in", data, "--name", "*.h", "--not-name", "*"}, tmp);
    const Outcome loaded = run({sea}, tmp);
    EXPECT_EQ(loaded.status, 0);
    // Compared as raw text, so the order must agree as well as the set of files.
    EXPECT_EQ(loaded.out, direct.out);
    // Options after the file add to it.
    const Outcome more = run({sea, "--contains", "gamma"}, tmp);
    // Only sub/c.h contains gamma, so the added option narrows the loaded search.
    EXPECT_EQ(more.out, data + "/sub/c.h\n");
}

// What --not-under and --only-name find is what find finds with -prune and
// -iname (name masks fold A-Z) on the same tree.
TEST_F(QuindleRun, NotUnderAndOnlyNameAgreeWithFind) {
    // The names are chosen to catch near misses: X differs from x only in case and must survive
    // the exclusion of x, y/x has the same name at another depth, four.H needs case folding, and
    // README has no extension.
    for (const char* f :
         {"x/one.h", "x/deep/two.h", "X/three.h", "y/four.H", "y/five.c", "y/x/six.h", "y/README"})
        tree.file(std::string("data/") + f, "text\n");
    const std::string find = "/usr/bin/find";
    if (access(find.c_str(), X_OK) != 0)
        GTEST_SKIP() << "no find";
    // The two programs may walk the folders in different orders, so only the sets of lines are
    // compared.
    const auto sorted = [](const std::string& out) {
        std::vector<std::string> lines = split(out, '\n');
        std::sort(lines.begin(), lines.end());
        return lines;
    };
    const struct {
        const char* name;
        std::vector<std::string> ours;
        std::vector<std::string> theirs;
    } rows[] = {
        {"not under a folder",
         {"--in", data, "--not-under", data + "/x"},
         {data, "-path", data + "/x", "-prune", "-o", "-type", "f", "-print"}},
        {"not under two folders, one given with a trailing slash",
         {"--in", data, "--not-under", data + "/x/", "--not-under", data + "/y/x"},
         {data, "(", "-path", data + "/x", "-o", "-path", data + "/y/x", ")", "-prune", "-o",
          "-type", "f", "-print"}},
        {"only one mask",
         {"--in", data, "--only-name", "*.h"},
         {data, "-type", "f", "-iname", "*.h"}},
        {"only two masks",
         {"--in", data, "--only-name", "*.c", "--only-name", "READ*"},
         {data, "-type", "f", "(", "-iname", "*.c", "-o", "-iname", "READ*", ")"}},
        {"only names and not under",
         {"--in", data, "--only-name", "*.h", "--not-under", data + "/y"},
         {data, "-path", data + "/y", "-prune", "-o", "-type", "f", "-iname", "*.h", "-print"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Outcome ours = run(row.ours, tmp);
        const Outcome theirs = run(row.theirs, tmp, false, find);
        EXPECT_EQ(theirs.status, 0);
        EXPECT_EQ(ours.status, 0) << ours.err;
        EXPECT_EQ(sorted(ours.out), sorted(theirs.out));
        // Two empty lists would agree without proving anything, so each row must match at least
        // one file.
        EXPECT_FALSE(theirs.out.empty());
    }
    // The reject-all mask stays last when more masks follow, and the search
    // file keeps the folder as an exclude location too.
    const std::string sea = tree.path("only.sea");
    // --not-name comes before --only-name here, so the saved file has to keep both the single
    // rejection and the mask that follows it.
    ASSERT_EQ(run({"--in", data, "--not-name", "six.h", "--only-name", "*.h", "--not-under",
                   data + "/x", "--save", sea},
                  tmp)
                  .status,
              0);
    const Outcome loaded = run({sea}, tmp);
    // Of the .h files, x/one.h and x/deep/two.h drop out by folder and y/x/six.h by name; these
    // four remain.
    EXPECT_EQ(sorted(loaded.out), sorted(data + "/a.h\n" + data + "/sub/c.h\n" + data +
                                         "/X/three.h\n" + data + "/y/four.H\n"));
    const std::string bytes = tree.read("only.sea");
    // The folder is stored as a four-byte status of 1, its length in decimal, a space and the
    // path. The explicit length of 4 is needed because the literal contains zero bytes.
    EXPECT_NE(bytes.find(std::string("\x01\0\0\0", 4) + std::to_string((data + "/x").size()) + " " +
                         data + "/x"),
              std::string::npos);
    EXPECT_NE(bytes.find("QXT1"), std::string::npos);
}

// A search file written byte by byte from the layout, with the content-scan
// switch off (as "DETECT all files" leaves it) and "SELECT by contents ..."
// in use: the contents are searched all the same.
TEST_F(QuindleRun, ContentsAreSearchedWhateverTheStoredSwitch) {
    // Texts in the search file carry their length in front: "gamma" is written as "5 gamma".
    const auto counted = [](const std::string& text) {
        return std::to_string(text.size()) + " " + text;
    };
    // Built with a length, since a string made from the bare literal would end at its first zero
    // byte.
    const std::string raw0("\0\0\0\0", 4);
    const std::string contents_entry =
        std::string("SELECT by contents ...") + std::string(16, ' ') + "\t\t\tver_1\t4";
    const std::string bytes =
        std::string("\xFE\x6E\x41\x55\x7A\xFF") + counted("Morlin") + counted("Quindle") +
        std::string("\0\0\0\0\0\0\xF0\x3F", 8) + "1 " + counted(contents_entry) + raw0 +
        " 0 0 0 0 0 0 " + counted(".+++++++++") + counted("..........") + counted("..........") +
        "1 " + std::string("\x01\0\0\0", 4) + std::string(4, '\0') + counted("gamma") + "1 " +
        raw0 + counted(data) + "0 ";
    const std::string sea = tree.file("switch-off.sea", bytes);
    const Outcome o = run({sea}, tmp);
    EXPECT_EQ(o.status, 0) << o.err;
    // Only sub/c.h contains gamma, so a run that ignored the contents could not single it out.
    EXPECT_EQ(o.out, data + "/sub/c.h\n");
}

// As a user without the rights (the tests run as root, for whom nothing is
// locked): what cannot be searched is named on standard error with the
// system's reason, the files found are still printed, and the exit is 2.
TEST_F(QuindleRun, WhatCannotBeSearchedIsReportedAndExits2) {
    const std::string setpriv = "/usr/bin/setpriv";
    if (geteuid() != 0 || access(setpriv.c_str(), X_OK) != 0)
        GTEST_SKIP() << "needs root and setpriv to run as nobody";
    tree.file("data/locked/inside.txt", "x\n");
    tree.file("data/secret.txt", "x\n");
    // Without any permission bits the folder cannot be listed and the file cannot be opened by the
    // other user, which gives two different kinds of failure.
    ASSERT_EQ(chmod(tree.path("data/locked").c_str(), 0), 0);
    ASSERT_EQ(chmod(tree.path("data/secret.txt").c_str(), 0), 0);
    // The other user must be able to enter and list these folders whatever mode they were created
    // with; otherwise the search would fail earlier than intended.
    for (const std::string& open : {tree.root(), data, data + "/sub"})
        ASSERT_EQ(chmod(open.c_str(), 0755), 0);
    // The folders above the tree (the test's own temporary folder) let the
    // user pass through for the length of the test.
    struct Passable {
        // Holds only the folders whose mode was really changed, each with its former permission
        // bits, so that the destructor restores exactly those.
        std::vector<std::pair<std::string, mode_t>> changed;
        explicit Passable(std::string path) {
            // Climbs from the tree towards the root: for /tmp/a/b it visits /tmp/a and /tmp, then
            // stops, because the last slash is at position 0. The starting path itself is not
            // touched.
            for (std::size_t cut; (cut = path.rfind('/')) != 0 && cut != std::string::npos;) {
                path.resize(cut);
                struct stat info;
                if (stat(path.c_str(), &info) == 0 && !(info.st_mode & S_IXOTH) &&
                    chmod(path.c_str(), (info.st_mode & 07777) | S_IXOTH) == 0)
                    changed.emplace_back(path, info.st_mode & 07777);
            }
        }
        // As a destructor it also runs when a failed assertion or a skip leaves the test early.
        ~Passable() {
            for (const auto& [path, mode] : changed)
                chmod(path.c_str(), mode);
        }
    } passable(tree.root());
    // The run log is written to tmp after the change of user, so that user must own the folder.
    // stderr.txt is no problem, as run() opens it before setpriv starts.
    ASSERT_EQ(chown(tmp.c_str(), 65534, 65534), 0);
    if (access(runner_path().c_str(), X_OK) != 0)
        GTEST_SKIP();
    // Runs the program through setpriv with user and group 65534 and without root's supplementary
    // groups. The "--" ends setpriv's own options, so those that follow reach the runner.
    const auto as_nobody = [&](std::vector<std::string> args) {
        std::vector<std::string> all = {"--reuid=65534", "--regid=65534", "--clear-groups", "--",
                                        runner_path()};
        all.insert(all.end(), args.begin(), args.end());
        return run(all, tmp, false, setpriv);
    };
    // Combines three failures in one run, a locked folder, an unreadable file and a missing
    // location, to show that none of them stops the rest of the search.
    const Outcome o = as_nobody({"--in", data, "--in", tree.path("missing"), "--text"});
    EXPECT_EQ(o.status, 2);
    std::vector<std::string> found = split(o.out, '\n');
    std::sort(found.begin(), found.end());
    // The unreadable file counts as text, as the filter says.
    EXPECT_EQ(found, (std::vector<std::string>{data + "/a.h", data + "/b.c", data + "/secret.txt",
                                               data + "/sub/c.h"}));
    // Sorted, the messages for the data folder come before the one for "missing", which is the
    // order of the expected list.
    std::vector<std::string> errors = split(o.err, '\n');
    std::sort(errors.begin(), errors.end());
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "quindle-run: " + data + "/locked: Permission denied",
                          "quindle-run: " + data + "/secret.txt: Permission denied",
                          "quindle-run: " + tree.path("missing") + ": No such file or directory",
                      }));
    // A root that is a file.
    const Outcome file_root = as_nobody({"--in", data + "/a.h"});
    EXPECT_EQ(file_root.status, 2);
    EXPECT_EQ(file_root.err, "quindle-run: " + data + "/a.h: Not a directory\n");
    EXPECT_EQ(file_root.out, "");
}

TEST_F(QuindleRun, CtrlCStopsTheRunAndExits130) {
    // More output than a pipe holds: the runner is still at work when the
    // first bytes can be read, and Ctrl-C comes while it runs.
    for (int i = 0; i < 12000; ++i)
        tree.file("data/many/a-long-enough-file-name-" + std::to_string(i), "");
    // The last argument makes run() send SIGINT as soon as output can be read.
    const Outcome o = run({"--in", data}, tmp, true);
    EXPECT_EQ(o.status, 130);
    // A complete run would list 12004 files, the 12000 made here and the four of the fixture;
    // fewer whole lines show that the walk was cut short.
    EXPECT_LT(split(o.out, '\n').size(), 12004u);
}
