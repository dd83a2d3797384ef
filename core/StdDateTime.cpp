// SPDX-License-Identifier: MIT
#include "core/StdDateTime.h"

#include "core/platform/files.h"

#include <istream>
#include <ostream>

namespace {

// Keeps a local date and time as broken-down fields, stores them as little-endian ints, and works
// out when a scheduled event is next due. The setters change fields without normalising them;
// to_time_t does that through mktime, which rewrites the fields in place. ScheduledEvent holds the
// resulting seconds in next_time_, where 0 makes recompute_next derive them from when_ again.
void write_le32(std::ostream& out, int32_t value) {
    const uint32_t bits = static_cast<uint32_t>(value);
    const char bytes[4] = {static_cast<char>(bits & 0xFF), static_cast<char>((bits >> 8) & 0xFF),
                           static_cast<char>((bits >> 16) & 0xFF),
                           static_cast<char>((bits >> 24) & 0xFF)};
    out.write(bytes, 4);
}

// Leaves `value` as it was when the stream holds fewer than four bytes.
void read_le32(std::istream& in, int& value) {
    unsigned char bytes[4];
    if (!in.read(reinterpret_cast<char*>(bytes), 4))
        return;
    const uint32_t bits = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                          static_cast<uint32_t>(bytes[2]) << 16 |
                          static_cast<uint32_t>(bytes[3]) << 24;
    // Four stored FF bytes come back as -1, the value the setters give tm_isdst.
    value = static_cast<int32_t>(bits);
}

} // namespace

StdDateTime::StdDateTime() {
    to_local_time(now(), tm_);
}

StdDateTime& StdDateTime::operator=(const StdDateTime& other) {
    tm_ = other.tm_;
    is_set_ = other.is_set_;
    return *this;
}

int StdDateTime::get_date(int& year, int& month, int& day) const {
    year = tm_.tm_year + 1900;
    month = tm_.tm_mon + 1;
    day = tm_.tm_mday;
    return 1;
}

int StdDateTime::set_date(unsigned year, unsigned month, unsigned day, zstring& error) {
    // Whether daylight saving applies follows from the new date, not from the
    // moment the value was made: left to mktime, a winter date set in summer
    // would otherwise be off by an hour.
    tm_.tm_isdst = -1;
    if (year < 1970) {
        error = "Year is less than 1970";
        return 0;
    }
    // A refusal further down leaves this year stored, 2001 as 101, while is_set_ stays as it was.
    tm_.tm_year = static_cast<int>(year - 1900);
    if (month == 0) {
        error = "Month is ZERO.";
        return 0;
    }
    if (month > 12) {
        error = "Month is greater than 12";
        return 0;
    }
    tm_.tm_mon = static_cast<int>(month - 1);
    if (day == 0) {
        error = "Day is ZERO.";
        return 0;
    }
    if (day > 31) {
        error = "Day of month is greater than 31";
        return 0;
    }
    tm_.tm_mday = static_cast<int>(day);
    error = "";
    is_set_ = 1;
    return 1;
}

int StdDateTime::get_time(int& hour, int& minute, int& second) const {
    hour = tm_.tm_hour;
    minute = tm_.tm_min;
    second = tm_.tm_sec;
    return 1;
}

int StdDateTime::set_time(int hour, int minute, int second) {
    tm_.tm_hour = hour;
    tm_.tm_min = minute;
    tm_.tm_sec = second;
    // Leaves daylight saving to mktime, as the new hour can fall on the other side of a clock
    // change.
    tm_.tm_isdst = -1;
    is_set_ = 1;
    return 1;
}

std::time_t StdDateTime::to_time_t() {
    // Values that set_time took unchecked are carried over here: hour 25 becomes 1 on the next
    // day.
    return mktime(&tm_);
}

void StdDateTime::write(std::ostream& out) const {
    out.write("+2", 2);
    for (int field : {tm_.tm_sec, tm_.tm_min, tm_.tm_hour, tm_.tm_mday, tm_.tm_mon, tm_.tm_year,
                      tm_.tm_wday, tm_.tm_yday, tm_.tm_isdst})
        write_le32(out, field);
    write_le32(out, is_set_);
}

void StdDateTime::read(std::istream& in) {
    char tag[2];
    if (!in.read(tag, 2))
        return;
    for (int* field : {&tm_.tm_sec, &tm_.tm_min, &tm_.tm_hour, &tm_.tm_mday, &tm_.tm_mon,
                       &tm_.tm_year, &tm_.tm_wday, &tm_.tm_yday, &tm_.tm_isdst})
        read_le32(in, *field);
    // The older form ends after the nine fields; reading a tenth would eat four bytes of whatever
    // follows it.
    if (tag[1] == '1') {
        is_set_ = 0;
        return;
    }
    read_le32(in, is_set_);
}

ScheduledEvent::ScheduledEvent() {
    reset();
}

void ScheduledEvent::set_when(const StdDateTime& moment) {
    when_ = moment;
    next_time_ = when_.to_time_t();
}

void ScheduledEvent::reset() {
    for (int32_t& s : settings_)
        s = 0;
    // Zero makes recompute_next start again from when_. The interval and the texts survive a
    // reset.
    next_time_ = 0;
    recompute_next();
}

void ScheduledEvent::recompute_next() {
    if (next_time_ == 0)
        next_time_ = when_.to_time_t();
    StdDateTime current;
    const int64_t now_seconds = current.to_time_t();
    // Counts from now, not from the missed time: due 9:00, now 10:00 and an interval of 30 gives
    // 10:30. An interval of 0 gives now, and a time equal to now is kept.
    if (next_time_ < now_seconds)
        next_time_ = now_seconds + int64_t(interval_minutes_) * 60;
}

void ScheduledEvent::assign_when(const StdDateTime& moment) {
    when_ = moment;
    // A non-zero next_time_ that is still ahead is kept here, where set_when would replace it,
    // even with a moment in the past.
    recompute_next();
}
