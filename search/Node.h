// SPDX-License-Identifier: MIT
// Node: the record of one file that every criterion tests, that the walker
// fills, that the result records extend and that the activity messages carry:
// name, folder, drive, last-write time in local time to the second, attribute
// bits and size.
//
// On POSIX there are no drives: an absolute path gives the empty drive, and the
// folder is "/"-separated without a trailing "/" except for the root "/". A
// backslash is an ordinary character of a file name and is never converted.
//
// A plain value; one thread uses a node at a time.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string_view>

#include "core/zstring.h"

constexpr uint8_t attribute_read_only = 0x01;
constexpr uint8_t attribute_hidden = 0x02;
constexpr uint8_t attribute_system = 0x04;
constexpr uint8_t attribute_folder = 0x10;
constexpr uint8_t attribute_archive = 0x20;
// The only bits a node keeps.
constexpr uint8_t attribute_known_bits = attribute_read_only | attribute_hidden | attribute_system |
                                         attribute_folder | attribute_archive;

// What set_full_path leaves when the text has no folder or no drive part.
inline constexpr const char node_no_path[] = "<NOPATH>";
inline constexpr const char node_no_drive[] = "<NODRIVE>";

class Node {
public:
    Node() = default;
    Node(const Node&) = default;
    Node& operator=(const Node&) = default;

    virtual ~Node();
    // Fills the node from the file on disk. The plain node cannot: 0, unchanged.
    virtual int load(const zstring& file_path);
    // The record form: the counted full path joined with "/", then month, day,
    // year, hour, minute, second and attributes, each in decimal and a blank,
    // then "+", a blank, size_low, a blank, size_high, a blank. The size
    // section is optional on reading. Damaged input fails the stream; it never
    // makes the read allocate more than the input holds.
    virtual std::istream& read(std::istream& in);
    virtual std::ostream& write(std::ostream& out) const;

    // Splits a full path into drive, folder and name (see the .cpp for the
    // rules, including the root and the name-only cases).
    void set_full_path(const zstring& full);
    // drive + path + "/" (unless path ends in one) + name. POSIX has the one
    // separator "/": the separator argument of callers written for both forms
    // does not change the result.
    zstring full_path(char separator = '/') const;
    // The bytes of full_path without building it: drive, folder, the "/"
    // between folder and name (empty when the folder ends in one), name.
    struct PathPieces {
        std::string_view drive, path, slash, name;
        std::size_t length() const {
            return drive.size() + path.size() + slash.size() + name.size();
        }
    };
    PathPieces full_path_pieces() const;

    int32_t online() const { return online_; }
    void set_online(int32_t online) { online_ = online; }

    uint32_t size_low() const { return size_low_; }
    uint32_t size_high() const { return size_high_; }
    uint64_t size() const { return (static_cast<uint64_t>(size_high_) << 32) | size_low_; }
    void set_size(uint64_t size) {
        size_low_ = static_cast<uint32_t>(size);
        size_high_ = static_cast<uint32_t>(size >> 32);
    }
    void set_size_words(uint32_t low, uint32_t high) {
        size_low_ = low;
        size_high_ = high;
    }

    uint8_t attributes() const { return attributes_; }
    // Bits other than the five known ones are dropped.
    void set_attributes(unsigned bits) {
        attributes_ = static_cast<uint8_t>(bits & attribute_known_bits);
    }

    const zstring& name() const { return name_; }
    const zstring& path() const { return path_; }
    const zstring& drive() const { return drive_; }
    void set_name(const zstring& name) { name_ = name; }
    void set_path(const zstring& path) { path_ = path; }
    // The same, keeping the buffers the texts had (a record filled again).
    void refill_name(const char* name, unsigned length) { name_.assign(name, length); }
    void refill_path(const zstring& path) { path_.assign(path.c_str(), path.length()); }
    void set_drive(const zstring& drive) { drive_ = drive; }

    int8_t month() const { return month_; }
    int8_t day() const { return day_; }
    int32_t year() const { return year_; }
    int8_t hour() const { return hour_; }
    int8_t minute() const { return minute_; }
    int8_t second() const { return second_; }
    void set_time(int32_t year, int month, int day, int hour, int minute, int second) {
        year_ = year;
        month_ = static_cast<int8_t>(month);
        day_ = static_cast<int8_t>(day);
        hour_ = static_cast<int8_t>(hour);
        minute_ = static_cast<int8_t>(minute);
        second_ = static_cast<int8_t>(second);
    }

private:
    int32_t online_ = 0;
    uint32_t size_low_ = 0;
    uint32_t size_high_ = 0;
    uint8_t attributes_ = 0;
    zstring name_;
    zstring path_;
    zstring drive_;
    int8_t month_ = 0;
    int8_t day_ = 0;
    int32_t year_ = 0;
    int8_t hour_ = 0;
    int8_t minute_ = 0;
    int8_t second_ = 0;
};

// Every field equal.
bool operator==(const Node& a, const Node& b);
