// SPDX-License-Identifier: MIT
#include "engine/ActivityMessage.h"

#include <charconv>
#include <climits>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <sstream>

namespace {

// Writes the decimal digits of value at `at` (room for 20 is there) and
// returns the end.
char* put_number(char* at, long long value) {
    return std::to_chars(at, at + 24, value).ptr;
}

// Searched in this order; the first found decides.
struct Keyword {
    const char* text;
    MessageKind kind;
};
constexpr Keyword keywords[] = {
    {" > Reject", MessageKind::rejected},
    {" * MATCHED", MessageKind::qualified},
    {" ! ERROR", MessageKind::other},
    {"(SIKPPED)", MessageKind::other},
    {"===== ", MessageKind::other},
    {"Aborted.", MessageKind::aborted},
    {"Terminated.", MessageKind::terminated},
    {"Deactivated.", MessageKind::deactivated},
    {"Varn Robot Activated", MessageKind::activated},
    {" = Searching [", MessageKind::other},
};

bool take(const char*& at, const char* end, char c) {
    if (at == end || *at != c)
        return false;
    ++at;
    return true;
}

// A number as append_message_text writes it (digits, maybe a leading "-")
// within [low, high], followed by a blank unless it is the kind.
bool take_number(const char*& at, const char* end, long long low, long long high,
                 long long& value) {
    const auto read = std::from_chars(at, end, value);
    if (read.ec != std::errc() || read.ptr == at || value < low || value > high)
        return false;
    at = read.ptr;
    return true;
}

// Reads the record form exactly as append_message_text writes it, without a
// stream: the window reads every line of a run. Anything else (extra blanks,
// signs, numbers out of range, a short text) answers false and is left to the
// stream reader, which gives the same result for the written form.
bool read_written_form(ActivityMessage& message, const char* text) {
    const char* at = text;
    const char* end = text + std::strlen(text);
    long long length = 0;
    if (!take_number(at, end, 0, UINT32_MAX, length) || !take(at, end, ' ') ||
        static_cast<unsigned long long>(end - at) < static_cast<unsigned long long>(length))
        return false;
    const std::string path(at, static_cast<std::size_t>(length));
    at += length;
    struct Field {
        long long low, high;
        const char* after;
    };
    constexpr Field fields[] = {
        {INT8_MIN, INT8_MAX, " "},  {INT8_MIN, INT8_MAX, " "},    {INT32_MIN, INT32_MAX, " "},
        {INT8_MIN, INT8_MAX, " "},  {INT8_MIN, INT8_MAX, " "},    {INT8_MIN, INT8_MAX, " "},
        {0, UINT8_MAX, " + "},      {INT32_MIN, UINT32_MAX, " "}, {INT32_MIN, UINT32_MAX, "  "},
        {INT32_MIN, INT32_MAX, ""},
    };
    long long values[std::size(fields)];
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        if (!take_number(at, end, fields[i].low, fields[i].high, values[i]))
            return false;
        for (const char* c = fields[i].after; *c; ++c)
            if (!take(at, end, *c))
                return false;
    }
    Node& node = message.node();
    node.set_full_path(zstring(path.c_str()));
    node.set_time(static_cast<int32_t>(values[2]), static_cast<int>(values[0]),
                  static_cast<int>(values[1]), static_cast<int>(values[3]),
                  static_cast<int>(values[4]), static_cast<int>(values[5]));
    node.set_attributes(static_cast<unsigned>(values[6]));
    node.set_size_words(static_cast<uint32_t>(values[7]), static_cast<uint32_t>(values[8]));
    // Any number is taken as it stands, named or not.
    message.set_kind(static_cast<MessageKind>(values[9]));
    return true;
}

} // namespace

void append_message_text(std::string& out, const char* tag, const Node& node, MessageKind kind) {
    // The numbers are formatted into buffers on the stack and appended in one
    // piece each: this runs once per walked file.
    const Node::PathPieces pieces = node.full_path_pieces();
    char head[32];
    char* h = head;
    *h++ = message_separator;
    h = put_number(h, static_cast<long long>(pieces.length()));
    *h++ = ' ';
    char tail[256];
    char* t = tail;
    const long long numbers[] = {node.month(),  node.day(),    node.year(),      node.hour(),
                                 node.minute(), node.second(), node.attributes()};
    for (long long n : numbers) {
        t = put_number(t, n);
        *t++ = ' ';
    }
    *t++ = '+';
    *t++ = ' ';
    t = put_number(t, node.size_low());
    *t++ = ' ';
    t = put_number(t, node.size_high());
    *t++ = ' ';
    *t++ = ' ';
    t = put_number(t, static_cast<int32_t>(kind));
    *t++ = ' ';
    out += tag ? tag : "";
    out.append(head, h);
    out += pieces.drive;
    out += pieces.path;
    out += pieces.slash;
    out += pieces.name;
    out.append(tail, t);
}

int to_text(const ActivityMessage& message, zstring& out) {
    std::string text;
    append_message_text(text, message.tag().c_str(), message.node(), message.kind());
    out = text.c_str();
    return 1;
}

int from_text(ActivityMessage& message, const zstring& line) {
    const char* text = line.c_str();
    const char* separator = std::strchr(text, message_separator);
    if (!separator) {
        message.set_kind(MessageKind::unclassified);
        message.set_tag(line);
        for (const Keyword& keyword : keywords) {
            if (std::strstr(text, keyword.text)) {
                message.set_kind(keyword.kind);
                return 1;
            }
        }
        return 0;
    }
    message.set_tag(line.substr(0, static_cast<unsigned>(separator - text)));
    if (read_written_form(message, separator + 1))
        return 1;
    std::istringstream in(std::string(separator + 1));
    message.node().read(in);
    char blank;
    in.get(blank);
    int32_t kind = 0;
    in >> kind;
    if (in.fail())
        return 0;
    message.set_kind(static_cast<MessageKind>(kind));
    return 1;
}
