/*
 * Turns a found-message record into one line of text and back. Writing puts the tag first, then a
 * separator, the path with its length ahead of it, the node's numbers and last the kind. Reading
 * splits at the first separator and lets the node parse its own part; a line without one is
 * classified by keyword instead. Writer and reader must keep the same field order.
 */
#include "engine/FoundMessageString.h"

#include <charconv>
#include <cstring>
#include <sstream>

namespace {

// Writes the decimal digits of value at `at` (room for 20 is there) and
// returns the end.
char* put_number(char* at, long long value) { return std::to_chars(at, at + 24, value).ptr; }

// Searched in this order; the first found decides.
struct Keyword {
    const char* text;
    int32_t kind;
};
constexpr Keyword keywords[] = {
    {" > Reject", message_rejected},
    {" * MATCHED", message_qualified},
    {" ! ERROR", message_other},
    {"(SIKPPED)", message_other},
    {"===== ", message_other},
    {"Aborted.", message_aborted},
    {"Terminated.", message_terminated},
    {"Deactivated.", message_deactivated},
    {"Varn Robot Activated", message_activated},
    {" = Searching [", message_other},
};

} // namespace

void append_message_text(std::string& out, const char* tag, const Node& node, int32_t kind) {
    // The numbers are formatted into buffers on the stack and appended in one
    // piece each: this runs once per walked file.
    const Node::PathPieces pieces = node.full_path_pieces();
    char head[32];
    char* h = head;
    *h++ = message_separator;
    h = put_number(h, static_cast<long long>(pieces.length()));
    *h++ = ' ';
    // Ten numbers of at most 20 characters plus 13 separator characters make 213, so the tail
    // fits.
    char tail[256];
    char* t = tail;
    // Month comes first: 14 March 2024, 10:05:00 with attributes 32 gives "3 14 2024 10 5 0 32 +
    // ", followed by the low and high size.
    const long long numbers[] = {node.month(), node.day(),    node.year(),      node.hour(),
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
    t = put_number(t, kind);
    *t++ = ' ';
    out += tag ? tag : "";
    out.append(head, h);
    out += pieces.drive;
    out += pieces.path;
    out += pieces.slash;
    out += pieces.name;
    out.append(tail, t);
}

int to_text(const FoundMessageString& message, zstring& out) {
    std::string text;
    append_message_text(text, message.tag().c_str(), message.node(), message.kind());
    out = text.c_str();
    return 1;
}

int from_text(FoundMessageString& message, const zstring& line) {
    const char* text = line.c_str();
    const char* separator = std::strchr(text, message_separator);
    if (!separator) {
        // Set before the search, so a line with no keyword stays unclassified and returns 0,
        // though its text is kept as the tag.
        message.set_kind(message_unclassified);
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
    std::istringstream in(std::string(separator + 1));
    message.node().read(in);
    char blank;
    in.get(blank);
    int32_t kind = 0;
    in >> kind;
    // Stream failure is sticky, so this one check also covers the node's read; the tag is already
    // replaced by then, the kind is not.
    if (in.fail())
        return 0;
    message.set_kind(kind);
    return 1;
}
