// SPDX-License-Identifier: MIT
#include "core/platform/os.h"
#include "engine/DefinitionFilter.h"
#include "engine/NodeResult.h"
#include "search/ContentTerm.h"
#include "search/ContentsLine.h"
#include "search/FilterCatalogue.h"
#include "tests/support/Definition.h"
#include "tests/support/TempTree.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Checks which files a DefinitionFilter accepts, and how little it reads to decide. A test writes
// files into a TempTree, builds a Definition, hands it to a filter and compares the verdict, 1 for
// accepted and 0 for rejected, with a table row. Verdicts come through qualify_path, or from a
// loaded NodeResult where system calls are counted; CountingCalls must then be made after the
// load, so that only the filter's own calls count. The text rule is also compared with a separate
// decoder, and a whole SearchSession run with single lookups. When a load fails, the record
// carries only its path.
int qualify_path(DefinitionFilter& filter, const std::string& path) {
    NodeResult record;
    if (!record.load(path.c_str()))
        record.set_full_path(path.c_str());
    return filter.qualify(record);
}

// Counts the reads and opens the filter makes while it lives.
struct CountingCalls {
    // The counters and the real table are static because the lambdas below capture nothing and can
    // reach only static state. Keep one CountingCalls alive at a time, since a second would reset
    // the counts and overwrite real.
    static inline int reads = 0;
    static inline long bytes = 0;
    static inline int opens = 0;
    static inline OsCalls real{};
    CountingCalls() : scoped_(make()) {}
    static OsCalls make() {
        reads = 0;
        bytes = 0;
        opens = 0;
        // The table in force is saved before the counting one is built from it, because the
        // lambdas forward through real.
        real = os();
        OsCalls c = real;
        // A read is counted before it is forwarded, so one that fails or finds the end of the file
        // counts too.
        c.read = [](int fd, void* b, std::size_t n) {
            ++reads;
            const ssize_t got = real.read(fd, b, n);
            // A failed read returns -1 and must not lower the byte total.
            if (got > 0)
                bytes += got;
            return got;
        };
        c.openat = [](int fd, const char* p, int f, mode_t m) {
            ++opens;
            return real.openat(fd, p, f, m);
        };
        return c;
    }
    // Its initialiser runs make(), so the counters are back at zero by the time the counting table
    // is handed over.
    ScopedOsCalls scoped_;
};

} // namespace

// Kinds are filter numbers: 0 all files, 1 text only, 2 attributes, 4 contents, 5 name masks. In
// locations and masks, 0 includes and 1 excludes. The flag after the terms is the scan switch.
TEST(DefinitionFilterPrepare, RefusesAnIncompleteDefinition) {
    struct Row {
        const char* name;
        Definition d;
        int result;
        const char* message;
    };
    const Row rows[] = {
        {"no location", {{0}, {}, {}, {}, false}, 0, "No search directories selected."},
        {"only exclude locations",
         {{0}, {{"/a", 1}}, {}, {}, false},
         0,
         "No INCLUDE directories selected."},
        {"attributes chosen none",
         {{2}, {{"/a", 0}}, {}, {}, false},
         0,
         "File attributes are not valid."},
        {"invalid mask",
         {{5}, {{"/a", 0}}, {{"", 0}}, {}, false},
         0,
         "Invalid entry: A valid file-name or file-mask is required."},
        {"nothing to detect",
         {{2}, {{"/a", 0}}, {}, {}, true, "+........."},
         0,
         "Please specify a search scope to DETECT."},
        {"all files", {{0}, {{"/a", 0}}, {}, {}}, 1, ""},
        {"text only with scan on", {{1}, {{"/a", 0}}, {}, {}}, 1, ""},
        {"terms", {{4}, {{"/a", 0}}, {}, {{1, "x"}}}, 1, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DefinitionFilter filter;
        // Starts with text so that the accepted rows prove something: they expect an empty
        // message, which prepare_filter must therefore set itself.
        zstring message("untouched");
        EXPECT_EQ(prepare_filter(filter, row.d.build(), message), row.result);
        EXPECT_EQ(std::string(message.c_str()), row.message);
        // Only an accepted definition is looked at in the filter; after a refusal the test asks
        // nothing of the filter's contents.
        if (row.result) {
            EXPECT_EQ(filter.definition().locations().count(), row.d.locations.size());
        }
    }
}

// Every reader of a run qualifies on a clone: the clones share the one
// read-only definition (a million masks once cost their size per thread),
// and a definition set later is the setter's own.
TEST(DefinitionFilterClone, ClonesShareTheDefinition) {
    DefinitionFilter filter;
    filter.set_definition(Definition{{5}, {{"/a", 0}}, {{"*.h", 1}}, {}}.build());
    std::unique_ptr<NodeSearchFilter> one(filter.clone());
    // Cloned from a clone, so that sharing is shown to hold over more than one step.
    std::unique_ptr<NodeSearchFilter> two(one->clone());
    const auto& first = static_cast<DefinitionFilter&>(*one).definition();
    // Addresses are compared, not values: an equal copy would fail here.
    EXPECT_EQ(&first, &filter.definition());
    EXPECT_EQ(&static_cast<DefinitionFilter&>(*two).definition(), &first);
    // Replaces the definition in the original only. The clones keep the old one, which is why
    // first may still be read below and must still show its single mask.
    filter.set_definition(Definition{{0}, {{"/b", 0}}, {}, {}}.build());
    EXPECT_NE(&filter.definition(), &first);
    EXPECT_EQ(first.masks().count(), 1u);
}

// Each row gives a definition and the verdict for some files. Term qualifiers are 1 for must, 2
// for can and 3 for must not. With must "ALPHA" and must not "beta", A.TXT holds both words and
// gets 0, while A.EXE holds only "alpha" and gets 1, which also shows that letter case does not
// matter.
TEST(DefinitionFilterQualify, CriteriaInTheirOrder) {
    TempTree tree;
    const std::string txt = tree.file("A.TXT", "alpha beta\n");
    const std::string exe = tree.file("A.EXE", "alpha");
    const std::string excluded = tree.file("skip/A.TXT", "alpha");
    // Lies one folder deeper than the exclude location "skip". It passes where skip/A.TXT fails,
    // because an exclude location covers only the files directly inside it.
    const std::string below = tree.file("skip/sub/A.TXT", "alpha");
    // Never created, so the load in qualify_path fails and the filter gets a bare path. With the
    // scan on, a name that no mask decides must also be readable, and this one gets 0.
    const std::string gone = tree.path("gone.txt");
    const std::string plain = tree.file("B.TXT", "nothing here\n");
    struct Row {
        const char* name;
        Definition d;
        std::vector<std::pair<std::string, int>> files;
    };
    const std::string root = tree.root();
    // The masks "*.TXT" include and "*" exclude show that order counts: A.TXT matches both and the
    // first one accepts it, while A.EXE matches only the second and is rejected.
    const Row rows[] = {
        {"all files, only directly inside an exclude location is rejected",
         {{0}, {{root, 0}, {tree.path("skip"), 1}}, {}, {}, false},
         {{txt, 1}, {excluded, 0}, {below, 1}}},
        {"no used filter rejects everything", {{}, {{root, 0}}, {}, {}}, {{txt, 0}}},
        {"exclude mask, scan off: undecided names pass",
         {{5}, {{root, 0}}, {{"*.EXE", 1}}, {}, false},
         {{exe, 0}, {txt, 1}}},
        {"exclude mask, scan on, no terms: readable undecided names pass",
         {{5}, {{root, 0}}, {{"*.EXE", 1}}, {}, true},
         {{exe, 0}, {txt, 1}, {gone, 0}}},
        {"only *.h: a name no mask decides falls through",
         {{5}, {{root, 0}}, {{"*.TXT", 0}, {"*", 1}}, {}, false},
         {{txt, 1}, {exe, 0}}},
        {"contents must and must not",
         {{4}, {{root, 0}}, {}, {{1, "ALPHA"}, {3, "beta"}}},
         {{txt, 0}, {exe, 1}}},
        {"text and contents", {{1, 4}, {{root, 0}}, {}, {{2, "beta"}}}, {{txt, 1}, {exe, 0}}},
        // The stored switch is off (as "DETECT all files" leaves it): the
        // contents filter in use still looks for its terms.
        {"contents with the switch off",
         {{4}, {{root, 0}}, {}, {{1, "alpha"}}, false},
         {{txt, 1}, {plain, 0}}},
        {"must-not term with the switch off",
         {{4}, {{root, 0}}, {}, {{3, "beta"}}, false},
         {{txt, 0}, {plain, 1}}},
        {"names then contents with the switch off: undecided names are scanned",
         {{5, 4}, {{root, 0}}, {{"*.EXE", 1}}, {{1, "alpha"}}, false},
         {{exe, 0}, {txt, 1}, {plain, 0}}},
        {"attributes: hidden only", {{2}, {{root, 0}}, {}, {}, false, "...+......"}, {{txt, 0}}},
        {"attributes: archive, then all files adds nothing",
         {{2, 0}, {{root, 0}}, {}, {}, false, "....+....."},
         {{txt, 1}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DefinitionFilter filter;
        filter.set_definition(row.d.build());
        // One filter judges all files of a row in turn, so nothing found in one may carry over to
        // the next. In the row of names then contents, A.TXT holds "alpha" and passes, and B.TXT
        // right after it must still get 0.
        for (const auto& [path, expected] : row.files) {
            SCOPED_TRACE(path);
            EXPECT_EQ(qualify_path(filter, path), expected);
        }
    }
}

TEST(DefinitionFilterQualify, FailingAnEarlierTestNeverOpensTheFile) {
    TempTree tree;
    // The contents would satisfy the term "alpha", so a verdict of 0 can come only from the mask
    // that excludes the name.
    const std::string exe = tree.file("A.EXE", "alpha");
    Definition d{{5, 4}, {{tree.root(), 0}}, {{"*.EXE", 1}}, {{1, "alpha"}}};
    DefinitionFilter filter;
    filter.set_definition(d.build());
    NodeResult record;
    ASSERT_TRUE(record.load(exe.c_str()));
    // Made after the load, so that whatever the load opens is not charged to the filter.
    CountingCalls counting;
    EXPECT_EQ(filter.qualify(record), 0);
    EXPECT_EQ(CountingCalls::opens, 0);
}

TEST(DefinitionFilterText, Detection) {
    TempTree tree;
    // Opening a FIFO for reading normally blocks until a writer appears, so a filter that tried it
    // could hang the test.
    ASSERT_EQ(mkfifo(tree.path("fifo").c_str(), 0600), 0);
    struct Row {
        const char* name;
        std::string bytes;
        bool create;
        int expected;
    };
    // Bytes that are not valid UTF-8 are not text: a lone E9 is Latin-1 but starts a three-byte
    // sequence here, F4 8F BF BF is U+10FFFF and passes, and F4 90 80 80 would be 0x110000 and
    // fails. Strings with a zero byte need an explicit length, or they would end at it. A file
    // that cannot be opened counts as text, but an empty one does not.
    const Row rows[] = {
        {"letters and a line end", "abc\r\n\t\x0b\x0c\x1a", true, 1},
        {"latin-1 letter", "\xe9", true, 0},
        {"latin-1 word", "caf\xe9\n", true, 0},
        {"utf-8 word", "caf\xc3\xa9\n", true, 1},
        {"utf-8 three and four bytes", "\xe2\x82\xac \xf0\x9f\x98\x80", true, 1},
        {"highest code point", "\xf4\x8f\xbf\xbf", true, 1},
        {"past the highest code point", "\xf4\x90\x80\x80", true, 0},
        {"overlong slash", "\xc0\xaf", true, 0},
        {"overlong three bytes", "\xe0\x80\xaf", true, 0},
        {"surrogate", "\xed\xa0\x80", true, 0},
        {"lone continuation byte", "a\x80", true, 0},
        {"sequence cut by the end of the file", "caf\xc3", true, 0},
        {"utf-8 with a zero byte", std::string("caf\xc3\xa9\0", 6), true, 0},
        {"zero byte", std::string(1, '\0'), true, 0},
        {"del", "a\x7f", true, 0},
        {"empty", "", true, 0},
        {"cannot be opened", "", false, 1},
    };
    // No definition is set, as is_text_file depends only on the file.
    DefinitionFilter filter;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The row name doubles as the file name, so names must differ and hold no slash.
        const std::string path = row.create ? tree.file(row.name, row.bytes) : tree.path(row.name);
        NodeResult record;
        if (!record.load(path.c_str()))
            record.set_full_path(path.c_str());
        EXPECT_EQ(filter.is_text_file(record), row.expected);
    }
    NodeResult fifo;
    ASSERT_TRUE(fifo.load(tree.path("fifo").c_str()));
    CountingCalls counting;
    // Both tests must turn the FIFO away by its type, before any open; the count of zero below
    // proves it.
    EXPECT_EQ(filter.is_text_file(fifo), 0);
    EXPECT_EQ(filter.contents_pass(fifo), 0);
    EXPECT_EQ(CountingCalls::opens, 0);
}

namespace {

// The text rule by decoding: each sequence's code point is worked out and
// checked against the shortest form, the surrogates and U+10FFFF.
int text_by_decoding(const std::string& bytes) {
    // Empty input is settled first, because the loop below would never run and the function would
    // return 1.
    if (bytes.empty())
        return 0;
    for (std::size_t i = 0; i < bytes.size();) {
        // Plain char may be signed, and then bytes from 0x80 up would be negative and take the
        // ASCII branch.
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            // Allowed are the printable characters, 9 to 13 (tab to carriage return) and 26. Zero
            // and 127 fail.
            if (!((b >= 32 && b <= 126) || (b >= 9 && b <= 13) || b == 26))
                return 0;
            ++i;
            continue;
        }
        // The lead byte gives the sequence length. A continuation byte, 0x80 to 0xBF, cannot start
        // one and gives 0; F8 and above give 4 here and are refused by the next check.
        const unsigned length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
        // The length check also keeps the loop below inside the string. For "caf" and C3, i is 3
        // and the length 2, and 5 is more than the 4 bytes there are.
        if (length == 0 || b >= 0xF8 || i + length > bytes.size())
            return 0;
        // The shift leaves just the payload bits of the lead byte: mask 0x1F for length 2, 0x0F
        // for 3 and 0x07 for 4. C3 A9 gives 3, then 3 << 6 | 0x29, which is 0xE9.
        uint32_t code = b & (0x7F >> length);
        for (unsigned k = 1; k < length; ++k) {
            const unsigned char c = static_cast<unsigned char>(bytes[i + k]);
            if ((c & 0xC0) != 0x80)
                return 0;
            code = code << 6 | (c & 0x3F);
        }
        // Smallest code point that needs each length, indexed by length; entries 0 and 1 are only
        // padding. C0 AF decodes to 0x2F, below 0x80, so it is overlong and fails.
        const uint32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < shortest[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            return 0;
        i += length;
    }
    return 1;
}

} // namespace

TEST(DefinitionFilterText, ChunkedDetectionEqualsDecoding) {
    TempTree tree;
    // The fixed seed gives the same files on each run, so a failure can be found again by its file
    // number and chunk size.
    std::mt19937 random(7);
    // Single bytes, whole sequences, and the bytes that make bad ones.
    const std::vector<std::string> pieces = {"a",
                                             " ",
                                             "\n",
                                             "\t",
                                             "\r",
                                             "\x1a",
                                             "\x7f",
                                             "\xe9",
                                             "\x01",
                                             "\xc3\xa9",
                                             "\xe2\x82\xac",
                                             "\xf0\x9f\x98\x80",
                                             "\xc3",
                                             "\x80",
                                             "\xbf",
                                             "\xc0\xaf",
                                             "\xed\xa0\x80",
                                             "\xf4\x90\x80\x80",
                                             "\xe0",
                                             "\xf0\x90",
                                             "\xf8\x88\x80\x80\x80"};
    for (int i = 0; i < 400; ++i) {
        std::string bytes;
        // From 0 to 29 pieces, so an empty file can come up as well.
        const unsigned n = random() % 30;
        // Three draws in four use the first twelve pieces, which hold all the valid ones; the rest
        // use the whole list. Neighbours may join up: C3 followed by 80 is a valid sequence, so
        // the expected value must come from the joined bytes, not from the pieces.
        for (unsigned k = 0; k < n; ++k)
            bytes += random() % 4 ? pieces[random() % 12] : pieces[random() % pieces.size()];
        const std::string path = tree.file("f" + std::to_string(i), bytes);
        const int expected = text_by_decoding(bytes);
        // Chunks of 1 and 3 bytes cut sequences between reads, so the check has to carry its state
        // over. The longest possible file is 145 bytes, so 4096 takes any of them in one piece.
        for (std::size_t chunk : {1u, 3u, 16u, 4096u}) {
            SCOPED_TRACE(std::to_string(i) + " chunk " + std::to_string(chunk));
            DefinitionFilter filter;
            filter.set_chunk_size(chunk);
            NodeResult record;
            ASSERT_TRUE(record.load(path.c_str()));
            EXPECT_EQ(filter.is_text_file(record), expected);
        }
    }
}

TEST(DefinitionFilterContents, TermsAcrossChunks) {
    TempTree tree;
    // With chunks of 10240 bytes the word begins at offset 20001, inside the second chunk.
    const std::string late = tree.file("late", std::string(20000, 'x') + " ALPHA ");
    // With chunks of 10240 bytes the first ends after "al" and the second starts with "pha", so
    // neither holds the whole term.
    const std::string straddle = tree.file("straddle", std::string(10238, 'x') + "alpha");
    const std::string spaced = tree.file("spaced", "new\n   york");
    const std::string none = tree.file("none", "nothing here");
    struct Row {
        const char* name;
        std::vector<std::pair<int, std::string>> terms;
        std::string file;
        int expected;
    };
    // A can term still requires a hit when no must term is there: can "alpha" with must not
    // "gamma" gets 0 if neither is found, whereas must not "gamma" alone gets 1.
    const Row rows[] = {
        {"after the first chunk", {{1, "alpha"}}, late, 1},
        {"straddling a chunk boundary", {{1, "alpha"}}, straddle, 1},
        {"a blank run matches one blank", {{1, "new  york"}}, spaced, 1},
        {"must not only, absent", {{3, "gamma"}}, none, 1},
        {"can and must not, neither found", {{2, "alpha"}, {3, "gamma"}}, none, 0},
        {"must, not found", {{1, "alpha"}}, none, 0},
    };
    for (const Row& row : rows) {
        // A chunk of 4 bytes is shorter than every term here, so a match has to be pieced together
        // from several reads.
        for (std::size_t chunk :
             {std::size_t(4), std::size_t(10240), DefinitionFilter::default_chunk_size}) {
            SCOPED_TRACE(std::string(row.name) + " chunk " + std::to_string(chunk));
            Definition d{{4}, {{tree.root(), 0}}, {}, row.terms};
            DefinitionFilter filter;
            filter.set_definition(d.build());
            filter.set_chunk_size(chunk);
            EXPECT_EQ(qualify_path(filter, row.file), row.expected);
        }
    }
}

TEST(DefinitionFilterContents, WordListTerms) {
    TempTree tree;
    const std::string both = tree.file("both", "the cat and the dog");
    // Holds "cat" only inside "concatenated" but "dog" as a whole word, so the verdict depends on
    // both switches.
    const std::string one = tree.file("one", "a concatenated dog");
    struct Row {
        const char* name;
        bool any_word;
        bool inner_words;
        std::string file;
        int expected;
    };
    const Row rows[] = {
        {"all words, whole", false, false, both, 1},
        {"all words, whole, one missing", false, false, one, 0},
        {"all words, inside words", false, true, one, 1},
        {"one or more", true, false, one, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WordListTerm list;
        WordList words;
        words[0] = "cat";
        words[1] = "dog";
        list.set_any_word(row.any_word ? 1 : 0);
        list.set_inner_words(row.inner_words ? 1 : 0);
        list.set_words(words);
        // The list reaches the filter only as this text, so the words and both switches must
        // survive being written out here and read back from the definition.
        zstring text;
        list.get_text(text);
        Definition d{{4}, {{tree.root(), 0}}, {}, {{1, text.c_str()}}};
        DefinitionFilter filter;
        filter.set_definition(d.build());
        EXPECT_EQ(qualify_path(filter, row.file), row.expected);
    }
}

TEST(DefinitionFilterContents, ReadingStopsOnceTheOutcomeIsSettled) {
    TempTree tree;
    // Both words lie in the first 12 bytes, so one read of 1000 bytes finds them. The file is
    // 100012 bytes long.
    const std::string path = tree.file("big", "gamma alpha " + std::string(100000, 'x'));
    struct Row {
        const char* name;
        std::vector<std::pair<int, std::string>> terms;
        int expected;
        int reads;
    };
    // A must-not hit settles the file as rejected, and finding all terms settles it as accepted
    // when none is a must not. With "zeta" still possible, the reading has to go on to the end:
    // 100 full chunks and one of 12 bytes make 101 reads.
    const Row rows[] = {
        {"must not hit", {{3, "gamma"}, {1, "alpha"}}, 0, 1},
        {"every term found, no must not", {{1, "alpha"}, {2, "gamma"}}, 1, 1},
        {"a must not term could still come", {{1, "alpha"}, {3, "zeta"}}, 1, 100012 / 1000 + 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Definition d{{4}, {{tree.root(), 0}}, {}, row.terms};
        DefinitionFilter filter;
        filter.set_definition(d.build());
        filter.set_chunk_size(1000);
        NodeResult record;
        ASSERT_TRUE(record.load(path.c_str()));
        CountingCalls counting;
        EXPECT_EQ(filter.qualify(record), row.expected);
        // The row gives an upper bound, so fewer reads are fine.
        EXPECT_LE(CountingCalls::reads, row.reads);
    }
}

TEST(DefinitionFilterContents, HolesOfASparseFileAreSkipped) {
    TempTree tree;
    const std::string path = tree.file("sparse", "");
    const int fd = open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    // The cast comes before the shift because 8 << 30 does not fit a 32-bit int.
    const off_t gap = off_t(8) << 30; // 8 GiB of hole
    ASSERT_EQ(pwrite(fd, "alp", 3, 0), 3);
    // Writing past the end leaves the range between unallocated, provided the file system of the
    // temp folder supports sparse files.
    ASSERT_EQ(pwrite(fd, "needle", 6, gap), 6);
    close(fd);
    struct Row {
        const char* name;
        const char* term;
        int expected;
    };
    // "alp" + hole + "ha..." never makes "alpha": the hole ends the data.
    const Row rows[] = {{"data after the hole", "needle", 1},
                        {"no match across a hole", "alpneedle", 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Definition d{{4}, {{tree.root(), 0}}, {}, {{1, row.term}}};
        DefinitionFilter filter;
        filter.set_definition(d.build());
        NodeResult record;
        ASSERT_TRUE(record.load(path.c_str()));
        CountingCalls counting;
        EXPECT_EQ(filter.qualify(record), row.expected);
        // Reading the hole as zeros would take 8 GiB, so a limit of 1 MiB holds only if the filter
        // jumps over it.
        EXPECT_LT(CountingCalls::bytes, 1 << 20);
    }
}

TEST(DefinitionFilterStop, AStopRejectsTheFileBeingRead) {
    TempTree tree;
    const std::string path = tree.file("long", std::string(50000, 'a'));
    // Declared before the filter, which is given a pointer to it, so the flags are destroyed after
    // the filter.
    ThreadFlags flags;
    flags.request_stop();
    Definition d{{1, 4}, {{tree.root(), 0}}, {}, {{1, "zzz"}}};
    DefinitionFilter filter;
    filter.set_definition(d.build());
    filter.set_flags(&flags);
    NodeResult record;
    ASSERT_TRUE(record.load(path.c_str()));
    // The file is nothing but the letter a and would count as text, so the 0 comes from the stop.
    EXPECT_EQ(filter.is_text_file(record), 0);
    EXPECT_EQ(filter.contents_pass(record), 0);
}

#include "engine/RunConsumer.h"
#include "engine/SearchSession.h"
#include "tests/support/RecordingReceiver.h"
#include "tests/support/TestRun.h"

#include <algorithm>

// Whether the walk opens the files itself or the filter opens them, a walked
// file qualifies exactly as the same file looked up on its own.
TEST(DefinitionFilterWalk, WalkedFilesQualifyAsFilesLookedUpAlone) {
    TempTree tree;
    // The searched folder is a subfolder, so that the log path given to the run lies outside the
    // walk.
    const std::string data = tree.folder("data");
    tree.file("data/a.txt", "some alpha text\n");
    tree.file("data/b.bin", std::string("alpha\0bin", 9));
    tree.file("data/c.txt", "nothing\n");
    tree.file("data/.hidden", "ALPHA\n");
    tree.file("data/sub/d.txt", "beta alpha\n");
    tree.file("data/empty", "");
    ASSERT_EQ(mkfifo(tree.path("data/fifo").c_str(), 0600), 0);
    // The target is relative to the link's own folder, so the link leads to data/a.txt.
    ASSERT_EQ(symlink("a.txt", tree.path("data/link").c_str()), 0);
    struct Row {
        const char* name;
        Definition d;
        bool walk_opens;
    };
    // The walk may open files itself only when no cheaper test can reject one first. An exclude
    // location or a name mask can, so those rows expect false.
    const Row rows[] = {
        {"contents", {{4}, {{data, 0}}, {}, {{1, "alpha"}}}, true},
        {"all files and contents", {{0, 4}, {{data, 0}}, {}, {{1, "alpha"}}}, true},
        {"text only", {{1}, {{data, 0}}, {}, {}}, true},
        {"text and contents", {{1, 4}, {{data, 0}}, {}, {{2, "alpha"}, {3, "beta"}}}, true},
        {"contents with an exclude location",
         {{4}, {{data, 0}, {tree.path("data/sub"), 1}}, {}, {{1, "alpha"}}},
         false},
        {"name masks then contents", {{5, 4}, {{data, 0}}, {{"*.bin", 1}}, {{1, "alpha"}}}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto filter = std::make_unique<DefinitionFilter>();
        filter->set_definition(row.d.build());
        // Must be asked before the filter is moved into the run below.
        EXPECT_EQ(filter->reads_every_file(), row.walk_opens);
        std::vector<std::string> expected;
        // Lists all that was created in the folder. An entry added above must be added here too,
        // or the run could report a file that is missing from the expected ones.
        for (const char* f :
             {"a.txt", "b.bin", "c.txt", ".hidden", "sub/d.txt", "empty", "fifo", "link"}) {
            DefinitionFilter alone;
            alone.set_flags(nullptr); // not part of a run: no stop applies
            alone.set_definition(row.d.build());
            if (qualify_path(alone, tree.path(std::string("data/") + f)) == 1)
                expected.push_back(tree.path(std::string("data/") + f));
        }
        // Declared before the session, which gets its address, so the receiver outlives it.
        RecordingReceiver receiver;
        SearchSession session;
        session.add_receiver(&receiver);
        ASSERT_EQ(session.start(test_run(std::move(filter), tree.path("log"))), 1);
        // The results are read only after the end has been reported and the session has finished,
        // when no more can arrive.
        receiver.wait_for_end();
        session.wait();
        std::vector<std::string> got = receiver.results();
        // The order in which a run reports files is not part of the test, so both lists are sorted
        // before they are compared.
        std::sort(got.begin(), got.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(got, expected);
        // Two empty lists would be equal as well, so each row must accept at least one file to
        // prove anything.
        EXPECT_FALSE(expected.empty());
    }
}
