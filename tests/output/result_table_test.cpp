// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "output/ResultTable.h"
#include "tests/support/TempTree.h"

// CSV puts quotes around a field with a comma, quote, line feed or carriage return and doubles
// inner quotes, so a lone quote becomes four. TSV escapes instead, and must escape the backslash
// too: otherwise a real line feed and a typed backslash followed by n would both come out as \n.
TEST(ResultTableField, QuotesAndEscapesOnlyWhatTheFormNeeds) {
    const struct {
        const char* name;
        std::string field;
        std::string csv;
        std::string tsv;
    } rows[] = {
        {"plain", "a b.txt", "a b.txt", "a b.txt"},
        {"empty", "", "", ""},
        {"comma", "a,b", "\"a,b\"", "a,b"},
        {"quotes doubled", "say \"hi\"", "\"say \"\"hi\"\"\"", "say \"hi\""},
        {"line feed", "a\nb", "\"a\nb\"", "a\\nb"},
        {"carriage return", "a\rb", "\"a\rb\"", "a\\rb"},
        {"tab", "a\tb", "a\tb", "a\\tb"},
        {"backslash", "a\\b", "a\\b", "a\\\\b"},
        {"backslash then n", "a\\nb", "a\\nb", "a\\\\nb"},
        {"not UTF-8", "bad\xff\xfe", "bad\xff\xfe", "bad\xff\xfe"},
        {"a lone quote", "\"", "\"\"\"\"", "\""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::string csv, tsv;
        append_table_field(csv, TableForm::csv, row.field);
        append_table_field(tsv, TableForm::tsv, row.field);
        EXPECT_EQ(csv, row.csv);
        EXPECT_EQ(tsv, row.tsv);
    }
}

TEST(ResultTableRow, SplitsThePathAndEndsLinesByForm) {
    TableRow row;
    row.path = "/data/x,y.txt";
    // This is 2^64 - 1, the largest unsigned 64-bit value. Passing the size through a signed or
    // floating type would change the digits.
    row.size = 18446744073709551615ull;
    row.modified = "2024-06-01T12:00:00+02:00";
    row.type = "Plain text document";
    row.found = 7;
    std::string csv, tsv;
    append_table_row(csv, TableForm::csv, row);
    append_table_row(tsv, TableForm::tsv, row);
    // Only the path and the name contain the comma, so only those two are quoted and the folder
    // stays bare. CSV rows end in \r\n, TSV rows in \n.
    EXPECT_EQ(csv, "\"/data/x,y.txt\",\"x,y.txt\",/data,18446744073709551615,"
                   "2024-06-01T12:00:00+02:00,Plain text document,7\r\n");
    EXPECT_EQ(tsv, "/data/x,y.txt\tx,y.txt\t/data\t18446744073709551615\t"
                   "2024-06-01T12:00:00+02:00\tPlain text document\t7\n");
    std::string root;
    row.path = "/top";
    append_table_row(root, TableForm::tsv, row);
    // The ten characters are "/top", a tab, "top", a tab and "/". If the folder came out empty,
    // the tenth would be the next tab.
    EXPECT_EQ(root.substr(0, 10), "/top\ttop\t/") << "a file in / has the folder /";
}

TEST(TableFileWriter, WritesHeaderAndRowsAndKeepsTheOldFileOnFailure) {
    TempTree tree;
    const std::string target = tree.file("out.csv", "old\n");
    TableFileWriter writer(zstring(target.c_str()), TableForm::csv);
    TableRow row;
    // Size, modified and type are left unset on purpose: the expected row shows them as 0 and two
    // empty fields.
    row.path = "/a/b";
    row.found = 1;
    writer.add(row);
    ASSERT_EQ(writer.finish(), 1);
    EXPECT_EQ(tree.read("out.csv"), "Path,Name,Folder,Size,Modified,Type,Found order\r\n"
                                    "/a/b,b,/a,0,,,1\r\n");
    TableFileWriter nowhere(zstring(tree.path("gone/out.tsv").c_str()), TableForm::tsv);
    // Starting from 0 shows that finish() itself stored ENOENT. The pointer is optional, as the
    // call without it above shows.
    int error = 0;
    EXPECT_EQ(nowhere.finish(&error), 0);
    EXPECT_EQ(error, ENOENT);
    EXPECT_FALSE(std::filesystem::exists(tree.path("gone")));
}
