// SPDX-License-Identifier: MIT
// The pieces of quindle-run's --json output: strings escaped for JSON, a path
// as {"text": ...} when its bytes are UTF-8 and {"bytes": <base64>} when they
// are not (a Linux file name is any bytes but "/" and NUL; JSON text must be
// Unicode), and local times in ISO 8601 with their UTC offset.
//
// Threads: a LocalOffsets cache belongs to one thread; the rest keeps no state.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <unordered_map>

// Well-formed UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool is_utf8(std::string_view bytes);

// Appends the bytes as a quoted JSON string; they must be UTF-8.
void append_json_string(std::string& out, std::string_view utf8);

// Appends standard base64 (RFC 4648, with padding).
void append_base64(std::string& out, std::string_view bytes);

// Appends {"text":"..."} or {"bytes":"..."} for a path.
void append_json_path(std::string& out, std::string_view path);

// The UTC offset in effect at a local time, remembered for every hour asked
// about: a tree's files share far fewer hours than there are files, and
// mktime is slow.
class LocalOffsets {
public:
    // Seconds east of UTC at that local time (for an hour that a clock change
    // repeats, the one mktime picks).
    long offset(int year, int month, int day, int hour);

private:
    std::unordered_map<int64_t, long> known_;
};

// Appends "YYYY-MM-DDTHH:MM:SS+HH:MM".
void append_iso_time(std::string& out, LocalOffsets& offsets, int year, int month, int day,
                     int hour, int minute, int second);
