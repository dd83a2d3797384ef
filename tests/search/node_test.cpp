// SPDX-License-Identifier: MIT
#include "search/Node.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// The date goes in as year, month, day, but the record has month, day, year. The size of 1500 fits
// the low word, so the high word is 0.
Node sample_node() {
    Node node;
    node.set_full_path("/DATA/A.TXT");
    node.set_time(2001, 4, 21, 9, 5, 7);
    node.set_attributes(attribute_archive);
    node.set_size(1500);
    return node;
}

std::string written(const Node& node) {
    std::ostringstream out;
    node.write(out);
    return out.str();
}

// The record starts with the length of the full path, 11 for "/DATA/A.TXT", and a blank. The path
// follows with nothing between it and the month, so the length alone tells where "A.TXT" ends and
// the 4 begins. Then come day, year, hour, minute, second and attributes. A plus sign opens the
// size section, low word before high word, and a blank closes each number.
const std::string sample_record = "11 /DATA/A.TXT4 21 2001 9 5 7 32 + 1500 0 ";
const std::string sample_without_sizes = "11 /DATA/A.TXT4 21 2001 9 5 7 32 ";

} // namespace

// What stands before the first slash is the drive, what follows the last slash is the name, and
// the path lies between, with its leading slash. A path that would be empty becomes "/" when the
// text starts with the slash, as in "/NOTES.TXT", but node_no_path in "dir/file". With no slash at
// all, drive and path both take their placeholders.
TEST(NodeSplit, SetsDriveFolderAndName) {
    const struct {
        const char* name;
        const char* full;
        const char* drive;
        const char* path;
        const char* file;
    } rows[] = {
        {"absolute", "/home/ann/notes.txt", "", "/home/ann", "notes.txt"},
        {"one level", "/tmp/a", "", "/tmp", "a"},
        {"root as the walker joins it", "//NOTES.TXT", "", "/", "NOTES.TXT"},
        {"root with one separator", "/NOTES.TXT", "", "/", "NOTES.TXT"},
        {"name alone", "NOTES.TXT", node_no_drive, node_no_path, "NOTES.TXT"},
        {"backslash is a name byte", "/a\\b/c\\d.txt", "", "/a\\b", "c\\d.txt"},
        {"text before the first slash", "D:/A/B/C.DOC", "D:", "/A/B", "C.DOC"},
        {"relative single folder", "dir/file", "dir", node_no_path, "file"},
        {"trailing slash", "/dir/", "", "/dir", ""},
        {"empty", "", node_no_drive, node_no_path, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Node node;
        node.set_full_path(row.full);
        EXPECT_STREQ(node.drive().c_str(), row.drive);
        EXPECT_STREQ(node.path().c_str(), row.path);
        EXPECT_STREQ(node.name().c_str(), row.file);
    }
}

TEST(NodeJoin, GivesAbsolutePathsBack) {
    for (const char* full :
         {"/home/ann/notes.txt", "/NOTES.TXT", "/a\\b/c\\d.txt", "D:/A/B/C.DOC"}) {
        SCOPED_TRACE(full);
        Node node;
        node.set_full_path(full);
        EXPECT_STREQ(node.full_path('/').c_str(), full);
        // The separator passed in doesn't show in these results: the stored path keeps its own
        // slashes, and a backslash in a name stays as it is.
        EXPECT_STREQ(node.full_path('\\').c_str(), full);
    }
    Node root;
    root.set_full_path("//NOTES.TXT");
    // The path part is "/" and already ends in a slash, so joining adds no second one. The doubled
    // slash of the input is therefore not given back.
    EXPECT_STREQ(root.full_path('/').c_str(), "/NOTES.TXT");
}

TEST(NodeStream, WritesTheRecordForm) {
    EXPECT_EQ(written(sample_node()), sample_record);
}

TEST(NodeStream, ReadsBackEveryField) {
    Node node = sample_node();
    // Blanks and a line break in the name would mislead a reader that looks for a delimiter. The
    // length in front of the text makes them ordinary bytes.
    node.set_full_path("/home/ann/a file with blanks\nand a line break");
    node.set_attributes(attribute_hidden | attribute_read_only | attribute_system);
    // Sizes from 2^31 up in both words must come back as the same 32 bits.
    node.set_size((uint64_t{0xFFFFFFFF} << 32) | 0x80000000u);
    // Two records follow each other directly. The second can be read properly only if the first
    // read takes exactly its own bytes, including the last blank.
    std::istringstream in(written(node) + written(sample_node()));
    Node first, second;
    first.read(in);
    second.read(in);
    ASSERT_FALSE(in.fail());
    EXPECT_TRUE(first == node);
    EXPECT_EQ(first.size_low(), 0x80000000u);
    EXPECT_EQ(first.size_high(), 0xFFFFFFFFu);
    EXPECT_TRUE(second == sample_node());
}

// A word may be stored as a signed number: -1 becomes 0xFFFFFFFF and -2147483648 becomes
// 0x80000000. The first of the two is the low word.
TEST(NodeStream, ReadsSignedSizesAsTheSameBits) {
    std::istringstream in("11 /DATA/A.TXT4 21 2001 9 5 7 32 + -1 -2147483648 ");
    Node node;
    node.read(in);
    ASSERT_FALSE(in.fail());
    EXPECT_EQ(node.size_low(), 0xFFFFFFFFu);
    EXPECT_EQ(node.size_high(), 0x80000000u);
}

TEST(NodeStream, SizeSectionIsOptional) {
    Node node;
    // The words are set beforehand to values no default would give, which shows that a record
    // without a size section leaves the old sizes standing.
    node.set_size_words(7, 8);
    std::istringstream in(sample_without_sizes + "X");
    node.read(in);
    ASSERT_FALSE(in.fail());
    // To see whether a size section follows, the reader must not use up the byte it looks at.
    // Otherwise the first byte of whatever comes next would be lost.
    EXPECT_EQ(in.get(), 'X');
    EXPECT_EQ(node.size_low(), 7u);
    EXPECT_EQ(node.size_high(), 8u);
    EXPECT_EQ(node.attributes(), attribute_archive);
    EXPECT_EQ(node.second(), 7);
}

TEST(NodeStream, EveryTruncationExceptAtTheSizeSectionFails) {
    for (std::size_t cut = 0; cut <= sample_record.size(); ++cut) {
        SCOPED_TRACE(cut);
        std::istringstream in(sample_record.substr(0, cut));
        Node node;
        node.read(in);
        // Of the 43 cuts, from 0 to 42 bytes, two are whole records: all 42 bytes, and the 33
        // before the plus sign. A cut at 32 fails although the attributes are all there, because
        // the closing blank belongs to the number.
        const bool complete = cut == sample_record.size() || cut == sample_without_sizes.size();
        EXPECT_EQ(in.fail(), !complete);
    }
}

TEST(NodeStream, DamagedRecordsFailTheStream) {
    const struct {
        const char* name;
        // This is a std::string so that the noise row can give its length of 5. A C string would
        // end at the NUL in its second byte. In the row with length -5 the text really has five
        // letters, so it must be the sign that is refused.
        std::string bytes;
    } rows[] = {
        {"length beyond the input", "99999 /DATA/A.TXT4 21 2001 9 5 7 32 + 1500 0 "},
        {"length beyond any text", "99999999999999999999 x"},
        {"negative length", "-5 abcde1 1 1 1 1 1 1 "},
        {"garbage for a number", "11 /DATA/A.TXTxx 21 2001 9 5 7 32 + 1500 0 "},
        {"month out of range", "11 /DATA/A.TXT400 21 2001 9 5 7 32 "},
        {"attributes out of range", "11 /DATA/A.TXT4 21 2001 9 5 7 300 "},
        {"size beyond 32 bits", "11 /DATA/A.TXT4 21 2001 9 5 7 32 + 4294967296 0 "},
        {"binary noise", std::string("\xff\x00\x01\x80\x7f", 5)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::istringstream in(row.bytes);
        Node node;
        node.read(in);
        EXPECT_TRUE(in.fail());
    }
}

// The node starts with a name, and read must clear it even though the stream had failed before the
// call. A caller thus can't take an old name for a freshly read one.
TEST(NodeStream, FailedStreamGivesAnEmptyName) {
    std::istringstream in(sample_record);
    in.setstate(std::ios::failbit);
    Node node = sample_node();
    node.read(in);
    EXPECT_TRUE(node.name().empty());
}

TEST(NodeRecord, NewNodeIsEmptyAndPlainLoadChangesNothing) {
    Node node;
    EXPECT_TRUE(node == Node());
    EXPECT_EQ(node.online(), 0);
    EXPECT_EQ(node.size(), 0u);
    EXPECT_TRUE(node.name().empty() && node.path().empty() && node.drive().empty());
    // load on a plain Node returns 0 and fills nothing in, even when given a path.
    EXPECT_EQ(node.load("/etc/hostname"), 0);
    EXPECT_TRUE(node == Node());
    node.set_attributes(0xFF);
    // Bits outside attribute_known_bits are dropped on setting, so 0xFF doesn't come back as 0xFF.
    EXPECT_EQ(node.attributes(), attribute_known_bits);
}
