// SPDX-License-Identifier: MIT
#include "engine/RunConsumer.h"

#include "core/platform/files.h"
#include "engine/ActivityMessage.h"
#include "engine/WalkRecordSource.h"

#include <cstring>

namespace {

// A block of log lines is written when it grows past this, or when the
// consumer would wait for the walker, whichever comes first.
constexpr std::size_t block_bytes = 64 * 1024;
constexpr std::size_t block_lines = 2048;

} // namespace

RunConsumer::RunConsumer(ThreadFlags& flags, RunReceiver& receiver, RunLog& log, bool line_texts)
    : flags_(flags), receiver_(receiver), run_log_(log), file_texts_(line_texts) {}

void RunConsumer::terminate() {
    if (flags_.running.load() != 0)
        terminate_.store(true);
}

void RunConsumer::add_line(const NodeResult& node, MessageKind kind, const NodeResult* result) {
    std::string& block = run_log_.block();
    const std::size_t start = block.size();
    const bool file_line = kind == MessageKind::qualified || kind == MessageKind::rejected;
    if (file_line && !file_texts_) {
        // Nobody reads it: an empty line.
        pending_.push_back(Pending{start, start, result, kind, &node});
        return;
    }
    block += run_log_.stamp();
    append_message_text(block, "", node, kind);
    pending_.push_back(Pending{start, block.size(), result, kind,
                               file_line ? static_cast<const NodeResult*>(&node) : nullptr});
    block += '\n';
}

void RunConsumer::add_plain_line(const char* text) {
    std::string& block = run_log_.block();
    const std::size_t start = block.size();
    block += run_log_.stamp();
    block += text;
    pending_.push_back(Pending{start, block.size(), nullptr, MessageKind::other, nullptr});
    block += '\n';
}

void RunConsumer::add_not_searched_line(const NodeResult& record) {
    const zstring path = record.name().empty() ? record.path() : record.full_path('/');
    const zstring reason = error_text(record.read_error());
    std::string& block = run_log_.block();
    const std::size_t start = block.size();
    block += run_log_.stamp();
    block += "Not searched: ";
    // One line whatever the name holds: control bytes are written as \xNN.
    for (const char* p = path.c_str(); *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c == 0x7f) {
            static const char digits[] = "0123456789abcdef";
            const char escaped[] = {'\\', 'x', digits[c >> 4], digits[c & 15], 0};
            block += escaped;
        } else {
            block += static_cast<char>(c);
        }
    }
    block += ": ";
    block += reason.c_str();
    Pending line{start, block.size(), nullptr, MessageKind::not_searched, nullptr};
    line.path_at = not_searched_.size();
    not_searched_.append(path.c_str()).push_back('\0');
    line.reason_at = not_searched_.size();
    not_searched_.append(reason.c_str()).push_back('\0');
    pending_.push_back(line);
    block += '\n';
}

void RunConsumer::deliver() {
    if (pending_.empty())
        return;
    // The lines go to the window only once they are in the file.
    if (!run_log_.write_block() && run_log_.error() != 0 && !log_failure_told_)
        add_log_failure();
    std::string& block = run_log_.block();
    lines_.clear();
    for (const Pending& p : pending_) {
        const bool has_text = p.line_end > p.line_start;
        if (has_text)
            block[p.line_end] = 0;
        RunReceiver::Line line;
        line.text = has_text ? block.c_str() + p.line_start : "";
        line.length = p.line_end - p.line_start;
        line.result = p.result;
        line.kind = p.kind;
        line.record = p.record;
        if (p.path_at != std::string::npos) {
            line.path = not_searched_.c_str() + p.path_at;
            line.reason = not_searched_.c_str() + p.reason_at;
        }
        lines_.push_back(line);
    }
    receiver_.AddMessages(lines_.data(), lines_.size());
    block.clear();
    pending_.clear();
    not_searched_.clear();
}

void RunConsumer::add_log_failure() {
    log_failure_told_ = true;
    const char* reason = std::strerror(run_log_.error());
    // The reason first: a long path is cut at the end of the robot's line.
    zstring text(" ! ERROR: the run log cannot be written (");
    text += reason;
    text += "): ";
    text += run_log_.file_name();
    add_plain_line(text);
    Pending& p = pending_.back();
    p.kind = MessageKind::log_failed;
    p.path_at = not_searched_.size();
    not_searched_ += run_log_.file_name().c_str();
    not_searched_ += '\0';
    p.reason_at = not_searched_.size();
    not_searched_ += reason;
    not_searched_ += '\0';
}

void RunConsumer::post(const zstring& text) {
    add_plain_line(text);
    deliver();
}

void RunConsumer::run(WalkRecordSource& search) {
    file_texts_ = file_texts_ || run_log_.enabled();
    const NodeResult empty;
    add_line(empty, MessageKind::activated, nullptr);
    const NodeResult* record = nullptr;
    // The end line carries the last file's node (none: an empty node). The
    // record lives in the queue's batch, which the walker refills once it is
    // given back: by then the node has been copied out.
    const NodeResult* last = nullptr;
    NodeResult end_record;
    while (!flags_.stop_requested()) {
        if (!search.record_waiting())
            deliver();
        if (!search.next(record))
            break;
        if (record->verdict() == Verdict::not_searched) {
            add_not_searched_line(*record);
        } else {
            last = record;
            const bool qualified = record->verdict() == Verdict::qualified;
            add_line(*record, qualified ? MessageKind::qualified : MessageKind::rejected,
                     qualified ? record : nullptr);
            // A file that could not be read keeps its verdict (it counts as
            // text) and is also reported.
            if (record->read_error() != 0)
                add_not_searched_line(*record);
        }
        // Before a drained batch is given back to the walker, everything that
        // points into it is handed on.
        const bool drained = search.position() == HandOverQueue<NodeResult>::drained_position;
        if (drained && last) {
            end_record = *last;
            last = nullptr;
        }
        // The run's first result goes on at once: a reader of the results
        // (`| head -1`) may need no more.
        const bool first_result = record->verdict() == Verdict::qualified && !result_delivered_;
        result_delivered_ = result_delivered_ || first_result;
        if (drained || first_result || pending_.size() >= block_lines ||
            run_log_.block().size() >= block_bytes)
            deliver();
    }
    if (last)
        end_record = *last;
    add_line(end_record, MessageKind::deactivated, nullptr);
    deliver();
    search.finish();
    zstring count_line("Found ");
    count_line += std::to_string(search.count()).c_str();
    count_line += " files.";
    post(count_line);
    run_log_.close();
}
