// SPDX-License-Identifier: MIT
#include "app/cli/Terminal.h"

#include "core/platform/files.h"
#include "engine/ActivityMessage.h"
#include "engine/MatchingLines.h"
#include "engine/NodeResult.h"
#include "output/ResultTable.h"
#include "search/MimeGlobs.h"

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>

namespace {

// Standard output is written in blocks of this size when it is not a terminal.
constexpr std::size_t out_block = 64 * 1024;

// The CSV's Type column: the file's MIME type name by its name, as the
// window program's Type column finds it (the command line has no
// description to show); "application/octet-stream" for a name no pattern
// takes, and empty without a MIME database.
std::string_view csv_type(const MimeGlobs* globs, const NodeResult& record) {
    if (!globs)
        return std::string_view();
    const zstring& name = record.name();
    const std::string_view type =
        globs->name_of(globs->type_of_name(std::string_view(name.c_str(), name.length())));
    return type.empty() ? std::string_view("application/octet-stream") : type;
}

} // namespace

// ---- ErrorStream ----

namespace {

// The progress line is drawn only where nothing else writes between its
// redraws: on a terminal, and not while the results go into a pipe or a
// socket, whose reader may well print them to that same terminal.
bool progress_wanted() {
    if (isatty(STDERR_FILENO) != 1)
        return false;
    struct stat out;
    return fstat(STDOUT_FILENO, &out) != 0 || !(S_ISFIFO(out.st_mode) || S_ISSOCK(out.st_mode));
}

} // namespace

ErrorStream::ErrorStream() : terminal_(progress_wanted()) {}

void ErrorStream::wipe() {
    if (shown_)
        write_all(STDERR_FILENO, "\r\033[K", 4);
    shown_ = false;
}

void ErrorStream::message(const std::string& text) {
    const std::string line = "quindle-run: " + text + "\n";
    std::lock_guard<std::mutex> lock(mutex_);
    wipe();
    write_all(STDERR_FILENO, line.data(), line.size());
}

void ErrorStream::progress(const std::string& text) {
    if (!terminal_)
        return;
    const std::string line = "\r" + text + "\033[K";
    std::lock_guard<std::mutex> lock(mutex_);
    write_all(STDERR_FILENO, line.data(), line.size());
    shown_ = true;
}

void ErrorStream::clear_progress() {
    std::lock_guard<std::mutex> lock(mutex_);
    wipe();
}

// ---- TerminalReceiver ----

TerminalReceiver::TerminalReceiver(OutputForm form, ErrorStream& errors, unsigned long max_results)
    : form_(form), errors_(errors), max_results_(max_results),
      interactive_(isatty(STDOUT_FILENO) == 1) {
    if (form_ == OutputForm::csv) {
        append_table_header(out_, TableForm::csv);
        std::string error;
        globs_ = shared_mime_globs(&error);
        if (!globs_)
            errors_.message("the Type column stays empty: " + error);
    }
}

void TerminalReceiver::show_lines(const SearchDefinition& definition) {
    lines_of_ = std::make_unique<SearchDefinition>(definition);
}

void TerminalReceiver::add_lines(const NodeResult& record) {
    const Node::PathPieces p = record.full_path_pieces();
    path_.clear();
    path_.append(p.drive).append(p.path).append(p.slash).append(p.name);
    const FileLines found = matching_lines(zstring(std::string_view(path_)), *lines_of_);
    if (found.binary) {
        out_.append(path_).append(": binary file matches\n");
        return;
    }
    if (found.lines.empty()) {
        out_.append(path_) += '\n';
        return;
    }
    char number[24];
    for (const MatchingLine& line : found.lines) {
        // A hit that spans lines gives each of them, as grep does.
        uint64_t n = line.number;
        std::size_t at = 0;
        for (;;) {
            const std::size_t nl = line.text.find('\n', at);
            const auto end = std::to_chars(number, number + sizeof number, n++).ptr;
            out_.append(path_) += ':';
            out_.append(number, static_cast<std::size_t>(end - number)) += ':';
            out_.append(line.text, at, nl == std::string::npos ? std::string::npos : nl - at) +=
                '\n';
            if (nl == std::string::npos)
                break;
            at = nl + 1;
        }
    }
}

void TerminalReceiver::AddMessage(const zstring&) {}

void TerminalReceiver::AddMessages(const Line* lines, std::size_t count) {
    const std::lock_guard<std::mutex> lock(out_mutex_);
    for (std::size_t i = 0; i < count; ++i) {
        // Past the limit the run is only ending: nothing it still hands on
        // counts, not even a report of what it could not search.
        if (limit_reached_.load(std::memory_order_relaxed))
            break;
        const Line& line = lines[i];
        if (line.record) {
            seen_.fetch_add(1, std::memory_order_relaxed);
            // Files of one folder mostly come together; the set is asked
            // only when the folder changes.
            if (line.record->path() != last_folder_) {
                last_folder_ = line.record->path();
                if (folders_seen_.insert(last_folder_.c_str()).second)
                    folders_.fetch_add(1, std::memory_order_relaxed);
            }
        }
        if (line.result)
            add_result_locked(*line.result);
        if ((line.kind == MessageKind::not_searched || line.kind == MessageKind::log_failed) &&
            line.path) {
            if (line.kind == MessageKind::not_searched)
                not_searched_.fetch_add(1, std::memory_order_relaxed);
            had_errors_.store(true);
            // What was found before it goes out first, so the report stands
            // after its neighbours on a shared terminal.
            flush_locked();
            errors_.message(std::string(line.path) + ": " + (line.reason ? line.reason : ""));
        }
    }
    // The first results at once, so `| head -1` ends the run as soon as it
    // can; then in blocks, or whatever waited flush_interval, or at once
    // when the pipe's reader has gone (the write then ends the run).
    if (interactive_ || out_.size() >= out_block ||
        (!out_.empty() &&
         (!wrote_any_ || std::chrono::steady_clock::now() - written_ >= flush_interval ||
          reader_gone())))
        flush_locked();
}

void TerminalReceiver::end_if_reader_gone() {
    {
        const std::lock_guard<std::mutex> lock(out_mutex_);
        if (!wrote_any_ || output_error_.load() != 0 || !reader_gone())
            return;
    }
    raise(SIGPIPE);
    int expected = 0;
    if (output_error_.compare_exchange_strong(expected, EPIPE))
        errors_.message(std::string("standard output: ") + std::strerror(EPIPE));
}

bool TerminalReceiver::reader_gone() {
    // A pipe whose reader has closed it reports an error to poll, whatever
    // is asked.
    pollfd out{STDOUT_FILENO, 0, 0};
    return poll(&out, 1, 0) == 1 && (out.revents & POLLERR) != 0;
}

void TerminalReceiver::add_json(const NodeResult& record) {
    const Node::PathPieces p = record.full_path_pieces();
    path_.clear();
    path_.append(p.drive).append(p.path).append(p.slash).append(p.name);
    out_ += "{\"type\":\"file\",\"path\":";
    append_json_path(out_, path_);
    out_ += ",\"size\":";
    char size[24];
    const auto end = std::to_chars(size, size + sizeof size, record.size()).ptr;
    out_.append(size, static_cast<std::size_t>(end - size));
    out_ += ",\"modified\":\"";
    append_iso_time(out_, offsets_, record.year(), record.month(), record.day(), record.hour(),
                    record.minute(), record.second());
    out_ += "\",\"attributes\":\"";
    const unsigned bits = record.attributes();
    if (bits & attribute_read_only)
        out_ += 'r';
    if (bits & attribute_system)
        out_ += 's';
    if (bits & attribute_hidden)
        out_ += 'h';
    if (bits & attribute_archive)
        out_ += 'a';
    out_ += '"';
    if (lines_of_) {
        const FileLines found = matching_lines(zstring(std::string_view(path_)), *lines_of_);
        if (found.binary)
            out_ += ",\"binary\":true";
        out_ += ",\"lines\":[";
        char number[24];
        for (std::size_t i = 0; i < found.lines.size(); ++i) {
            const MatchingLine& line = found.lines[i];
            out_ += i == 0 ? "{\"line\":" : ",{\"line\":";
            const auto end = std::to_chars(number, number + sizeof number, line.number).ptr;
            out_.append(number, static_cast<std::size_t>(end - number));
            // Lines of a text file are UTF-8; anything else goes as bytes, as a path would.
            if (is_utf8(line.text)) {
                out_ += ",\"text\":";
                append_json_string(out_, line.text);
            } else {
                out_ += ",\"bytes\":\"";
                append_base64(out_, line.text);
                out_ += '"';
            }
            out_ += '}';
        }
        out_ += ']';
    }
    out_ += "}\n";
}

void TerminalReceiver::add_csv(const NodeResult& record) {
    const Node::PathPieces p = record.full_path_pieces();
    path_.clear();
    path_.append(p.drive).append(p.path).append(p.slash).append(p.name);
    time_.clear();
    append_iso_time(time_, offsets_, record.year(), record.month(), record.day(), record.hour(),
                    record.minute(), record.second());
    TableRow row;
    row.path = path_;
    row.size = record.size();
    row.modified = time_;
    row.type = csv_type(globs_, record);
    row.found = qualified_.load(std::memory_order_relaxed);
    append_table_row(out_, TableForm::csv, row);
}

void TerminalReceiver::AddResult(const NodeResult& record) {
    const std::lock_guard<std::mutex> lock(out_mutex_);
    add_result_locked(record);
}

void TerminalReceiver::add_result_locked(const NodeResult& record) {
    if (limit_reached_.load(std::memory_order_relaxed))
        return;
    const unsigned long qualified = qualified_.fetch_add(1, std::memory_order_relaxed) + 1;
    if (max_results_ != 0 && qualified >= max_results_) {
        limit_reached_.store(true);
        wake_main();
    }
    switch (form_) {
    case OutputForm::count:
        return;
    case OutputForm::json:
        add_json(record);
        return;
    case OutputForm::csv:
        add_csv(record);
        return;
    case OutputForm::lines:
        if (lines_of_) {
            add_lines(record);
            return;
        }
        [[fallthrough]];
    case OutputForm::nul: {
        const Node::PathPieces p = record.full_path_pieces();
        out_.append(p.drive).append(p.path).append(p.slash).append(p.name);
        out_ += form_ == OutputForm::nul ? '\0' : '\n';
        return;
    }
    }
}

void TerminalReceiver::write_out(const std::string& text) {
    if (text.empty() || output_error_.load() != 0)
        return;
    // Results end a progress line drawn on the same terminal.
    if (interactive_)
        errors_.clear_progress();
    if (!write_all(STDOUT_FILENO, text.data(), text.size())) {
        const int error = errno ? errno : EIO;
        int expected = 0;
        if (output_error_.compare_exchange_strong(expected, error)) {
            errors_.message(std::string("standard output: ") + std::strerror(error));
            wake_main();
        }
    }
}

void TerminalReceiver::flush() {
    const std::lock_guard<std::mutex> lock(out_mutex_);
    flush_locked();
}

void TerminalReceiver::flush_locked() {
    if (out_.empty())
        return;
    write_out(out_);
    out_.clear();
    wrote_any_ = true;
    written_ = std::chrono::steady_clock::now();
}

void TerminalReceiver::flush_if_due() {
    std::unique_lock<std::mutex> lock(out_mutex_, std::try_to_lock);
    if (!lock.owns_lock() || out_.empty())
        return;
    if (reader_gone()) {
        flush_locked(); // no reader: the write fails at once, as a block's would
        return;
    }
    if (std::chrono::steady_clock::now() - written_ < flush_interval)
        return;
    // What fits in a pipe in one piece, and only when the pipe has room:
    // such a write does not block. More is left to the consumer.
    if (out_.size() > PIPE_BUF)
        return;
    pollfd out{STDOUT_FILENO, POLLOUT, 0};
    if (poll(&out, 1, 0) != 1 || (out.revents & POLLOUT) == 0)
        return;
    flush_locked();
}

std::string TerminalReceiver::summary(double elapsed_seconds, bool stopped) const {
    char elapsed[32];
    std::snprintf(elapsed, sizeof elapsed, "%.3f", elapsed_seconds);
    return "{\"type\":\"summary\",\"qualified\":" + std::to_string(qualified()) +
           ",\"rejected\":" + std::to_string(seen() - qualified()) +
           ",\"folders\":" + std::to_string(folders()) +
           ",\"not_searched\":" + std::to_string(not_searched()) +
           ",\"elapsed_seconds\":" + elapsed + ",\"stopped\":" + (stopped ? "true" : "false") +
           (max_results_ == 0 ? ""
            : limit_reached() ? ",\"limit_reached\":true"
                              : ",\"limit_reached\":false") +
           "}\n";
}

void TerminalReceiver::RunEnded(bool) {
    flush();
    ended_.store(true);
    wake_main();
}

void TerminalReceiver::ShowRunMessage(const zstring& text, const zstring&, MessageIcon) {
    errors_.message(text.c_str());
}

void TerminalReceiver::wake_main() {
    // The main thread waits in sigtimedwait with SIGUSR1 blocked.
    pthread_kill(main_thread_, SIGUSR1);
}
