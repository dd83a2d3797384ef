// SPDX-License-Identifier: MIT
#include "search/ProgramSetup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/paths.h"
#include "core/platform/files.h"
#include "search/CurrentSearch.h"
#include "tests/core/CoreTestSupport.h"
#include "tests/support/Golden.h"
#include "tests/support/TempTree.h"

namespace {

constexpr std::time_t moment_seconds = 987843907; // 2001-04-21 09:05:07 UTC

// Every place the setup looks at is inside the test's own tree, the time zone
// is UTC and the clock stands where the test puts it.
class SetupEnvironment {
public:
    // The config argument lets a test point XDG_CONFIG_HOME at a place where no folder can be
    // made. An object of this class must exist before any ProgramSetup is constructed, since that
    // constructor already uses the folders and the clock.
    explicit SetupEnvironment(std::time_t clock, const char* config = "config")
        : xdg_("XDG_CONFIG_HOME", tree_.path(config).c_str()),
          tmp_("TMPDIR", tree_.folder("tmp").c_str()), tz_("TZ", "UTC"), clock_(clock) {}
    TempTree& tree() { return tree_; }

private:
    // tree_ has to stay the first member: members are initialised in the order of declaration, and
    // xdg_ and tmp_ take their paths from it.
    TempTree tree_;
    ScopedEnv xdg_;
    ScopedEnv tmp_;
    ScopedEnv tz_;
    FixedClock clock_;
};

// The values of tests/data/setup.zYz.
void fill(ProgramSetup& s) {
    s.set_home_folder("/home/user");
    s.set_page_index(2);
    s.schedule().texts()[0] = "first text";
    s.schedule().texts()[1] = "second\ttext";
    s.schedule().set_interval_minutes(15);
    // The three settings become 1, 2 and 3. Being different, they would reveal two that are
    // swapped in the file.
    for (unsigned i = 0; i < 3; ++i)
        s.schedule().set_setting(i, static_cast<int32_t>(i + 1));
    StdDateTime when;
    // Just the time of day is given. The date comes from the fixed clock, so the result matches
    // the golden file when the clock stands on 2001-04-21.
    when.set_time(9, 5, 7);
    when.to_time_t();
    s.schedule().assign_when(when);
}

std::string setup_bytes(const ProgramSetup& s) {
    std::ostringstream out;
    // EXPECT is needed here, as gtest's ASSERT macros return without a value and can't be used in
    // a function that returns a string.
    EXPECT_EQ(s.write_setup(out), 1);
    return out.str();
}

void expect_same_stored_values(const ProgramSetup& a, const ProgramSetup& b) {
    EXPECT_EQ(setup_bytes(a), setup_bytes(b));
    // The next time is compared on its own because the setup file doesn't carry it, so equal bytes
    // say nothing about it.
    EXPECT_EQ(a.schedule().next_time(), b.schedule().next_time());
}

// Each pair is appended by writing at the index equal to count(), so the masks keep the order in
// which they are listed.
MaskList masks_of(std::initializer_list<std::pair<int32_t, const char*>> rows) {
    MaskList masks;
    for (const auto& [status, mask] : rows)
        masks[masks.count()] = NameMask(status, mask);
    return masks;
}

} // namespace

TEST(ProgramSetupFields, Construction) {
    SetupEnvironment env(moment_seconds);
    const ProgramSetup s;
    const std::string config = env.tree().path("config/quindle");
    EXPECT_EQ(std::string(s.setup_file()), config + "/SearchResults.zYz");
    EXPECT_EQ(std::string(s.dirs_file()), config + "/CONFIG/SearchResults.dirs");
    EXPECT_EQ(std::string(s.special_file()), config + "/CONFIG/SpecialItems.lst");
    // Constructing the object is enough to create the CONFIG folder; nothing has been saved yet.
    EXPECT_TRUE(std::filesystem::is_directory(config + "/CONFIG"));
    EXPECT_STREQ(s.version().label(), "Search Result");
    EXPECT_STREQ(s.version().creator(), "ProgramSetupInfo");
    EXPECT_EQ(s.version().format_version(), 1.0);
    EXPECT_STREQ(s.default_mask(), "*.*");
    zstring home;
    // The environment above leaves the home folder alone, so the expected value is looked up at
    // run time and not written as a constant.
    ASSERT_TRUE(home_folder(home));
    EXPECT_STREQ(s.home_folder(), home);
    EXPECT_EQ(s.page_index(), 0);
    EXPECT_EQ(s.setup_word1(), 1);
    EXPECT_EQ(s.setup_word2(), 0);
    EXPECT_EQ(s.schedule().next_time(), moment_seconds);
    EXPECT_EQ(s.schedule().interval_minutes(), 0);
    EXPECT_EQ(s.schedule().texts().count(), 0u);
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_EQ(s.schedule().setting(i), 0);

    ProgramSetup changed;
    fill(changed);
    // reset must undo everything fill has set, including the texts and the moment, so that the
    // object can't be told from a new one.
    changed.reset();
    expect_same_stored_values(changed, s);
}

TEST(ProgramSetupFields, SetupFolderFallsBackIntoThePrivateTemporaryFolder) {
    SetupEnvironment env(moment_seconds, "blocker/config");
    // A regular file takes the place of the parent folder, so "blocker/config" can't be created.
    // It must be there before the ProgramSetup, whose constructor settles on the folders.
    env.tree().file("blocker", "a file where the folder should be");
    const ProgramSetup s;
    zstring program;
    // The fallback folder is named after the running program, so the test asks for that name
    // instead of assuming one.
    program_file_name(program);
    const std::string folder = env.tree().path("tmp/") + program.c_str() + ".tmp/CONFIG";
    EXPECT_EQ(std::string(s.special_file()), folder + "/SpecialItems.lst");
    EXPECT_EQ(std::string(s.dirs_file()), folder + "/SearchResults.dirs");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // The setup file itself cannot be written there; saving fails quietly.
    EXPECT_EQ(s.save_setup(), 0);
    MaskList masks = masks_of({{0, "x"}});
    EXPECT_EQ(s.save_special_items(masks), 1);
    // Loading replaces the contents of the list. It still holds the mask that was saved, and a
    // count of 1 afterwards shows that the loaded one was not added to it.
    EXPECT_EQ(s.load_special_items(masks), 1);
    EXPECT_EQ(masks.count(), 1u);
}

TEST(ProgramSetupFile, WritesAndReadsTheGoldenFile) {
    SetupEnvironment env(moment_seconds);
    ProgramSetup s;
    fill(s);
    EXPECT_EQ(setup_bytes(s), golden("setup.zYz"));
    ASSERT_EQ(s.save_setup(), 1);
    EXPECT_EQ(env.tree().read("config/quindle/SearchResults.zYz"), golden("setup.zYz"));

    // A newly constructed object has none of the filled values, so whatever matches below was read
    // from the file.
    ProgramSetup back;
    ASSERT_EQ(back.load_setup(), 1);
    expect_same_stored_values(back, s);
    EXPECT_EQ(back.schedule().when().is_set(), 1);
    // tm_year counts from 1900, so 101 is the year 2001.
    EXPECT_EQ(back.schedule().when().tm().tm_year, 101);
}

TEST(ProgramSetupFile, NextTimeAfterReading) {
    // The stored interval is 15 minutes. A next time of 0 first takes the stored moment, and a
    // time in the past is then moved to now plus the interval. In the second row the clock stands
    // 60 seconds after the moment, which gives the clock's time plus 900 seconds. A time still
    // ahead is kept.
    const struct {
        const char* name;
        std::time_t clock;
        int64_t next_before;
        int64_t next_after;
    } rows[] = {
        {"0 takes the stored moment", moment_seconds - 60, 0, moment_seconds},
        {"0, moment already past", moment_seconds + 60, 0, moment_seconds + 60 + 15 * 60},
        {"past moves to now plus the interval", moment_seconds, 1000, moment_seconds + 15 * 60},
        {"future stays", moment_seconds, moment_seconds + 5000, moment_seconds + 5000},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SetupEnvironment env(row.clock);
        ProgramSetup s;
        // This has to come before read_setup, which does the adjusting and starts from the value
        // the object has at that point.
        s.schedule().set_next_time(row.next_before);
        std::istringstream in(golden("setup.zYz"));
        ASSERT_EQ(s.read_setup(in), 1);
        EXPECT_EQ(s.schedule().next_time(), row.next_after);
    }
}

TEST(ProgramSetupFile, RefusedFilesChangeNothing) {
    SetupEnvironment env(moment_seconds);
    ProgramSetup s;
    fill(s);
    const ProgramSetup before = s;
    EXPECT_EQ(s.load_setup(), 0); // no file yet

    const std::string good = golden("setup.zYz");
    // Every proper beginning of the file is tried, the empty one included. A file cut short at any
    // byte must be refused as a whole.
    for (std::size_t n = 0; n < good.size(); ++n) {
        SCOPED_TRACE(n);
        std::istringstream in(good.substr(0, n));
        ASSERT_EQ(s.read_setup(in), 0);
    }
    std::string unsigned_file = good;
    // The length and all later bytes stay right, so the refusal must come from the first byte.
    // This case goes through load_setup and thus through a file on disk.
    unsigned_file[0] = 'x';
    env.tree().file("config/quindle/SearchResults.zYz", unsigned_file);
    EXPECT_EQ(s.load_setup(), 0);
    // One comparison here covers all the refusals above, since no read has succeeded in between.
    // Values read before a fault was noticed would show up as a difference.
    expect_same_stored_values(s, before);

    // Label and creator are not compared.
    std::string foreign = good;
    // Both labels are 13 characters long, so nothing else in the file has to change with the
    // replacement.
    foreign.replace(foreign.find("Search Result"), 13, "Another Label");
    std::istringstream in(foreign);
    EXPECT_EQ(s.read_setup(in), 1);
    EXPECT_STREQ(s.version().label(), "Another Label");
}

TEST(SpecialItems, BuiltInMasks) {
    MaskList masks;
    ProgramSetup::default_special_items(masks);
    const char* expected[] = {"*.EXE", "*.DLL", "*.COM", "*.BIN", "*.OBJ",
                              "*.ZIP", "*.JPG", "*.MP3", "*.GIF", "*.BMP"};
    ASSERT_EQ(masks.count(), 10u);
    for (unsigned i = 0; i < 10; ++i) {
        EXPECT_STREQ(masks[i].pattern(), expected[i]);
        EXPECT_EQ(masks[i].status(), status_exclude);
    }
    // The built-in masks are appended, not put in place of what is there: two entries become
    // twelve, and "*.EXE" follows at index 2. A caller who wants the built-in masks alone must
    // pass an empty list.
    MaskList two = masks_of({{0, "a"}, {1, "b"}});
    ProgramSetup::default_special_items(two);
    ASSERT_EQ(two.count(), 12u);
    EXPECT_STREQ(two[1].pattern(), "b");
    EXPECT_STREQ(two[2].pattern(), "*.EXE");
}

TEST(SpecialItems, FileHoldsTheBareList) {
    SetupEnvironment env(moment_seconds);
    const ProgramSetup s;
    const MaskList saved = masks_of({{status_include, "README.*"}, {status_exclude, "*.TMP"}});
    ASSERT_EQ(s.save_special_items(saved), 1);
    EXPECT_EQ(env.tree().read("config/quindle/CONFIG/SpecialItems.lst"),
              golden("special_items.lst"));

    // The stale entry has to be gone after loading, which leaves the two saved masks in their
    // order.
    MaskList back = masks_of({{0, "stale"}});
    ASSERT_EQ(s.load_special_items(back), 1);
    ASSERT_EQ(back.count(), 2u);
    EXPECT_TRUE(back[0] == saved[0]);
    EXPECT_TRUE(back[1] == saved[1]);

    // Damaged or missing: an empty list, so the dialog falls back to the built-in masks.
    const std::string good = golden("special_items.lst");
    // The three damaged forms lack the last byte, have a negative count, or announce three masks
    // where two follow. For the last one, substr(2) drops the real count and its blank.
    for (const std::string& bad : {good.substr(0, good.size() - 1), std::string("-1 "),
                                   std::string("3 ") + good.substr(2)}) {
        env.tree().file("config/quindle/CONFIG/SpecialItems.lst", bad);
        EXPECT_EQ(s.load_special_items(back), 0);
        EXPECT_EQ(back.count(), 0u);
    }
    std::filesystem::remove(env.tree().path("config/quindle/CONFIG/SpecialItems.lst"));
    // The list was left empty by the loop. It is filled again so that the missing file has
    // something to clear.
    back = saved;
    EXPECT_EQ(s.load_special_items(back), 0);
    EXPECT_EQ(back.count(), 0u);
}

TEST(CurrentSearch, StartsUnchangedWithANewDefinition) {
    CurrentSearch shared;
    EXPECT_EQ(shared.changed(), 0);
    EXPECT_TRUE(shared.current() == SearchDefinition());
    shared.set_changed(1);
    // current() gives access to the shared definition itself, not to a copy, so the change made
    // here is seen by the next call.
    shared.current().set_scan(false);
    EXPECT_EQ(shared.changed(), 1);
    EXPECT_FALSE(shared.current().scan_enabled());
}

// The listener hears each turn of the flag once: setting the value it has
// already is no news (the title would flicker on every keystroke otherwise).
TEST(CurrentSearch, TellsItsListenerWhenTheFlagTurns) {
    CurrentSearch shared;
    int calls = 0;
    shared.set_changed_listener([&] { ++calls; });
    shared.set_changed(0);
    EXPECT_EQ(calls, 0);
    shared.set_changed(1);
    shared.set_changed(1);
    EXPECT_EQ(calls, 1);
    shared.set_changed(0);
    EXPECT_EQ(calls, 2);
    // A null listener switches the notice off. The flag itself still turns, as the last check
    // shows, while the number of calls stays at 2.
    shared.set_changed_listener(nullptr);
    shared.set_changed(1);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(shared.changed(), 1);
}
