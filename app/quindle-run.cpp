// SPDX-License-Identifier: MIT
// quindle-run: the search engine on the command line. Runs a saved search, or
// one built from options, and prints the qualified files in walk order as the
// run delivers them. The run log is written as the window program writes it.
//
// Threads: the run's consumer thread writes the results; the main thread
// waits for the end, updates the progress line and turns Ctrl-C into a stop.
#include "core/platform/files.h"
#include "engine/FoundMessageString.h"
#include "engine/NodeResult.h"
#include "engine/RoboThread.h"
#include "engine/SearchSession.h"
#include "engine/VovirUdir.h"
#include "search/BabyBool.h"
#include "search/FilterCatalogue.h"
#include "search/SavedSearchFile.h"

#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr int exit_found = 0;
constexpr int exit_none = 1;
constexpr int exit_refused = 2;
constexpr int exit_interrupted = 130;

const char usage[] = R"(Usage: quindle-run [SEARCH_FILE.sea] [OPTIONS]

Runs a Quindle search and prints the full path of every file that qualifies,
one per line, in the order the walk finds them.

A search file gives the whole definition; options after it add to it. Without
one the search starts as the window program's New Search does, with the one
filter "DETECT all files", and the options add filters to it by the same rules
as the "<<" button.

Where to look (repeatable; the order is kept):
  --in DIR           walk DIR and everything below it
  --not-in DIR       reject the files lying directly in DIR; its sub-folders
                     are still walked and their files tested
  --not-under DIR    do not enter DIR at all: nothing in it or below it is
                     searched (stored in the search file as an extension)
Which files:
  --text             only files holding text ("DETECT text files only")
  --name MASK        a name mask that takes the file ("SELECT by name pattern")
  --not-name MASK    a name mask that rejects the file
  --only-name MASK   a name mask that takes the file, and every name that no
                     mask takes is rejected (a last mask * that rejects)
                     Masks are tried in order, the first one that fits decides;
                     * is any run of characters, ? one, letters A-Z match in
                     either case. A name that no mask decides falls through to
                     the content test, so "only *.h files" is
                       --only-name '*.h'    (the same as --name '*.h' --not-name '*')
  --contains TEXT    the file must contain TEXT ("SELECT by contents")
  --may-contain TEXT one of the --may-contain texts must be found, unless a
                     --contains text is given
  --lacks TEXT       the file must not contain TEXT
                     Texts match inside words, letters A-Z in either case, and
                     any run of blanks and line ends as one blank.
  --before "YYYY-MM-DD HH:MM:SS"   last written at or before that moment
  --since  "YYYY-MM-DD HH:MM:SS"   last written at or after that moment
  --attributes LETTERS   r read-only, n normal (none of the other chosen ones),
                     s system (device, FIFO, socket), h hidden (name begins
                     with "."), a archive (a regular file): files having at
                     least one of them
  --all-of           with --attributes: files having all of them
Output:
  -0                 end each path with a NUL byte instead of a line end
  --count            print only the number of qualified files
  --threads N        read files on N threads (default: the cores, at most 8;
                     1 does all of it on one thread; the results are the same)
  --save FILE.sea    write the resulting search file and exit without searching
  --help             this text

Exit status: 0 when at least one file qualified, 1 when none did, 2 when the
search cannot run (its message is printed), a search file cannot be read or
the options are wrong, or when a location, folder or file could not be
searched (each is printed on standard error as "quindle-run: PATH: REASON";
the files found are still printed), 130 after Ctrl-C (which stops the search as the Stop
button does). The run log is SearchLog.TXT in the temporary folder ($TMPDIR
or /tmp). While standard error is a terminal, a progress line shows the files
seen, the files qualified, the folders and the elapsed time.
)";

void print_error(const std::string& text) {
    const std::string line = text + "\n";
    write_all(STDERR_FILENO, line.data(), line.size());
}

// The terminal receiver: results to standard output, counters for the
// progress line. Called on the run's consumer thread.
class TerminalReceiver : public RunReceiver {
public:
    TerminalReceiver(bool nul, bool count_only, bool progress, bool interactive)
        : nul_(nul), count_only_(count_only), progress_(progress), interactive_(interactive) {}

    void AddMessage(const zstring&) override {}

    void AddMessages(const Line* lines, std::size_t count) override {
        for (std::size_t i = 0; i < count; ++i) {
            if (progress_ && lines[i].record)
                count_record(*lines[i].record);
            if (lines[i].result)
                AddResult(*lines[i].result);
            if (lines[i].kind == message_not_searched && lines[i].path)
                not_searched(lines[i].path, lines[i].reason ? lines[i].reason : "");
        }
    }

    // What could not be searched goes to standard error as it comes, after
    // the results found before it.
    void not_searched(const char* path, const char* reason) {
        flush();
        not_searched_.store(true);
        std::string line = "quindle-run: ";
        line += path;
        line += ": ";
        line += reason;
        print_error(line);
    }
    bool missed_some() const { return not_searched_.load(); }

    // Counts a file's line for the progress line.
    void count_record(const NodeResult& record) {
        seen_.fetch_add(1, std::memory_order_relaxed);
        if (record.path() != last_folder_) {
            last_folder_ = record.path();
            folders_.fetch_add(1, std::memory_order_relaxed);
        }
    }

    void AddResult(const NodeResult& record) override {
        qualified_.fetch_add(1, std::memory_order_relaxed);
        if (count_only_)
            return;
        const Node::PathPieces path = record.full_path_pieces();
        out_ += path.drive;
        out_ += path.path;
        out_ += path.slash;
        out_ += path.name;
        out_ += nul_ ? '\0' : '\n';
        if (interactive_ || out_.size() >= 64 * 1024)
            flush();
    }

    void RunEnded(bool stopped_by_user) override {
        flush();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ended_ = true;
            stopped_ = stopped_by_user;
        }
        // Wakes the main thread out of its wait at once.
        pthread_kill(main_thread_, SIGUSR1);
    }

    void ShowRunMessage(const zstring& text, const zstring&, MessageIcon) override {
        print_error(text.c_str());
    }

    bool ended() {
        std::lock_guard<std::mutex> lock(mutex_);
        return ended_;
    }
    unsigned long seen() const { return seen_.load(); }
    unsigned long qualified() const { return qualified_.load(); }
    unsigned long folders() const { return folders_.load(); }

private:
    void flush() {
        if (!out_.empty())
            write_all(STDOUT_FILENO, out_.data(), out_.size());
        out_.clear();
    }

    bool nul_;
    bool count_only_;
    bool progress_;
    bool interactive_;
    pthread_t main_thread_ = pthread_self();
    std::string out_;     // consumer thread only
    zstring last_folder_; // consumer thread only
    std::atomic<unsigned long> seen_{0};
    std::atomic<unsigned long> qualified_{0};
    std::atomic<unsigned long> folders_{0};
    std::atomic<bool> not_searched_{false};
    std::mutex mutex_;
    bool ended_ = false;   // guarded by mutex_
    bool stopped_ = false; // guarded by mutex_
};

struct Options {
    std::string search_file;
    std::string save_file;
    bool nul = false;
    bool count_only = false;
    bool help = false;
    unsigned threads = 0; // 0: the default
};

// Adds a catalogue entry to the used filters by the "<<" button's rules.
void use_filter(SavedSearchFile& d, int kind) {
    FilterList used = d.filters();
    const UsedFilterChange change = add_used_filter(used, filter_entry(kind));
    d.set_filters(used);
    if (change.scan >= 0)
        d.set_scan(change.scan == 1);
}

bool parse_moment(const char* text, PortTime& out) {
    int year, month, day, hour, minute, second;
    char tail;
    if (std::sscanf(text, "%d-%d-%d %d:%d:%d%c", &year, &month, &day, &hour, &minute, &second,
                    &tail) != 6)
        return false;
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 59)
        return false;
    out.set_year(year);
    out.set_month(month);
    out.set_day(day);
    out.set_hour(hour);
    out.set_minute(minute);
    out.set_second(second);
    return true;
}

// Applies the options in their order. false (with the message printed) when
// one is wrong.
bool apply_options(int argc, char** argv, Options& o, SavedSearchFile& d, bool& have_file) {
    struct Pending {
        std::string option;
        std::string value;
    };
    std::vector<Pending> steps;
    const char* with_value[] = {"--in",       "--not-in",    "--not-under", "--name",
                                "--not-name", "--only-name", "--contains",  "--may-contain",
                                "--lacks",    "--before",    "--since",     "--attributes",
                                "--save",     "--threads"};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        bool takes = false;
        for (const char* w : with_value)
            takes = takes || a == w;
        if (takes) {
            if (i + 1 >= argc) {
                print_error("quindle-run: " + a + " needs a value (see --help)");
                return false;
            }
            steps.push_back({a, argv[++i]});
        } else if (a == "-0" || a == "--count" || a == "--help" || a == "--text" ||
                   a == "--all-of") {
            steps.push_back({a, ""});
        } else if (!a.empty() && a[0] == '-') {
            print_error("quindle-run: unknown option " + a + " (see --help)");
            return false;
        } else if (o.search_file.empty()) {
            o.search_file = a;
        } else {
            print_error("quindle-run: only one search file can be given (see --help)");
            return false;
        }
    }
    have_file = !o.search_file.empty();
    if (have_file) {
        SavedSearchFile loaded;
        if (!loaded.load(o.search_file.c_str())) {
            print_error("Unable to read this file.\n" + o.search_file);
            return false;
        }
        d = loaded;
    } else {
        FilterList used;
        used[0] = filter_entry(filter_all_files);
        d.set_filters(used);
    }
    bool only_matching = false;
    for (const Pending& s : steps) {
        const zstring value(s.value.c_str());
        if (s.option == "-0") {
            o.nul = true;
        } else if (s.option == "--count") {
            o.count_only = true;
        } else if (s.option == "--help") {
            o.help = true;
        } else if (s.option == "--save") {
            o.save_file = s.value;
        } else if (s.option == "--threads") {
            char* end = nullptr;
            const unsigned long n = std::strtoul(s.value.c_str(), &end, 10);
            if (s.value.empty() || *end != 0 || n < 1 || n > 256) {
                print_error("quindle-run: --threads wants a number from 1 to 256, not \"" +
                            s.value + "\"");
                return false;
            }
            o.threads = static_cast<unsigned>(n);
        } else if (s.option == "--in" || s.option == "--not-in") {
            LocationList l = d.locations();
            PathData& p = l[l.count()];
            p.set_path(value);
            p.set_status(s.option == "--in" ? status_include : status_exclude);
            d.set_locations(l);
        } else if (s.option == "--not-under") {
            // Also an exclude location, so a reader without the extension
            // still rejects its files.
            LocationList l = d.locations();
            l[l.count()] = PathData(status_exclude, value);
            d.set_locations(l);
            d.set_excludes_below(value, true);
        } else if (s.option == "--text") {
            use_filter(d, filter_text_only);
        } else if (s.option == "--name" || s.option == "--not-name" || s.option == "--only-name") {
            only_matching = only_matching || s.option == "--only-name";
            MaskList m = d.masks();
            MaskData& mask = m[m.count()];
            mask.set_path(value);
            mask.set_status(s.option == "--not-name" ? status_exclude : status_include);
            d.set_masks(m);
            use_filter(d, filter_name_pattern);
        } else if (s.option == "--contains" || s.option == "--may-contain" ||
                   s.option == "--lacks") {
            TermList t = d.terms();
            const int32_t q = s.option == "--contains"      ? qualifier_must
                              : s.option == "--may-contain" ? qualifier_can
                                                            : qualifier_must_not;
            t[t.count()].set(q, value, 0);
            d.set_terms(t);
            use_filter(d, filter_contents);
        } else if (s.option == "--before" || s.option == "--since") {
            PortTime moment;
            if (!parse_moment(s.value.c_str(), moment)) {
                print_error("quindle-run: " + s.option + " wants \"YYYY-MM-DD HH:MM:SS\", not \"" +
                            s.value + "\"");
                return false;
            }
            d.set_date(moment, s.option == "--before" ? date_before : date_on_or_after);
            use_filter(d, filter_date);
        } else if (s.option == "--attributes" || s.option == "--all-of") {
            FileAttributes a = d.attributes();
            zstring selected = a.selected();
            zstring mode = a.mode();
            if (s.option == "--all-of") {
                mode[0] = FileAttributes::chosen;
            } else {
                for (char c : s.value) {
                    const char* letters = "rnsha";
                    const char* at = std::strchr(letters, c);
                    if (!at || c == 0) {
                        print_error(
                            std::string(
                                "quindle-run: --attributes takes the letters r n s h a, not ") +
                            c);
                        return false;
                    }
                    selected[static_cast<unsigned>(at - letters)] = FileAttributes::chosen;
                }
            }
            d.set_attributes(FileAttributes(selected, mode));
            use_filter(d, filter_attributes);
        }
    }
    if (only_matching) {
        // The reject-all mask stays behind every mask given.
        MaskList m = d.masks();
        set_only_matching(m, true);
        d.set_masks(m);
    }
    return true;
}

void show_progress(const TerminalReceiver& r, std::chrono::steady_clock::time_point started) {
    const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::steady_clock::now() - started);
    char line[200];
    const int n =
        std::snprintf(line, sizeof line, "\r%lu files seen, %lu qualified, %lu folders, %lds\033[K",
                      r.seen(), r.qualified(), r.folders(), static_cast<long>(elapsed.count()));
    if (n > 0)
        write_all(STDERR_FILENO, line, static_cast<unsigned long>(n));
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    SavedSearchFile definition;
    bool have_file = false;
    if (!apply_options(argc, argv, options, definition, have_file))
        return exit_refused;
    if (options.help) {
        write_all(STDOUT_FILENO, usage, sizeof usage - 1);
        return exit_found;
    }
    if (!options.save_file.empty()) {
        if (!definition.save(options.save_file.c_str())) {
            print_error("Unable to save file.\n" + options.save_file);
            return exit_refused;
        }
        return exit_found;
    }
    auto* filter = new VovirUdir;
    zstring message;
    if (!prepare_filter(*filter, definition, message)) {
        print_error(message.c_str());
        delete filter;
        return exit_refused;
    }

    // Ctrl-C is taken by this thread through sigtimedwait; the run's threads
    // inherit the blocked mask and never see it.
    sigset_t interrupt;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    sigaddset(&interrupt, SIGTERM);
    sigaddset(&interrupt, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &interrupt, nullptr);

    const bool progress = isatty(STDERR_FILENO) == 1;
    TerminalReceiver receiver(options.nul, options.count_only, progress,
                              isatty(STDOUT_FILENO) == 1);
    const auto started = std::chrono::steady_clock::now();
    set_search_threads(options.threads);
    SearchSession session;
    session.add_receiver(&receiver);
    if (!session.start(operation_search, filter))
        return exit_refused;
    bool interrupted = false;
    const timespec tick{0, 200 * 1000 * 1000};
    while (!receiver.ended()) {
        const int sig = sigtimedwait(&interrupt, nullptr, &tick);
        if ((sig == SIGINT || sig == SIGTERM) && !interrupted) {
            interrupted = true;
            session.stop();
        }
        if (progress)
            show_progress(receiver, started);
    }
    session.wait();
    if (progress) {
        show_progress(receiver, started);
        write_all(STDERR_FILENO, "\n", 1);
    }
    if (options.count_only) {
        const std::string count = std::to_string(receiver.qualified()) + "\n";
        write_all(STDOUT_FILENO, count.data(), count.size());
    }
    if (interrupted)
        return exit_interrupted;
    if (receiver.missed_some())
        return exit_refused;
    return receiver.qualified() > 0 ? exit_found : exit_none;
}
