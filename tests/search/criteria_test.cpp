// SPDX-License-Identifier: MIT
#include "search/Criteria.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

Node file_in(const char* full) {
    Node node;
    node.set_full_path(full);
    return node;
}

Node with_attributes(unsigned bits) {
    Node node;
    node.set_attributes(bits);
    return node;
}

Node stamped(int year, int month, int day, int hour, int minute, int second) {
    Node node;
    node.set_time(year, month, day, hour, minute, second);
    return node;
}

// The reference glob: full backtracking, character by character, with its own
// notion of a character (a lead byte and its continuation bytes, else one
// byte). A stray byte of the mask is a character of its own and never matches
// part of a longer one.
std::size_t reference_char(const std::string& s, std::size_t i) {
    // The cast comes first because plain char may be signed: 0xC3 would then be negative and fall
    // outside each of the lead-byte ranges below.
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte alone proposes a length. ASCII, a continuation byte such as 0xA9, and 0xC0,
    // 0xC1 or 0xF5 and above count as one byte, since no valid longer character starts with them.
    std::size_t want = c >= 0xF0 && c <= 0xF4   ? 4
                       : c >= 0xE0 && c <= 0xEF ? 3
                       : c >= 0xC2 && c <= 0xDF ? 2
                                                : 1;
    // A lead byte cut off by the end of the string is one stray byte: "\xc3" at the end wants 2
    // bytes, finds 1 and gives 1. This also keeps the loop below inside the string.
    if (i + want > s.size())
        return 1;
    // Continuation bytes have 10 as their top two bits. In "\xc3" followed by "a", 0x61 & 0xC0 is
    // 0x40, so the lead byte stands alone and the "a" is read as the next character.
    for (std::size_t k = 1; k < want; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
            return 1;
    return want;
}

// Answers whether the mask from pi on matches the whole rest of the name from si on. Every
// recursive call moves at least one index forward, so it ends. The cost can grow exponentially,
// which is acceptable for the words of at most four symbols it is given here.
bool reference_glob(const std::string& p, std::size_t pi, const std::string& s, std::size_t si) {
    if (pi == p.size())
        return si == s.size();
    // A star either stands for nothing, which moves the mask on, or takes one whole character and
    // stays in place to take more. Without the size check the second branch would keep stepping
    // past the end of the name.
    if (p[pi] == '*')
        return reference_glob(p, pi + 1, s, si) ||
               (si < s.size() && reference_glob(p, pi, s, si + reference_char(s, si)));
    // This has to come after the star case, because a trailing star may still match the empty
    // rest: "ab*" matches "ab", while "ab?" stops here with false.
    if (si == s.size())
        return false;
    // The step is a character and not a byte, so one question mark covers both bytes of
    // "\xc3\xa9".
    if (p[pi] == '?')
        return reference_glob(p, pi + 1, s, si + reference_char(s, si));
    // Folds just the ASCII letters, by arithmetic and not by the locale. Other bytes are returned
    // unchanged, which is why accented letters in different case do not match.
    const auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    const std::size_t pn = reference_char(p, pi);
    const std::size_t sn = reference_char(s, si);
    // Case folding applies when both sides are single bytes. A stray 0xA9 in the mask can
    // therefore equal a stray 0xA9 in the name.
    if (pn == 1 && sn == 1)
        return up(p[pi]) == up(s[si]) && reference_glob(p, pi + 1, s, si + 1);
    // At least one side is longer than a byte, so the two spans must be equal in length and
    // content. The mask byte "\xc3" against the name "\xc3\xa9" compares 1 byte with 2 and fails,
    // even though the first bytes agree.
    return p.compare(pi, pn, s, si, sn) == 0 && reference_glob(p, pi + pn, s, si + sn);
}

// Appends each concatenation of zero to max_symbols symbols to out, shortest first. Each round
// extends the words of the previous round by one symbol, so out grows by a power of the symbol
// count: 8 symbols and a limit of 4 give 1 + 8 + 64 + 512 + 4096 = 4681 words. Existing content of
// out is kept.
void all_words(const std::vector<std::string>& symbols, std::size_t max_symbols,
               std::vector<std::string>& out) {
    std::vector<std::string> level{""};
    out.push_back("");
    for (std::size_t n = 0; n < max_symbols; ++n) {
        std::vector<std::string> next;
        for (const auto& word : level)
            for (const auto& symbol : symbols)
                next.push_back(word + symbol);
        // The copy into out must precede the move on the next line, which hands the words of next
        // over to level.
        out.insert(out.end(), next.begin(), next.end());
        level = std::move(next);
    }
}

std::string bytes_of(const IncludeExcludeEntry& record) {
    std::ostringstream out;
    record.write(out);
    return out.str();
}

} // namespace

// A location matches by exact, case-sensitive comparison with the folder part of the path, without
// descending into sub-folders. Trailing slashes are dropped first, so "/data//" equals "/data",
// yet "//" still means the root. A match under status 1 gives match_exclude, while 0 and 7 give
// match_include.
TEST(LocationMatch, OnlyFilesDirectlyInTheFolder) {
    const struct {
        const char* name;
        const char* location;
        int32_t status;
        const char* file;
        MatchResult expected;
    } rows[] = {
        {"same folder", "/Data/Letters", 0, "/Data/Letters/A.TXT", match_include},
        {"same folder in other case", "/Data/Letters", 0, "/DATA/LETTERS/A.TXT", match_none},
        {"exclude in other case", "/x/docs", 1, "/x/Docs/a", match_none},
        {"non-ASCII bytes as they are", "/x/caf\xc3\xa9", 1, "/x/caf\xc3\xa9/a", match_exclude},
        {"non-ASCII in other case", "/x/caf\xc3\xa9", 1, "/x/CAF\xc3\x89/a", match_none},
        {"sub-folder", "/Data/Letters", 0, "/Data/Letters/Old/A.TXT", match_none},
        {"parent folder", "/Data/Letters", 0, "/Data/A.TXT", match_none},
        {"exclude", "/data/letters", 1, "/data/letters/A.TXT", match_exclude},
        {"other status includes", "/data", 7, "/data/a", match_include},
        {"trailing slash ignored", "/data/letters/", 1, "/data/letters/a", match_exclude},
        {"several trailing slashes", "/data//", 0, "/data/a", match_include},
        {"root", "/", 0, "/a", match_include},
        {"root written twice", "//", 0, "/a", match_include},
        {"root against a folder", "/", 0, "/data/a", match_none},
        {"empty location", "", 0, "/a", match_none},
        {"backslash is not a separator", "\\data", 0, "/data/a", match_none},
        {"prefix only", "/dat", 0, "/data/a", match_none},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Location(row.status, row.location).match(file_in(row.file)), row.expected);
    }
    // A node without a path must not match an empty location, although both texts are empty: an
    // empty location selects nothing.
    EXPECT_EQ(Location(0, "").match(Node()), match_none);
}

// An exclude does not reach down the tree. "/TEMP/SUB/a.txt" matches neither entry, and a file
// that matches nothing is not excluded, which also holds for an empty list.
TEST(LocationList, ExcludeRejectsOnlyItsOwnFiles) {
    LocationList locations;
    // Assigning to the index just past the end extends the list, so the entries have to be filled
    // in order from 0.
    locations[0] = Location(status_include, "/");
    locations[1] = Location(status_exclude, "/TEMP");
    EXPECT_TRUE(is_excluded(locations, file_in("/TEMP/a.txt")));
    EXPECT_FALSE(is_excluded(locations, file_in("/TEMP/SUB/a.txt")));
    EXPECT_FALSE(is_excluded(locations, file_in("/a.txt")));
    EXPECT_FALSE(is_excluded(LocationList(), file_in("/TEMP/a.txt")));
}

TEST(RecordValidity, LocationsAndMasks) {
    const struct {
        const char* name;
        bool is_mask;
        const char* text;
        int valid;
        const char* message;
    } rows[] = {
        {"folder", false, "/home/ann", 1, ""},
        {"colon and bar are legal", false, "C:a|b", 1, ""},
        {"empty folder", false, "", 0, "Invalid directory name."},
        {"wildcard in a folder", false, "/tmp/*", 0, "Invalid directory name."},
        {"mask with star", true, "*.TXT", 1, ""},
        {"mask with question mark", true, "A?C", 1, ""},
        {"wildcards win", true, "*|*", 1, ""},
        {"plain name", true, "README.TXT", 1, ""},
        {"angle brackets are legal", true, "DATA<1>.TXT", 1, ""},
        {"empty mask", true, "", 0, "Invalid entry: A valid file-name or file-mask is required."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The message starts with old text so that the valid rows prove is_valid clears it.
        // FileAttributes differs here: its is_valid leaves the message untouched on success.
        zstring message = "left over";
        // Both record types share the table, and is_mask picks which one is built from the text.
        // The status is 0 throughout, as validity is judged here by the text.
        const int valid = row.is_mask ? NameMask(0, row.text).is_valid(message)
                                      : Location(0, row.text).is_valid(message);
        EXPECT_EQ(valid, row.valid);
        EXPECT_STREQ(message.c_str(), row.message);
    }
}

// The mask has to cover the whole name, with ASCII case folded and an accented character counted
// as one. "*.*" demands a real dot, so "README" fails and "." passes. Brackets are ordinary
// characters: "[ab]" matches "[AB]" and not "a". An empty mask or an empty name gives no match,
// even for "*".
TEST(MaskMatch, WholeNameCaseFoldedGlob) {
    const struct {
        const char* mask;
        const char* name;
        bool matches;
    } rows[] = {
        {"*.txt", "NOTES.TXT", true},
        {"*.txt", "notes.txt", true},
        {"*.txt", "NOTES.TXTX", false},
        {"*.txt", "NOTES.DOC", false},
        {"*", "A", true},
        {"*", "", false},
        {"*.*", "README", false},
        {"*.*", "A.B", true},
        {"*.*", ".", true},
        {"?", "A", true},
        {"?", "AB", false},
        {"?", "", false},
        {"A?C", "ABC", true},
        {"A?C", "ABCD", false},
        {"AB*", "ABC", true},
        {"A*", "A", true},
        {"ABC", "abc", true},
        {"ABC", "ABCD", false},
        {"*.TXT", "A.TX.TXT", true},
        {"*.DOC", "A.DOCC", false},
        {"*AB", "XXA", false},
        {"PRE*.EXT", "PRE.EXT", true},
        {"PRE*.EXT", "PREFIX.EXT", true},
        {"PRE*.EXT", "PRE.EXTX", false},
        {"*a*b*", "xxAyyBzz", true},
        {"*a*b*", "xxByyAzz", false},
        {"a**b", "ab", true},
        {"?.txt", "\xc3\xa9.txt", true},
        {"??.txt", "\xc3\xa9.txt", false},
        {"\xc3\xa9*", "\xc3\xa9t\xc3\xa9", true},
        {"[ab]", "a", false},
        {"[ab]", "[AB]", true},
        {"", "", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.mask) + " against " + row.name);
        const MatchResult expected = row.matches ? match_include : match_none;
        Node node;
        node.set_name(row.name);
        // The same row runs under both statuses, because the status must change only the kind of a
        // match and not whether there is one.
        EXPECT_EQ(NameMask(0, row.mask).match(node), expected);
        EXPECT_EQ(NameMask(1, row.mask).match(node), row.matches ? match_exclude : match_none);
    }
}

// Every mask of up to four symbols against every name of up to four symbols,
// wildcards, case, a two-byte character and stray bytes included.
TEST(MaskMatch, AgreesWithAReferenceGlob) {
    std::vector<std::string> masks, names;
    // The lone bytes "\xc3" and "\xa9" are symbols of the masks, so a word can hold them apart or
    // join them into the two-byte character. That covers masks that begin or end in the middle of
    // a character.
    all_words({"a", "B", ".", "?", "*", "\xc3\xa9", "\xc3", "\xa9"}, 4, masks);
    // Five symbols give 781 names, so the loops below compare about 3.66 million pairs.
    all_words({"A", "b", ".", "\xc3\xa9", "\xa9"}, 4, names);
    int disagreements = 0;
    for (const auto& mask : masks) {
        for (const auto& name : names) {
            const bool expected = reference_glob(mask, 0, name, 0);
            // The counter sits behind the &&, so it rises for each disagreement but not for
            // agreeing pairs. The first ten are printed and the rest just counted, which keeps a
            // broken matcher from flooding the log. Here "*" must match the empty name, unlike in
            // NameMask::match.
            if ((mask_matches(mask.c_str(), name.c_str()) == 1) != expected &&
                ++disagreements <= 10)
                ADD_FAILURE() << "mask '" << mask << "' name '" << name << "' expected "
                              << expected;
        }
    }
    EXPECT_EQ(disagreements, 0);
}

TEST(MaskMatch, HasWildcard) {
    EXPECT_TRUE(has_wildcard("a*"));
    EXPECT_TRUE(has_wildcard("?"));
    EXPECT_FALSE(has_wildcard("abc"));
    // A null mask is accepted and counts as having no wildcard.
    EXPECT_FALSE(has_wildcard(nullptr));
}

// Order decides: "README.TXT" fits both masks and the include at index 0 settles it. "NOTES.TXT"
// falls through to the exclude, and "README" has no dot, so neither mask decides and the result is
// match_none.
TEST(MaskList, FirstDecidingMaskWins) {
    MaskList masks;
    masks[0] = NameMask(status_include, "README.*");
    masks[1] = NameMask(status_exclude, "*.*");
    Node node;
    node.set_name("README.TXT");
    EXPECT_EQ(match_masks(masks, node), match_include);
    node.set_name("NOTES.TXT");
    EXPECT_EQ(match_masks(masks, node), match_exclude);
    node.set_name("README");
    EXPECT_EQ(match_masks(masks, node), match_none);
    EXPECT_EQ(match_masks(MaskList(), node), match_none);
}

TEST(RecordStream, StatusRawThenCountedText) {
    // The length 4 is needed because the status bytes contain zeros, which would end a plain C
    // string. The text is a separate literal because a 5 written directly after \x00 would be read
    // as another hex digit.
    const std::string one = std::string("\x01\x00\x00\x00", 4) + "5 /TEMP";
    EXPECT_EQ(bytes_of(Location(status_exclude, "/TEMP")), one);
    // The status goes out as four raw bytes, low byte first, so -2 becomes fe ff ff ff. An empty
    // text still writes its count and the blank after it.
    EXPECT_EQ(bytes_of(NameMask(-2, "")), std::string("\xfe\xff\xff\xff", 4) + "0 ");

    LocationList list;
    list[0] = Location(status_exclude, "/TEMP");
    std::ostringstream out;
    list.write(out);
    // A list is its count, a blank and then the records with nothing between them. The reader
    // therefore depends on each record's own length to find the next one.
    EXPECT_EQ(out.str(), "1 " + one);

    MaskList masks;
    // Blank, tab and newline inside the text survive because the reader takes the stated 10
    // characters and does not stop at white space. The empty record between the other two checks
    // that the third is still found at the right byte.
    masks[0] = NameMask(status_include, "a b\tc\n.txt");
    masks[1] = NameMask(-2, "");
    masks[2] = NameMask(status_exclude, "*.TMP");
    std::ostringstream mask_out;
    masks.write(mask_out);
    std::istringstream in(mask_out.str());
    MaskList back;
    back.read(in);
    ASSERT_FALSE(in.fail());
    // This has to stop the test, as the loop below reads three entries from the list.
    ASSERT_EQ(back.count(), 3u);
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_TRUE(back[i] == masks[i]);
}

TEST(RecordStream, DamagedRecordsFailTheStream) {
    const std::string one = std::string("\x01\x00\x00\x00", 4) + "5 /TEMP";
    // The full record has 11 bytes: 4 for the status and 7 for "5 /TEMP". Each shorter prefix must
    // fail, from no bytes at all, through a count without its blank at 5, to a text missing its
    // last letter at 10.
    for (std::size_t cut = 0; cut < one.size(); ++cut) {
        SCOPED_TRACE(cut);
        std::istringstream in(one.substr(0, cut));
        Location record;
        record.read(in);
        EXPECT_TRUE(in.fail());
    }
    // The bytes are complete here, so the failure comes from the stream state alone. The read must
    // leave that state failed and must also clear the old path, so that a caller does not go on
    // with stale data.
    std::istringstream failed(one);
    failed.setstate(std::ios::failbit);
    Location record(0, "old");
    record.read(failed);
    EXPECT_TRUE(failed.fail());
    EXPECT_TRUE(record.path().empty());
}

// Each text has ten places, and '+' marks a chosen one. A '+' in the first place of the mode asks
// for all chosen attributes, otherwise one is enough. Extra bits on the file do no harm: archive
// alone still passes archive+hidden. Normal does not mean a file without any bits, since it passes
// for an archive file, but together with read-only under "all of" it fails both with and without
// the read-only bit.
TEST(FileAttributesMatch, BothModes) {
    const struct {
        const char* name;
        const char* selected; // read-only, normal, system, hidden, archive
        const char* mode;
        unsigned bits;
        bool passes;
    } rows[] = {
        {"all five, at least one, no bits", "+++++.....", "..........", 0, true},
        {"all five, at least one, folder only", "+++++.....", "..........", attribute_folder, true},
        {"hidden, at least one, hidden file", "...+......", "..........", attribute_hidden, true},
        {"hidden, at least one, read-only file", "...+......", "..........", attribute_read_only,
         false},
        {"hidden+system, all of, h+s+a", "..++......", "+.........",
         attribute_hidden | attribute_system | attribute_archive, true},
        {"hidden+system, all of, hidden only", "..++......", "+.........", attribute_hidden, false},
        {"normal+read-only, all of, read-only", "++........", "+.........", attribute_read_only,
         false},
        {"normal+read-only, all of, no bits", "++........", "+.........", 0, false},
        {"normal alone, all of, archive", ".+........", "+.........", attribute_archive, true},
        {"normal alone, all of, no bits", ".+........", "+.........", 0, true},
        {"normal+read-only, at least one, hidden", "++........", "..........", attribute_hidden,
         true},
        {"normal+read-only, at least one, read-only", "++........", "..........",
         attribute_read_only, true},
        {"archive, at least one, hidden", "....+.....", "..........", attribute_hidden, false},
        {"archive, all of, archive+hidden", "....+.....", "+.........",
         attribute_archive | attribute_hidden, true},
        {"nothing chosen", "..........", "..........", attribute_archive, false},
        {"short damaged text", "+", "+", attribute_read_only, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const FileAttributes criterion(row.selected, row.mode);
        // Unlike a location or a mask, this criterion decides for every row: a file that fails is
        // excluded and does not end as match_none.
        EXPECT_EQ(criterion.match(with_attributes(row.bits)),
                  row.passes ? match_include : match_exclude);
    }
}

TEST(FileAttributesValidity, SomethingMustBeChosen) {
    const FileAttributes fresh;
    EXPECT_STREQ(fresh.selected().c_str(), "..........");
    EXPECT_STREQ(fresh.mode().c_str(), "..........");
    zstring message = "kept";
    EXPECT_EQ(fresh.is_valid(message), 0);
    EXPECT_STREQ(message.c_str(), "File attributes are not valid.");
    // One chosen attribute is enough. The samples take the first, third and fifth place, and the
    // message must stay as it was.
    for (const char* selected : {"+.........", "..+.......", "....+....."}) {
        SCOPED_TRACE(selected);
        message = "kept";
        EXPECT_EQ(FileAttributes(selected, "..........").is_valid(message), 1);
        EXPECT_STREQ(message.c_str(), "kept");
    }
    // The sixth place holds the '+' here. Just the first five places name attributes, so this
    // counts as nothing chosen, and so does an empty text.
    EXPECT_EQ(FileAttributes(".....+....", "..........").is_valid(message), 0);
    EXPECT_EQ(FileAttributes("", "").is_valid(message), 0);
}

// Both rules include the moment itself, so a file stamped 10:00:00 passes either one. The
// comparison runs from the year down to the second: 1 May is later than 21 April although its day
// is smaller, and testing each field separately would get that wrong. A rule number that is
// neither of the two lets the file pass.
TEST(DatePasses, BothRules) {
    const DateRuleMoment moment(2001, 4, 21, 10, 0, 0);
    const struct {
        const char* name;
        int32_t rule;
        Node file;
        bool passes;
    } rows[] = {
        {"before: a second earlier", date_before, stamped(2001, 4, 21, 9, 59, 59), true},
        {"before: the same second", date_before, stamped(2001, 4, 21, 10, 0, 0), true},
        {"before: a second later", date_before, stamped(2001, 4, 21, 10, 0, 1), false},
        {"before: an earlier year", date_before, stamped(2000, 12, 31, 23, 59, 59), true},
        {"before: later month, earlier day", date_before, stamped(2001, 5, 1, 0, 0, 0), false},
        {"on or after: the same second", date_on_or_after, stamped(2001, 4, 21, 10, 0, 0), true},
        {"on or after: a second earlier", date_on_or_after, stamped(2001, 4, 21, 9, 59, 59), false},
        {"on or after: next month", date_on_or_after, stamped(2001, 5, 1, 0, 0, 0), true},
        {"on or after: later year, early month", date_on_or_after, stamped(2002, 1, 1, 0, 0, 0),
         true},
        {"none", date_none, stamped(1990, 1, 1, 0, 0, 0), true},
        {"unknown rule", 9, stamped(1990, 1, 1, 0, 0, 0), true},
        {"negative rule", -1, stamped(3000, 1, 1, 0, 0, 0), true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(date_passes(row.rule, moment, row.file), row.passes);
    }
    // A default moment is all zeros, which lies before any real stamp, so "on or after" lets the
    // file through.
    EXPECT_TRUE(date_passes(date_on_or_after, DateRuleMoment(), stamped(1970, 1, 1, 0, 0, 0)));
    EXPECT_TRUE(DateRuleMoment() == DateRuleMoment(0, 0, 0, 0, 0, 0));
}
