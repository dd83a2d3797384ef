// SPDX-License-Identifier: MIT
// Local date-time values.
//
// StdDateTime: a local date and time as the runtime's broken-down time, with a
// checked date setting, an unchecked time setting, conversion to calendar
// seconds (64-bit) and a binary stream form:
//   "+2", the nine tm fields (seconds, minutes, hours, day of month, month
//   0-11, years since 1900, day of week, day of year, daylight-saving flag) as
//   32-bit little-endian ints, then is_set as a 32-bit little-endian int:
//   42 bytes. The older "+1" form (38 bytes) has no is_set and reads as 0.
//
// ScheduledEvent: a moment, the next time it is due in calendar seconds and a
// repeat interval in minutes, three stored settings and a list of texts.
// ScheduledEvent is the same record under the name the setup uses.
//
// "Now" is the clock of core/platform/os.h. No locking: one thread uses a
// value at a time.
#pragma once

#include "core/array.h"
#include "core/zstring.h"

#include <cstdint>
#include <ctime>
#include <iosfwd>

class StdDateTime {
public:
    static constexpr unsigned stream_size = 42;

    // The current local time, not yet set.
    StdDateTime();
    StdDateTime(const StdDateTime& other) = default;
    StdDateTime& operator=(const StdDateTime& other);

    // Year in full, month 1-12, day of month; returns 1.
    int get_date(int& year, int& month, int& day) const;
    // Checks year >= 1970, month 1-12, day 1-31 in that order, storing each as
    // it passes; the day is not checked against the month (to_time_t carries
    // 30 February over into March). 1, or 0 with the message in `error`.
    int set_date(unsigned year, unsigned month, unsigned day, zstring& error);
    int get_time(int& hour, int& minute, int& second) const;
    // Unchecked; returns 1.
    int set_time(int hour, int minute, int second);
    // Calendar seconds of the value; normalises the fields in place (mktime).
    // -1 when the value cannot be represented.
    std::time_t to_time_t();

    void write(std::ostream& out) const;
    void read(std::istream& in);

    int is_set() const { return is_set_; }
    const std::tm& tm() const { return tm_; }

private:
    int32_t is_set_ = 0;
    std::tm tm_{};
};

class ScheduledEvent {
public:
    ScheduledEvent();

    // `when` = the moment, `next_time` = its calendar seconds; nothing else.
    void set_when(const StdDateTime& moment);

    // The settings and next_time cleared, then recompute_next.
    void reset();
    // Computes next_time from `when` when it is 0; a next time already past
    // moves to now + interval_minutes * 60.
    void recompute_next();
    void assign_when(const StdDateTime& moment);
    void get_when(StdDateTime& out) const { out = when_; }

    const StdDateTime& when() const { return when_; }
    int64_t next_time() const { return next_time_; }
    void set_next_time(int64_t seconds) { next_time_ = seconds; }
    int32_t interval_minutes() const { return interval_minutes_; }
    void set_interval_minutes(int32_t minutes) { interval_minutes_ = minutes; }
    // Three stored values without meaning here; the setup file keeps the
    // first as one byte.
    static constexpr unsigned setting_count = 3;
    int32_t setting(unsigned index) const { return index < setting_count ? settings_[index] : 0; }
    void set_setting(unsigned index, int32_t value) {
        if (index < setting_count)
            settings_[index] = value;
    }
    Array<CountedText>& texts() { return texts_; }
    const Array<CountedText>& texts() const { return texts_; }

private:
    StdDateTime when_;
    int64_t next_time_ = 0;
    int32_t interval_minutes_ = 0;
    int32_t settings_[setting_count] = {0, 0, 0};
    Array<CountedText> texts_;
};
