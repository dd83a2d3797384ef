// SPDX-License-Identifier: MIT
#include "core/StdDateTime.h"

#include "tests/core/CoreTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

constexpr std::time_t may_6_2020_070809 = 1588748889; // UTC
// A POSIX rule, so no time zone database is needed. The sign is reversed: CET-1 is one hour ahead
// of UTC. Summer time runs from the last Sunday in March to the last Sunday in October.
const char* const berlin = "CET-1CEST,M3.5.0,M10.5.0/3";

// Four bytes, low byte first, whatever the host's own order: 120 gives 78 00 00 00 in hex.
std::string le32(uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i)
        s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

} // namespace

TEST(StdDateTimeValue, StartsAsTheCurrentLocalTimeNotSet) {
    ScopedEnv tz("TZ", "UTC0");
    FixedClock clock(may_6_2020_070809);
    StdDateTime t;
    // The fields hold the current time from the start, so a filled date does not mean that one was
    // set; only is_set() tells.
    EXPECT_EQ(t.is_set(), 0);
    int y, m, d, h, mi, s;
    t.get_date(y, m, d);
    t.get_time(h, mi, s);
    EXPECT_EQ(y, 2020);
    EXPECT_EQ(m, 5);
    EXPECT_EQ(d, 6);
    EXPECT_EQ(h, 7);
    EXPECT_EQ(mi, 8);
    EXPECT_EQ(s, 9);
    EXPECT_EQ(t.to_time_t(), may_6_2020_070809);
}

// Year, month and day are checked in that order, and each is stored before the next is looked at.
// A failure therefore leaves a mixed date: 2001, 2, 32 on 6 May 2020 ends as 6 February 2001, not
// set.
TEST(StdDateTimeValue, SetDateChecksInOrderAndKeepsWhatPassed) {
    ScopedEnv tz("TZ", "UTC0");
    FixedClock clock(may_6_2020_070809);
    struct Row {
        const char* name;
        unsigned year, month, day;
        int result;
        const char* message;
        int year_after, month_after, day_after;
    } rows[] = {
        {"year too early", 1969, 1, 1, 0, "Year is less than 1970", 2020, 5, 6},
        {"month zero", 2001, 0, 1, 0, "Month is ZERO.", 2001, 5, 6},
        {"month too big", 2001, 13, 1, 0, "Month is greater than 12", 2001, 5, 6},
        {"day zero", 2001, 2, 0, 0, "Day is ZERO.", 2001, 2, 6},
        {"day too big", 2001, 2, 32, 0, "Day of month is greater than 31", 2001, 2, 6},
        {"30 February passes", 2001, 2, 30, 1, "", 2001, 2, 30},
        {"first possible year", 1970, 1, 1, 1, "", 1970, 1, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StdDateTime t;
        // Old text in the message shows that a successful set_date() empties it.
        zstring error("old");
        EXPECT_EQ(t.set_date(row.year, row.month, row.day, error), row.result);
        EXPECT_EQ(error, row.message);
        EXPECT_EQ(t.is_set(), row.result);
        int y, m, d;
        t.get_date(y, m, d);
        EXPECT_EQ(y, row.year_after);
        EXPECT_EQ(m, row.month_after);
        EXPECT_EQ(d, row.day_after);
    }
}

TEST(StdDateTimeValue, CalendarSecondsNormaliseAndPass2038) {
    ScopedEnv tz("TZ", "UTC0");
    StdDateTime t;
    zstring error;
    // The day is checked against 31 only, so 30 February is accepted. With 28 days in February
    // 2001, it lies two days into March.
    t.set_date(2001, 2, 30, error);
    t.set_time(0, 0, 0);
    EXPECT_EQ(t.to_time_t(), 983491200); // 2 March 2001
    int y, m, d;
    // to_time_t() also writes the normalised date back, so the fields now read 2 March.
    t.get_date(y, m, d);
    EXPECT_EQ(m, 3);
    EXPECT_EQ(d, 2);

    t.set_date(2100, 1, 1, error);
    // Well past 2147483647, the last second a signed 32-bit count can hold.
    EXPECT_EQ(t.to_time_t(), 4102444800);
}

TEST(StdDateTimeValue, WinterDateSetInSummerKeepsItsClockTime) {
    ScopedEnv tz("TZ", berlin);
    FixedClock clock(993988800); // 1 July 2001, summer time
    StdDateTime t;
    // The case needs an object that began in summer time. If that flag were kept for the January
    // date, 10:00 would be taken as summer time, giving 08:00 UTC, and normalised to 09:00.
    ASSERT_GT(t.tm().tm_isdst, 0);
    zstring error;
    t.set_date(2001, 1, 15, error);
    t.set_time(10, 0, 0);
    EXPECT_EQ(t.to_time_t(), 979549200); // 09:00 UTC is 10:00 in winter
    int h, mi, s;
    t.get_time(h, mi, s);
    EXPECT_EQ(h, 10);
}

TEST(StdDateTimeStream, WritesFortyTwoBytesAndReadsThemBack) {
    ScopedEnv tz("TZ", "UTC0");
    FixedClock clock(may_6_2020_070809);
    StdDateTime t;
    // Sets the same time again only to mark the object as set, which makes the last number in the
    // stream 1.
    t.set_time(7, 8, 9);
    std::ostringstream out;
    t.write(out);
    const std::string bytes = out.str();
    ASSERT_EQ(bytes.size(), StdDateTime::stream_size);
    const std::tm& f = t.tm();
    // Two characters and ten 32-bit numbers make 42 bytes. The numbers are the std::tm fields in
    // order, then the set flag; the month counts from 0 and the year from 1900, so May 2020 is 4
    // and 120.
    EXPECT_EQ(bytes, "+2" + le32(9) + le32(8) + le32(7) + le32(6) + le32(4) + le32(120) +
                         le32(static_cast<uint32_t>(f.tm_wday)) +
                         le32(static_cast<uint32_t>(f.tm_yday)) +
                         le32(static_cast<uint32_t>(f.tm_isdst)) + le32(1));

    // Moves the clock to 1970 so that the 2020 date can only come from the bytes read.
    FixedClock later(0);
    StdDateTime back;
    std::istringstream in(bytes);
    back.read(in);
    EXPECT_TRUE(in.good());
    EXPECT_EQ(back.is_set(), 1);
    EXPECT_EQ(back.to_time_t(), may_6_2020_070809);
}

TEST(StdDateTimeStream, ReadsTheOlderFormWithoutTheFlag) {
    ScopedEnv tz("TZ", "UTC0");
    FixedClock clock(may_6_2020_070809);
    StdDateTime t;
    t.set_time(1, 2, 3);
    std::ostringstream out;
    t.write(out);
    // 2 + 9 * 4 = 38 bytes: everything but the set flag. The second character tells the reader
    // which form follows.
    std::string old = out.str().substr(0, 38);
    old[1] = '1';
    std::istringstream in(old + "next");
    StdDateTime back;
    back.read(in);
    EXPECT_EQ(back.is_set(), 0);
    EXPECT_EQ(back.tm().tm_hour, 1);
    EXPECT_EQ(back.tm().tm_sec, 3);
    std::string rest;
    in >> rest;
    // The word is exactly as long as the missing flag, so a reader that still expected one would
    // swallow it whole.
    EXPECT_EQ(rest, "next");
}

TEST(StdDateTimeStream, TruncatedFormFailsAndKeepsFieldsRead) {
    ScopedEnv tz("TZ", "UTC0");
    FixedClock clock(may_6_2020_070809);
    std::istringstream in("+2" + le32(59) + le32(58) + "\x01\x02");
    StdDateTime t;
    t.read(in);
    EXPECT_TRUE(in.fail());
    EXPECT_EQ(t.tm().tm_sec, 59);
    EXPECT_EQ(t.tm().tm_min, 58);
    // Only two of the hour's four bytes are there, so it keeps the 7 of the current time.
    EXPECT_EQ(t.tm().tm_hour, 7);
    EXPECT_EQ(t.is_set(), 0);
}

TEST(ScheduledEventNext, PastMomentsMoveToNowPlusTheInterval) {
    ScopedEnv tz("TZ", "UTC0");
    FixedClock clock(may_6_2020_070809);
    StdDateTime past;
    zstring error;
    past.set_date(2001, 1, 1, error);
    StdDateTime future;
    future.set_date(2030, 1, 1, error);
    struct Row {
        const char* name;
        const StdDateTime& when;
        int32_t interval;
        int64_t expected;
    } rows[] = {
        {"past, no interval", past, 0, may_6_2020_070809},
        {"past, ten minutes", past, 10, may_6_2020_070809 + 600},
        {"future stays", future, 10, future.to_time_t()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScheduledEvent e;
        EXPECT_EQ(e.next_time(), may_6_2020_070809);
        e.set_interval_minutes(row.interval);
        // Wipes the current time that a new event starts with, so the result must come from
        // assign_when().
        e.set_next_time(0);
        e.assign_when(row.when);
        EXPECT_EQ(e.next_time(), row.expected);
    }
}

TEST(ScheduledEventNext, SetWhenAndResetAndGetWhen) {
    ScopedEnv tz("TZ", "UTC0");
    FixedClock clock(may_6_2020_070809);
    StdDateTime past;
    zstring error;
    past.set_date(2001, 3, 2, error);
    past.set_time(0, 0, 0);
    ScheduledEvent e;
    e.set_interval_minutes(5);
    // Unlike assign_when(), set_when() takes a past moment as it is.
    e.set_when(past);
    EXPECT_EQ(e.next_time(), 983491200);
    StdDateTime copy;
    e.get_when(copy);
    EXPECT_EQ(copy.is_set(), 1);
    EXPECT_EQ(copy.to_time_t(), 983491200);

    e.set_setting(0, 1);
    e.set_setting(2, 7);
    e.reset();
    EXPECT_EQ(e.setting(0), 0);
    EXPECT_EQ(e.setting(2), 0);
    // reset() clears the settings but keeps the interval: now plus 5 * 60 seconds.
    EXPECT_EQ(e.next_time(), may_6_2020_070809 + 300);
}
