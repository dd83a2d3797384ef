// SPDX-License-Identifier: MIT
#include "core/array.h"
#include "core/zstring.h"
#include "tests/core/AllocationCounter.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <type_traits>
#include <utility>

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

namespace {

// A stream buffer over bytes that cannot seek, as a pipe's: it cannot tell
// what it still holds.
class UnseekableBuffer : public std::streambuf {
public:
    explicit UnseekableBuffer(std::string bytes) : bytes_(std::move(bytes)) {
        setg(bytes_.data(), bytes_.data(), bytes_.data() + bytes_.size());
    }

private:
    std::string bytes_;
};

} // namespace

// A count the stream's bytes cannot back fails it before any element is read
// or any room is reserved; one they can back gets exactly its room.
TEST(ArrayStream, CountsAreCheckedAgainstTheBytesLeft) {
    using Texts = Array<CountedText, unsigned int>;
    const struct {
        const char* name;
        const char* bytes;
        bool fails;
        unsigned count;
    } rows[] = {
        {"huge count, three bytes", "4294967295 3 abc", true, 0},
        {"two empty texts need four bytes", "2 0 0", true, 0},
        {"two empty texts in four bytes", "2 0 0 ", false, 2},
        {"count past what a list holds", "4294967296 0 ", true, 0},
        {"three texts, then more bytes", "3 1 a1 b1 cxyz", false, 3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::istringstream in(row.bytes);
        Texts a;
        a.read(in);
        EXPECT_EQ(in.fail(), row.fails);
        EXPECT_EQ(a.count(), row.count);
        EXPECT_EQ(a.spare(), 0u);
    }
}

// Where the stream cannot tell its length, a count it cannot back still
// allocates only for what was read: elements come one by one.
TEST(ArrayStream, HugeCountOnAnUnseekableStreamEndsFailed) {
    UnseekableBuffer buffer("4294967295 3 abc");
    std::istream in(&buffer);
    Array<CountedText, unsigned int> a;
    a.read(in);
    EXPECT_TRUE(in.fail());
    EXPECT_LE(a.count(), 2u); // what was read, plus the element that failed
    EXPECT_STREQ(a[0], "abc");
    // Grown one element at a time: the room is that of two elements.
    EXPECT_LE(static_cast<unsigned long long>(a.count()) + a.spare(), 8u);
}

// Lists read with one budget share its elements: the second list gets what
// the first left, and a count past that fails the stream unread.
TEST(ArrayStream, ListsOfABudgetShareItsElements) {
    using Texts = Array<CountedText, unsigned int>;
    std::istringstream in("3 0 0 0 2 0 0 1 0 ");
    ListBudget budget(5);
    Texts first, second, third;
    first.read(in, budget);
    second.read(in, budget);
    EXPECT_FALSE(in.fail());
    EXPECT_EQ(first.count() + second.count(), 5u);
    EXPECT_EQ(budget.left(), 0u);
    third.read(in, budget);
    EXPECT_TRUE(in.fail());
    EXPECT_EQ(third.count(), 0u);
}

// Checking the bytes left moves nothing: the stream goes on where it stood.
TEST(ArrayStream, BytesLeftLeavesTheStreamAsItWas) {
    std::istringstream in("12345");
    char c = 0;
    in.get(c);
    EXPECT_EQ(stream_bytes_left(in), 4);
    in.get(c);
    EXPECT_EQ(c, '2');
    UnseekableBuffer buffer("abc");
    std::istream pipe(&buffer);
    EXPECT_EQ(stream_bytes_left(pipe), -1);
    pipe.get(c);
    EXPECT_EQ(c, 'a');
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

// An empty list holds no element room at all: made, copied, cleared or read
// from an empty stream form (a search definition holds several lists that are
// mostly empty).
TEST(ArrayEmpty, EmptyListsAllocateNothing) {
    using Texts = Array<CountedText, unsigned int>;
    struct Row {
        const char* name;
        Texts (*make)();
    } rows[] = {
        {"default", [] { return Texts(); }},
        {"copy of an empty list",
         [] {
             const Texts empty;
             return Texts(empty);
         }},
        {"assigned an empty list",
         [] {
             Texts a;
             a[3] = "x";
             a = Texts();
             return a;
         }},
        {"cleared",
         [] {
             Texts a;
             a[3] = "x";
             a.clear();
             return a;
         }},
        {"all removed",
         [] {
             Texts a;
             a[0] = "x";
             a.remove(0);
             Texts copy(a);
             return copy;
         }},
        {"read from \"0 \"",
         [] {
             Texts a;
             a[1] = "stale";
             std::istringstream in("0 ");
             a.read(in);
             return a;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Texts list = row.make();
        EXPECT_EQ(list.count(), 0u);
        EXPECT_EQ(list.spare(), 0u);
    }
    AllocationCounter allocations;
    const Texts made;
    // The copy is what is counted.
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
    const Texts copied(made);
    EXPECT_EQ(allocations.count(), 0u);
    EXPECT_EQ(copied.count(), 0u);
}

// Writing past the end grows the list to the index; reading past the end of a
// const list gives an empty element and leaves the list as it was; an index
// whose count would not fit the index type is refused.
TEST(ArrayAccess, PastTheEndGrowsOrIsRefused) {
    using Texts = Array<CountedText, unsigned int>;
    struct Row {
        const char* name;
        unsigned start_count;
        unsigned index;
        unsigned count_after_write;
    } rows[] = {
        {"empty, at 0", 0, 0, 1},
        {"at the end", 2, 2, 3},
        {"beyond the end", 2, 6, 7},
        {"inside", 3, 1, 3},
        {"the highest index", 2, Texts::last_index + 1u, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Texts a;
        for (unsigned i = 0; i < row.start_count; ++i)
            a[i] = std::to_string(i).c_str();
        const Texts& reading = a;
        if (row.index >= row.start_count) {
            EXPECT_STREQ(reading[row.index], "");
            EXPECT_EQ(a.count(), row.start_count);
        }
        a[row.index] = "written";
        EXPECT_EQ(a.count(), row.count_after_write);
        for (unsigned i = 0; i < a.count(); ++i) {
            const bool written = i == row.index;
            const bool kept = i < row.start_count;
            EXPECT_STREQ(a[i], written ? "written" : kept ? std::to_string(i).c_str() : "");
        }
        // Nothing of a refused write is left for the next access to see.
        EXPECT_STREQ(reading[a.count()], "");
        EXPECT_STREQ(reading[Texts::last_index + 1u], "");
    }
}

// A moved-from list is empty, owns nothing and grows again; the lists keep
// serial numbers of their own.
TEST(ArrayMove, MovedFromIsEmptyAndUsable) {
    using Texts = Array<CountedText, unsigned int>;
    Texts a;
    a[0] = "zero";
    a[1] = std::string(100, 'l').c_str();
    const CountedText* first = &a[0];
    const unsigned serial = a.serial();
    Texts b(std::move(a));
    EXPECT_EQ(&b[0], first); // the elements moved, not copied
    // What a moved-from list holds is the point here.
    // NOLINTNEXTLINE(bugprone-use-after-move)
    EXPECT_EQ(a.count(), 0u);
    EXPECT_EQ(a.spare(), 0u);
    EXPECT_NE(b.serial(), serial);
    EXPECT_EQ(a.serial(), serial);
    a[2] = "again";
    EXPECT_EQ(a.count(), 3u);
    EXPECT_STREQ(a[2], "again");

    Texts c;
    c[5] = "old";
    const unsigned c_serial = c.serial();
    c = std::move(b);
    EXPECT_EQ(c.serial(), c_serial);
    EXPECT_EQ(c.count(), 2u);
    EXPECT_STREQ(c[0], "zero");
    EXPECT_EQ(c[1].length(), 100u);
    // NOLINTNEXTLINE(bugprone-use-after-move)
    EXPECT_EQ(b.count(), 0u);
    EXPECT_EQ(b.spare(), 0u);
    b[0] = "usable";
    EXPECT_STREQ(b[0], "usable");
    static_assert(std::is_nothrow_move_constructible_v<Texts>);
    static_assert(std::is_nothrow_move_assignable_v<Texts>);
}
