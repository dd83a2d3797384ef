// SPDX-License-Identifier: MIT
// The robot window and the results page against real runs on small trees.
#include <dirent.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

#include "GUI/MainWindow.h"
#include "GUI/NotSearchedWindow.h"
#include "GUI/ResultsModel.h"
#include "GUI/ResultsTable.h"
#include "GUI/RunMonitorWindow.h"
#include "core/platform/os.h"
#include "engine/NodeResult.h"
#include "engine/NodeSearchFilter.h"
#include "engine/SearchSession.h"
#include "search/FilterCatalogue.h"
#include "search/SearchDefinition.h"
#include "tests/gui/SeamRecorder.h"
#include "tests/gui/Windows.h"

namespace {

// WriteOnly truncates an existing file, and the bytes are flushed when f goes out of scope, so a
// search may start as soon as this returns. Empty input still creates an empty file, which a
// search can find.
void write_file(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

// Names of a folder in the order the file system lists them.
QStringList listing_order(const QString& folder) {
    QStringList names;
    // The path goes out in the file system's own bytes and each name is decoded again below, so
    // the names can be joined to the test folder's path and compared with results().
    DIR* dir = opendir(QFile::encodeName(folder).constData());
    // The names are left unsorted on purpose: the tests expect a run to deliver its results in
    // this same order.
    while (dirent* entry = readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        // readdir also lists the folder itself and its parent, which must not appear among the
        // expected results.
        if (name != "." && name != "..")
            names << name;
    }
    closedir(dir);
    return names;
}

// Takes every file, but holds the walk at its first file until the gate
// opens or a stop is requested, so a test can act while the run is active.
std::atomic<bool> gate_open{false};

// The gate is a global and not a member, so every clone waits on the same one and a test can
// release them all at once.
class HeldFilter : public NodeSearchFilter {
public:
    std::unique_ptr<NodeSearchFilter> clone() const override {
        // Only the locations are carried over here. The flags are not, which is why qualify()
        // tests flags() for null before it asks for a stop.
        auto copy = std::make_unique<HeldFilter>();
        copy->locations_ = locations_;
        return copy;
    }
    int qualify(NodeResult&) override {
        // Polls every millisecond. Once the gate is open it stays open until the next init(), so
        // later files pass without waiting.
        while (!gate_open && !(flags() && flags()->stop_requested()))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The answer is the same whether the gate or a stop request ended the wait.
        return 1;
    }
};

} // namespace

// Each test works on its own folder and windows. The usual path is to write files, put a
// definition on screen with show_search(), press Search on the robot window, let
// wait_for_the_end() bring both windows up to date, and then compare labels, log lines and
// results().
class RunMonitorRunTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<SeamRecorder> seam_;
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<Windows> windows_;
    // Neither pointer owns its window. The main window belongs to windows_, and cleanup() sets
    // both to null right after destroying windows_.
    MainWindow* window_ = nullptr;
    RunMonitorWindow* robot_ = nullptr;

    QStringList results() const {
        QStringList all;
        ResultsModel* model = window_->lbLocalFiles->results();
        for (int i = 0; i < model->rowCount(); ++i)
            all << QFile::decodeName(model->line(i));
        return all;
    }
    void show_search(FilterKind kind) {
        SearchDefinition definition;
        FilterList filters;
        // A single filter entry decides what qualifies, and the single included location below is
        // the test's temporary folder.
        filters[0] = filter_entry(kind);
        definition.set_filters(filters);
        LocationList locations;
        locations[0] =
            Location(status_include, zstring(QFile::encodeName(dir_->path()).constData()));
        definition.set_locations(locations);
        // This only puts the definition on screen. The caller still has to start the run.
        window_->ShowDefinition(definition);
    }
    void wait_for_the_end() {
        // The QTRY macros keep the event loop turning while they wait, so timers and queued calls
        // from the run are still handled.
        QTRY_VERIFY_WITH_TIMEOUT(!window_->Session().is_running(), 20000);
        window_->Session().wait();
        // Lines handed over by the run may still be waiting after it has ended. Reading the
        // counters before this reaches zero would give values that are too low.
        QTRY_COMPARE(robot_->pendingCount(), std::size_t(0));
        // init() stops the page's timer, so the last results have to be fetched by hand, or
        // results() would miss them.
        window_->TakeNewResults();
    }

private slots:
    void init() {
        // The recorder is made before the windows and destroyed after them, so it exists for their
        // whole life.
        seam_ = std::make_unique<SeamRecorder>();
        dir_ = std::make_unique<QTemporaryDir>();
        windows_ = std::make_unique<Windows>();
        window_ = windows_->main.get();
        // With the timer stopped, new results reach the page only when a test asks for them, which
        // keeps the row counts predictable.
        window_->ResultsTimer()->stop();
        robot_ = new RunMonitorWindow(window_->Session(), window_);
        window_->SetRunMonitor(robot_);
        // The previous cleanup() left the gate open, so it has to be closed again for a HeldFilter
        // to hold.
        gate_open = false;
    }
    void cleanup() {
        // Opening the gate first releases a filter that a test failing halfway left waiting, so
        // the wait() below can finish.
        gate_open = true;
        window_->Session().stop();
        window_->Session().wait();
        // The windows go before the folder and the recorder, the reverse of the order in init().
        windows_.reset();
        window_ = nullptr;
        robot_ = nullptr;
        dir_.reset();
        seam_.reset();
    }

    // Two text files of 1000 and 2500 bytes qualify, a binary one of 10 does not.
    void runShowsCountersTotalsAndHides() {
        write_file(dir_->filePath("a.txt"), QByteArray(1000, 'a'));
        write_file(dir_->filePath("b.txt"), QByteArray(2500, 'b'));
        // The length is given because the data starts with a zero byte, at which a plain C string
        // would end. The octal escapes \10 and \11 are 8 and 9, so the file holds the bytes 0 to
        // 9.
        write_file(dir_->filePath("c.bin"), QByteArray("\0\1\2\3\4\5\6\7\10\11", 10));
        show_search(FilterKind::text_only);
        robot_->show();
        robot_->btnSearchNowClick();
        QVERIFY(seam_->messages.isEmpty());
        QCOMPARE(window_->Pages()->currentIndex(), 2);
        wait_for_the_end();
        // The run ended by itself, so the window is expected to hide. After a stop by the user it
        // stays, as refusalsDuringARunAndStop() checks.
        QTRY_VERIFY(!robot_->isVisible());
        QCOMPARE(robot_->stQualified->text(), QString("000002"));
        QCOMPARE(robot_->ebQualifiedTally->text(), QString("3,500 bytes"));
        QCOMPARE(robot_->stRejected->text(), QString("000001"));
        QCOMPARE(robot_->ebRejectedTally->text(), QString("10 bytes"));
        QCOMPARE(robot_->ebpwStatus->text(), QString("[ DONE ]"));
        // The log is newest first: the stop line is item 0, the three files take items 1 to 3 and
        // the start line is item 4.
        QVERIFY(robot_->lbRobotMessages->item(0)->text().endsWith(" = STOP RUN "));
        QVERIFY(robot_->lbRobotMessages->item(4)->text().endsWith(" = START RUN "));
        QStringList qualified;
        for (const QString& name : listing_order(dir_->path()))
            if (name.endsWith(".txt"))
                qualified << dir_->filePath(name);
        QCOMPARE(results(), qualified);
        QVERIFY(!window_->ebFileName->isHidden());
    }

    // Every qualified path arrives, in walk order, also for a run far larger
    // than one tick's lines.
    void resultsKeepWalkOrder() {
        for (int i = 0; i < 3000; ++i)
            write_file(dir_->filePath(QString("f%1.txt").arg(i)), "text\n");
        show_search(FilterKind::all_files);
        robot_->btnSearchNowClick();
        wait_for_the_end();
        QStringList expected;
        for (const QString& name : listing_order(dir_->path()))
            expected << dir_->filePath(name);
        QCOMPARE(results(), expected);
        QCOMPARE(robot_->stQualified->text(), QString("003000"));
    }

    // Results an earlier run left waiting for the page's tick never join the
    // next run's list.
    void aNewRunShowsOnlyItsOwnResults() {
        write_file(dir_->filePath("b1.txt"), "b");
        NodeResult left;
        left.set_full_path(zstring("/earlier/a1.txt"));
        // The result is added but not taken, so it is still waiting when the run below starts.
        window_->AddResult(left);
        left.set_full_path(zstring("/earlier/a2.txt"));
        window_->AddResult(left);
        show_search(FilterKind::all_files);
        robot_->btnSearchNowClick();
        wait_for_the_end();
        QCOMPARE(results(), QStringList{dir_->filePath("b1.txt")});
    }

    // A start the session refuses is told to the user, by the robot window.
    void aRefusedStartIsShown() {
        write_file(dir_->filePath("a.txt"), "a");
        show_search(FilterKind::all_files);
        // The session now reports a run although none is active, so the refusal can be tested
        // without timing a real one.
        windows_->session.pretend_running = true;
        // Drops anything recorded so far, so the count of 1 below covers the refused start alone.
        seam_->messages.clear();
        QCOMPARE(window_->StartSearch(), 0);
        // Switched back before the checks, because a failing QCOMPARE returns at once and would
        // leave the flag set for cleanup().
        windows_->session.pretend_running = false;
        QCOMPARE(seam_->messages.size(), 1);
        QCOMPARE(seam_->messages[0].text,
                 QString("Cannot start search: Search is already running."));
        QCOMPARE(seam_->messages[0].caption, QString("NOTICE"));
    }

    // Quick search resets the robot's display and runs the search on screen.
    void quickSearchResetsAndRuns() {
        write_file(dir_->filePath("a.txt"), QByteArray(7, 'a'));
        // Puts one qualified file on the counters before the run. Without a reset the run's own
        // file would bring the label to 000002 and not 000001.
        robot_->HandleMessage(zstring("\v14 /old/left.txt 1 1 2001 0 0 0 32 + 99 0  2 "));
        QCOMPARE(robot_->qualifiedCount(), 1u);
        show_search(FilterKind::all_files);
        window_->aProgramQuickSearchExecute();
        // Nothing in this test calls show(), so the quick search itself must have brought the
        // window up.
        QVERIFY(robot_->isVisible());
        wait_for_the_end();
        QCOMPARE(robot_->stQualified->text(), QString("000001"));
        QCOMPARE(robot_->ebQualifiedTally->text(), QString("7 bytes"));
        QCOMPARE(results(), QStringList{dir_->filePath("a.txt")});
    }

    // A run log that cannot be written is told once in the robot's log, and
    // the run still delivers its results.
    void runLogFailureIsShownOnce() {
        for (int i = 0; i < 3; ++i)
            write_file(dir_->filePath(QString("f%1.txt").arg(i)), "text\n");
        // The state folder cannot be made below a file.
        write_file(dir_->filePath("not-a-folder"), "");
        // XDG_STATE_HOME now names a regular file. Making a folder below it fails with ENOTDIR,
        // whose text "Not a directory" is looked for in the log.
        qputenv("XDG_STATE_HOME", dir_->filePath("not-a-folder").toLocal8Bit());
        show_search(FilterKind::all_files);
        robot_->btnSearchNowClick();
        wait_for_the_end();
        QStringList told;
        for (int i = 0; i < robot_->lbRobotMessages->count(); ++i)
            if (robot_->lbRobotMessages->item(i)->text().contains(
                    " ! ERROR: the run log cannot be written (Not a directory): "))
                told << robot_->lbRobotMessages->item(i)->text();
        QCOMPARE(told.size(), 1);
        QVERIFY(told[0].endsWith("/not-a-folder/quindle/SearchLog.TXT"));
        // The three f files and not-a-folder itself, which lies in the searched tree too.
        QCOMPARE(results().size(), 4);
        QVERIFY(seam_->messages.isEmpty());
    }

    // What could not be searched shows in the robot window's log and in the
    // "Not searched" list the results page links to with its count; a new
    // run empties the list.
    void notSearchedIsListedAndCounted() {
        QVERIFY(QDir(dir_->path()).mkpath("locked"));
        write_file(dir_->filePath("locked/in.txt"), "x");
        write_file(dir_->filePath("a.txt"), "a");
        const QString missing = dir_->filePath("missing");
        // Built by hand because show_search() sets just one location, and this test needs a second
        // one that does not exist.
        SearchDefinition definition;
        FilterList filters;
        filters[0] = filter_entry(FilterKind::all_files);
        definition.set_filters(filters);
        LocationList locations;
        locations[0] =
            Location(status_include, zstring(QFile::encodeName(dir_->path()).constData()));
        locations[1] = Location(status_include, zstring(QFile::encodeName(missing).constData()));
        definition.set_locations(locations);
        window_->ShowDefinition(definition);
        {
            // The folder cannot be entered, as for a user without the right.
            OsCalls calls = os();
            // Only openat is replaced in the copied table. It fails for the exact name "locked"
            // and passes every other name to the real call, so the rest of the tree is walked
            // normally.
            calls.openat = [](int dir, const char* name, int flags, mode_t mode) {
                if (std::strcmp(name, "locked") == 0) {
                    errno = EACCES;
                    return -1;
                }
                return real_os_calls().openat(dir, name, flags, mode);
            };
            // The replacement lasts until the closing brace, so the wait for the run must stay
            // inside the block. The second run below then uses the real openat again.
            ScopedOsCalls locked(calls);
            robot_->btnSearchNowClick();
            wait_for_the_end();
        }
        QStringList log;
        for (int i = 0; i < robot_->lbRobotMessages->count(); ++i)
            log << robot_->lbRobotMessages->item(i)->text();
        const QString locked_line =
            "Not searched: " + dir_->filePath("locked") + ": Permission denied";
        const QString missing_line = "Not searched: " + missing + ": No such file or directory";
        QVERIFY(std::any_of(log.begin(), log.end(),
                            [&](const QString& l) { return l.endsWith(locked_line); }));
        QVERIFY(std::any_of(log.begin(), log.end(),
                            [&](const QString& l) { return l.endsWith(missing_line); }));

        NotSearchedWindow* list = window_->NotSearched();
        // Drain() is called by hand before the list and the page's label are read, here and after
        // the second run.
        list->Drain();
        QVERIFY(!window_->stNotSearched->isHidden());
        // The angle brackets are part of the match: the sentence must be the text of a markup
        // element, which makes it the link.
        QVERIFY(
            window_->stNotSearched->text().contains(">2 folders or files could not be searched<"));
        QVERIFY(!list->isVisible());
        // Emitting the signal directly takes the place of a mouse click on the link.
        emit window_->stNotSearched->linkActivated("not-searched");
        QVERIFY(list->isVisible());
        // The entries follow the order of the locations: the locked folder lies in the first, and
        // the missing one is the second.
        QCOMPARE(lines(list->lbNotSearched),
                 QStringList({dir_->filePath("locked") + ": Permission denied",
                              missing + ": No such file or directory"}));
        // An entry gives back the bare path in file system bytes, without the error text shown
        // beside it.
        QCOMPARE(list->PathOfEntry(1), QFile::encodeName(missing));
        QCOMPARE(list->stNotSearchedCount->text(),
                 QString("2 folders or files could not be searched:"));

        // A run that searches everything leaves nothing listed.
        show_search(FilterKind::all_files);
        // The new definition no longer names the missing location and the locked folder can be
        // opened again, so no entry may remain.
        robot_->btnSearchNowClick();
        wait_for_the_end();
        list->Drain();
        QCOMPARE(list->count(), 0);
        QVERIFY(window_->stNotSearched->isHidden());
        QCOMPARE(list->stNotSearchedCount->text(), QString("Everything was searched."));
    }

    void emptyDefinitionIsRefused() {
        // No definition was put on screen, so the click works on the state init() leaves and must
        // end in one error message without starting a run.
        robot_->btnSearchNowClick();
        QCOMPARE(seam_->messages.size(), 1);
        QCOMPARE(seam_->messages[0].caption, QString("Error"));
        QVERIFY(!seam_->messages[0].text.isEmpty());
        QVERIFY(!window_->Session().is_running());
        QVERIFY(robot_->btnSearchNow->isEnabled());
    }

    // While a run is active every command that would disturb it is refused;
    // Stop then ends it and the window stays with Search enabled.
    void refusalsDuringARunAndStop() {
        write_file(dir_->filePath("held.txt"), "x");
        write_file(dir_->filePath("other.txt"), "y");
        auto filter = std::make_unique<HeldFilter>();
        // The run is started straight on the session and not from the page's definition, so the
        // filter needs its location set here.
        filter->location_list()[0] =
            Location(status_include, zstring(QFile::encodeName(dir_->path()).constData()));
        robot_->show();
        RunConfig config;
        config.filter = std::move(filter);
        // start() returns 1 when it accepts a run. From here the config owns the filter, and the
        // local pointer is empty.
        QCOMPARE(window_->Session().start(std::move(config)), 1);
        QTRY_VERIFY(window_->Session().is_running());
        // Brings the buttons up to date now, without waiting for the window's own timer.
        robot_->refreshDisplay();
        QVERIFY(robot_->btnStop->isEnabled());
        QVERIFY(!robot_->btnSearchNow->isEnabled());

        window_->AddResult(NodeResult()); // a line to act on
        window_->TakeNewResults();
        window_->lbLocalFiles->setCurrentIndex(window_->lbLocalFiles->model()->index(0, 0));
        seam_->messages.clear();
        robot_->btnSearchNowClick();
        window_->aSrSaveResultsExecute();
        window_->aSrBatchMakerExecute();
        window_->aProgramQuickSearchExecute();
        QStringList texts;
        for (const ShownMessage& m : seam_->messages)
            texts << m.text;
        // One refusal for each of the four calls above, in the order they were made.
        QCOMPARE(texts, (QStringList{"Please wait for present search operation to terminate.",
                                     "Unable to save results while search is running...",
                                     "Unable to create script while search is running...",
                                     "Search is already running."}));
        // The refusals must come before a file dialog or modal window is opened, not after the
        // user has filled one in.
        QVERIFY(seam_->file_dialogs.isEmpty());
        QVERIFY(seam_->modal_runs.isEmpty());

        // The gate is still closed, so the held filter can return only because it sees the stop
        // request. This proves that Stop itself ends the run.
        robot_->btnStop->click();
        QTRY_VERIFY(robot_->btnSearchNow->isEnabled());
        wait_for_the_end();
        QVERIFY(!robot_->btnStop->isEnabled());
        QVERIFY(robot_->isVisible());
        // A stopped run says so in the status and at the top of the log.
        QTRY_COMPARE(robot_->ebpwStatus->text(), QString(">> HALTED <<"));
        QVERIFY(robot_->lbRobotMessages->item(0)->text().endsWith(" = USER ABORT "));
    }
};

// Supplies main() and runs the private slots as tests. The .moc include after it is needed because
// the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(RunMonitorRunTest)
#include "run_monitor_run_test.moc"
