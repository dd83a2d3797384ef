#include "engine/FoundMessageString.h"

#include <charconv>
#include <cstring>
#include <sstream>

namespace {

void append_number(std::string& out, long long value) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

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
    out += tag ? tag : "";
    out += message_separator;
    // The counted full path: drive, folder, "/" unless the folder ends in
    // one, name.
    const zstring& drive = node.drive();
    const zstring& path = node.path();
    const zstring& name = node.name();
    const std::size_t drive_n = std::strlen(drive.c_str());
    const std::size_t path_n = std::strlen(path.c_str());
    const std::size_t name_n = std::strlen(name.c_str());
    const bool slash = path_n == 0 || path.c_str()[path_n - 1] != '/';
    append_number(out, static_cast<long long>(drive_n + path_n + (slash ? 1 : 0) + name_n));
    out += ' ';
    out.append(drive.c_str(), drive_n);
    out.append(path.c_str(), path_n);
    if (slash)
        out += '/';
    out.append(name.c_str(), name_n);
    const long long numbers[] = {node.month(), node.day(),    node.year(),      node.hour(),
                                 node.minute(), node.second(), node.attributes()};
    for (long long n : numbers) {
        append_number(out, n);
        out += ' ';
    }
    out += "+ ";
    append_number(out, node.size_low());
    out += ' ';
    append_number(out, node.size_high());
    out += "  ";
    append_number(out, kind);
    out += ' ';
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
    if (in.fail())
        return 0;
    message.set_kind(kind);
    return 1;
}
