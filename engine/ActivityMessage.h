// SPDX-License-Identifier: MIT
// ActivityMessage: one activity message of a search run (the run starting,
// a file qualified or rejected, the run ending) and its one-line text form,
// which goes to the run log and, beside the line's kind and record, to the
// receivers. from_text reads a line back, for lines that come as text alone.
// Plain value; one thread at a time.
#pragma once

#include "core/zstring.h"
#include "search/Node.h"

#include <cstdint>
#include <string>

enum class MessageKind : int32_t {
    other = 1,       // error, skipped file, comment
    qualified = 2,   // a file qualified
    rejected = 3,    // a file rejected
    activated = 4,   // the run started
    deactivated = 5, // the run ended
    aborted = 6,
    terminated = 7,   // halted by the user
    unclassified = 8, // a line without separator, while it is parsed
    // Only as the kind of a run event: a root, folder or file that could not
    // be searched. Its text form is a plain line.
    not_searched = 9,
    // Only as the kind of a run event: the run log could not be opened or
    // written (once per run). Its text form is a plain " ! ERROR" line.
    log_failed = 10
};

// Between the tag and the node in the text form.
constexpr char message_separator = '\v';

class ActivityMessage {
public:
    ActivityMessage() = default;

    MessageKind kind() const { return kind_; }
    void set_kind(MessageKind kind) { kind_ = kind; }
    const Node& node() const { return node_; }
    Node& node() { return node_; }
    void set_node(const Node& node) { node_ = node; }
    const CountedText& tag() const { return tag_; }
    void set_tag(const zstring& tag) { tag_ = tag; }

private:
    MessageKind kind_{}; // 0: none yet
    Node node_;
    CountedText tag_;
};

// The text form: the tag, the separator, the node's record form, a blank, the
// kind in decimal and a blank. 1.
int to_text(const ActivityMessage& message, zstring& out);

// Parses a line back. A line with the separator: the tag is what stands
// before it, then the node and the kind are read; 1 unless that reading
// failed. A line without it is in the keyword form: the tag is the whole line
// and the first keyword found sets the kind; 0 (kind 8) when none is found.
int from_text(ActivityMessage& message, const zstring& line);

// Appends the text form of a message with this tag, node and kind to `out`,
// byte for byte what to_text gives, without building a message or a stream.
// The run's consumer writes one such line per file.
void append_message_text(std::string& out, const char* tag, const Node& node, MessageKind kind);
