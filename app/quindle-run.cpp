// SPDX-License-Identifier: MIT
// quindle-run: the search engine on the command line. Runs a saved search, or
// one built from options, and prints the qualified files in walk order as the
// run delivers them.
//
// Threads: the run's consumer thread writes the results; the main thread
// waits for the end, draws the progress line and turns SIGINT and SIGTERM
// into a stop. A signal ends the process within a tenth of a second even when
// standard output is blocked (a reader that stopped reading), and a second one
// at once.
#include "app/cli/Options.h"
#include "app/cli/Terminal.h"
#include "core/platform/files.h"
#include "core/platform/replace_file.h"
#include "engine/DefinitionFilter.h"
#include "engine/SearchSession.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#ifndef QUINDLE_VERSION
#error "QUINDLE_VERSION comes from the project's version in CMakeLists.txt"
#endif

namespace {

constexpr int exit_found = 0;
constexpr int exit_none = 1;
constexpr int exit_trouble = 2;

const char usage[] = R"(Usage: quindle-run [OPTION]... [SEARCH_FILE.sea] [DIR]...

Runs a Quindle search and prints the full path of every file that qualifies,
one per line, in the order the walk finds them.

A search file gives the whole definition; the options add to it. Without
one the search starts as the window program's New Search does, with the one
filter "DETECT all files", and the options add filters to it by the same rules
as the "<<" button. A folder given without an option is searched as with
--in; with no folder at all, the current one is searched (and --save stores
it). Long options take their value as --opt VALUE or --opt=VALUE; "--" ends
the options.

Where to look (repeatable; the order is kept):
      --in DIR           walk DIR and everything below it
      --not-in DIR       reject the files lying directly in DIR; its
                         sub-folders are still walked and their files tested
      --not-under DIR    do not enter DIR at all: nothing in it or below it is
                         searched (stored in the search file as an extension)
      --skip-folder NAME do not enter folders of that name anywhere (a mask as
                         for --name: .git, node_modules, "*.cache")
      --one-file-system  do not enter folders on another file system than
                         their --in folder
  -d, --max-depth N      search at most N levels deep, counted from each
                         folder (1: its own files only); below that no folder
                         is entered
      --min-depth N      only files at least N levels deep (2: not the
                         folder's own files)
Which files:
      --text             only files holding text ("DETECT text files only")
      --name MASK        only names that a --name mask (or -e) takes: a file
                         that no such mask takes is rejected, whatever the
                         other filters say, so --name '*.h' --contains TEXT
                         searches the contents of .h files only ("SELECT by
                         name pattern"; --only-name is the same)
  -e, --extension EXT    only names ending in .EXT, in any case (txt, .txt,
                         tar.gz); with --name, a name either takes qualifies
      --name-regex RE    only names that the regular expression RE (RE2
                         syntax) matches somewhere, letters in either case
                         unless RE says (?-i) (repeatable, any of them)
      --not-name MASK    a name mask that rejects the file
      --take-name MASK   a name mask that takes the file; a name that no mask
                         decides falls through to the content test (what
                         --name did in earlier versions)
                         Masks are tried in order, the first one that fits
                         decides; * is any run of characters, ? one, letters
                         A-Z match in either case.
      --contains TEXT    the file must contain TEXT ("SELECT by contents")
      --may-contain TEXT one of the --may-contain texts must be found, unless
                         a --contains text is given
      --lacks TEXT       the file must not contain TEXT
                         Texts match inside words, letters A-Z in either case,
                         and any run of blanks and line ends as one blank.
  -w, --whole-word       the texts match only as whole words (Unicode letters,
                         marks, digits and "_" are word characters)
  -s, --case-sensitive   the texts match letters in their case only
      --regex            the texts are regular expressions (RE2 syntax), one
                         line at a time: ^ and $ at line ends, no blank
                         folding; without -s, case folds as Unicode says
      --before MOMENT    last written at or before MOMENT
      --since MOMENT     last written at or after MOMENT
                         MOMENT is local time: YYYY-MM-DD (midnight),
                         "YYYY-MM-DD HH:MM[:SS]" or YYYY-MM-DDTHH:MM[:SS],
                         the last optionally with Z or +HH:MM (then turned
                         into local time)
      --changed-within DURATION  last written within DURATION before the
                         search starts: 10s, 30min, 36h, 2d, 1w (or seconds,
                         minutes, hours, days, weeks; "1h 30min"); no months
                         or years. A saved search stays relative.
      --changed-before DURATION  last written more than DURATION before the
                         search starts. A date (YYYY-MM-DD ...) given to either
                         is the same as --since or --before.
      --attributes LETTERS  r read-only, n normal (none of the other chosen
                         ones), s system (device, FIFO, socket), h hidden
                         (name begins with "."), a archive (a regular file):
                         files having at least one of them
      --all-of           with --attributes: files having all of them
  -S, --size SIZE        +SIZE at least, -SIZE at most, SIZE exactly that many
                         bytes; units b, k, m, g, t (powers of 1000) and ki,
                         mi, gi, ti (powers of 1024), in any case: -S +10m,
                         --size -4ki (repeatable, all must hold)
      --file-type TYPE   files of a kind: document, image, audio, video,
                         archive, source or executable (repeatable, any of
                         them); known by the name from the shared MIME
                         database, executable by the mode's execute bits
Output:
  -0, --null, --print0   end each path with a NUL byte instead of a line end
      --count            print only the number of qualified files
      --json             one JSON object per qualified file and line, then a
                         summary object (see quindle-run(1))
      --csv              a table (RFC 4180 CSV, CR LF line ends): a header line,
                         then per file its path, name, folder, size in bytes,
                         modification time (ISO 8601), MIME type and found
                         order; names are written as their bytes
      --show-lines       each matching line of each file found, as PATH:LINE:TEXT
                         (grep -Hn); "PATH: binary file matches" for a file
                         that is not text; with --json a "lines" list per file
      --max-results N    stop the search after N qualified files (exit 0)
      --stats            after the run, a line of counts on standard error
  -j, --threads N        read files on N threads (default: the cores, at most
                         12; 1 does all of it on one thread; same results)
      --log FILE         append the run log to FILE (without it, none is
                         written); past 64 MiB FILE is renamed with ".1"
                         before its extension and begun anew
      --save FILE.sea    write the resulting search file and exit without
                         searching
  -h, --help             this text
  -V, --version          the program's version

Exit status: 0 when at least one file qualified, 1 when none did, 2 when
something went wrong: the search cannot run, a search file cannot be read,
the options are wrong, a folder or file could not be searched (its path and
the reason are printed, after the results), or output could not be written.
SIGINT (Ctrl-C) and SIGTERM stop the search as the Stop button does and end
the program by that signal (--json writes its summary first); a second one
ends it at once.

While standard error is a terminal and standard output is not a pipe, a
progress line shows the files seen, the files qualified, the folders and the
elapsed time; it is wiped before results are written and at the end.
)";

// The standard descriptors a caller left closed are opened on /dev/null
// against their use (standard input for writing, the others for reading), so
// no file this program opens lands on them and a write to a closed standard
// output fails and is reported instead of going anywhere.
void keep_standard_descriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int opened = open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
        if (opened >= 0 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
}

// Ends the process by the signal, as a program killed by it: the caller's
// shell then knows it was interrupted.
[[noreturn]] void end_by_signal(int sig) {
    signal(sig, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    raise(sig);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    _exit(128 + sig);
}

// Writes text to standard output, checked: false and the message on failure.
bool write_checked(ErrorStream& errors, const char* text, std::size_t size) {
    if (write_all(STDOUT_FILENO, text, size))
        return true;
    errors.message(std::string("standard output: ") + std::strerror(errno ? errno : EIO));
    return false;
}

int save_definition(ErrorStream& errors, const SearchDefinition& d, const std::string& file) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    int error = 0;
    if (!d.write_file(out) || !replace_file(file.c_str(), out.str(), &error)) {
        errors.message(file + ": " + (error ? std::strerror(error) : "cannot be written"));
        return exit_trouble;
    }
    return exit_found;
}

std::string progress_text(const TerminalReceiver& r, std::chrono::steady_clock::duration elapsed) {
    char line[200];
    std::snprintf(
        line, sizeof line, "%lu files seen, %lu qualified, %lu folders, %lds", r.seen(),
        r.qualified(), r.folders(),
        static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(elapsed).count()));
    return line;
}

} // namespace

int main(int argc, char** argv) {
    keep_standard_descriptors();
    reserve_descriptor_table();
    // A write past `ulimit -f` then fails with EFBIG and is reported (and a
    // half-written temporary file removed) instead of killing the program.
    signal(SIGXFSZ, SIG_IGN);
    ErrorStream errors;

    CliOptions options;
    SearchDefinition definition;
    std::string error;
    if (!parse_command_line(argc, argv, options, definition, error)) {
        errors.message(error);
        return exit_trouble;
    }
    for (const std::string& notice : options.notices)
        errors.message(notice);
    if (options.help)
        return write_checked(errors, usage, sizeof usage - 1) ? exit_found : exit_trouble;
    if (options.version) {
        const std::string text = std::string("quindle-run ") + QUINDLE_VERSION + "\n";
        return write_checked(errors, text.data(), text.size()) ? exit_found : exit_trouble;
    }
    if (!options.save_file.empty())
        return save_definition(errors, definition, options.save_file);

    auto filter = std::make_unique<DefinitionFilter>();
    zstring message;
    if (!prepare_filter(*filter, definition, message)) {
        errors.message(std::string("cannot search: ") + message.c_str());
        return exit_trouble;
    }
    RunConfig config;
    config.filter = std::move(filter);
    if (options.threads != 0)
        config.threads = options.threads;
    config.log_file = options.log_file.c_str();

    // The signals are taken by this thread through sigtimedwait; the run's
    // threads inherit the blocked mask and never see them.
    sigset_t wanted;
    sigemptyset(&wanted);
    sigaddset(&wanted, SIGINT);
    sigaddset(&wanted, SIGTERM);
    sigaddset(&wanted, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &wanted, nullptr);

    TerminalReceiver receiver(options.form, errors, options.max_results);
    if (options.show_lines)
        receiver.show_lines(definition);
    SearchSession session;
    session.add_receiver(&receiver);
    const auto started = std::chrono::steady_clock::now();
    if (!session.start(std::move(config)))
        return exit_trouble;
    // Drawn from the first tick on: a run over by then shows no progress at all.
    int signalled = 0;
    bool stopped = false;
    bool limit_stop = false; // not a stop of the user's: the run did what was asked
    std::chrono::steady_clock::time_point deadline{};
    constexpr std::chrono::milliseconds progress_every{200};
    std::chrono::steady_clock::time_point drawn{};
    // The signals come through a descriptor, so that the same wait also
    // wakes the moment the reader of a pipe on standard output goes away.
    const int signals = signalfd(-1, &wanted, SFD_CLOEXEC);
    bool watch_output = true;
    while (!receiver.ended()) {
        // Short ticks after a signal, so the deadline is kept; ticks as
        // long as the output may wait otherwise.
        const int tick_ms = signalled ? 10 : 100;
        int sig = 0;
        if (signals >= 0) {
            pollfd waits[2] = {{signals, POLLIN, 0}, {STDOUT_FILENO, 0, 0}};
            if (poll(waits, watch_output ? 2 : 1, tick_ms) > 0) {
                signalfd_siginfo info{};
                if ((waits[0].revents & POLLIN) && read(signals, &info, sizeof info) == sizeof info)
                    sig = static_cast<int>(info.ssi_signo);
                // A closed descriptor or a terminal that hung up is no
                // reader that left: the writes say what they find. Before
                // any result the first one's write ends the run, as ever.
                if (waits[1].revents & (POLLNVAL | POLLHUP | POLLERR)) {
                    if (waits[1].revents & POLLERR)
                        receiver.end_if_reader_gone();
                    watch_output = false;
                }
            }
        } else {
            const timespec tick{0, tick_ms * 1000 * 1000};
            sig = sigtimedwait(&wanted, nullptr, &tick);
        }
        if (sig == SIGINT || sig == SIGTERM) {
            if (signalled)
                end_by_signal(sig);
            signalled = sig;
            deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
        }
        if ((signalled || receiver.output_error()) && !stopped) {
            stopped = true;
            session.stop();
        }
        if (receiver.limit_reached() && !limit_stop && !stopped) {
            limit_stop = true;
            session.stop();
        }
        // A consumer blocked on a full pipe cannot see the stop.
        if (signalled && std::chrono::steady_clock::now() >= deadline) {
            errors.clear_progress();
            end_by_signal(signalled);
        }
        receiver.flush_if_due();
        const auto now = std::chrono::steady_clock::now();
        if (now - started >= progress_every && now - drawn >= progress_every) {
            drawn = now;
            errors.progress(progress_text(receiver, now - started));
        }
    }
    if (signals >= 0)
        close(signals);
    session.wait();
    errors.clear_progress();
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // A run stopped by a signal still closes its JSON lines with the summary,
    // so a reader learns it was stopped; then it ends by that signal.
    if (signalled) {
        if (options.form == OutputForm::json && !receiver.output_error())
            receiver.write_out(receiver.summary(elapsed, true));
        end_by_signal(signalled);
    }
    if (options.form == OutputForm::count)
        receiver.write_out(std::to_string(receiver.qualified()) + "\n");
    if (options.form == OutputForm::json)
        receiver.write_out(receiver.summary(elapsed, stopped));
    if (options.stats) {
        char line[200];
        std::snprintf(line, sizeof line,
                      "%lu qualified, %lu rejected, %lu folders, %lu not searched, %.3f s\n",
                      receiver.qualified(), receiver.seen() - receiver.qualified(),
                      receiver.folders(), receiver.not_searched(), elapsed);
        write_all(STDERR_FILENO, line, std::strlen(line));
    }
    if (receiver.output_error() || receiver.had_errors())
        return exit_trouble;
    return receiver.qualified() > 0 ? exit_found : exit_none;
}
