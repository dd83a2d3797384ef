// SPDX-License-Identifier: MIT
// Nothing is skipped in silence: roots, folders and files that cannot be
// searched reach the receiver and the run log with their path and the
// system's reason, in walk order, and the verdicts stay as they are.
#include "core/platform/os.h"
#include "engine/ActivityMessage.h"
#include "engine/DefinitionFilter.h"
#include "engine/RunWalkReport.h"
#include "engine/SearchSession.h"
#include "tests/support/Definition.h"
#include "tests/support/OpenDescriptors.h"
#include "tests/support/RecordingReceiver.h"
#include "tests/support/TempTree.h"
#include "tests/support/TestRun.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

bool ends_with(const char* text, const char* end) {
    const std::size_t n = std::strlen(text), m = std::strlen(end);
    return n >= m && std::strcmp(text + n - m, end) == 0;
}

// The calls fail as they would for a user without the rights: the folder
// "locked" and the file "secret.txt" cannot be opened, and reading
// "broken.txt" fails part way.
OsCalls failing_calls() {
    OsCalls calls = os();
    calls.openat = [](int dir, const char* name, int flags, mode_t mode) {
        if (ends_with(name, "locked") || ends_with(name, "secret.txt")) {
            errno = EACCES;
            return -1;
        }
        return real_os_calls().openat(dir, name, flags, mode);
    };
    calls.read = [](int fd, void* buffer, std::size_t size) -> ssize_t {
        if (ends_with(path_of_descriptor(fd).c_str(), "broken.txt")) {
            errno = EIO;
            return -1;
        }
        return real_os_calls().read(fd, buffer, size);
    };
    return calls;
}

struct Seen {
    MessageKind kind;
    std::string path; // relative to the tree
    int verdict;
    std::string reason;
};

} // namespace

TEST(NotSearched, EachReachesTheReceiverAndTheLogInWalkOrder) {
    TempTree tree;
    tree.file("data/locked/inside.txt", "x");
    tree.file("data/secret.txt", "x");
    tree.file("data/broken.txt", "x");
    tree.file("data/plain.txt", "text\n");
    tree.file("afile", "x");
    const std::string log = tree.path("SearchLog.TXT");
    struct Row {
        const char* name;
        Definition d;
        unsigned threads;
    };
    const std::string data = tree.path("data");
    const Row rows[] = {
        {"text only, one thread",
         {{1}, {{tree.path("missing"), 0}, {data, 0}, {tree.path("afile"), 0}}, {}, {}},
         1},
        {"text only, several readers",
         {{1}, {{tree.path("missing"), 0}, {data, 0}, {tree.path("afile"), 0}}, {}, {}},
         4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::remove(log.c_str());
        ScopedOsCalls failing(failing_calls());
        auto filter = std::make_unique<DefinitionFilter>();
        zstring message;
        ASSERT_EQ(prepare_filter(*filter, row.d.build(), message), 1);
        RecordingReceiver receiver;
        SearchSession session;
        session.add_receiver(&receiver);
        ASSERT_EQ(session.start(test_run(std::move(filter), log, row.threads)), 1);
        receiver.wait_for_end();
        session.wait();

        std::vector<Seen> seen;
        for (const RecordingReceiver::Event& e : receiver.events()) {
            if (e.kind != MessageKind::qualified && e.kind != MessageKind::rejected &&
                e.kind != MessageKind::not_searched)
                continue;
            ASSERT_EQ(e.path.rfind(tree.root(), 0), 0u) << e.path;
            seen.push_back({e.kind, e.path.substr(tree.root().size() + 1), e.verdict, e.reason});
        }
        // The folder's own entries come in the order the file system lists
        // them; what matters is that each note stands right after its file.
        std::vector<std::string> order;
        for (std::size_t i = 0; i < seen.size(); ++i) {
            const Seen& s = seen[i];
            if (s.kind == MessageKind::not_searched) {
                order.push_back("! " + s.path + ": " + s.reason);
                if (s.path == "data/secret.txt" || s.path == "data/broken.txt") {
                    ASSERT_GT(i, 0u);
                    EXPECT_EQ(seen[i - 1].path, s.path) << "the note follows its file";
                }
            } else {
                order.push_back(s.path + (s.verdict == 1 ? " +" : " -"));
            }
        }
        std::vector<std::string> expected_first = {"! missing: No such file or directory"};
        EXPECT_EQ(order.front(), expected_first.front());
        EXPECT_EQ(order.back(), "! afile: Not a directory");
        std::sort(order.begin(), order.end());
        // Unreadable files count as text: the verdicts stay as they are.
        EXPECT_EQ(order,
                  (std::vector<std::string>{
                      "! afile: Not a directory", "! data/broken.txt: Input/output error",
                      "! data/locked: Permission denied", "! data/secret.txt: Permission denied",
                      "! missing: No such file or directory", "data/broken.txt +",
                      "data/plain.txt +", "data/secret.txt +"}));
        // Folders that were not searched are no files found.
        std::ifstream in(log);
        std::vector<std::string> logged;
        for (std::string line; std::getline(in, line);)
            logged.push_back(line.substr(22));
        EXPECT_EQ(logged.back(), "Found 3 files.");
        EXPECT_NE(std::find(logged.begin(), logged.end(),
                            "Not searched: " + tree.path("data/locked") + ": Permission denied"),
                  logged.end());
        EXPECT_EQ(receiver.results().size(), 3u);
    }
}

TEST(NotSearched, ControlBytesInANameStayOnOneLogLine) {
    TempTree tree;
    const std::string odd = tree.path("missing\nline\x7f");
    auto filter = std::make_unique<DefinitionFilter>();
    zstring message;
    ASSERT_EQ(prepare_filter(*filter, Definition{{0}, {{odd, 0}}, {}, {}}.build(), message), 1);
    RecordingReceiver receiver;
    SearchSession session;
    session.add_receiver(&receiver);
    ASSERT_EQ(session.start(test_run(std::move(filter), tree.path("SearchLog.TXT"))), 1);
    receiver.wait_for_end();
    session.wait();
    const std::vector<RecordingReceiver::Event> events = receiver.events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[1].path, odd); // the bytes as they are
    EXPECT_EQ(events[1].text.substr(22), "Not searched: " + tree.path("missing\\x0aline\\x7f") +
                                             ": No such file or directory");
    EXPECT_EQ(tree.read("SearchLog.TXT").find("missing\n"), std::string::npos);
}

namespace {

// A folder "noexec" that can be listed but not entered (mode 644 for a user
// without privilege): its entries' statuses and opens fail with EACCES. And
// a folder "gone" removed between its listing and its opening.
OsCalls unenterable_calls() {
    OsCalls calls = os();
    calls.fstatat = [](int dir, const char* name, struct stat* info, int flags) {
        if (ends_with(path_of_descriptor(dir).c_str(), "/noexec")) {
            errno = EACCES;
            return -1;
        }
        return real_os_calls().fstatat(dir, name, info, flags);
    };
    calls.openat = [](int dir, const char* name, int flags, mode_t mode) {
        if (ends_with(path_of_descriptor(dir).c_str(), "/noexec")) {
            errno = EACCES;
            return -1;
        }
        if (std::strcmp(name, "gone") == 0) {
            errno = ENOENT;
            return -1;
        }
        return real_os_calls().openat(dir, name, flags, mode);
    };
    return calls;
}

// A run of the window program without its results page: nothing reads the
// status of a file.
class ListingOnlyReceiver : public RecordingReceiver {
public:
    bool UsesFileStatus() const override { return false; }
};

} // namespace

// What a listing shows but the walk cannot describe or open is reported with
// its path and reason whichever thread meets it, never dropped: a folder
// gone since it was listed too. A run that needs no status takes the files
// from the listing, as find -print does.
TEST(NotSearched, EntriesThatCannotBeDescribedOrOpenedAreReported) {
    TempTree tree;
    tree.file("data/noexec/a.txt", "marker\n");
    tree.file("data/noexec/b.txt", "marker\n");
    tree.file("data/noexec/sub/c.txt", "marker\n");
    tree.file("data/gone/x.txt", "marker\n");
    tree.file("data/plain.txt", "marker\n");
    const std::string data = tree.path("data");
    const std::vector<std::string> folders = {"! data/gone: No such file or directory",
                                              "! data/noexec/sub: Permission denied"};
    const std::vector<std::string> files = {"! data/noexec/a.txt: Permission denied",
                                            "! data/noexec/b.txt: Permission denied"};
    struct Row {
        const char* name;
        Definition d;
        bool listing_only;
        std::vector<std::string> found;
    };
    const Row rows[] = {
        {"all files, with status", {{0}, {{data, 0}}, {}, {}}, false, {"data/plain.txt +"}},
        {"text only", {{1}, {{data, 0}}, {}, {}}, false, {"data/plain.txt +"}},
        {"contents", {{4}, {{data, 0}}, {}, {{1, "marker"}}}, false, {"data/plain.txt +"}},
        {"all files from the listing",
         {{0}, {{data, 0}}, {}, {}},
         true,
         {"data/noexec/a.txt +", "data/noexec/b.txt +", "data/plain.txt +"}},
    };
    for (const Row& row : rows) {
        for (const unsigned threads : {1u, 4u}) {
            SCOPED_TRACE(std::string(row.name) + ", threads " + std::to_string(threads));
            ScopedOsCalls failing(unenterable_calls());
            auto filter = std::make_unique<DefinitionFilter>();
            zstring message;
            ASSERT_EQ(prepare_filter(*filter, row.d.build(), message), 1);
            ListingOnlyReceiver listing_only;
            RecordingReceiver with_status;
            RecordingReceiver& receiver = row.listing_only ? listing_only : with_status;
            SearchSession session;
            session.add_receiver(&receiver);
            ASSERT_EQ(session.start(test_run(std::move(filter), "", threads)), 1);
            receiver.wait_for_end();
            session.wait();
            std::vector<std::string> seen;
            for (const RecordingReceiver::Event& e : receiver.events()) {
                if (e.path.rfind(tree.root(), 0) != 0)
                    continue;
                const std::string path = e.path.substr(tree.root().size() + 1);
                if (e.kind == MessageKind::not_searched)
                    seen.push_back("! " + path + ": " + e.reason);
                else if (e.kind == MessageKind::qualified || e.kind == MessageKind::rejected)
                    seen.push_back(path + (e.verdict == 1 ? " +" : " -"));
            }
            std::sort(seen.begin(), seen.end());
            std::vector<std::string> expected = folders;
            if (!row.listing_only)
                expected.insert(expected.end(), files.begin(), files.end());
            expected.insert(expected.end(), row.found.begin(), row.found.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(seen, expected);
        }
    }
}
