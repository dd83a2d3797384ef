// SPDX-License-Identifier: MIT
#include "core/DataFileHeader.h"

#include "core/paths.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

namespace {

const std::string signature("\xFE\x6E\x41\x55\x7A\xFF", 6);
// The double 1.0 as the header stores it, low byte first. The explicit length is needed because
// the text starts with zero bytes, where a plain literal would end at once.
const std::string one_le("\x00\x00\x00\x00\x00\x00\xF0\x3F", 8);

} // namespace

TEST(DataFileHeaderFields, StartsWithBuildDateAndProgramName) {
    DataFileHeader v;
    zstring name;
    // The compiler's date text of the library's build ("Dec 21 2026"), which
    // need not be the day this test was compiled.
    EXPECT_TRUE(
        std::regex_match(std::string(v.label()), std::regex("[A-Z][a-z]{2} [ 0-9][0-9] [0-9]{4}")))
        << v.label();
    // Without a set_creator() call the creator is the running program's own file name.
    EXPECT_EQ(v.creator(), program_file_name(name));
    EXPECT_EQ(v.format_version(), 0.0);
    EXPECT_FALSE(v.header_found());
}

TEST(DataFileHeaderFields, WritesExactBytesAndReadsThemBack) {
    DataFileHeader v;
    v.set_label("Search Result");
    v.set_creator("ProgramSetupInfo");
    v.set_version(1.0);
    std::ostringstream out;
    v.write(out);
    // Each text is its length, one blank and its bytes, and the next length follows with no
    // separator: 13 for "Search Result", then 16 for "ProgramSetupInfo". The version is raw bytes,
    // not digits.
    EXPECT_EQ(out.str(), signature + "13 Search Result16 ProgramSetupInfo" + one_le);

    DataFileHeader back;
    // Drops the default program name, so the creator compared below can only have come from the
    // stream.
    back.set_creator(nullptr);
    // The extra word shows that check() consumes the header to its last byte and nothing beyond
    // it.
    std::istringstream in(out.str() + "rest");
    EXPECT_EQ(back.check(in), 1);
    EXPECT_EQ(back.label(), "Search Result");
    EXPECT_EQ(back.creator(), "ProgramSetupInfo");
    EXPECT_EQ(back.format_version(), 1.0);
    std::string rest;
    in >> rest;
    EXPECT_EQ(rest, "rest");
}

TEST(DataFileHeaderFields, ReadsAHandMadeHeader) {
    std::istringstream in(signature + "4 abcd3 xyz" + one_le);
    DataFileHeader v;
    v.read(in);
    EXPECT_TRUE(v.header_found());
    EXPECT_EQ(v.label(), "abcd");
    EXPECT_EQ(v.creator(), "xyz");
    EXPECT_EQ(v.format_version(), 1.0);
    // good() also rules out the end-of-file flag: the reader must not look past the version's last
    // byte, although the input ends there.
    EXPECT_TRUE(in.good());
}

TEST(DataFileHeaderFields, RewindsWhenTheSignatureIsMissing) {
    struct Row {
        const char* name;
        std::string bytes;
    } rows[] = {
        {"other bytes", "4 abcd3 xyz and more"},
        {"shorter than the signature", signature.substr(0, 3)},
        {"one byte wrong", signature.substr(0, 5) + "\xFE"
                                                    "4 abcd"},
        {"empty file", ""},
    };
    // In the "one byte wrong" row the literal is split after \xFE because a hex escape takes in
    // every hex digit that follows, and "4 abcd" begins with one.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::istringstream in("xx" + row.bytes);
        in.ignore(2); // the header need not start at the stream's beginning
        DataFileHeader v;
        v.set_label("kept");
        // Values that differ from the defaults, so a check() that finds no signature can be seen
        // to change neither field.
        v.set_version(2.5);
        EXPECT_EQ(v.check(in), 0);
        EXPECT_EQ(v.label(), "kept");
        EXPECT_EQ(v.format_version(), 2.5);
        EXPECT_FALSE(in.fail());
        // Back where the header was looked for, not at 0. On the short and empty rows the search
        // runs into the end, and tellg() would give -1 if the stream were still marked failed.
        EXPECT_EQ(in.tellg(), 2);
        std::string again(row.bytes.size(), '\0');
        in.read(again.data(), static_cast<std::streamsize>(again.size()));
        EXPECT_EQ(again, row.bytes);
    }
}

TEST(DataFileHeaderFields, TruncatedHeaderFailsTheStream) {
    struct Row {
        const char* name;
        std::string bytes;
    } rows[] = {
        {"label longer than the file", signature + "900 abc"},
        {"version cut short", signature + "1 a1 b" + one_le.substr(0, 4)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::istringstream in(row.bytes);
        DataFileHeader v;
        v.set_version(3.0);
        // 1 says only that the signature was there. A caller has to test the stream as well to
        // learn whether the rest of the header was read.
        EXPECT_EQ(v.check(in), 1);
        EXPECT_TRUE(in.fail());
        // Four of the version's eight bytes are not enough to store anything, so the earlier value
        // stays.
        EXPECT_EQ(v.format_version(), 3.0);
    }
}
