// SPDX-License-Identifier: MIT
#include "core/platform/files.h"
#include "engine/ActivityMessage.h"
#include "engine/NodeResult.h"
#include "tests/support/TempTree.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Checks that activity messages survive their text form, then that a NodeResult is filled
// correctly from real files and that LocalTimeCache agrees with localtime_r. A message line is a
// tag, a \v, the node's record and the number of the kind; to_text and append_message_text write
// it and from_text reads it. The stream reader and writer of Node serve as the reference for the
// faster paths. The sample node made here is shared by the text tests, and its record appears
// literally in many expected lines.
Node sample_node() {
    Node node;
    node.set_full_path("/DATA/A.TXT");
    node.set_time(2001, 4, 21, 9, 5, 7);
    node.set_attributes(0x20);
    node.set_size(1500);
    return node;
}

} // namespace

TEST(ActivityMessageText, QualifiedFileLine) {
    ActivityMessage message;
    message.set_node(sample_node());
    message.set_kind(MessageKind::qualified);
    zstring text;
    EXPECT_EQ(to_text(message, text), 1);
    // The tag is empty, so the line starts with the separator. 11 is the byte count of the path,
    // which is why the month 4 can follow the path without a blank. Attributes 0x20 appear as 32,
    // the size as a low word 1500 and a high word 0. The record ends with a blank and another
    // precedes the kind, hence two blanks before the 2.
    EXPECT_EQ(std::string(text.c_str()), "\v11 /DATA/A.TXT4 21 2001 9 5 7 32 + 1500 0  2 ");
}

TEST(ActivityMessageText, FastFormEqualsTheRecordFormOfTheNode) {
    struct Row {
        const char* name;
        Node node;
    };
    Node big = sample_node();
    // The size needs more than 32 bits, so both size words are non-zero: high 1, low 0x23456789.
    big.set_size(0x1'2345'6789ULL);
    big.set_attributes(0x37);
    big.set_time(-5, 12, 31, 23, 59, 59);
    Node root_file;
    root_file.set_full_path("/x");
    Node odd;
    // Blanks, a line feed and a byte outside ASCII may stand in a path because the reader goes by
    // the byte count, not by a delimiter.
    odd.set_full_path("/a b/\xff\\\n/name with blanks");
    const Row rows[] = {{"sample", sample_node()},
                        {"large and odd numbers", big},
                        {"empty", Node()},
                        {"file in the root", root_file},
                        {"odd bytes", odd}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::ostringstream expected;
        // The reference line is put together from Node's own stream writer; 3 is the number of
        // MessageKind::rejected. Any change to the record format must reach both writers, or this
        // comparison fails.
        expected << "tag\v";
        row.node.write(expected);
        expected << ' ' << 3 << ' ';
        std::string fast;
        append_message_text(fast, "tag", row.node, MessageKind::rejected);
        EXPECT_EQ(fast, expected.str());
    }
}

TEST(ActivityMessageText, ParsesBothForms) {
    struct Row {
        const char* name;
        std::string line;
        int result;
        std::optional<MessageKind> kind; // none: not looked at
    };
    // Rows with a \v are read as records; the others carry no node and get their kind from the
    // wording. Where two wordings occur in one line the order of the search decides: "MATCHED"
    // together with "> Reject" gives rejected. A line that fits neither form returns 0 and leaves
    // the kind unclassified.
    const Row rows[] = {
        {"well formed", "01/02/03  04:05:06    \v11 /DATA/A.TXT4 21 2001 9 5 7 32 + 1500 0  2 ", 1,
         MessageKind::qualified},
        {"kind missing", "stamp\v11 /DATA/A.TXT4 21 2001 9 5 7 32 + 1500 0 ", 0, std::nullopt},
        {"count line", "01/02/03  04:05:06    Found 3 files.", 0, MessageKind::unclassified},
        {"reject searched first", "x * MATCHED and > Reject", 1, MessageKind::rejected},
        {"matched", "x * MATCHED", 1, MessageKind::qualified},
        {"error", "a ! ERROR b", 1, MessageKind::other},
        {"skipped", "(SIKPPED)", 1, MessageKind::other},
        {"aborted", "Aborted.", 1, MessageKind::aborted},
        {"terminated", "Terminated.", 1, MessageKind::terminated},
        {"deactivated", "Deactivated.", 1, MessageKind::deactivated},
        {"activated", "Varn Robot Activated", 1, MessageKind::activated},
        {"searching", "x = Searching [", 1, MessageKind::other},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ActivityMessage message;
        EXPECT_EQ(from_text(message, row.line.c_str()), row.result);
        if (row.kind) {
            EXPECT_EQ(message.kind(), *row.kind);
        }
    }
    ActivityMessage parsed;
    ASSERT_EQ(from_text(parsed, rows[0].line.c_str()), 1);
    // The tag is everything before the separator, its trailing blanks included.
    EXPECT_EQ(std::string(parsed.tag().c_str()), "01/02/03  04:05:06    ");
    EXPECT_TRUE(parsed.node() == sample_node());
}

// The kind is written as its number and read back as it stands: a line of a
// kind that has no name comes back unchanged.
TEST(ActivityMessageText, AnyKindNumberSurvivesTheTextForm) {
    const struct {
        const char* name;
        int32_t number;
        const char* written; // the end of the line
    } rows[] = {
        {"named", 5, "  5 "},
        {"none yet", 0, "  0 "},
        {"past the last name", 77, "  77 "},
        {"negative", -5, "  -5 "},
        {"largest", INT32_MAX, "  2147483647 "},
        {"smallest", INT32_MIN, "  -2147483648 "},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ActivityMessage message;
        message.set_node(sample_node());
        message.set_kind(static_cast<MessageKind>(row.number));
        zstring text;
        ASSERT_EQ(to_text(message, text), 1);
        const std::string line = text.c_str();
        // The expected endings include the two blanks before the number, so a longer number that
        // merely ends in the same digits would not pass.
        EXPECT_EQ(line.substr(line.size() - std::strlen(row.written)), row.written);
        ActivityMessage read;
        ASSERT_EQ(from_text(read, text), 1);
        EXPECT_EQ(static_cast<int32_t>(read.kind()), row.number);
        zstring again;
        to_text(read, again);
        // Writing the message again must give the same bytes, which shows that neither the node
        // nor the kind lost anything on the way.
        EXPECT_EQ(std::string(again.c_str()), line);
    }
}

// Lines are read back without a stream when they are in the written form;
// every line must read as the record reader reads it.
TEST(ActivityMessageText, ReadsAsTheRecordReader) {
    Node big = sample_node();
    big.set_size(0x1'2345'6789ULL);
    big.set_attributes(0x37);
    big.set_time(-5, 12, 31, 23, 59, 59);
    Node root_file;
    root_file.set_full_path("/x");
    Node odd;
    odd.set_full_path("/a b/\xff\\\n/name with blanks 12");
    struct Row {
        const char* name;
        std::string rest; // the text after the separator
    };
    std::vector<Row> rows;
    for (const auto& [name, node] : {std::pair<const char*, Node>{"sample", sample_node()},
                                     {"large and odd numbers", big},
                                     {"empty", Node()},
                                     {"file in the root", root_file},
                                     {"odd bytes, digits at the end", odd}}) {
        // With an empty tag the line begins with the \v, so substr(1) leaves just the record and
        // the kind.
        std::string line;
        append_message_text(line, "", node, MessageKind::qualified);
        rows.push_back({name, line.substr(1)});
    }
    // A copy, not a reference: the push_back calls below may reallocate rows and would leave a
    // reference to its first element dangling.
    const std::string good = rows[0].rest; // "11 /DATA/A.TXT4 21 2001 9 5 7 32 + 1500 0  2 "
    // The rows from here on depart from the written form in one place each. Some of them still
    // parse and some do not; the expected outcome is not listed but taken from the stream reader
    // in the loop below.
    rows.push_back(
        {"two blanks between numbers", "11 /DATA/A.TXT4  21 2001 9 5 7 32 + 1500 0  2 "});
    rows.push_back({"a plus sign", "11 /DATA/A.TXT+4 21 2001 9 5 7 32 + 1500 0  2 "});
    rows.push_back({"month out of range", "11 /DATA/A.TXT400 21 2001 9 5 7 32 + 1500 0  2 "});
    rows.push_back({"attributes out of range", "11 /DATA/A.TXT4 21 2001 9 5 7 300 + 1500 0  2 "});
    rows.push_back({"negative size word", "11 /DATA/A.TXT4 21 2001 9 5 7 32 + -1 0  2 "});
    // 4294967296 is 2 to the power of 32, one more than a 32-bit size word can hold.
    rows.push_back({"size word too large", "11 /DATA/A.TXT4 21 2001 9 5 7 32 + 4294967296 0  2 "});
    rows.push_back({"no size section", "11 /DATA/A.TXT4 21 2001 9 5 7 32  2 "});
    rows.push_back(
        {"counted path longer than the text", "90 /DATA/A.TXT4 21 2001 9 5 7 32 + 1500 0  2 "});
    rows.push_back(
        {"other separator after the count", "11x/DATA/A.TXT4 21 2001 9 5 7 32 + 1500 0  2 "});
    rows.push_back({"blank after the path", "11 /DATA/A.TXT 4 21 2001 9 5 7 32 + 1500 0  2 "});
    rows.push_back({"leading zeros", "011 /DATA/A.TXT04 21 2001 9 5 7 32 + 1500 0  02 "});
    // Dropping the last two characters removes "2 " and keeps both blanks before it, so the next
    // two rows can append another kind in its place.
    rows.push_back({"kind missing", good.substr(0, good.size() - 2)});
    rows.push_back({"a kind without a name", good.substr(0, good.size() - 2) + "77 "});
    rows.push_back({"a negative kind", good.substr(0, good.size() - 2) + "-5 "});
    rows.push_back({"text after the kind", good + "more"});
    // Twenty characters reach "11 /DATA/A.TXT4 21 2", which ends after the first digit of the
    // year.
    rows.push_back({"cut in the numbers", good.substr(0, 20)});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ActivityMessage expected;
        expected.set_tag("tag");
        std::istringstream in(row.rest);
        // The reference reading: the record, exactly one character for the blank, then the kind.
        // get does not skip blanks, whereas >> does. Once an extraction fails the stream stays
        // failed, so the single test of fail() after the kind covers all the steps.
        expected.node().read(in);
        char blank;
        in.get(blank);
        int32_t kind = 0;
        in >> kind;
        const int expected_result = in.fail() ? 0 : 1;
        // On failure the kind keeps its initial value, and from_text is held to the same result.
        if (expected_result)
            expected.set_kind(static_cast<MessageKind>(kind));

        ActivityMessage read;
        ASSERT_EQ(from_text(read, zstring(("tag\v" + row.rest).c_str())), expected_result);
        EXPECT_STREQ(read.tag().c_str(), "tag");
        EXPECT_EQ(read.kind(), expected.kind());
        // The node is compared even when parsing failed, so from_text must leave behind the same
        // partly filled node as the stream reader does.
        EXPECT_TRUE(read.node() == expected.node());
        EXPECT_EQ(read.node().size(), expected.node().size());
    }
}

TEST(ActivityMessageText, NewMessageRoundTrips) {
    ActivityMessage fresh;
    zstring text;
    to_text(fresh, text);
    ActivityMessage back;
    ASSERT_EQ(from_text(back, text), 1);
    // A kind that was never set is the zero value and must come back as that, not be replaced by a
    // named kind.
    EXPECT_EQ(back.kind(), MessageKind{});
    EXPECT_STREQ(back.node().name(), "");
}

TEST(NodeResultRecord, FilledFromTheFileSystem) {
    TempTree tree;
    tree.file("dir/file.txt", "hello");
    // A fixed modification time lets the date fields be compared with what localtime_r gives for
    // the same second further down.
    tree.set_mtime("dir/file.txt", 1000000000);
    NodeResult record;
    ASSERT_EQ(record.load(tree.path("dir/file.txt").c_str()), 1);
    EXPECT_STREQ(record.name(), "file.txt");
    EXPECT_EQ(std::string(record.path().c_str()), tree.path("dir"));
    EXPECT_STREQ(record.drive(), "");
    EXPECT_EQ(record.size(), 5u);
    EXPECT_EQ(record.win_size_low(), 5u);
    EXPECT_EQ(record.online(), 1);
    // Just the bit 0x20 is tested; the other attribute bits are left open.
    EXPECT_EQ(record.attributes() & 0x20, 0x20);
    std::tm local{};
    const std::time_t when = 1000000000;
    localtime_r(&when, &local);
    EXPECT_EQ(record.year(), local.tm_year + 1900);
    EXPECT_EQ(record.hour(), local.tm_hour);
    EXPECT_EQ(record.second(), local.tm_sec);

    // Past 4 GiB the high word is set and the low words agree.
    const std::string big = tree.file("dir/big", "");
    // The cast comes before the shift because 5 << 30 does not fit an int. The file grows to 5 GiB
    // and 7 bytes without that much being written: the high word counts one 4 GiB unit, and 1 GiB
    // and 7 bytes remain for the low word.
    ASSERT_EQ(truncate(big.c_str(), (off_t(5) << 30) + 7), 0);
    NodeResult large;
    ASSERT_EQ(large.load(big.c_str()), 1);
    EXPECT_EQ(large.size_high(), 1u);
    EXPECT_EQ(large.size_low(), (1u << 30) + 7);
    EXPECT_EQ(large.win_size_low(), large.size_low());

    // A bare name lies in the current folder.
    zstring here;
    // The current folder belongs to the whole process, so it is noted before the change and
    // restored before the results are checked.
    ASSERT_TRUE(current_folder(here));
    ASSERT_EQ(chdir(tree.path("dir").c_str()), 0);
    // The expected path is asked of current_folder after the change, not built from tree.path,
    // since a linked temporary folder could be spelled differently there.
    zstring there;
    current_folder(there);
    NodeResult bare;
    const int found = bare.load("file.txt");
    ASSERT_EQ(chdir(here.c_str()), 0);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(std::string(bare.path().c_str()), std::string(there.c_str()));

    // A failed load returns 0 and must not disturb what the record held before. The casts to Node
    // compare the two through Node's own equality.
    NodeResult untouched = record;
    EXPECT_EQ(untouched.load(tree.path("dir/none").c_str()), 0);
    EXPECT_TRUE(static_cast<const Node&>(untouched) == static_cast<const Node&>(record));
    untouched.set_verdict(Verdict::rejected);
    NodeResult copy;
    copy = untouched;
    EXPECT_EQ(copy.verdict(), Verdict::rejected);
}

TEST(LocalTimeCacheConvert, AgreesWithTheTimeZoneCode) {
    // Zones given as rules, so no zone file of the machine is needed: summer
    // time both sides of the equator, a quarter-hour offset, none at all.
    const char* zones[] = {"CET-1CEST,M3.5.0,M10.5.0/3", "AEST-10AEDT,M10.1.0,M4.1.0/3", "NPT-5:45",
                           "UTC0"};
    const char* saved = std::getenv("TZ");
    // The value is copied because setenv may invalidate the pointer that getenv returned; from
    // here on the pointer only tells whether TZ was set.
    const std::string saved_value = saved ? saved : "";
    for (const char* zone : zones) {
        SCOPED_TRACE(zone);
        setenv("TZ", zone, 1);
        // localtime_r is not required to look at TZ again by itself, so the new zone is put into
        // effect explicitly.
        tzset();
        // A new cache for each zone, so that nothing remembered under one zone's rules answers for
        // the next.
        LocalTimeCache cache;
        // Covers 1906 to 2096, which needs a 64-bit time_t. A step is 9 days and 177 seconds, so
        // the time of day drifts and the samples do not keep falling on the same moment of an
        // hour.
        for (std::time_t t = -2000000000; t < 4000000000; t += 777777) {
            // Close times follow one another on the same cache: the next second, then one second
            // short of a quarter of an hour and of an hour. This exercises answers taken from a
            // remembered time as well as ones where an offset change lies in between.
            for (std::time_t step : {0, 1, 899, 3599}) {
                const std::time_t when = t + step;
                std::tm expected{};
                localtime_r(&when, &expected);
                std::tm got{};
                ASSERT_EQ(cache.convert(when, got), 1);
                // Six fields are compared; tm_wday, tm_yday and tm_isdst are not covered here, so
                // a caller cannot rely on this test for them.
                ASSERT_EQ(got.tm_year, expected.tm_year) << when;
                ASSERT_EQ(got.tm_mon, expected.tm_mon) << when;
                ASSERT_EQ(got.tm_mday, expected.tm_mday) << when;
                ASSERT_EQ(got.tm_hour, expected.tm_hour) << when;
                ASSERT_EQ(got.tm_min, expected.tm_min) << when;
                ASSERT_EQ(got.tm_sec, expected.tm_sec) << when;
            }
        }
    }
    // A TZ that was not set is removed again rather than set to an empty value, because the two do
    // not mean the same to the C library.
    if (saved)
        setenv("TZ", saved_value.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}
