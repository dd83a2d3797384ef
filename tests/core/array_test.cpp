// SPDX-License-Identifier: MIT
#include "core/array.h"
#include "core/zstring.h"

#include <gtest/gtest.h>

#include <sstream>

TEST(ArrayAccess, TouchingPastTheEndGrowsToTheIndex) {
    Array<CountedText, unsigned int> a;
    EXPECT_EQ(a.count(), 0u);
    a[0] = "zero";
    EXPECT_EQ(a.count(), 1u);
    a[5] = "five";
    EXPECT_EQ(a.count(), 6u);
    EXPECT_STREQ(a[4], "");
    EXPECT_STREQ(a[0], "zero");
    EXPECT_STREQ(a[5], "five");

    Array<CountedText, unsigned int> empty;
    Array<CountedText, unsigned int> copy(empty);
    copy[0] = "x";
    EXPECT_EQ(copy.count(), 1u);
    EXPECT_STREQ(copy[0], "x");
}

TEST(ArrayAccess, CopiesAndAssignmentAreDeep) {
    Array<CountedText, unsigned int> a;
    a[0] = "a";
    a[1] = "b";
    Array<CountedText, unsigned int> b(a);
    b[0] = "changed";
    EXPECT_STREQ(a[0], "a");
    Array<CountedText, unsigned int> c;
    c = a;
    Array<CountedText, unsigned int>& same = c;
    c = same;
    EXPECT_EQ(c.count(), 2u);
    EXPECT_STREQ(c[1], "b");
    c = Array<CountedText, unsigned int>();
    EXPECT_EQ(c.count(), 0u);
    EXPECT_NE(a.serial(), b.serial());
}

TEST(ArrayRemove, ShiftsDownAndReusesTheSlot) {
    Array<CountedText, unsigned int> a;
    a[0] = "0";
    a[1] = "1";
    a[2] = "2";
    const unsigned spare = a.spare();
    a.remove(0);
    EXPECT_EQ(a.count(), 2u);
    EXPECT_STREQ(a[0], "1");
    EXPECT_STREQ(a[1], "2");
    EXPECT_EQ(a.spare(), spare + 1);
    a.remove(2);
    EXPECT_EQ(a.count(), 2u);
    const CountedText* before = &a[0];
    a[2] = "new";
    EXPECT_EQ(&a[0], before); // the spare slot, no reallocation
    EXPECT_EQ(a.count(), 3u);
}

TEST(ArrayStream, CountedTextsRoundTrip) {
    Array<CountedText, unsigned int> a;
    a[0] = "one";
    a[1] = "two";
    std::ostringstream out;
    a.write(out);
    EXPECT_EQ(out.str(), "2 3 one3 two");

    a[2] = " blank\nline\r\n";
    a[3] = "";
    std::stringstream io;
    a.write(io);
    Array<CountedText, unsigned int> b;
    b[0] = "stale";
    b.read(io);
    ASSERT_EQ(b.count(), 4u);
    for (unsigned i = 0; i < 4; ++i)
        EXPECT_STREQ(b[i], a[i]);

    std::istringstream at_end("");
    b.read(at_end);
    EXPECT_EQ(b.count(), 0u);
}

// A count the stream cannot back: the list holds what was read and room for
// a few more, never room for the count.
TEST(ArrayStream, HugeCountOnAShortStreamEndsFailed) {
    std::istringstream in("4294967295 3 abc");
    Array<CountedText, unsigned int> a;
    a.read(in);
    EXPECT_TRUE(in.fail());
    EXPECT_LE(a.count(), 2u); // what was read, plus the element that failed
    EXPECT_STREQ(a[0], "abc");
    // Grown one element at a time: the room is that of two elements.
    EXPECT_LE(static_cast<unsigned long long>(a.count()) + a.spare(), 8u);
}

// A whole, well-formed list longer than the limit given is refused as a
// damaged one is (a setup file of millions of empty texts once took
// gigabytes); one at the limit still reads.
TEST(ArrayStream, ListsPastTheElementLimitAreRefused) {
    using Texts = Array<CountedText, unsigned int>;
    for (const unsigned long long n : {Texts::max_elements, Texts::max_elements + 1}) {
        SCOPED_TRACE(n);
        std::string bytes = std::to_string(n) + ' ';
        for (unsigned long long i = 0; i < n; ++i)
            bytes += "0 ";
        std::istringstream in(bytes);
        Texts a;
        a.read(in, Texts::max_elements);
        const bool within = n <= Texts::max_elements;
        EXPECT_EQ(in.fail(), !within);
        EXPECT_EQ(a.count(), within ? n : 0u);
    }
}

TEST(ArrayAccess, AppendsAreAmortised) {
    Array<CountedText, unsigned int> a;
    for (unsigned i = 0; i < 200000; ++i)
        a[a.count()] = "x";
    EXPECT_EQ(a.count(), 200000u);
}
