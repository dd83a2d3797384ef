// SPDX-License-Identifier: MIT
// quindle-run as its users meet it: exit status, standard output and standard
// error of the real program, started with an environment of its own (HOME,
// XDG folders and TMPDIR inside the test's tree, TZ=UTC).
#include "search/NarrowingFilters.h"
#include "search/SearchDefinition.h"
#include "search/TermOptions.h"
#include "tests/support/TempTree.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Finds the program by the test binary's own place, so the folder the tests are started from does
// not matter. For a test at /b/tests/t the result is /b/tests/../app/quindle-run: the build must
// keep the two programs in sibling folders, and SetUp skips the tests when nothing executable is
// there.
std::string runner_path() {
    char self[PATH_MAX] = {};
    // readlink writes no terminating NUL, so the string is built from the returned length. A
    // failure returns -1 and leaves an empty string; the path then becomes "/../app/quindle-run",
    // which the access check in SetUp looks at like another.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string dir = std::string(self, n > 0 ? static_cast<std::size_t>(n) : 0);
    dir = dir.substr(0, dir.rfind('/'));
    return dir + "/../app/quindle-run";
}

// Where the program's standard output goes.
enum class Out { pipe, full, closed, fifo, terminal };

// How Runner::run starts a process. The defaults mean a pipe for standard output, the tree's root
// as current folder, no limit and a file for standard error, so a test sets just the field it is
// about. With Out::terminal the same path in stderr_terminal serves both streams and must
// therefore be filled in.
struct Launch {
    Out out = Out::pipe;
    std::string cwd;             // empty: the tree's root
    long file_size_limit = -1;   // RLIMIT_FSIZE in bytes, -1: none
    int signal_after_full = 0;   // with Out::fifo: sent once the pipe is full
    std::string stderr_terminal; // a terminal's path for standard error
    bool remove_cwd = false;     // the current folder is removed before the start
    // XDG_DATA_DIRS: the tests' own small MIME database unless said.
    std::string data_dirs = QUINDLE_TEST_DATA "/mime";
};

// The folder may be written with DATA or TREE when the launch sits in a Row: check_rows fills cwd
// in before the start.
Launch cwd_at(const std::string& folder) {
    Launch setup;
    setup.cwd = folder;
    return setup;
}

// out stays empty unless standard output was a pipe, and err stays empty when standard error went
// to a terminal. A status of -1 means that no pipe could be made or that wait_child gave up on the
// process.
struct Outcome {
    int status = -1; // the exit status, or 128 + the signal that ended it
    std::string out;
    std::string err;
};

// Reads until the end of the stream, which a pipe reports once the last write end is closed. The
// caller must therefore have closed its own copy of the write end first, or this call would wait
// for itself.
std::string read_fd(int fd) {
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        // A signal that arrives during the read is no end of the data. Other errors do end the
        // loop and give back what was read up to then.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

// Waits for the child up to a generous limit (the test must end even if the
// program does not); a child still there is killed and reported as -1.
int wait_child(pid_t pid) {
    // 2000 turns of 10 ms make the limit about 20 seconds. A blocking waitpid would need no
    // polling but could not give up.
    for (int i = 0; i < 2000; ++i) {
        int status = 0;
        // With WNOHANG the call returns 0 while the child still runs, so just a return of its own
        // pid carries a status. The sum 128 + signal follows the shell's habit: a child ended by
        // SIGINT (2) gives 130, one ended by SIGTERM (15) gives 143.
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // SIGKILL cannot be caught or ignored, so the blocking waitpid after it returns, and it also
    // reaps the child; without it a zombie would stay until the test program ends.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

// Starts quindle-run with `args`, its standard output a pipe whose read end
// comes back in `out` (SIGPIPE at its default, whatever the test inherits).
pid_t start_into_pipe(const std::vector<std::string>& args, int& out) {
    // Made before the fork: the child of a process with threads only execs.
    const std::string program = runner_path();
    // The pointers reach into args, which outlives the fork. execv takes pointers to non-const
    // char for historical reasons and does not write through them, hence the casts; the list must
    // end with a null pointer.
    std::vector<char*> argv{const_cast<char*>("quindle-run")};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int ends[2];
    if (pipe(ends) != 0)
        return -1;
    // Unlike Runner::run, this way of starting hands the test's own environment and current folder
    // on to the program, and leaves standard error where the test has it.
    const pid_t pid = fork();
    if (pid == 0) {
        // An ignored signal stays ignored across exec. If the test process was started with
        // SIGPIPE ignored, a write into the closed pipe would merely fail with EPIPE, and a run
        // expected to end by SIGPIPE would not.
        signal(SIGPIPE, SIG_DFL);
        dup2(ends[1], 1);
        // The child must not keep the read end. As long as some process holds it the pipe has a
        // reader, so the parent's close would neither raise SIGPIPE nor show up as a hang-up in
        // the child.
        close(ends[0]);
        execv(program.c_str(), argv.data());
        // Reached when execv failed. _exit leaves without running the exit handlers and stream
        // flushes the child copied from the test program, and 127 is what a shell reports for a
        // command it cannot start.
        _exit(127);
    }
    // After this the child holds the last write end, so the read in the test sees the end of the
    // stream when the program ends. The caller owns the read end in `out` and closes it.
    close(ends[1]);
    out = ends[0];
    return pid;
}

// Starts programs inside one test's tree and collects what they leave. It holds a reference to the
// tree, which must outlive it, and keeps nothing between runs except the files the runs themselves
// write there.
class Runner {
public:
    // The environment of run() also names data-home, which is not created here: a run with
    // XDG_DATA_DIRS pointing nowhere then finds no MIME database in either place.
    explicit Runner(TempTree& tree) : tree_(tree) {
        for (const char* f : {"home", "state", "config", "tmp"})
            tree_.folder(f);
    }

    // Forks, sets the streams, folder and limits up in the child, starts the program there, and in
    // the parent reads the output before waiting. `program` can be another executable: the
    // comparison tests pass find with the same setup, and one test passes setpriv to start
    // quindle-run as another user.
    Outcome run(const std::vector<std::string>& args, const Launch& setup = {},
                const std::string& program = runner_path()) {
        // Standard error goes to a file and not to a second pipe. The parent reads one pipe to its
        // end first; a child that filled another pipe in the meantime would block, and both sides
        // would wait for each other.
        const std::string err_file = tree_.path("tmp/stderr.txt");
        int out_pipe[2] = {-1, -1};
        if (setup.out == Out::pipe && pipe(out_pipe) != 0)
            return {};
        int fifo_reader = -1;
        const std::string fifo = tree_.path("tmp/fifo");
        // Opening a FIFO for writing blocks until it has a reader. The parent therefore opens the
        // read end before the fork, and with O_NONBLOCK, since opening for reading would otherwise
        // wait for a writer in turn. An old FIFO of an earlier run is removed first.
        if (setup.out == Out::fifo) {
            unlink(fifo.c_str());
            mkfifo(fifo.c_str(), 0600);
            // The reader is there, and reads nothing.
            fifo_reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        }
        // execve gets this list and nothing else, so no variable of the developer's own session
        // changes a result. LC_ALL=C keeps the system's error texts in the English the rows
        // expect, and TZ=UTC makes fixture_time read as 12:00:00 both in output and in date
        // options.
        std::vector<std::string> env_text = {"HOME=" + tree_.path("home"),
                                             "XDG_STATE_HOME=" + tree_.path("state"),
                                             "XDG_CONFIG_HOME=" + tree_.path("config"),
                                             "TMPDIR=" + tree_.path("tmp"),
                                             "XDG_DATA_HOME=" + tree_.path("data-home"),
                                             "XDG_DATA_DIRS=" + setup.data_dirs,
                                             "TZ=UTC",
                                             "LC_ALL=C"};
        const pid_t pid = fork();
        if (pid == 0) {
            // Standard error first: a closed standard output must stay closed.
            const int err = setup.stderr_terminal.empty()
                                ? open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)
                                : open(setup.stderr_terminal.c_str(), O_RDWR);
            // From here on messages of the child land where the test looks for them.
            dup2(err, 2);
            close(err);
            if (setup.out == Out::pipe) {
                // After the dup2 both original descriptors are closed, so standard output is the
                // child's single hold on the pipe and the parent sees its end when the program
                // ends.
                dup2(out_pipe[1], 1);
                close(out_pipe[0]);
                close(out_pipe[1]);
            } else if (setup.out == Out::full) {
                // Linux fails a write to /dev/full with ENOSPC, which is how the rows get "No
                // space left on device" without filling a disk.
                dup2(open("/dev/full", O_WRONLY), 1);
            } else if (setup.out == Out::closed) {
                // Leaves descriptor 1 free at the start of the program. The next file it opens
                // would get the lowest free number, which is 1, and results could land in that
                // file; the run log test checks that they do not.
                close(1);
            } else if (setup.out == Out::terminal) {
                dup2(open(setup.stderr_terminal.c_str(), O_RDWR), 1);
            } else {
                dup2(open(fifo.c_str(), O_WRONLY), 1);
            }
            // 126 and 127 mark failures of this setup, outside the 0, 1 and 2 the tests expect
            // from quindle-run, so a broken launch shows as a wrong status and not as a result.
            if (chdir((setup.cwd.empty() ? tree_.root() : setup.cwd).c_str()) != 0)
                _exit(126);
            // The order matters: the child enters the folder first and then removes it, so it runs
            // in a folder that no longer has a name and getcwd fails with ENOENT. rmdir takes
            // empty folders only, so the test must hand over a fresh one for each such run.
            if (setup.remove_cwd && rmdir(setup.cwd.c_str()) != 0)
                _exit(126);
            // A write past RLIMIT_FSIZE raises SIGXFSZ, which ends a process by default; where
            // that signal is ignored the write fails with EFBIG instead. The tests expect exit
            // status 2 and the text "File too large", so the program has to live through the
            // signal. Soft and hard limit are the same, so it cannot raise the limit again.
            if (setup.file_size_limit >= 0) {
                const rlimit limit{static_cast<rlim_t>(setup.file_size_limit),
                                   static_cast<rlim_t>(setup.file_size_limit)};
                setrlimit(RLIMIT_FSIZE, &limit);
            }
            // The strings are complete before pointers to them are collected: a push_back into
            // argv_text after that could move them and leave argv dangling. The program's path
            // doubles as argv[0].
            std::vector<std::string> argv_text{program};
            argv_text.insert(argv_text.end(), args.begin(), args.end());
            std::vector<char*> argv;
            for (std::string& a : argv_text)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            std::vector<char*> envp;
            for (std::string& e : env_text)
                envp.push_back(e.data());
            envp.push_back(nullptr);
            // execve does not search PATH, so `program` has to be a path and not a bare name.
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        Outcome outcome;
        if (setup.out == Out::pipe) {
            // The parent's copy of the write end has to go before the read, or read_fd would never
            // see the end. Reading comes before waiting because a child with more output than the
            // pipe holds cannot end until somebody empties it.
            close(out_pipe[1]);
            outcome.out = read_fd(out_pipe[0]);
            close(out_pipe[0]);
        }
        if (setup.out == Out::fifo) {
            // Full once the writer is blocked: the pipe then holds 64 KiB.
            for (int i = 0; i < 1000; ++i) {
                int held = 0;
                // FIONREAD tells how many bytes lie unread in the FIFO without taking any out. The
                // loop waits up to 1000 times 10 ms, about 10 seconds, and then goes on even if
                // the mark was not reached; the signal is sent in both cases.
                ioctl(fifo_reader, FIONREAD, &held);
                if (held >= 65536)
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            if (setup.signal_after_full)
                kill(pid, setup.signal_after_full);
        }
        // Standard error is read after this wait, when the file can no longer grow.
        outcome.status = wait_child(pid);
        // The read end stays open until the child has ended. Closed earlier, it would end the
        // blocked writer by SIGPIPE, and the test could not see whether the signal it sent did the
        // work.
        if (fifo_reader >= 0)
            close(fifo_reader);
        // With a terminal there is no file of this run to read: the bytes are fetched through
        // Terminal::shown_bytes, and a stderr.txt left by an earlier run must not be taken for
        // this one's.
        if (setup.stderr_terminal.empty()) {
            std::ifstream err(err_file);
            std::stringstream all;
            all << err.rdbuf();
            outcome.err = all.str();
        }
        return outcome;
    }

private:
    TempTree& tree_;
};

// The search goes on behind the inserted text, so a replacement that contains `from` is not
// replaced again: "-" to "\-" turns "a-b" into "a\-b" and stops. `from` must not be empty, since
// an empty text is found at every position.
std::string replace_all(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// `end` closes a part and does not separate two: "a\nb\n" gives "a" and "b", an empty text gives
// no part, and "a\n\n" gives "a" and an empty part.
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
    // A last part without its end is marked, so "a\nb" gives "a" and "b<no line end>". A missing
    // final newline thus fails a comparison instead of passing unseen.
    if (!part.empty())
        parts.push_back(part + "<no line end>");
    return parts;
}

// Compares outputs as lists in which order does not count but repetition does: a file printed
// twice gives one line too many. The mark for a missing line end survives the sorting.
std::vector<std::string> sorted_lines(const std::string& text) {
    std::vector<std::string> lines = split(text, '\n');
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Times in a run vary; the rest of a line does not.
std::string without_times(const std::string& text) {
    // The expressions are static because building a std::regex is slow and this runs for each row.
    // They turn "elapsed_seconds":0.013 into "elapsed_seconds":E, and the ", 0.01 s" that ends a
    // statistics line into ", E s"; the newline in the second pattern ties it to the line's end.
    static const std::regex elapsed("\"elapsed_seconds\":[0-9.]+");
    static const std::regex seconds(", [0-9.]+ s\n");
    return std::regex_replace(std::regex_replace(text, elapsed, "\"elapsed_seconds\":E"), seconds,
                              ", E s\n");
}

// getline also returns a last line that lacks its newline, so this list cannot show whether the
// file ends cleanly; the test that cares looks at the last byte itself. A file that cannot be
// opened gives an empty list.
std::vector<std::string> log_lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Lists hidden names too, so a temporary file whose name starts with a dot would be noticed. The
// order is whatever readdir gives, and a folder that cannot be opened looks like an empty one.
std::vector<std::string> folder_entries(const std::string& path) {
    std::vector<std::string> names;
    if (DIR* d = opendir(path.c_str())) {
        while (dirent* e = readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names.push_back(e->d_name);
        closedir(d);
    }
    return names;
}

// 2024-06-01 12:00:00 UTC, the last-write time of every file of the fixture.
constexpr std::time_t fixture_time = 1717243200;

// These small functions give a Row its Launch as one expression inside the initializer list.
Launch out_to(Out out) {
    Launch s;
    s.out = out;
    return s;
}
Launch in_folder(const std::string& cwd) {
    Launch s;
    s.cwd = cwd;
    return s;
}
// The folder must exist and be empty when the row runs, as the child enters it and then removes
// it. Two rows cannot share one folder: the first would leave nothing for the second to enter.
Launch in_removed_folder(const std::string& cwd) {
    Launch s;
    s.cwd = cwd;
    s.remove_cwd = true;
    return s;
}
Launch size_limit(long bytes) {
    Launch s;
    s.file_size_limit = bytes;
    return s;
}

// Gives a test a fresh tree with four files under data, three broken search files and one good one
// beside it, and a Runner bound to that tree. The setup is repeated for each test, so a test may
// add, chmod or overwrite files freely.
class QuindleRun : public ::testing::Test {
public:
    void SetUp() override {
        // GTEST_SKIP in SetUp keeps the test's body from running, so a build without the program
        // reports skipped tests and not a list of failures.
        if (access(runner_path().c_str(), X_OK) != 0)
            GTEST_SKIP() << "quindle-run not built";
        data = tree.folder("data");
        // The contents are chosen for the searches. "alpha" occurs in two cases, "gamma" just in
        // sub/c.h, and d.txt holds two bytes that cannot occur in UTF-8. The lengths show up again
        // as sizes in the JSON rows: 6 bytes for a.h, 16 for c.h.
        for (const auto& [name, bytes] :
             std::vector<std::pair<std::string, std::string>>{{"data/a.h", "alpha\n"},
                                                              {"data/b.c", "beta\n"},
                                                              {"data/sub/c.h", "ALPHA and gamma\n"},
                                                              {"data/sub/d.txt", "\xff\xfe"}}) {
            tree.file(name, bytes);
            // One common time for the four files lets the date rows expect all of them or none.
            tree.set_mtime(name, fixture_time);
        }
        // One search file for each of three messages: an empty file, a text without the signature,
        // and a file that starts properly and breaks off.
        tree.file("empty.sea", "");
        tree.file("text.sea", "not a search file\n");
        // The explicit length 6 counts the signature's bytes. After it come texts written as
        // length, space and bytes; the second one announces 7 bytes and just 4 follow, so the file
        // is recognised but cut short.
        tree.file("cut.sea", std::string("\xFE\x6E\x41\x55\x7A\xFF", 6) + "6 Morlin7 Quin");
        // The name begins with a dash on purpose, for the tests of "--" and of bundled short
        // options. It is saved through its full path, which starts with a slash and so is not
        // taken for an option. The stored search takes b.c alone.
        ASSERT_EQ(runner
                      .run({"--in", data, "--name", "b.c", "--not-name", "*", "--save",
                            tree.path("-s.sea")})
                      .status,
                  0);
    }

    // DATA and TREE in a text stand for the data folder and the tree's root.
    std::string fill(const std::string& text) const {
        // Both words are replaced wherever they stand, also inside longer words, so a row must not
        // use DATA or TREE in capitals for something else.
        return replace_all(replace_all(text, "DATA", data), "TREE", tree.root());
    }

    // The order of these members matters: members are built from top to bottom, and runner takes a
    // reference to tree and creates folders in it from its constructor, before SetUp runs.
    TempTree tree;
    Runner runner{tree};
    std::string data;
};

// One command line and all that it must leave behind. `setup` comes last and has a default, so
// most rows end with the expected standard error.
struct Row {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string out; // compared line by line in any order (the walk's order is its own)
    std::string err; // compared exactly
    Launch setup = {};
};

// Runs the rows in their order, so a row may use a search file that an earlier row saved. The
// checks are EXPECT and not ASSERT, so one failing row does not hide the ones after it, and
// SCOPED_TRACE puts the row's name in each message.
void check_rows(QuindleRun& test, Runner& runner, const std::vector<Row>& rows,
                bool out_prefix_only = false) {
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> args;
        for (const std::string& a : row.args)
            args.push_back(test.fill(a));
        Launch setup = row.setup;
        // The folder of the launch gets the same placeholders as the arguments; it is filled in on
        // a copy, as the rows are const.
        setup.cwd = test.fill(setup.cwd);
        const Outcome o = runner.run(args, setup);
        EXPECT_EQ(o.status, row.status);
        // In prefix mode the start of the output is compared as it stands, without sorting and
        // without filling placeholders, so such rows must not use DATA or TREE in the expected
        // output.
        if (out_prefix_only)
            EXPECT_EQ(o.out.substr(0, row.out.size()), row.out);
        else
            EXPECT_EQ(sorted_lines(without_times(o.out)), sorted_lines(test.fill(row.out)));
        EXPECT_EQ(without_times(o.err), test.fill(row.err));
    }
}

} // namespace

// Each of these failed silently, or with a message that named neither the
// program nor the reason, or printed paths as typed.
TEST_F(QuindleRun, FaultsAreReportedAndPathsNormal) {
    // The complete result for the fixture. Rows that spell the folder in different ways, as ".",
    // "../data" or with doubled slashes, expect this same text, which pins that printed paths are
    // normalised.
    const std::string all = "DATA/a.h\nDATA/b.c\nDATA/sub/c.h\nDATA/sub/d.txt\n";
    // Exit status 0 means files were found, 1 none, 2 a fault. The date rows rest on the files'
    // time, 12:00:00 UTC: --before 12:00:00 takes them and 11:59:59Z does not, so the limit is
    // inclusive; 14:00+02:00 is 12:00 UTC, so --since takes them; a date alone means midnight, so
    // --before 2024-06-01 finds nothing and exits 1.
    const std::vector<Row> rows = {
        {"write error",
         {"--in", "DATA"},
         2,
         "",
         "quindle-run: standard output: No space left on device\n",
         out_to(Out::full)},
        {"write error of --help",
         {"--help"},
         2,
         "",
         "quindle-run: standard output: No space left on device\n",
         out_to(Out::full)},
        {"standard output closed",
         {"--in", "DATA"},
         2,
         "",
         "quindle-run: standard output: Bad file descriptor\n",
         out_to(Out::closed)},
        {"no terminal: no progress, no statistics", {"--in", "DATA"}, 0, all, ""},
        {"--in .", {"--in", "."}, 0, all, "", in_folder("DATA")},
        {"--in ../data", {"--in", "../data"}, 0, all, "", in_folder("TREE/tmp")},
        {"--in //x/", {"--in", "/" + std::string("/TREE//data/")}, 0, all, ""},
        {"--in x/sub/..", {"--in", "DATA/sub/.."}, 0, all, ""},
        {"--in . in a removed folder",
         {"--in", "."},
         2,
         "",
         "quindle-run: --in \".\": the current folder cannot be told (No such file or "
         "directory)\n",
         in_removed_folder("TREE/tmp/gone")},
        {"no folder in a removed folder",
         {"--name", "*.h"},
         2,
         "",
         "quindle-run: no folder given, and the current folder cannot be told (No such file or "
         "directory); name one (see --help)\n",
         in_removed_folder("TREE/tmp/gone too")},
        {"impossible date",
         {"--in", "DATA", "--since", "2024-02-31 00:00:00"},
         2,
         "",
         "quindle-run: --since \"2024-02-31 00:00:00\": no such date or time\n"},
        {"no 29 February in 2023",
         {"--in", "DATA", "--since", "2023-02-29"},
         2,
         "",
         "quindle-run: --since \"2023-02-29\": no such date or time\n"},
        {"month 13",
         {"--in", "DATA", "--before", "2024-13-01"},
         2,
         "",
         "quindle-run: --before \"2024-13-01\": no such date or time\n"},
        {"not a date",
         {"--in", "DATA", "--before", "yesterday"},
         2,
         "",
         "quindle-run: --before \"yesterday\": not a moment of the form YYYY-MM-DD, "
         "YYYY-MM-DD HH:MM[:SS] or YYYY-MM-DDTHH:MM[:SS][Z|+HH:MM]\n"},
        {"a date alone is midnight", {"--in", "DATA", "--before", "2024-06-01"}, 1, "", ""},
        {"29 February 2024", {"--in", "DATA", "--since", "2024-02-29"}, 0, all, ""},
        {"ISO with T", {"--in", "DATA", "--before", "2024-06-01T12:00:00"}, 0, all, ""},
        {"ISO with Z", {"--in", "DATA", "--before", "2024-06-01T11:59:59Z"}, 1, "", ""},
        {"ISO with an offset", {"--in", "DATA", "--since", "2024-06-01T14:00+02:00"}, 0, all, ""},
        {"a folder operand is searched as --in", {"DATA"}, 0, all, ""},
        {"missing search file",
         {"TREE/none.sea"},
         2,
         "",
         "quindle-run: TREE/none.sea: No such file or directory\n"},
        {"empty search file",
         {"empty.sea"},
         2,
         "",
         "quindle-run: empty.sea: empty file, not a search file\n"},
        {"another file", {"text.sea"}, 2, "", "quindle-run: text.sea: not a Quindle search file\n"},
        {"damaged search file",
         {"cut.sea"},
         2,
         "",
         "quindle-run: cut.sea: damaged search file (cut short or not of this program)\n"},
        {"no folder: the current one is searched", {}, 0, all, "", cwd_at("DATA")},
        // The limit holds standard error too: it leaves room for the message
        // whatever the length of the temporary folder's path.
        {"--save past ulimit -f",
         {"--in", "DATA", "--contains", std::string(8000, 'x'), "--save", "TREE/tmp/big/s.sea"},
         2,
         "",
         "quindle-run: TREE/tmp/big/s.sea: File too large\n",
         size_limit(4096)},
    };
    // Made before the rows run: the failed save needs its target folder, and the two
    // removed-folder rows need one each, as the child deletes it. The 8000 letters of the saved
    // term push the search file past the limit of 4096 bytes.
    tree.folder("tmp/big");
    tree.folder("tmp/gone");
    tree.folder("tmp/gone too");
    check_rows(*this, runner, rows);
    // The failed save left nothing behind, not even its temporary file.
    EXPECT_EQ(folder_entries(tree.path("tmp/big")), std::vector<std::string>{});
}

TEST_F(QuindleRun, ConventionsOfFindFdAndRipgrep) {
    // The version comes in as a macro of the build, so the row follows the program's version
    // without an edit here.
    const std::string version = std::string("quindle-run ") + QUINDLE_VERSION + "\n";
    const std::string a_h = "DATA/a.h\n";
    // "-0j2" is the flag -0 followed by -j with the rest of the word as its value. "--only-n" and
    // "--not-n" each fit one option, "--no" fits several and is refused. In the JSON rows the
    // summary adds up: 2 qualified and 2 rejected are the fixture's 4 files, and the 2 folders are
    // data and data/sub.
    const std::vector<Row> rows = {
        {"-V", {"-V"}, 0, version, ""},
        {"--version", {"--version"}, 0, version, ""},
        {"--opt=value", {"--in=DATA", "--name=a.h", "--not-name=*"}, 0, a_h, ""},
        {"a unique prefix", {"--in", "DATA", "--only-n", "a.h", "--not-n", "*"}, 0, a_h, ""},
        {"bundled short options",
         {"-0j2", "--in", "DATA", "--name", "a.h", "--not-name", "*"},
         0,
         std::string("DATA/a.h") + '\0',
         ""},
        {"-- before a file named -s.sea", {"--", "-s.sea"}, 0, "DATA/b.c\n", ""},
        // -s is --case-sensitive, so the "." after it is the unknown option.
        {"-s.sea without --", {"-s.sea"}, 2, "", "quindle-run: -.: unknown option (see --help)\n"},
        {"options after the search file add to it",
         {"--in", "DATA/sub", "--", "-s.sea"},
         0,
         "DATA/b.c\n",
         ""},
        {"unknown long option",
         {"--bogus=1"},
         2,
         "",
         "quindle-run: --bogus: unknown option (see --help)\n"},
        {"ambiguous prefix",
         {"--no", "x"},
         2,
         "",
         "quindle-run: --no: ambiguous option (see --help)\n"},
        {"value for a flag",
         {"--version=3"},
         2,
         "",
         "quindle-run: --version: takes no value (see --help)\n"},
        {"missing value", {"--in"}, 2, "", "quindle-run: --in: needs a value (see --help)\n"},
        {"missing short value", {"-j"}, 2, "", "quindle-run: -j: needs a value (see --help)\n"},
        {"bad thread count",
         {"-j", "0"},
         2,
         "",
         "quindle-run: --threads \"0\": not a number from 1 to 256\n"},
        {"two outputs",
         {"--count", "--json"},
         2,
         "",
         "quindle-run: --json: cannot be used with another of -0, --count, --json, --csv\n"},
        {"--count", {"--in", "DATA", "--count"}, 0, "4\n", ""},
        {"--stats",
         {"--in", "DATA", "--name", "a.h", "--not-name", "*", "--stats"},
         0,
         a_h,
         "1 qualified, 3 rejected, 2 folders, 0 not searched, E s\n"},
        {"--json",
         {"--in", "DATA", "--name", "*.h", "--not-name", "*", "--json"},
         0,
         "{\"type\":\"file\",\"path\":{\"text\":\"DATA/a.h\"},\"size\":6,"
         "\"modified\":\"2024-06-01T12:00:00+00:00\",\"attributes\":\"a\"}\n"
         "{\"type\":\"file\",\"path\":{\"text\":\"DATA/sub/c.h\"},\"size\":16,"
         "\"modified\":\"2024-06-01T12:00:00+00:00\",\"attributes\":\"a\"}\n"
         "{\"type\":\"summary\",\"qualified\":2,\"rejected\":2,\"folders\":2,"
         "\"not_searched\":0,\"elapsed_seconds\":E,\"stopped\":false}\n",
         ""},
        {"--json of nothing",
         {"--in", "DATA", "--contains", "nowhere", "--json"},
         1,
         "{\"type\":\"summary\",\"qualified\":0,\"rejected\":4,\"folders\":2,"
         "\"not_searched\":0,\"elapsed_seconds\":E,\"stopped\":false}\n",
         ""},
    };
    // The row for -0 has no newline in its output, so split marks it as an unfinished line on both
    // sides, and the comparison still holds.
    check_rows(*this, runner, rows);

    // Folders skipped by name anywhere below the roots, also from a search file.
    for (const char* f :
         {"skips/.git/x", "skips/node_modules/y", "skips/keep/.git/z", "skips/keep/a", "skips/b"})
        tree.file(f, "");
    // What is left after skipping .git and node_modules at the top and .git one level down. The
    // rows write ".GIT" and "node_*", so the comparison ignores case and accepts masks.
    const std::string kept = "TREE/skips/keep/a\nTREE/skips/b\n";
    // The second row prints nothing and writes the file that the third row loads; swapping them
    // would break the third.
    const std::vector<Row> skips = {
        {"--skip-folder",
         {"--in", "TREE/skips", "--skip-folder", ".GIT", "--skip-folder=node_*"},
         0,
         kept,
         ""},
        {"--skip-folder saved",
         {"--in", "TREE/skips", "--skip-folder", ".git", "--skip-folder", "node_*", "--save",
          "TREE/skips.sea"},
         0,
         "",
         ""},
        {"--skip-folder loaded", {"TREE/skips.sea"}, 0, kept, ""},
        {"--skip-folder with a slash",
         {"--skip-folder", "a/b"},
         2,
         "",
         "quindle-run: --skip-folder \"a/b\": a folder name or mask, without \"/\"\n"},
    };
    check_rows(*this, runner, skips);
    // --one-file-system reaches the definition (the walk's side has its own
    // tests: a test cannot mount a file system).
    ASSERT_EQ(
        runner.run({"--in", data, "--one-file-system", "--save", tree.path("one.sea")}).status, 0);
    // An entry is stored as its length, a space and its text: "one-file-system=1" has 17
    // characters.
    EXPECT_NE(tree.read("one.sea").find("QXT11 17 one-file-system=1"), std::string::npos);
    // On a tree that lies on one file system the option must not lose a file, including those in
    // the sub-folder.
    EXPECT_EQ(sorted_lines(runner.run({"--in", data, "--one-file-system"}).out),
              sorted_lines(fill("DATA/a.h\nDATA/b.c\nDATA/sub/c.h\nDATA/sub/d.txt\n")));

    // Just the first line of the help is pinned here, through the prefix mode, so rewording an
    // option's text does not touch this test.
    const std::vector<Row> help = {
        {"-h", {"-h"}, 0, "Usage: quindle-run [OPTION]... [SEARCH_FILE.sea] [DIR]...\n", ""},
        {"--help",
         {"--help"},
         0,
         "Usage: quindle-run [OPTION]... [SEARCH_FILE.sea] [DIR]...\n",
         ""},
    };
    check_rows(*this, runner, help, true);
}

namespace {

// What a terminal shows after the bytes: "\r" goes back to the line's start,
// ESC [ K wipes the rest of the line.
std::vector<std::string> screen(const std::string& bytes) {
    // Plays the bytes into a list of lines. "\r" moves the column back without erasing, so
    // "abc\rX" shows "Xbc", while "abc\r" followed by ESC [ K shows an empty line. A column is one
    // byte here, so the model fits ASCII output.
    std::vector<std::string> lines(1);
    std::size_t column = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        std::string& line = lines.back();
        if (c == '\r') {
            column = 0;
        } else if (c == '\n') {
            lines.emplace_back();
            // A newline starts at the left edge too. That agrees with a real terminal device,
            // which by default sends "\r\n" for the "\n" a program writes.
            column = 0;
        } else if (bytes.compare(i, 3, "\033[K") == 0) {
            // Cuts the line at the column; min keeps resize from lengthening a line. The sequence
            // has three bytes: the loop's own step passes one and the next statement the other
            // two.
            line.resize(std::min(line.size(), column));
            i += 2;
        } else {
            // Inside the line a character replaces the one shown there, at its end it is added.
            // This is how the rest of a longer progress line would stay visible behind a shorter
            // text.
            if (column < line.size())
                line[column] = c;
            else
                line += c;
            ++column;
        }
    }
    // A text that ends with a newline leaves an empty line after it, which is dropped. Empty input
    // therefore gives an empty list, the value the test expects when nothing stays on the
    // terminal.
    if (lines.back().empty())
        lines.pop_back();
    return lines;
}

// A terminal for standard error (and, with Out::terminal, standard output):
// the master side, read once the program has ended.
class Terminal {
public:
    // O_NOCTTY keeps the new terminal from becoming the test's controlling one. The other side can
    // be opened by name after grantpt and unlockpt; if a step fails the name stays empty, which
    // the test checks before using it.
    Terminal() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0)
            name_ = ptsname(master_);
        // Non-blocking, so that shown_bytes returns when the buffered bytes are used up instead of
        // waiting for more.
        fcntl(master_, F_SETFL, O_NONBLOCK);
    }
    // Closes the descriptor the object owns. An object must not be copied, since both copies would
    // close the same number.
    ~Terminal() {
        if (master_ >= 0)
            close(master_);
    }
    const std::string& name() const { return name_; }
    // Takes the bytes out of the terminal's buffer, so a second call does not return them again.
    // To be called after the run: an empty buffer and an error both end the loop, and a program
    // still writing could be caught half way.
    std::string shown_bytes() {
        std::string text;
        char buffer[4096];
        for (;;) {
            const ssize_t n = read(master_, buffer, sizeof buffer);
            if (n <= 0)
                return text;
            text.append(buffer, static_cast<std::size_t>(n));
        }
    }

private:
    int master_ = -1;
    std::string name_;
};

// Collects 6 bits for each digit and hands out a byte when 8 are there. "eA==" runs as 30, then 30
// * 64 + 0 = 1920 with 12 bits; shifted right by 4 that is 120, the letter x. The "=" is no digit
// and ends the loop, and leftover bits are dropped.
std::string base64_decode(const std::string& text) {
    static const std::string digits =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned bits = 0, value = 0;
    for (char c : text) {
        const std::size_t d = digits.find(c);
        if (d == std::string::npos)
            break;
        // Bits already handed out are pushed out at the top; the type is unsigned, so this wraps
        // by definition and the mask with 0xFF picks the right ones.
        value = (value << 6) | static_cast<unsigned>(d);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((value >> bits) & 0xFF);
        }
    }
    return out;
}

} // namespace

TEST_F(QuindleRun, JsonCarriesNamesThatAreNotUtf8AsBytes) {
    // The byte 0xFF makes the name invalid as UTF-8, while the quote and the control character
    // would need escapes in a JSON string. The second file below is valid UTF-8 with an accent, a
    // quote and a backslash.
    const std::string raw = "raw/n\xffm\"\x01";
    tree.file(raw, "x");
    tree.file("raw/caf\xc3\xa9\"\\", "y");
    const Outcome o = runner.run({"--in", tree.path("raw"), "--json"});
    EXPECT_EQ(o.status, 0);
    // Sorting fixes which line is which: "bytes" comes before "text", and the type "file" before
    // "summary", so the undecodable name is at 0, the readable one at 1 and the summary at 2.
    const std::vector<std::string> lines = sorted_lines(o.out);
    ASSERT_EQ(lines.size(), 3u);
    // Valid UTF-8 is text, escaped for JSON; anything else goes as base64.
    const std::string text =
        "{\"type\":\"file\",\"path\":{\"text\":\"" + tree.path("raw") + "/caf\xc3\xa9\\\"\\\\\"}";
    EXPECT_EQ(lines[1].substr(0, text.size()), text);
    const std::string bytes = "{\"type\":\"file\",\"path\":{\"bytes\":\"";
    ASSERT_EQ(lines[0].substr(0, bytes.size()), bytes);
    // Takes the text up to the next quote; the base64 alphabet has no quote, so that one closes
    // the value.
    const std::string encoded =
        lines[0].substr(bytes.size(), lines[0].find('"', bytes.size()) - bytes.size());
    // The whole path is encoded, not just the name, and it comes back byte for byte.
    EXPECT_EQ(base64_decode(encoded), tree.path(raw));
    const std::string summary = "{\"type\":\"summary\",\"qualified\":2,";
    EXPECT_EQ(lines[2].substr(0, summary.size()), summary);
}

TEST_F(QuindleRun, RunLogOnlyWithLogAndWholeLines) {
    // Without --log: no run log anywhere.
    EXPECT_EQ(runner.run({"--in", data}).status, 0);
    // The state folder is where a log without a name might be expected; it must stay empty. In tmp
    // the single entry is the stderr.txt that Runner itself writes.
    EXPECT_EQ(folder_entries(tree.path("state")), std::vector<std::string>{});
    EXPECT_EQ(folder_entries(tree.path("tmp")), std::vector<std::string>{"stderr.txt"});

    // A relative --log is taken from the current folder; each run appends
    // the start, one line per file, the end and the count.
    EXPECT_EQ(runner.run({"--in", data, "--log", "run.log"}).status, 0);
    // The second run starts with descriptor 1 closed, so the log may well receive that number when
    // it is opened. Exit 2 reports the closed output, and the loop below makes sure that no result
    // line ended up in the log.
    EXPECT_EQ(runner.run({"--in", data, "--log", "run.log"}, out_to(Out::closed)).status, 2);
    const std::vector<std::string> lines = log_lines(tree.path("run.log"));
    // Two runs of seven lines: the start, four files, the end and the count. The second run must
    // have appended to the first one's lines.
    ASSERT_EQ(lines.size(), 2u * 7);
    // Index 6 is the last line of the first run, and the text follows a stamp of 22 characters.
    // The loop checks the stamp by its two slashes at positions 2 and 5.
    EXPECT_EQ(lines[6].substr(22), "Found 4 files.");
    // With standard output closed the log did not take its place: every line
    // is a stamped line, no result went into it.
    for (const std::string& line : lines)
        EXPECT_EQ(line.substr(2, 1) + line.substr(5, 1), "//") << line;

    // Past the file size limit: message, exit 2, and only whole lines.
    for (int i = 0; i < 40; ++i)
        tree.file("data/many/file-" + std::to_string(i), "");
    // The tree now has 44 files. The stamps alone take 44 * 22 = 968 bytes, and with the paths
    // behind them the log must go past 1000, so the limit is met in the middle of the run.
    const Outcome o = runner.run({"--in", data, "--log", "small.log"}, size_limit(1000));
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, "quindle-run: " + tree.path("small.log") + ": File too large\n");
    // A log cut at exactly 1000 bytes would usually end inside a line. The checks ask for a
    // newline as last byte and a stamp at the head of each line, so a line that does not fit must
    // leave no part behind.
    const std::string bytes = tree.read("small.log");
    EXPECT_LE(bytes.size(), 1000u);
    EXPECT_TRUE(bytes.empty() || bytes.back() == '\n');
    for (const std::string& line : log_lines(tree.path("small.log")))
        EXPECT_EQ(line.substr(2, 1) + line.substr(5, 1), "//") << line;
}

// A reader that stops reading blocks the results; a signal must still end the
// program, by that signal.
TEST_F(QuindleRun, SignalsEndARunBlockedOnItsOutput) {
    // The fixed part of these names alone has 44 characters, so 3000 of them give more than 130000
    // bytes, about twice the 65536 that run() waits to see in the FIFO. The program is then stuck
    // in a write when the signal comes.
    for (int i = 0; i < 3000; ++i)
        tree.file("data/many/a-long-enough-file-name-to-fill-a-pipe-soon-" + std::to_string(i));
    for (const int sig : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(sig);
        // Out::fifo and signal_after_full belong together: the first gives a reader that takes
        // nothing, the second is sent while that reader is still open.
        Launch setup;
        setup.out = Out::fifo;
        setup.signal_after_full = sig;
        const Outcome o = runner.run({"--in", data}, setup);
        EXPECT_EQ(o.status, 128 + sig);
    }
}

TEST_F(QuindleRun, CtrlCStopsTheRun) {
    // More output than a pipe holds: the runner is still at work when the
    // first bytes can be read, and Ctrl-C comes while it runs.
    for (int i = 0; i < 12000; ++i)
        tree.file("data/many/a-long-enough-file-name-" + std::to_string(i), "");
    // Started directly and not through Runner::run, which returns after the program's end; here
    // the test has to act while it runs.
    int out = -1;
    const pid_t pid = start_into_pipe({"--in", data}, out);
    ASSERT_GT(pid, 0);
    // Waits without a time limit until bytes can be read, which shows the run has begun to print,
    // and takes none of them out.
    pollfd p{out, POLLIN, 0};
    poll(&p, 1, -1);
    kill(pid, SIGINT);
    // Draining to the end before waiting lets a program blocked in a write go on and stop in its
    // own way; waiting first could run into the limit of wait_child.
    const std::string text = read_fd(out);
    close(out);
    EXPECT_EQ(wait_child(pid), 128 + SIGINT);
    // A complete run prints 12000 new files and the fixture's 4, so 12004 lines. Fewer prove that
    // the signal cut the run short.
    EXPECT_LT(split(text, '\n').size(), 12004u);
}

// Into a pipe the first result goes out at once, not with the first full
// block or at the end: a reader has it while the run is still at work (here
// less than a block is found in all, spread through one big folder), and a
// Ctrl-C then still finds the run at work.
TEST_F(QuindleRun, TheFirstResultGoesOutAtOnce) {
    // One folder holds 12000 files without the marker and 400 with it, and one thread reads them,
    // so much work remains after the first hit.
    for (int i = 0; i < 12000; ++i)
        tree.file("data/many/plain-" + std::to_string(i), "");
    for (int i = 0; i < 400; ++i)
        tree.file("data/many/hit-" + std::to_string(i), "marker");
    int out = -1;
    const pid_t pid = start_into_pipe({"-j", "1", "--in", data, "--contains", "marker"}, out);
    ASSERT_GT(pid, 0);
    char first[512];
    // The read returns as soon as something is in the pipe, and the signal follows at once. If the
    // program held its results back until the end, this read would return too late and the run
    // would have ended by itself, with status 0 instead of 130.
    const ssize_t got = read(out, first, sizeof first);
    kill(pid, SIGINT);
    const std::string rest = read_fd(out);
    close(out);
    // The checks on what was read come after the pipe has been drained and closed, so a failure
    // here does not leave the program blocked on its output.
    ASSERT_GT(got, 0);
    // A find result of 0 means that the output begins with the path of a hit.
    EXPECT_EQ(std::string(first, static_cast<std::size_t>(got)).find(data + "/many/hit-"), 0u);
    EXPECT_EQ(wait_child(pid), 128 + SIGINT);
}

// A reader that has what it wants and closes the pipe ends the run at once,
// by SIGPIPE as a write would, even when no further result comes to be
// written (here the only hit is the first file of the walk).
TEST_F(QuindleRun, AReaderThatLeavesEndsTheRunAtOnce) {
    // The hit lies in the first root and 5000 files without one in the second. With one thread the
    // roots are taken in the given order, so after the first line nothing more is written, and the
    // program has to notice the closed pipe without a write that fails.
    tree.file("data/a/hit", "marker");
    for (int i = 0; i < 5000; ++i)
        tree.file("data/b/plain-" + std::to_string(i), "words");
    int out = -1;
    const pid_t pid = start_into_pipe(
        {"-j", "1", "--in", data + "/a", "--in", data + "/b", "--contains", "marker"}, out);
    ASSERT_GT(pid, 0);
    char first[512];
    const ssize_t got = read(out, first, sizeof first);
    close(out);
    ASSERT_GT(got, 0);
    // The first read holds exactly one line, the one hit of the run.
    EXPECT_EQ(std::string(first, static_cast<std::size_t>(got)), data + "/a/hit\n");
    // 128 + 13 = 141, the same status a write into the closed pipe would lead to.
    EXPECT_EQ(wait_child(pid), 128 + SIGPIPE);
}

// A --json run that a signal stops still ends its lines with the summary,
// which says it was stopped, and then ends by the signal.
TEST_F(QuindleRun, AStoppedJsonRunWritesItsSummary) {
    // Enough files that the run is likely to be still at work when its first output appears in the
    // file.
    for (int i = 0; i < 20000; ++i)
        tree.file("data/many/file-" + std::to_string(i), "");
    const std::string out_file = tree.path("tmp/out.json");
    // The signal must come while the run is at work: an attempt whose run
    // ended first is made again.
    int status = 0;
    std::string out;
    for (int attempt = 0; attempt < 3 && status != 128 + SIGINT; ++attempt) {
        // Standard output is a regular file, so the program is not held up by a reader and the
        // summary can be written after the signal. A pipe nobody reads could block just that last
        // line.
        const pid_t pid = fork();
        if (pid == 0) {
            const int fd = open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(fd, 1);
            execl(runner_path().c_str(), "quindle-run", "--json", "--in", data.c_str(), nullptr);
            _exit(127);
        }
        bool ended = false;
        // Polls until the file has its first bytes. The child is looked at as well, because a run
        // that ended without output would otherwise keep this loop going for good.
        for (struct stat info{}; stat(out_file.c_str(), &info) != 0 || info.st_size == 0;) {
            int own = 0;
            // A child that waitpid has reported is gone and its number may be given to another
            // process. `ended` therefore keeps the code below from signalling or waiting for it
            // again.
            if (waitpid(pid, &own, WNOHANG) == pid) {
                ended = true;
                status = WIFEXITED(own) ? WEXITSTATUS(own) : 128 + WTERMSIG(own);
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (!ended) {
            kill(pid, SIGINT);
            status = wait_child(pid);
        }
        out = tree.read("tmp/out.json");
    }
    ASSERT_EQ(status, 128 + SIGINT);
    const std::vector<std::string> lines = split(out, '\n');
    ASSERT_FALSE(lines.empty());
    // A full run would give 20004 file lines and the summary. Fewer than 20001 lines show that it
    // was stopped early.
    EXPECT_LT(lines.size(), 20001u);
    // rfind with position 0 looks at the start of the line alone, so this asks whether the last
    // line begins as a summary. split marks a line without its end, and the check of the last byte
    // makes sure that this one was finished.
    EXPECT_EQ(lines.back().rfind("{\"type\":\"summary\",", 0), 0u) << lines.back();
    EXPECT_NE(lines.back().find("\"stopped\":true"), std::string::npos) << lines.back();
    EXPECT_EQ(out.back(), '\n');
}

TEST_F(QuindleRun, NulSeparatorsAndWalkOrder) {
    const Outcome plain = runner.run({"--in", data});
    const Outcome nul = runner.run({"--in", data, "-0"});
    // Compared without sorting: both runs must print the same files in the same order and differ
    // just in the byte that ends a path.
    EXPECT_EQ(split(nul.out, '\0'), split(plain.out, '\n'));
    const std::vector<std::string> files = split(plain.out, '\n');
    ASSERT_EQ(files.size(), 4u);
    // A sub-folder is walked completely where it is met: its two files are
    // next to each other.
    std::size_t first_sub = 0;
    // Finds the first result from the sub-folder. The next check also needs a result after it, so
    // the index is tested before files[first_sub + 1] is read.
    while (first_sub < files.size() && files[first_sub].find("/sub/") == std::string::npos)
        ++first_sub;
    ASSERT_LT(first_sub + 1, files.size());
    EXPECT_NE(files[first_sub + 1].find("/sub/"), std::string::npos);
}

TEST_F(QuindleRun, SavedSearchRunsLikeItsOptions) {
    const std::string sea = tree.path("saved.sea");
    // A run with --save stores the search and does not carry it out: no output, status 0.
    const Outcome saved =
        runner.run({"--in", data, "--name", "*.h", "--not-name", "*", "--save", sea});
    EXPECT_EQ(saved.status, 0);
    EXPECT_EQ(saved.out, "");
    const Outcome direct = runner.run({"--in", data, "--name", "*.h", "--not-name", "*"});
    const Outcome loaded = runner.run({sea});
    EXPECT_EQ(loaded.status, 0);
    // Exact comparison, order included: a search loaded from its file walks as the command line
    // did.
    EXPECT_EQ(loaded.out, direct.out);
    // Options after a search file narrow it further. The stored masks take a.h and sub/c.h, and of
    // these just sub/c.h holds "gamma".
    const Outcome more = runner.run({sea, "--contains", "gamma"});
    EXPECT_EQ(more.out, data + "/sub/c.h\n");
}

// On a terminal the progress line is wiped before results are written and at
// the end; nothing of it stays, and statistics come only with --stats. With
// the results in a pipe, whose reader may print them to that terminal, no
// progress is drawn at all.
TEST_F(QuindleRun, ProgressLineNeverStaysOnTheTerminal) {
    // `shown` is what remains on the terminal after the run, so for results sent to a pipe it
    // holds no result line.
    struct Case {
        const char* name;
        Out out;
        std::vector<std::string> args;
        std::vector<std::string> shown; // with DATA; results in walk order
    };
    const std::vector<Case> cases = {
        {"results to a pipe", Out::pipe, {"--in", "DATA"}, {}},
        {"results to the same terminal",
         Out::terminal,
         {"--in", "DATA", "--name", "a.h", "--not-name", "*"},
         {"DATA/a.h"}},
        {"--stats",
         Out::pipe,
         {"--in", "DATA", "--name", "a.h", "--not-name", "*", "--stats"},
         {"1 qualified, 3 rejected, 2 folders, 0 not searched, E s"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Terminal terminal;
        ASSERT_FALSE(terminal.name().empty());
        Launch setup;
        setup.out = c.out;
        // The launch gets the terminal for standard error; for Out::terminal the results go to the
        // same one, so that progress and results meet on one screen.
        setup.stderr_terminal = terminal.name();
        std::vector<std::string> args;
        for (const std::string& a : c.args)
            args.push_back(fill(a));
        const Outcome o = runner.run(args, setup);
        EXPECT_EQ(o.status, 0);
        // Read after run() has returned, when the program has ended and its bytes lie complete in
        // the terminal's buffer.
        const std::string bytes = terminal.shown_bytes();
        // The raw bytes still contain progress lines that were drawn and wiped. screen() reduces
        // them to what a user would see at the end.
        std::vector<std::string> shown = screen(bytes);
        for (std::string& line : shown)
            line = std::regex_replace(line, std::regex(", [0-9.]+ s$"), ", E s");
        std::vector<std::string> want;
        for (const std::string& line : c.shown)
            want.push_back(fill(line));
        EXPECT_EQ(shown, want);
        // screen() would also give an empty list for progress that was drawn and wiped again. With
        // the results in a pipe none may be drawn, so here the raw bytes themselves must be empty.
        if (c.out == Out::pipe && want.empty()) {
            EXPECT_EQ(bytes, "");
        }
    }
}

namespace {

// The test data folder lies two levels below the project's root, from where `relative` counts. A
// file that cannot be opened gives an empty text, so callers must check for that where it matters.
std::string source_file(const std::string& relative) {
    std::ifstream in(std::string(QUINDLE_TEST_DATA) + "/../../" + relative, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// Standard output of a shell command line.
std::string shell_output(const std::string& command) {
    // The command runs through /bin/sh. Its exit status is dropped and its standard error goes
    // where the test's goes, so callers judge by the returned text; an empty one can also mean
    // that the command failed.
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (std::size_t n = fread(buffer, 1, sizeof buffer, p))
            out.append(buffer, n);
        pclose(p);
    }
    return out;
}

} // namespace

// The manual page and the completions know every option of --help, and the
// bash completion loads and completes (the page's roff is checked by data/).
TEST_F(QuindleRun, ManPageAndCompletionsKeepUpWithTheOptions) {
    // The help text is the list the other four texts are measured against: a new option that
    // appears there and is missing from the page or a completion fails here by its name.
    const std::string help = runner.run({"--help"}).out;
    const std::string man = source_file("app/quindle-run.1.in");
    const std::string bash = source_file("app/completion/quindle-run.bash");
    const std::string zsh = source_file("app/completion/_quindle-run");
    const std::string fish = source_file("app/completion/quindle-run.fish");
    ASSERT_FALSE(man.empty());
    std::vector<std::string> options;
    static const std::regex long_option("--([a-z0-9][a-z0-9-]*)");
    // The iterator refers to the text and the expression and copies neither, so both must live
    // through the loop. Names are kept once, and "opt" is left out as it is no option.
    for (auto it = std::sregex_iterator(help.begin(), help.end(), long_option);
         it != std::sregex_iterator(); ++it)
        if (std::find(options.begin(), options.end(), (*it)[1].str()) == options.end() &&
            (*it)[1].str() != "opt")
            options.push_back((*it)[1].str());
    // A floor for the harvest: if the pattern stopped matching the help's layout, the list would
    // be empty and the loop below would pass without checking a thing.
    EXPECT_GE(options.size(), 24u);
    for (const std::string& o : options) {
        SCOPED_TRACE(o);
        // The page is roff, where a literal hyphen is written "\-": max-depth is looked for as
        // \-\-max\-depth. The fish file names a long option after "-l" and without its dashes,
        // hence the different text for it below.
        EXPECT_NE(man.find("\\-\\-" + replace_all(o, "-", "\\-")), std::string::npos);
        EXPECT_NE(bash.find("--" + o), std::string::npos);
        EXPECT_NE(zsh.find("--" + o), std::string::npos);
        EXPECT_NE(fish.find("-l " + o), std::string::npos);
    }
    const std::string root = std::string(QUINDLE_TEST_DATA) + "/../..";
    // Does by hand what bash does on Tab: sets the words and the index of the word at the cursor,
    // here 1 for "--thr", calls the function and prints COMPREPLY. One option starts with these
    // letters, so one word comes back.
    const std::string completed = shell_output(
        "bash -c 'source " + root +
        "/app/completion/quindle-run.bash && COMP_WORDS=(quindle-run --thr) && COMP_CWORD=1 && "
        "_quindle_run && echo \"${COMPREPLY[@]}\"'");
    EXPECT_EQ(completed, "--threads\n");
}

// Values complete after "--opt=" as after "--opt", whether bash splits the
// word at "=" (its default) or not.
TEST_F(QuindleRun, BashCompletesValuesAfterAnEqualsSign) {
    tree.file("data/sub/one.txt", "text\n");
    tree.file("data/same.txt", "text\n");
    const std::string root = std::string(QUINDLE_TEST_DATA) + "/../..";
    // Begins the name of the folder sub but not that of same.txt, so one candidate fits.
    const std::string sub = data + "/su";
    // `cword` counts from the program's name at 0: in "--attributes = h" the word being completed
    // is 3, while in "--attributes =" it is the "=" itself at 2. Where "=" does not split words,
    // bash replaces the whole word by the reply, so the expected text repeats the option in front
    // of the value.
    const struct {
        const char* name;
        std::string words;
        int cword;
        std::string expected;
    } rows[] = {
        {"value after a split-off =", "--attributes = h", 3, "h"},
        {"= just typed", "--attributes =", 2, "r n s h a"},
        {"a folder after a split-off =", "--in = " + sub, 3, data + "/sub"},
        {"= not a word break", "--attributes=h", 1, "--attributes=h"},
        {"a folder, = not a word break", "--not-under=" + sub, 1, "--not-under=" + data + "/sub"},
        {"an option without a value before =", "--text = --thr", 3, "--threads"},
        {"the option alone", "--in " + sub, 2, data + "/sub"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string completed =
            shell_output("bash -c 'source " + root +
                         "/app/completion/quindle-run.bash && COMP_WORDS=(quindle-run " +
                         row.words + ") && COMP_CWORD=" + std::to_string(row.cword) +
                         " && _quindle_run && echo \"${COMPREPLY[@]}\"'");
        // Several candidates come out on one line with spaces between them, so their order counts
        // as well.
        EXPECT_EQ(completed, row.expected + "\n");
    }
}

// What --not-under and --only-name find is what find finds with -prune and
// -iname (name masks fold A-Z) on the same tree.
TEST_F(QuindleRun, NotUnderAndOnlyNameAgreeWithFind) {
    // The tree has x and X side by side and another x inside y. A filter that folded case for
    // folders, or matched by folder name alone, would lose X/three.h or y/x/six.h.
    for (const char* f :
         {"x/one.h", "x/deep/two.h", "X/three.h", "y/four.H", "y/five.c", "y/x/six.h", "y/README"})
        tree.file(std::string("data/") + f, "text\n");
    const std::string find = "/usr/bin/find";
    if (access(find.c_str(), X_OK) != 0)
        GTEST_SKIP() << "no find";
    // In find, -prune keeps a folder from being entered and is true for it, so the right side of
    // -o handles everything else. -print has to be written there: without it find would print for
    // the whole expression, and the pruned path could appear too.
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
        const Outcome ours = runner.run(row.ours);
        // find runs through the same Runner, with the same folder and environment. LC_ALL=C makes
        // its -iname fold ASCII letters alone, as the name masks do.
        const Outcome theirs = runner.run(row.theirs, {}, find);
        EXPECT_EQ(theirs.status, 0);
        EXPECT_EQ(ours.status, 0) << ours.err;
        EXPECT_EQ(sorted_lines(ours.out), sorted_lines(theirs.out));
        // Two empty outputs would also be equal. This makes sure that each row really selects
        // files.
        EXPECT_FALSE(theirs.out.empty());
    }
    // The reject-all mask stays last when more masks follow, and the search
    // file keeps the folder as an exclude location too.
    const std::string sea = tree.path("only.sea");
    // The mask for six.h is given before --only-name. After loading, six.h must still be rejected,
    // the folder x left out, and y/four.H taken because masks ignore case; that leaves the four
    // files listed below.
    ASSERT_EQ(runner
                  .run({"--in", data, "--not-name", "six.h", "--only-name", "*.h", "--not-under",
                        data + "/x", "--save", sea})
                  .status,
              0);
    const Outcome loaded = runner.run({sea});
    EXPECT_EQ(sorted_lines(loaded.out), sorted_lines(data + "/a.h\n" + data + "/sub/c.h\n" + data +
                                                     "/X/three.h\n" + data + "/y/four.H\n"));
    const std::string bytes = tree.read("only.sea");
    // The folder is looked for as it is stored: four bytes, then the path's length, a space and
    // the path. The length 4 is given by hand because the literal contains NUL bytes and would
    // otherwise end at the first one.
    EXPECT_NE(bytes.find(std::string("\x01\0\0\0", 4) + std::to_string((data + "/x").size()) + " " +
                         data + "/x"),
              std::string::npos);
    EXPECT_NE(bytes.find("QXT1"), std::string::npos);
}

// A search file written byte by byte from the layout, with the content-scan
// switch off (as "DETECT all files" leaves it) and "SELECT by contents ..."
// in use: the contents are searched all the same.
TEST_F(QuindleRun, ContentsAreSearchedWhateverTheStoredSwitch) {
    // Texts in the file are written as length, space and bytes: "gamma" becomes "5 gamma". The
    // lengths are computed here, so the data folder's path can have any length.
    const auto counted = [](const std::string& text) {
        return std::to_string(text.size()) + " " + text;
    };
    // Built with an explicit length; from the bare literal the string would be empty. The same
    // holds for the other pieces below that contain NUL bytes.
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
    const Outcome o = runner.run({sea});
    // The one term of the file is "gamma", which stands in sub/c.h alone. A search that followed
    // the stored switch and skipped the contents could not single out this file.
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, data + "/sub/c.h\n");
}

// Under "DETECT text files only": UTF-8 in any language is text; Latin-1
// accents, a cut UTF-8 sequence and binary bytes are not.
TEST_F(QuindleRun, TextIsAsciiOrUtf8) {
    const std::string texts = tree.folder("texts");
    // Characters of two and three bytes, the last three of them Japanese, so the check cannot pass
    // by knowing European accents alone.
    tree.file("texts/utf8.txt", "caf\xc3\xa9 \xe2\x82\xac \xe6\x97\xa5\xe6\x9c\xac\n");
    tree.file("texts/ascii.txt", "plain\r\n");
    tree.file("texts/latin1.txt", "caf\xe9\n");
    // The file ends after the first byte of a two-byte character. In latin1.txt the byte 0xE9
    // announces a longer sequence and a newline follows instead.
    tree.file("texts/cut.txt", "caf\xc3");
    // The literal is split because E is a hex digit: in one piece the escape would read on into
    // "\x7fE". The length 6 covers 0x7F, the three letters, the NUL and the byte 1.
    tree.file("texts/binary.bin", std::string("\x7f"
                                              "ELF\0\1",
                                              6));
    const Outcome o = runner.run({"--in", texts, "--text"});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(sorted_lines(o.out), sorted_lines(texts + "/ascii.txt\n" + texts + "/utf8.txt\n"));
}

// As a user without the rights (the tests run as root, for whom nothing is
// locked): what cannot be searched is named on standard error with the
// system's reason, the files found are still printed, and the exit is 2.
TEST_F(QuindleRun, WhatCannotBeSearchedIsReportedAndExits2) {
    // Root passes permission checks, so the test needs setpriv to give up its rights; and it needs
    // to be root to become another user at all.
    const std::string setpriv = "/usr/bin/setpriv";
    if (geteuid() != 0 || access(setpriv.c_str(), X_OK) != 0)
        GTEST_SKIP() << "needs root and setpriv to run as nobody";
    tree.file("data/locked/inside.txt", "x\n");
    tree.file("data/secret.txt", "x\n");
    // Mode 0 on the folder stops the walk from listing it, on the file it stops reading its
    // contents. The file's name stays visible, as that depends on the folder around it.
    ASSERT_EQ(chmod(tree.path("data/locked").c_str(), 0), 0);
    ASSERT_EQ(chmod(tree.path("data/secret.txt").c_str(), 0), 0);
    // The other folders are opened for reading, so the refusals the test counts come from the two
    // locked entries alone.
    for (const std::string& open : {tree.root(), data, data + "/sub"})
        ASSERT_EQ(chmod(open.c_str(), 0755), 0);
    // The folders above the tree (the test's own temporary folder) let the
    // user pass through for the length of the test.
    struct Passable {
        // Remembers the old mode of each folder that was changed, and no others, so the destructor
        // puts back exactly what was altered.
        std::vector<std::pair<std::string, mode_t>> changed;
        explicit Passable(std::string path) {
            // Goes up one folder at a time: from /tmp/a/b to /tmp/a and then /tmp, where the last
            // slash is at 0 and the loop ends, so the root itself is not touched. Adding the
            // execute bit for others lets them pass through without being able to list the folder.
            for (std::size_t cut; (cut = path.rfind('/')) != 0 && cut != std::string::npos;) {
                path.resize(cut);
                struct stat info;
                if (stat(path.c_str(), &info) == 0 && !(info.st_mode & S_IXOTH) &&
                    chmod(path.c_str(), (info.st_mode & 07777) | S_IXOTH) == 0)
                    changed.emplace_back(path, info.st_mode & 07777);
            }
        }
        // Runs when the test's scope is left, also when an ASSERT returns early, so folders
        // outside the tree do not keep the changed mode.
        ~Passable() {
            for (const auto& [path, mode] : changed)
                chmod(path.c_str(), mode);
        }
    } passable(tree.root());
    // 65534 is the customary number of nobody. The user that the run switches to gets the folders
    // its environment points to, so it can write there.
    for (const char* f : {"home", "state", "config", "tmp"})
        ASSERT_EQ(chown(tree.path(f).c_str(), 65534, 65534), 0);
    // Makes Runner start setpriv, which drops the user, the group and the extra groups and then
    // runs quindle-run in the same environment. The "--" ends setpriv's own options; without it
    // the program's options could be read as its own.
    const auto as_nobody = [&](std::vector<std::string> args) {
        std::vector<std::string> all = {"--reuid=65534", "--regid=65534", "--clear-groups", "--",
                                        runner_path()};
        all.insert(all.end(), args.begin(), args.end());
        return runner.run(all, {}, setpriv);
    };
    // Three obstacles in one run: a locked folder, a locked file and a root that does not exist.
    // inside.txt cannot be seen at all, and d.txt is missing from the results because its bytes
    // are not text.
    const Outcome o = as_nobody({"--in", data, "--in", tree.path("missing"), "--text"});
    EXPECT_EQ(o.status, 2);
    // The unreadable file counts as text, as the filter says.
    EXPECT_EQ(sorted_lines(o.out), sorted_lines(fill("DATA/a.h\nDATA/b.c\nDATA/secret.txt\n"
                                                     "DATA/sub/c.h\n")));
    EXPECT_EQ(sorted_lines(o.err),
              sorted_lines(fill("quindle-run: DATA/locked: Permission denied\n"
                                "quindle-run: DATA/secret.txt: Permission denied\n"
                                "quindle-run: TREE/missing: No such file or directory\n")));
    // A root that is a file; the JSON summary counts what was not searched.
    const Outcome file_root = as_nobody({"--in", data + "/a.h", "--json"});
    EXPECT_EQ(file_root.status, 2);
    EXPECT_EQ(file_root.err, fill("quindle-run: DATA/a.h: Not a directory\n"));
    EXPECT_EQ(without_times(file_root.out),
              "{\"type\":\"summary\",\"qualified\":0,\"rejected\":0,\"folders\":0,"
              "\"not_searched\":1,\"elapsed_seconds\":E,\"stopped\":false}\n");
}

// --size as fd spells it, against find's -size in bytes ("c"), where +N means
// more than N: so at least N is find's +(N-1)c.
TEST_F(QuindleRun, SizeAgreesWithFind) {
    // Sizes one byte off each limit the rows use, so an "at least" that meant "more than", or 1000
    // taken for 1024, changes a result.
    for (const auto& [name, size] :
         std::vector<std::pair<std::string, std::size_t>>{{"data/k999", 999},
                                                          {"data/k1000", 1000},
                                                          {"data/k1001", 1001},
                                                          {"data/sub/ki1024", 1024},
                                                          {"data/sub/ki1025", 1025},
                                                          {"data/m", 1000000}})
        tree.file(name, std::string(size, 'x'));
    const std::string find = "/usr/bin/find";
    if (access(find.c_str(), X_OK) != 0)
        GTEST_SKIP() << "no find";
    // For an upper limit find needs one more: "-1KI" takes up to 1024 bytes, and find's "-1025c"
    // means fewer than 1025. Written twice, --size narrows, so "+1000b" and "-1ki" leave the sizes
    // from 1000 to 1024.
    const struct {
        const char* name;
        std::vector<std::string> ours;
        std::vector<std::string> theirs;
    } rows[] = {
        {"at least, powers of 1000", {"-S", "+1k"}, {"-size", "+999c"}},
        {"at most, powers of 1024, upper case", {"--size", "-1KI"}, {"-size", "-1025c"}},
        {"exactly", {"--size=1000b"}, {"-size", "1000c"}},
        {"exactly, kib spelled out", {"-S", "1kib"}, {"-size", "1024c"}},
        {"all must hold", {"-S", "+1000b", "-S", "-1ki"}, {"-size", "+999c", "-size", "-1025c"}},
        {"with --name", {"-S", "+1k", "--name", "ki*"}, {"-size", "+999c", "-name", "ki*"}},
        {"megabytes", {"-S", "+1m"}, {"-size", "+999999c"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> ours = {"--in", data};
        ours.insert(ours.end(), row.ours.begin(), row.ours.end());
        std::vector<std::string> theirs = {data, "-type", "f"};
        theirs.insert(theirs.end(), row.theirs.begin(), row.theirs.end());
        const Outcome o = runner.run(ours);
        const Outcome f = runner.run(theirs, {}, find);
        EXPECT_EQ(f.status, 0);
        // The expected status is taken from find's answer, 1 when it finds nothing, so a row stays
        // right even if the fixture gives it no match.
        EXPECT_EQ(o.status, f.out.empty() ? 1 : 0) << o.err;
        EXPECT_EQ(sorted_lines(o.out), sorted_lines(f.out));
        EXPECT_EQ(o.err, "");
    }
}

TEST_F(QuindleRun, SizeRefusesWhatItCannotRead) {
    // Each row ends before a search starts, with status 2 and no output. "20000000ti" is 20000000
    // * 2^40, about 2.2 * 10^19 bytes, more than 64 bits can hold. The last row is refused because
    // 2000 as the least and 1000 as the greatest size leave nothing.
    const std::vector<Row> rows = {
        {"an unknown unit",
         {"--in", "DATA", "--size", "10q"},
         2,
         "",
         "quindle-run: --size: 10q: \"q\" is not a unit: b, k, m, g, t (1000) or ki, mi, gi, ti "
         "(1024)\n"},
        {"no unit",
         {"--in", "DATA", "-S", "+10"},
         2,
         "",
         "quindle-run: --size: +10: needs a unit: b, k, m, g, t (1000) or ki, mi, gi, ti (1024)\n"},
        {"no number",
         {"--in", "DATA", "-S", "+k"},
         2,
         "",
         "quindle-run: --size: +k: not a size: [+-]NUMBER and a unit b, k, m, g, t (1000) or ki, "
         "mi, gi, ti (1024)\n"},
        {"a fraction",
         {"--in", "DATA", "-S", "1.5k"},
         2,
         "",
         "quindle-run: --size: 1.5k: not a whole number; give it in a smaller unit (1500k for "
         "1.5m)\n"},
        {"too large",
         {"--in", "DATA", "-S", "20000000ti"},
         2,
         "",
         "quindle-run: --size: 20000000ti: too large\n"},
        {"no size can meet both",
         {"--in", "DATA", "-S", "+2k", "-S", "-1k"},
         2,
         "",
         "quindle-run: --size: -1k: no file can be at least 2000 and at most 1000 bytes\n"},
    };
    check_rows(*this, runner, rows);
}

// A saved --size comes back; a value a later version wrote is kept, said
// once, and left out of the search.
TEST_F(QuindleRun, SizeIsSavedAndALaterValueIsKept) {
    tree.file("data/big", std::string(5000, 'x'));
    const std::string sea = tree.path("size.sea");
    ASSERT_EQ(runner.run({"--in", data, "-S", "+4k", "--save", sea}).status, 0);
    // "size=4000-" has 10 characters, and the open end stands for no upper limit. The unit k was
    // turned into bytes on saving.
    EXPECT_NE(tree.read("size.sea").find("QXT11 10 size=4000-"), std::string::npos);
    Outcome o = runner.run({sea});
    EXPECT_EQ(o.out, data + "/big\n");
    std::string bytes = tree.read("size.sea");
    // Swaps the final "-" for a letter. Both texts have 13 characters, so the stored length stays
    // true and just the value becomes unreadable, not the file.
    bytes.replace(bytes.find("10 size=4000-"), 13, "10 size=4000Q");
    tree.file("later.sea", bytes);
    o = runner.run({tree.path("later.sea"), "--count"});
    EXPECT_EQ(o.status, 0);
    // Five files: the fixture's four and big. With the unreadable value dropped the size no longer
    // narrows, and the run still exits 0 with a note on standard error.
    EXPECT_EQ(o.out, "5\n");
    EXPECT_EQ(o.err, "quindle-run: " + tree.path("later.sea") +
                         ": size=4000Q: a value this version cannot read; kept in the file, left "
                         "out of the search\n");
    ASSERT_EQ(runner.run({tree.path("later.sea"), "--save", tree.path("again.sea")}).status, 0);
    // Saving the loaded search again must give the same bytes, the unreadable value included;
    // otherwise opening a newer file with this version would quietly lose a setting.
    EXPECT_EQ(tree.read("again.sea"), bytes);
}

// --file-type: any of the kinds given, by the name through the MIME database
// (the tests' own: tests/data/mime), executables by the mode.
TEST_F(QuindleRun, FileTypeTakesAnyOfTheKindsGiven) {
    for (const char* name : {"k/notes.txt", "k/read.md", "k/main.c", "k/pic.png", "k/src.tar.gz",
                             "k/LICENSE", "k/tool"})
        tree.file(name, "x\n");
    // tool has the execute bit for everyone, main.c for its owner alone. Both count as executable,
    // and main.c still counts as source, so one file can be of two kinds.
    ASSERT_EQ(chmod(tree.path("k/tool").c_str(), 0755), 0);
    ASSERT_EQ(chmod(tree.path("k/main.c").c_str(), 0744), 0);
    const std::string k = tree.path("k");
    // Points XDG_DATA_DIRS at a folder that does not exist; the data-home folder is not created
    // either, so no database can be found.
    Launch without_database;
    without_database.data_dirs = tree.path("no-such-folder");
    // The kinds come from names, so the contents are the same everywhere. Without a database a
    // kind told by name is refused, since an empty result would look like an answer, while
    // executables are told by the file's mode and still work.
    const std::vector<Row> rows = {
        {"documents",
         {"--in", k, "--file-type", "document"},
         0,
         k + "/notes.txt\n" + k + "/read.md\n",
         ""},
        {"any of two",
         {"--in", k, "--file-type=image", "--file-type", "archive"},
         0,
         k + "/pic.png\n" + k + "/src.tar.gz\n",
         ""},
        {"executable on top of the kind",
         {"--in", k, "--file-type", "executable"},
         0,
         k + "/main.c\n" + k + "/tool\n",
         ""},
        {"source", {"--in", k, "--file-type", "source"}, 0, k + "/main.c\n", ""},
        {"narrows a name",
         {"--in", k, "--name", "n*", "--not-name", "*", "--file-type", "document"},
         0,
         k + "/notes.txt\n",
         ""},
        {"an unknown kind lists the known ones",
         {"--in", k, "--file-type", "spreadsheet"},
         2,
         "",
         "quindle-run: --file-type: spreadsheet: unknown type; the types are document, image, "
         "audio, video, archive, source, executable\n"},
        {"no database: refused, not an empty result",
         {"--in", k, "--file-type", "image"},
         2,
         "",
         "quindle-run: cannot search: Unable to tell file types: no shared MIME database "
         "(mime/globs2) in " +
             tree.path("data-home") + ":" + tree.path("no-such-folder") +
             "; install shared-mime-info.\n",
         without_database},
        {"no database: executables need none",
         {"--in", k, "--file-type", "executable"},
         0,
         k + "/main.c\n" + k + "/tool\n",
         "",
         without_database},
    };
    check_rows(*this, runner, rows);
}

TEST_F(QuindleRun, FileTypeIsSavedAndALaterKindIsKept) {
    tree.file("k/pic.png", "x");
    tree.file("k/a.txt", "x");
    const std::string sea = tree.path("types.sea");
    ASSERT_EQ(runner.run({"--in", tree.path("k"), "--file-type", "image", "--save", sea}).status,
              0);
    EXPECT_NE(tree.read("types.sea").find("QXT11 15 file-type=image"), std::string::npos);
    EXPECT_EQ(runner.run({sea}).out, tree.path("k/pic.png") + "\n");
    std::string bytes = tree.read("types.sea");
    // "15 file-type=image" and its replacement both have 18 characters, so the stored length 15
    // remains right and the reader meets an unknown kind in a sound file.
    bytes.replace(bytes.find("15 file-type=image"), 18, "15 file-type=imagi");
    tree.file("later.sea", bytes);
    const Outcome o = runner.run({tree.path("later.sea"), "--count"});
    EXPECT_EQ(o.status, 0);
    // Both files of k are counted: with its one kind unreadable the filter is left out, not
    // treated as a filter that takes nothing.
    EXPECT_EQ(o.out, "2\n");
    EXPECT_EQ(o.err, "quindle-run: " + tree.path("later.sea") +
                         ": file-type=imagi: a value this version cannot read; kept in the file, "
                         "left out of the search\n");
}

// --max-results stops at the Nth qualified file as fd's does: those files,
// in walk order, exit 0, and nothing of the run after them.
TEST_F(QuindleRun, MaxResultsEndsTheRunAtTheLimit) {
    // The rows up to "no value" are refused: a sign, trailing letters and a number too big to hold
    // are not whole numbers of 1 or more. The last two run: --count gives 3 where the limit cuts
    // the 4 files off, and 4 where it does not.
    const std::vector<Row> refused = {
        {"zero",
         {"--in", "DATA", "--max-results", "0"},
         2,
         "",
         "quindle-run: --max-results \"0\": not a whole number of 1 or more\n"},
        {"not a number",
         {"--in", "DATA", "--max-results=ten"},
         2,
         "",
         "quindle-run: --max-results \"ten\": not a whole number of 1 or more\n"},
        {"negative",
         {"--in", "DATA", "--max-results", "-1"},
         2,
         "",
         "quindle-run: --max-results \"-1\": not a whole number of 1 or more\n"},
        {"signed",
         {"--in", "DATA", "--max-results", "+2"},
         2,
         "",
         "quindle-run: --max-results \"+2\": not a whole number of 1 or more\n"},
        {"number and text",
         {"--in", "DATA", "--max-results", "2x"},
         2,
         "",
         "quindle-run: --max-results \"2x\": not a whole number of 1 or more\n"},
        {"too big",
         {"--in", "DATA", "--max-results", "99999999999999999999999"},
         2,
         "",
         "quindle-run: --max-results \"99999999999999999999999\": not a whole number of 1 or "
         "more\n"},
        {"no value",
         {"--in", "DATA", "--max-results"},
         2,
         "",
         "quindle-run: --max-results: needs a value (see --help)\n"},
        {"count within the limit", {"--in", "DATA", "--count", "--max-results", "3"}, 0, "3\n", ""},
        {"limit above the count", {"--in", "DATA", "--count", "--max-results", "10"}, 0, "4\n", ""},
    };
    check_rows(*this, runner, refused);

    // The order of a run with one thread serves as the reference for what "the first N" means.
    const std::vector<std::string> all = split(runner.run({"--in", data, "-j", "1"}).out, '\n');
    ASSERT_EQ(all.size(), 4u);
    // With four threads files may be examined in another order, yet the two printed must be the
    // first two of the walk, in that order, and not the two that were ready first.
    for (const char* threads : {"1", "4"}) {
        SCOPED_TRACE(std::string("threads ") + threads);
        const Outcome two = runner.run({"--in", data, "-j", threads, "--max-results", "2"});
        EXPECT_EQ(two.status, 0);
        EXPECT_EQ(split(two.out, '\n'), std::vector<std::string>(all.begin(), all.begin() + 2));
        EXPECT_EQ(two.err, "");
    }

    // One file line and the summary. The counts stop with the run: nothing rejected and one
    // folder, although the tree has four files in two.
    const Outcome json = runner.run({"--in", data, "-j", "1", "--json", "--max-results", "1"});
    EXPECT_EQ(json.status, 0);
    const std::vector<std::string> objects = split(json.out, '\n');
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_NE(objects[0].find("{\"text\":\"" + all[0] + "\"}"), std::string::npos);
    EXPECT_EQ(without_times(objects[1]),
              "{\"type\":\"summary\",\"qualified\":1,\"rejected\":0,\"folders\":1,"
              "\"not_searched\":0,\"elapsed_seconds\":E,\"stopped\":false,\"limit_reached\":true}");
    // With a limit of 5 and four files the key limit_reached is there and false. Without the
    // option the key is absent, so readers of the older form see no change.
    const Outcome under = runner.run({"--in", data, "--json", "--max-results", "5"});
    EXPECT_NE(under.out.find("\"stopped\":false,\"limit_reached\":false}"), std::string::npos);
    EXPECT_EQ(runner.run({"--in", data, "--json"}).out.find("limit_reached"), std::string::npos)
        << "without a limit the summary is as before";

    // Something not searched before the limit still makes it exit 2; the
    // root that comes after the limit is not reported.
    const Outcome missing_first =
        runner.run({"--in", tree.path("missing"), "--in", data, "--max-results", "1", "-j", "1"});
    EXPECT_EQ(missing_first.status, 2);
    EXPECT_EQ(missing_first.out, all[0] + "\n");
    EXPECT_EQ(missing_first.err, fill("quindle-run: TREE/missing: No such file or directory\n"));
    // The limit is reached in the first root, so the missing second one is not looked at: no
    // message and status 0, where the reverse order above gives 2.
    const Outcome missing_after =
        runner.run({"--in", data, "--in", tree.path("missing"), "--max-results", "1", "-j", "1"});
    EXPECT_EQ(missing_after.status, 0);
    EXPECT_EQ(missing_after.err, "");
}

// The run stops at the limit rather than walking on with its output thrown
// away: the run log, which sees every file the walk hands over, holds far
// fewer than the tree's files. Each file is read (--contains), so the walk
// takes long enough for the stop to come first.
TEST_F(QuindleRun, MaxResultsStopsTheWalk) {
    // 40 folders of 500 files make 20000, and the log may hold fewer than 10000 lines. The bound
    // is wide because the walk may run ahead of the result by some files; a run that merely hid
    // its output would log them all.
    constexpr int folders = 40, per_folder = 500;
    for (int f = 0; f < folders; ++f)
        for (int i = 0; i < per_folder; ++i)
            tree.file("data/many/f" + std::to_string(f) + "/n" + std::to_string(i), "needle\n");
    const std::string log = tree.path("tmp/run.log");
    const Outcome o = runner.run(
        {"--in", data, "--contains", "needle", "--max-results", "1", "-j", "1", "--log", log});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(split(o.out, '\n').size(), 1u);
    EXPECT_LT(log_lines(log).size(), static_cast<std::size_t>(folders * per_folder) / 2);
}

// --csv is the export's table: parsed back by Python's csv module, every
// field holds the bytes of the file's path, name and folder, whatever they
// hold, with size, time and found order beside them.
TEST_F(QuindleRun, CsvReadsBackAsTheSameBytes) {
    // Tries the interpreter instead of looking for a path, as it may be installed anywhere in
    // PATH; the shell's own message is thrown away.
    if (shell_output("python3 -c 'print(1)' 2>/dev/null") != "1\n")
        GTEST_SKIP() << "python3 is needed to read the CSV back";
    // One name for each thing that can upset a CSV reader: the separator, the quote, a newline, a
    // carriage return, a tab, bytes outside UTF-8 and a backslash.
    const std::vector<std::string> odd = {"comma, here", "quote \"q\"", "line\nend",  "cr\rx",
                                          "tab\there",   "bad\xff\xfe", "back\\slash"};
    for (const std::string& name : odd) {
        tree.file("data/odd/" + name, "12345");
        // The files get the fixture's time, so one expected value serves the Modified column of
        // the whole table.
        tree.set_mtime("data/odd/" + name, fixture_time);
    }
    const Outcome o = runner.run({"--in", data, "--csv", "-j", "1"});
    ASSERT_EQ(o.status, 0);
    const std::string header = "Path,Name,Folder,Size,Modified,Type,Found order\r\n";
    // Rows end with "\r\n", the header included, and the next check finds that pair in the last
    // two bytes of the output.
    EXPECT_EQ(o.out.substr(0, header.size()), header);
    EXPECT_EQ(o.out.rfind("\r\n"), o.out.size() - 2);
    const std::string csv = tree.file("tmp/out.csv", o.out);
    // Each field's bytes in hex after an "x", one row a line.
    const std::string rows = shell_output(
        "python3 -c 'import csv,sys\n"
        "for row in csv.reader(open(sys.argv[1], newline=\"\", encoding=\"latin-1\")):\n"
        "    print(\" \".join(\"x\" + f.encode(\"latin-1\").hex() for f in row))' " +
        csv);
    std::vector<std::vector<std::string>> table;
    for (const std::string& line : split(rows, '\n')) {
        std::vector<std::string> fields;
        std::istringstream words(line);
        for (std::string hex; words >> hex;) {
            std::string bytes;
            // Starts behind the "x" and takes two hex digits at a time: "x6162" gives "ab", and a
            // lone "x" gives an empty field.
            for (std::size_t i = 1; i + 1 < hex.size(); i += 2)
                bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
            fields.push_back(bytes);
        }
        table.push_back(fields);
    }
    // The reference list is taken with -0: one of the names contains a newline, so splitting at
    // line ends would cut it in two.
    const std::vector<std::string> plain =
        split(runner.run({"--in", data, "-0", "-j", "1"}).out, '\0');
    // The header takes row 0 of the table, so the file at index i is found in row i + 1.
    ASSERT_EQ(table.size(), plain.size() + 1);
    EXPECT_EQ(table[0], (std::vector<std::string>{"Path", "Name", "Folder", "Size", "Modified",
                                                  "Type", "Found order"}));
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const std::string& path = plain[i];
        SCOPED_TRACE(path);
        const std::vector<std::string>& row = table[i + 1];
        ASSERT_EQ(row.size(), 7u);
        EXPECT_EQ(row[0], path);
        // Name and folder are the path cut at its last slash, and the slash belongs to neither.
        EXPECT_EQ(row[1], path.substr(path.rfind('/') + 1));
        EXPECT_EQ(row[2], path.substr(0, path.rfind('/')));
        EXPECT_EQ(row[3],
                  std::to_string(std::ifstream(path, std::ios::binary | std::ios::ate).tellg()));
        EXPECT_EQ(row[4], "2024-06-01T12:00:00+00:00");
        // The MIME type by name, as the shared MIME database has it.
        const std::string name = row[1];
        // The odd names carry no known extension, so they fall to the general type; d.txt counts
        // as plain text by its name although its bytes are not.
        const std::string type = name == "a.h" || name == "c.h" ? "text/x-chdr"
                                 : name == "b.c"                ? "text/x-csrc"
                                 : name == "d.txt"              ? "text/plain"
                                                                : "application/octet-stream";
        EXPECT_EQ(row[5], type);
        EXPECT_EQ(row[6], std::to_string(i + 1));
    }
    // Two output forms exclude each other, and the message names the one that was given second.
    const std::vector<Row> refused = {
        {"with --json",
         {"--csv", "--json"},
         2,
         "",
         "quindle-run: --json: cannot be used with another of -0, --count, --json, --csv\n"},
        {"with -0",
         {"-0", "--csv"},
         2,
         "",
         "quindle-run: --csv: cannot be used with another of -0, --count, --json, --csv\n"},
        {"with --count",
         {"--csv", "--count"},
         2,
         "",
         "quindle-run: --count: cannot be used with another of -0, --count, --json, --csv\n"},
    };
    check_rows(*this, runner, refused);
}

// Whole words, case and expressions as ripgrep users spell them, over texts
// with ASCII, UTF-8 and CJK neighbours.
TEST_F(QuindleRun, WholeWordCaseAndExpressions) {
    // The neighbours decide what counts as a whole word: an x before it in inside.txt, an accented
    // letter in accent.txt, and the ideographic comma in cjk.txt, which is punctuation and no
    // letter.
    tree.folder("terms");
    tree.file("terms/plain.txt", "PowerPC here\n");
    tree.file("terms/inside.txt", "xPowerPC\n");
    tree.file("terms/cjk.txt", "\xe3\x80\x81PowerPC\xe3\x80\x81\n");
    tree.file("terms/lower.txt", "powerpc\n");
    tree.file("terms/accent.txt", "\xc3\xa9PowerPC\n");
    const std::string in = "TREE/terms";
    // Without options the term is found in any case and inside words, so the five files match. -w
    // drops inside.txt and accent.txt. In an expression ^ and $ stand for the ends of a line, so
    // "^power(pc|x)$" takes just the file whose line is the bare word, and "^x|here" as a must-not
    // removes inside.txt and plain.txt.
    const std::vector<Row> rows = {
        {"substring",
         {"--in", in, "--contains", "PowerPC"},
         0,
         "TREE/terms/plain.txt\nTREE/terms/inside.txt\nTREE/terms/cjk.txt\nTREE/terms/lower.txt\n"
         "TREE/terms/accent.txt\n",
         ""},
        {"whole word",
         {"--in", in, "-w", "--contains", "PowerPC"},
         0,
         "TREE/terms/plain.txt\nTREE/terms/cjk.txt\nTREE/terms/lower.txt\n",
         ""},
        {"match case",
         {"--in", in, "--case-sensitive", "--contains", "powerpc"},
         0,
         "TREE/terms/lower.txt\n",
         ""},
        {"both, bundled",
         {"--in", in, "-ws", "--contains", "PowerPC"},
         0,
         "TREE/terms/plain.txt\nTREE/terms/cjk.txt\n",
         ""},
        {"expression with anchors",
         {"--in", in, "--regex", "--contains", "^power(pc|x)$"},
         0,
         "TREE/terms/lower.txt\n",
         ""},
        {"expression and a must-not pair",
         {"--in", in, "--regex", "--contains", "PowerPC", "--lacks", "^x|here"},
         0,
         "TREE/terms/cjk.txt\nTREE/terms/lower.txt\nTREE/terms/accent.txt\n",
         ""},
        {"bad expression",
         {"--in", in, "--regex", "--contains", "(abc"},
         2,
         "",
         "quindle-run: --regex: (abc: missing ): (abc\n"},
        {"expression too big",
         {"--in", in, "--regex", "--contains", "\\pL{1000}\\pL{1000}\\pL{1000}"},
         2,
         "",
         "quindle-run: --regex: \\pL{1000}\\pL{1000}\\pL{1000}: pattern too large - compile "
         "failed\n"},
    };
    check_rows(*this, runner, rows);
}

// A saved search keeps the options; one with a bad expression loads but does
// not run; a line past 8 MiB is not searched by an expression.
TEST_F(QuindleRun, SavedExpressionsAndLongLines) {
    const std::string folder = tree.folder("saved");
    tree.file("saved/a.txt", "Cat\n");
    tree.file("saved/b.txt", "cat\n");
    const std::string sea = tree.path("case.sea");
    // The two files differ in case alone, so the loaded search returns a single file just when the
    // option came back with it.
    ASSERT_EQ(runner.run({"--in", folder, "-s", "--contains", "Cat", "--save", sea}).status, 0);
    Outcome o = runner.run({sea});
    EXPECT_EQ(o.out, folder + "/a.txt\n");

    const std::string bad = tree.path("bad.sea");
    // "(x" is a fair plain text but no valid expression. It is saved as a plain term, since
    // --regex would refuse it on the command line.
    ASSERT_EQ(runner.run({"--in", folder, "--contains", "(x", "--save", bad}).status, 0);
    // Mark the saved term an expression, as a window would.
    SearchDefinition d;
    ASSERT_EQ(d.load(zstring(bad.c_str())), 1);
    // One entry for the one term, in the order whole word, match case, expression. The entry turns
    // the stored text into an expression without checking it, so the fault appears when the search
    // is run.
    set_term_options(d, {{false, false, true}});
    ASSERT_EQ(d.save(zstring(bad.c_str())), 1);
    o = runner.run({bad});
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, "quindle-run: cannot search: (x: missing ): (x\n");

    const std::string wide = tree.folder("wide");
    // 8 * 2^20 + 1 = 8388609 letters, one byte past the limit, and the word itself on the next
    // line. The file would match if it were searched.
    tree.file("wide/long.txt", std::string((8u << 20) + 1, 'a') + "\nneedle\n");
    tree.file("wide/short.txt", "needle\n");
    // "ne+dle" needs the expression engine. The short file is still found and printed, and the
    // long one is reported, so the exit is 2: an incomplete answer is not passed off as a full
    // one.
    o = runner.run({"--in", wide, "--regex", "--contains", "ne+dle"});
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, wide + "/short.txt\n");
    EXPECT_EQ(o.err, "quindle-run: " + wide +
                         "/long.txt: a line (for an expression that spans lines, the file) is "
                         "longer than 8 MiB, more than a regular expression meets\n");
    // A literal text streams through the same line, written as an expression too.
    for (const std::vector<std::string>& how :
         {std::vector<std::string>{"--contains", "needle"},
          std::vector<std::string>{"--regex", "--contains", "needle"}}) {
        SCOPED_TRACE(how[0]);
        std::vector<std::string> args = {"--in", wide};
        args.insert(args.end(), how.begin(), how.end());
        o = runner.run(args);
        EXPECT_EQ(o.status, 0);
        EXPECT_EQ(sorted_lines(o.out), sorted_lines(wide + "/long.txt\n" + wide + "/short.txt\n"));
    }
}

// --show-lines prints what grep -Hn prints; JSON carries the lines.
TEST_F(QuindleRun, ShowLinesAsGrepDoes) {
    const std::string folder = tree.folder("shown");
    tree.file("shown/a.txt", "one\ntwo PowerPC\nthree\nPowerPC again\n");
    tree.file("shown/b.bin", std::string("PowerPC\0", 8));
    Outcome o = runner.run({"--in", folder, "--contains", "PowerPC", "--show-lines"});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(sorted_lines(o.out),
              sorted_lines(folder + "/a.txt:2:two PowerPC\n" + folder + "/a.txt:4:PowerPC again\n" +
                           folder + "/b.bin: binary file matches\n"));
    // The masks leave a.txt alone, so the output has one file object, and its lines come in the
    // order of the file, without their line ends.
    o = runner.run({"--in", folder, "--name", "a.txt", "--not-name", "*", "--contains", "PowerPC",
                    "--show-lines", "--json"});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("\"lines\":[{\"line\":2,\"text\":\"two PowerPC\"},{\"line\":4,\"text\":"
                         "\"PowerPC again\"}]}"),
              std::string::npos)
        << o.out;
    // These three forms have no place for the lines of a file, so the pair is refused before the
    // search, whichever option comes first in the list of forms.
    for (const char* other : {"-0", "--count", "--csv"}) {
        SCOPED_TRACE(other);
        o = runner.run({"--in", folder, "--contains", "x", "--show-lines", other});
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.err, "quindle-run: --show-lines: cannot be used with -0, --count or --csv\n");
    }
}
// Depth as fd counts it (1: the folder's own files), against find's
// -maxdepth and -mindepth, which count the folder itself as 0.
TEST_F(QuindleRun, DepthAgreesWithFind) {
    // With these files the data folder reaches level 4: a.h on 1, sub/c.h on 2, deeper/e.h on 3
    // and deepest/f.h on 4. The folder `other` gives a second root with levels of its own.
    for (const char* f :
         {"data/sub/deeper/e.h", "data/sub/deeper/deepest/f.h", "other/g.h", "other/x/h.h"})
        tree.file(f, "text\n");
    const std::string find = "/usr/bin/find";
    if (access(find.c_str(), X_OK) != 0)
        GTEST_SKIP() << "no find";
    const std::string other = tree.path("other");
    // A file directly in the root has depth 1 for find too, since find gives the root itself the
    // 0; so the numbers carry over unchanged once folders are left out by -type f. OTHER stands
    // for the second root and is replaced after fill, which knows just DATA and TREE.
    const struct {
        const char* name;
        std::vector<std::string> ours;
        std::vector<std::string> theirs;
    } rows[] = {
        {"the folder's own files", {"DATA", "-d", "1"}, {"DATA", "-maxdepth", "1"}},
        {"two levels", {"--in", "DATA", "--max-depth=2"}, {"DATA", "-maxdepth", "2"}},
        {"from the second level on", {"DATA", "--min-depth", "2"}, {"DATA", "-mindepth", "2"}},
        {"exactly the third level",
         {"DATA", "--min-depth", "3", "-d", "3"},
         {"DATA", "-mindepth", "3", "-maxdepth", "3"}},
        {"counted from each folder",
         {"DATA", "OTHER", "-d", "1"},
         {"DATA", "OTHER", "-maxdepth", "1"}},
        {"a limit beyond the tree", {"DATA", "-d", "99"}, {"DATA", "-maxdepth", "99"}},
        {"with a name",
         {"DATA", "-d", "3", "--name", "*.h"},
         {"DATA", "-maxdepth", "3", "-iname", "*.h"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> ours, theirs;
        for (const std::string& a : row.ours)
            ours.push_back(replace_all(fill(a), "OTHER", other));
        for (const std::string& a : row.theirs)
            theirs.push_back(replace_all(fill(a), "OTHER", other));
        // Added at the end because GNU find wants -maxdepth and -mindepth before its tests.
        theirs.insert(theirs.end(), {"-type", "f"});
        const Outcome o = runner.run(ours);
        const Outcome f = runner.run(theirs, {}, find);
        EXPECT_EQ(f.status, 0);
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(sorted_lines(o.out), sorted_lines(f.out));
        EXPECT_FALSE(f.out.empty());
    }
}

// Recent changes as fd counts them, relative to the run's start, against
// find's -newermt on the same moments; a date is the date filter.
TEST_F(QuindleRun, ChangedWithinAndBeforeAgreeWithFind) {
    const std::time_t now = std::time(nullptr);
    // The ages lie 60 seconds past a round duration. The program counts back from its own start, a
    // little after `now`, and the margin keeps a file from crossing a limit in that time.
    const struct {
        const char* file;
        std::time_t age;
    } files[] = {{"data/minute", 60},
                 {"data/hour", 3600 + 60},
                 {"data/day", 86400 + 60},
                 {"data/sub/week", 7 * 86400 + 60},
                 {"data/sub/month", 30 * 86400}};
    for (const auto& f : files) {
        tree.file(f.file, "x");
        tree.set_mtime(f.file, now - f.age);
    }
    const std::string find = "/usr/bin/find";
    if (access(find.c_str(), X_OK) != 0)
        GTEST_SKIP() << "no find";
    // "@" and a number is a moment in seconds since 1970, so find compares against the test's own
    // clock and is not affected by time zones.
    const auto at = [&](std::time_t ago) { return "@" + std::to_string(now - ago); };
    // Durations with several units add up: "1h 60min" is 7200 seconds, so the file of 3660 seconds
    // is within it and the one of 86460 is not. For "before" find has no direct test, so -newermt
    // is negated.
    const struct {
        const char* name;
        std::vector<std::string> ours;
        std::vector<std::string> theirs;
    } rows[] = {
        {"within ten minutes", {"--changed-within", "10min"}, {"-newermt", at(600)}},
        {"within two hours, two units", {"--changed-within", "1h 60min"}, {"-newermt", at(7200)}},
        {"within two days", {"--changed-within=2d"}, {"-newermt", at(2 * 86400)}},
        {"within a week, long form", {"--changed-within", "1week"}, {"-newermt", at(7 * 86400)}},
        {"before a day", {"--changed-before", "1days"}, {"!", "-newermt", at(86400)}},
        {"between a day and two weeks ago",
         {"--changed-before", "24h", "--changed-within", "2w"},
         {"!", "-newermt", at(86400), "-newermt", at(14 * 86400)}},
        {"a date is the date filter",
         {"--changed-within", "1990-01-01"},
         {"-newermt", "1990-01-01"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> ours = {"--in", data};
        ours.insert(ours.end(), row.ours.begin(), row.ours.end());
        std::vector<std::string> theirs = {data, "-type", "f"};
        theirs.insert(theirs.end(), row.theirs.begin(), row.theirs.end());
        const Outcome o = runner.run(ours);
        const Outcome f = runner.run(theirs, {}, find);
        EXPECT_EQ(f.status, 0);
        EXPECT_EQ(sorted_lines(o.out), sorted_lines(f.out)) << o.err;
        EXPECT_FALSE(f.out.empty());
    }
    // Saved, a duration stays relative; the date stays the date filter.
    const std::string sea = tree.path("recent.sea");
    // Two days are stored as 172800 seconds and not as a moment, so the saved search moves along
    // with the clock.
    ASSERT_EQ(runner.run({"--in", data, "--changed-within", "2d", "--save", sea}).status, 0);
    EXPECT_NE(tree.read("recent.sea").find("changed-within=172800"), std::string::npos);
    EXPECT_EQ(sorted_lines(runner.run({sea}).out),
              sorted_lines(data + "/minute\n" + data + "/hour\n" + data + "/day\n"));
}

// --name narrows: a name that no --name or -e takes is rejected, whatever
// the contents; --take-name keeps today's fall-through to the contents.
TEST_F(QuindleRun, NameNarrowsAndTakeNameFallsThrough) {
    // Names with capitals and with two extensions, both holding "alpha", so that the masks and not
    // the contents make the difference.
    tree.file("data/notes.TXT", "alpha\n");
    tree.file("data/archive.tar.gz", "alpha\n");
    // With --take-name "*.c" the files found are those with "alpha", whatever their names, and b.c
    // is missing as it holds "beta"; with --name "*.h" the same contents are looked for in the
    // headers alone. --name and -e add to each other, so "b.*" and "h" give b.c and both headers.
    const std::vector<Row> rows = {
        {"--name narrows the contents",
         {"DATA", "--name", "*.h", "--contains", "alpha"},
         0,
         "DATA/a.h\nDATA/sub/c.h\n",
         ""},
        {"--take-name falls through to the contents",
         {"DATA", "--take-name", "*.c", "--contains", "alpha"},
         0,
         "DATA/a.h\nDATA/sub/c.h\nDATA/notes.TXT\nDATA/archive.tar.gz\n",
         ""},
        {"-e takes an extension in any case, with or without its dot",
         {"DATA", "-e", "txt", "--extension", ".c"},
         0,
         "DATA/b.c\nDATA/notes.TXT\nDATA/sub/d.txt\n",
         ""},
        {"-e of two parts", {"DATA", "-e", "tar.gz"}, 0, "DATA/archive.tar.gz\n", ""},
        {"--name or -e",
         {"DATA", "--name", "b.*", "-e", "h"},
         0,
         "DATA/a.h\nDATA/b.c\nDATA/sub/c.h\n",
         ""},
        {"--name X --not-name * as before",
         {"DATA", "--name", "a.h", "--not-name", "*"},
         0,
         "DATA/a.h\n",
         ""},
        {"--only-name is --name",
         {"DATA", "--only-name", "*.H"},
         0,
         "DATA/a.h\nDATA/sub/c.h\n",
         ""},
        {"an empty extension",
         {"DATA", "-e", "."},
         2,
         "",
         "quindle-run: --extension: .: an extension without \"/\", \"*\" or \"?\"\n"},
    };
    check_rows(*this, runner, rows);
}

// --name-regex narrows as --name does: RE2 over the name, unanchored, either
// case unless (?-i); any of several takes a name. A bad one is refused with
// RE2's message, at once or when a saved search holding it is run.
TEST_F(QuindleRun, NameRegexNarrowsAsNameDoes) {
    tree.file("data/Notes.TXT", "alpha\n");
    const std::string sea = tree.path("names.sea");
    // The folder is given as a bare operand. The saved expression takes names that begin with a or
    // b followed directly by a dot.
    ASSERT_EQ(runner.run({data, "--name-regex", "^[ab]\\.", "--save", sea}).status, 0);
    const std::string bad = tree.path("bad-names.sea");
    {
        // Builds a search that the command line would refuse: the good file is loaded, its
        // expressions are replaced by one valid and one invalid one, and the result is saved under
        // another name. The block ends before the program is run on that file.
        SearchDefinition d;
        ASSERT_EQ(d.load(zstring(sea.c_str())), 1);
        set_name_expressions(d, {"^a", "[z-a]"});
        ASSERT_EQ(d.save(zstring(bad.c_str())), 1);
    }
    // The first row searches the whole tree and still finds the two headers, as the expression
    // sees the name and not the path. Several expressions widen the choice between them, but
    // against --name and --contains they narrow: "h$", "c*" and "alpha" together leave sub/c.h.
    const std::vector<Row> rows = {
        {"unanchored, the name only",
         {"TREE", "--name-regex", "\\.h$"},
         0,
         "DATA/a.h\nDATA/sub/c.h\n",
         ""},
        {"either case",
         {"DATA", "--name-regex", "txt$"},
         0,
         "DATA/Notes.TXT\nDATA/sub/d.txt\n",
         ""},
        {"(?-i) matches case", {"DATA", "--name-regex", "(?-i)txt$"}, 0, "DATA/sub/d.txt\n", ""},
        {"any of two",
         {"DATA", "--name-regex", "^b", "--name-regex=^c"},
         0,
         "DATA/b.c\nDATA/sub/c.h\n",
         ""},
        {"narrows the contents and --name alike",
         {"DATA", "--name-regex", "h$", "--name", "c*", "--contains", "alpha"},
         0,
         "DATA/sub/c.h\n",
         ""},
        {"a saved search keeps it", {sea}, 0, "DATA/a.h\nDATA/b.c\n", ""},
        {"a bad expression",
         {"DATA", "--name-regex", "(abc"},
         2,
         "",
         "quindle-run: --name-regex: (abc: missing ): (abc\n"},
        {"an expression too big",
         {"DATA", "--name-regex", "\\pL{1000}\\pL{1000}\\pL{1000}"},
         2,
         "",
         "quindle-run: --name-regex: \\pL{1000}\\pL{1000}\\pL{1000}: pattern too large - "
         "compile failed\n"},
        {"a saved search holding a bad one loads and is refused",
         {bad},
         2,
         "",
         "quindle-run: cannot search: [z-a]: invalid character class range: z-a\n"},
    };
    check_rows(*this, runner, rows);
}

// Bare operands: folders are searched in their place, one search file is the
// definition; --save stores the current folder when none is given.
TEST_F(QuindleRun, OperandsAndTheCurrentFolder) {
    const std::string sea = tree.path("here.sea");
    // Run from inside data with no folder named. What is stored must be the full path, as the
    // search is later loaded from another folder, the tree's root.
    ASSERT_EQ(runner.run({"--name", "*.h", "--save", sea}, cwd_at(data)).status, 0);
    EXPECT_NE(tree.read("here.sea").find(std::to_string(data.size()) + " " + data),
              std::string::npos);
    // As "TREE/-s.sea" the file's name no longer begins with a dash, so no "--" is needed. A
    // folder operand is told from a search file by what it is on disk; a name that exists as
    // neither is reported with the system's reason.
    const std::vector<Row> rows = {
        {"a search file and a folder operand", {"TREE/-s.sea", "DATA/sub"}, 0, "DATA/b.c\n", ""},
        {"the search file that stored the current folder",
         {"TREE/here.sea"},
         0,
         "DATA/a.h\nDATA/sub/c.h\n",
         ""},
        {"folders after --", {"--name", "c.h", "--", "DATA/sub"}, 0, "DATA/sub/c.h\n", ""},
        {"two search files",
         {"TREE/-s.sea", "TREE/here.sea"},
         2,
         "",
         "quindle-run: TREE/here.sea: only one search file can be given (see --help)\n"},
        {"a missing operand",
         {"TREE/nothing"},
         2,
         "",
         "quindle-run: TREE/nothing: No such file or directory\n"},
    };
    check_rows(*this, runner, rows);
}

TEST_F(QuindleRun, DepthAndDurationsRefuseWhatTheyCannotRead) {
    // The messages name the long option also where -d was typed, and repeat the value as given.
    // The last row converts to seconds: within 86400 and more than 172800 ago exclude each other,
    // as do a least depth of 3 and a greatest of 2.
    const std::vector<Row> rows = {
        {"a negative depth",
         {"DATA", "--max-depth", "-1"},
         2,
         "",
         "quindle-run: --max-depth: -1: not a number of levels from 1 up (1: the folder's own "
         "files)\n"},
        {"depth 0",
         {"DATA", "-d", "0"},
         2,
         "",
         "quindle-run: --max-depth: 0: not a number of levels from 1 up (1: the folder's own "
         "files)\n"},
        {"least below greatest",
         {"DATA", "-d", "2", "--min-depth", "3"},
         2,
         "",
         "quindle-run: --min-depth: 3: no file lies at least 3 and at most 2 levels deep\n"},
        {"parsecs",
         {"DATA", "--changed-within", "3 parsecs"},
         2,
         "",
         "quindle-run: --changed-within: 3 parsecs: \"parsecs\" is not a unit: s, min, h, d, w "
         "(or seconds, minutes, hours, days, weeks)\n"},
        {"months",
         {"DATA", "--changed-before", "2months"},
         2,
         "",
         "quindle-run: --changed-before: 2months: months and years are not exact durations; give "
         "days or weeks, or a date (YYYY-MM-DD)\n"},
        {"no number",
         {"DATA", "--changed-within", "h"},
         2,
         "",
         "quindle-run: --changed-within: h: not a duration: a number and a unit s, min, h, d, w "
         "(or seconds, minutes, hours, days, weeks), as 10s, 30min, 36h, 2d, 1w, \"1h 30min\"\n"},
        {"a date that is no day",
         {"DATA", "--changed-within", "2026-02-30"},
         2,
         "",
         "quindle-run: --changed-within: 2026-02-30: no such date or time\n"},
        {"a date of another form",
         {"DATA", "--changed-before", "2026-2-3"},
         2,
         "",
         "quindle-run: --changed-before: 2026-2-3: not a moment of the form YYYY-MM-DD, "
         "YYYY-MM-DD HH:MM[:SS] or YYYY-MM-DDTHH:MM[:SS][Z|+HH:MM]\n"},
        {"no time can meet both",
         {"DATA", "--changed-within", "1d", "--changed-before", "2d"},
         2,
         "",
         "quindle-run: --changed-before: 2d: no file can be changed within the last 86400 seconds "
         "and more than 172800 seconds ago\n"},
    };
    check_rows(*this, runner, rows);
}

// A saved depth or duration that a later version wrote is kept, said once
// per value, and left out of the search; a stored depth range that no file
// lies in is refused before the run, as on the command line.
TEST_F(QuindleRun, DepthAndDurationsOfALaterVersionAreKept) {
    // This file is on level 3 and 30 days old, so either stored filter would drop it. If the count
    // still equals that of the plain search, both filters were left out.
    tree.file("data/sub/deeper/old", "x");
    tree.set_mtime("data/sub/deeper/old", std::time(nullptr) - 30 * 86400);
    const std::string sea = tree.path("deep.sea");
    ASSERT_EQ(runner.run({"--in", data, "-d", "1", "--changed-within", "1d", "--save", sea}).status,
              0);
    std::string bytes = tree.read("deep.sea");
    const std::string all = runner.run({"--in", data, "--count"}).out;
    // The replacements have other lengths than the originals, so the number in front changes too:
    // "max-depth=ten" has 13 characters, "changed-within=2 fortnights" has 27. Both rows edit the
    // same bytes, and the file ends up with two unreadable values.
    const struct {
        const char* name;
        const char* stored;
        const char* later;
    } rows[] = {
        {"depth", "11 max-depth=1", "13 max-depth=ten"},
        {"duration", "20 changed-within=86400", "27 changed-within=2 fortnights"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::size_t at = bytes.find(row.stored);
        ASSERT_NE(at, std::string::npos);
        bytes.replace(at, std::strlen(row.stored), row.later);
    }
    tree.file("later.sea", bytes);
    const std::string later = tree.path("later.sea");
    Outcome o = runner.run({later, "--count"});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, all);
    const std::string kept = ": a value this version cannot read; kept in the file, left out of "
                             "the search\n";
    // One message for each value, in the order the entries stand in the file, and the values are
    // quoted as they were stored.
    EXPECT_EQ(o.err, "quindle-run: " + later + ": max-depth=ten" + kept + "quindle-run: " + later +
                         ": changed-within=2 fortnights" + kept);
    ASSERT_EQ(runner.run({later, "--save", tree.path("again.sea")}).status, 0);
    EXPECT_EQ(tree.read("again.sea"), bytes);

    // The command line would refuse a least depth above the greatest, so a valid range from 2 to 2
    // is saved and its lower end raised to 3 in the bytes. The replaced text keeps its 14
    // characters.
    ASSERT_EQ(runner.run({"--in", data, "-d", "2", "--min-depth", "2", "--save", sea}).status, 0);
    bytes = tree.read("deep.sea");
    bytes.replace(bytes.find("11 min-depth=2"), 14, "11 min-depth=3");
    tree.file("empty.sea", bytes);
    o = runner.run({tree.path("empty.sea")});
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "quindle-run: cannot search: No file lies at least 3 and at most 2 levels "
                     "deep.\n");
}

// Every narrowing option stored by --save: the saved search finds what the
// options found, and saved again it is the same bytes.
TEST_F(QuindleRun, NarrowingOptionsComeBackFromASavedSearch) {
    const std::time_t now = std::time(nullptr);
    // Size, age, kind and depth differ from file to file, so each row picks some of the files and
    // leaves others.
    const struct {
        const char* name;
        std::size_t size;
        std::time_t age;
    } files[] = {{"n/small.txt", 10, 3600},
                 {"n/big.png", 5000, 3 * 86400},
                 {"n/sub/deep.txt", 5000, 600},
                 {"n/sub/x/deeper.c", 2000, 30 * 86400},
                 {"n/sub/x/y/deepest.md", 1, 60}};
    for (const auto& f : files) {
        tree.file(f.name, std::string(f.size, 'x'));
        tree.set_mtime(f.name, now - f.age);
    }
    const std::string n = tree.path("n");
    // `entries` are the stored forms. Two --size options merge into one range in bytes,
    // "size=1000-4096"; durations become seconds, two weeks being 1209600 and 30 minutes 1800; two
    // kinds stay two entries.
    const struct {
        const char* name;
        std::vector<std::string> options;
        std::vector<std::string> entries;
    } rows[] = {
        {"size", {"-S", "+1k", "-S", "-4ki"}, {"size=1000-4096"}},
        {"file types",
         {"--file-type", "document", "--file-type", "image"},
         {"file-type=document", "file-type=image"}},
        {"recent changes",
         {"--changed-within", "2w", "--changed-before", "30min"},
         {"changed-within=1209600", "changed-before=1800"}},
        {"depth", {"--min-depth", "2", "-d", "3"}, {"min-depth=2", "max-depth=3"}},
        {"all of them",
         {"-S", "+2k", "--file-type", "document", "--changed-within", "1d", "-d", "2"},
         {"size=2000-", "file-type=document", "changed-within=86400", "max-depth=2"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> args = {"--in", n};
        args.insert(args.end(), row.options.begin(), row.options.end());
        const Outcome direct = runner.run(args);
        EXPECT_EQ(direct.status, 0) << direct.err;
        EXPECT_FALSE(direct.out.empty());
        // The same arguments run twice, first for the result and then with --save added, so the
        // stored search is compared with exactly the options it came from.
        args.insert(args.end(), {"--save", tree.path("narrow.sea")});
        ASSERT_EQ(runner.run(args).status, 0);
        const std::string bytes = tree.read("narrow.sea");
        for (const std::string& entry : row.entries)
            EXPECT_NE(bytes.find(std::to_string(entry.size()) + " " + entry), std::string::npos)
                << entry;
        const Outcome loaded = runner.run({tree.path("narrow.sea")});
        EXPECT_EQ(loaded.status, 0);
        EXPECT_EQ(sorted_lines(loaded.out), sorted_lines(direct.out));
        EXPECT_EQ(loaded.err, "");
        ASSERT_EQ(runner.run({tree.path("narrow.sea"), "--save", tree.path("again.sea")}).status,
                  0);
        // Saving what was loaded gives the same bytes, so nothing is added, lost or reordered by a
        // round trip.
        EXPECT_EQ(tree.read("again.sea"), bytes);
    }
}

// The narrowing options against find on a generated tree whose files sit at
// their edges: sizes one byte either side of each limit, ages half a minute
// either side of each duration (the run starts within that of the test's
// clock), files on every level the limits meet. Each combination of level,
// size and age is there once.
TEST_F(QuindleRun, NarrowingOptionsAgreeWithFindAtTheirEdges) {
    const std::string find = "/usr/bin/find";
    if (access(find.c_str(), X_OK) != 0)
        GTEST_SKIP() << "no find";
    const std::time_t now = std::time(nullptr);
    // Half a minute is the time the test has between reading the clock and the start of a run
    // before an age could slip over a limit.
    constexpr std::time_t margin = 30;
    const std::vector<std::string> levels = {"g/", "g/a/", "g/a/b/", "g/a/b/c/"};
    const std::vector<std::size_t> sizes = {0, 999, 1000, 1001, 1023, 1024, 1025};
    // Ends up with 9 ages: 1 second, and two for each of the four durations, such as 570 and 630
    // seconds for ten minutes.
    std::vector<std::time_t> ages = {1};
    for (const std::time_t window : {600, 3600, 86400, 7 * 86400})
        ages.insert(ages.end(), {window - margin, window + margin});
    // 4 * 7 * 9 = 252 files. The index is part of the name, so files with the same level do not
    // overwrite each other.
    const std::size_t combinations = levels.size() * sizes.size() * ages.size();
    for (std::size_t i = 0; i < combinations; ++i) {
        // 4, 7 and 9 have no common factor, so i runs through every combination.
        const std::string name = levels[i % levels.size()] + "f" + std::to_string(i);
        tree.file(name, std::string(sizes[i % sizes.size()], 'x'));
        tree.set_mtime(name, now - ages[i % ages.size()]);
    }
    // These two helpers write find's form of the two duration options. The margin in the ages
    // keeps a file from lying exactly on a limit, where find's strict "newer" and the program
    // could differ.
    const auto newer = [&](std::time_t ago) {
        return std::vector<std::string>{"-newermt", "@" + std::to_string(now - ago)};
    };
    const auto older = [&](std::time_t ago) {
        return std::vector<std::string>{"!", "-newermt", "@" + std::to_string(now - ago)};
    };
    // Joins argument lists in the order given, so a row with several conditions can put find's
    // depth options in front.
    const auto join = [](std::initializer_list<std::vector<std::string>> parts) {
        std::vector<std::string> all;
        for (const auto& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    using Args = std::vector<std::string>;
    // Where the option includes its limit find's number is moved by one: at least 1000 is "+999c",
    // at most 1000 is "-1001c". "-S 0b" asks for empty files and must not be read as no limit. The
    // last row combines depth, size and age, so the filters have to agree when used together too.
    const struct {
        const char* name;
        Args ours;
        Args theirs;
    } rows[] = {
        {"at least 1000 bytes", {"-S", "+1k"}, {"-size", "+999c"}},
        {"at most 1000 bytes", {"-S", "-1000b"}, {"-size", "-1001c"}},
        {"exactly 1024 bytes", {"-S", "1ki"}, {"-size", "1024c"}},
        {"from 1 KiB to 1025 bytes",
         {"-S", "+1ki", "-S", "-1025b"},
         {"-size", "+1023c", "-size", "-1026c"}},
        {"empty files", {"-S", "0b"}, {"-size", "0c"}},
        {"within ten minutes", {"--changed-within", "10min"}, newer(600)},
        {"within a day", {"--changed-within", "24h"}, newer(86400)},
        {"more than a week ago", {"--changed-before", "1w"}, older(7 * 86400)},
        {"within an hour, more than ten minutes ago",
         {"--changed-within", "1h", "--changed-before", "600s"},
         join({newer(3600), older(600)})},
        {"at most one level", {"-d", "1"}, {"-maxdepth", "1"}},
        {"at most three levels", {"-d", "3"}, {"-maxdepth", "3"}},
        {"from the second level", {"--min-depth", "2"}, {"-mindepth", "2"}},
        {"the fourth level alone",
         {"--min-depth", "4", "-d", "4"},
         {"-mindepth", "4", "-maxdepth", "4"}},
        {"all at once",
         {"--min-depth", "2", "-d", "3", "-S", "+1000b", "-S", "-1ki", "--changed-within", "1d",
          "--changed-before", "1h"},
         join({{"-mindepth", "2", "-maxdepth", "3", "-size", "+999c", "-size", "-1025c"},
               newer(86400),
               older(3600)})},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Args ours = {tree.path("g")};
        ours.insert(ours.end(), row.ours.begin(), row.ours.end());
        // find takes its depth options before the tests.
        Args theirs = {tree.path("g")};
        theirs.insert(theirs.end(), row.theirs.begin(), row.theirs.end());
        theirs.insert(theirs.end(), {"-type", "f"});
        const Outcome o = runner.run(ours);
        const Outcome f = runner.run(theirs, {}, find);
        // An ASSERT, because without a sound answer from find there is nothing to compare with.
        // The next check makes sure that each row selects at least one file, so equal lists mean
        // something.
        ASSERT_EQ(f.status, 0) << f.err;
        EXPECT_FALSE(f.out.empty());
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(sorted_lines(o.out), sorted_lines(f.out));
    }
}
