// SPDX-License-Identifier: MIT
#include "search/Node.h"

#include <cstring>
#include <istream>
#include <ostream>

namespace {

// One decimal number of a node record into [low, high]; a number that is
// missing, malformed or out of range fails the stream, as damaged input must.
bool read_number(std::istream& in, long long low, long long high, long long& value) {
    value = 0;
    if (!(in >> value))
        return false;
    if (value < low || value > high) {
        in.setstate(std::ios::failbit);
        return false;
    }
    return true;
}

void read_small(std::istream& in, int8_t& field) {
    long long value;
    if (read_number(in, INT8_MIN, INT8_MAX, value))
        field = static_cast<int8_t>(value);
}

// Sizes are written unsigned; a signed writer's negative form of the same 32
// bits reads back too.
void read_size_word(std::istream& in, uint32_t& word) {
    long long value;
    if (read_number(in, INT32_MIN, UINT32_MAX, value))
        word = static_cast<uint32_t>(value);
}

} // namespace

Node::~Node() = default;

int Node::load(const zstring& /*file_path*/) {
    return 0;
}

void Node::set_full_path(const zstring& full) {
    path_ = node_no_path;
    drive_ = node_no_drive;
    const char* text = full.c_str();
    const char* last = std::strrchr(text, '/');
    if (!last) {
        name_ = full;
        return;
    }
    name_ = last + 1;
    const unsigned folder_length = static_cast<unsigned>(last - text);
    // A file directly in the root ("/NAME") lies in the folder "/". Without
    // this the folder would be lost and the record would not read back as the
    // file it was written from.
    if (folder_length == 0) {
        path_ = "/";
        drive_ = "";
        return;
    }
    const zstring folder = full.substr(0, folder_length);
    const int first = folder.find('/');
    if (first >= 0)
        path_ = folder.substr(static_cast<unsigned>(first), folder_length);
    drive_ = first >= 0 ? folder.substr(0, static_cast<unsigned>(first)) : folder;
}

zstring Node::full_path(char /*separator*/) const {
    const PathPieces pieces = full_path_pieces();
    zstring full = drive_;
    full += path_;
    if (!pieces.slash.empty())
        full += '/';
    full += name_;
    return full;
}

Node::PathPieces Node::full_path_pieces() const {
    const std::string_view path(path_.c_str());
    const bool slash = path.empty() || path.back() != '/';
    return {std::string_view(drive_.c_str()), path,
            slash ? std::string_view("/") : std::string_view(), std::string_view(name_.c_str())};
}

std::ostream& Node::write(std::ostream& out) const {
    full_path('/').write_stream(out);
    out << int(month_) << ' ' << int(day_) << ' ' << year_ << ' ' << int(hour_) << ' '
        << int(minute_) << ' ' << int(second_) << ' ' << unsigned(attributes_) << ' ';
    out << "+ " << size_low_ << ' ' << size_high_ << ' ';
    return out;
}

std::istream& Node::read(std::istream& in) {
    CountedText full;
    full.read_stream(in);
    set_full_path(full);
    read_small(in, month_);
    read_small(in, day_);
    long long value;
    if (read_number(in, INT32_MIN, INT32_MAX, value))
        year_ = static_cast<int32_t>(value);
    read_small(in, hour_);
    read_small(in, minute_);
    read_small(in, second_);
    if (read_number(in, 0, UINT8_MAX, value))
        attributes_ = static_cast<uint8_t>(value & attribute_known_bits);
    char c;
    if (!in.get(c))
        return in;
    // The size section is optional: a record without it leaves the next
    // character unread. Peeking (not reading and putting back) keeps a record
    // that ends the input from failing the stream.
    if (in.peek() != '+')
        return in;
    in.get(c);
    in.get(c);
    read_size_word(in, size_low_);
    in.get(c);
    read_size_word(in, size_high_);
    in.get(c);
    return in;
}

bool operator==(const Node& a, const Node& b) {
    return a.online() == b.online() && a.size_low() == b.size_low() &&
           a.size_high() == b.size_high() && a.attributes() == b.attributes() &&
           a.name() == b.name() && a.path() == b.path() && a.drive() == b.drive() &&
           a.month() == b.month() && a.day() == b.day() && a.year() == b.year() &&
           a.hour() == b.hour() && a.minute() == b.minute() && a.second() == b.second();
}
