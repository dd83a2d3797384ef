// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <sys/stat.h>

#include <QAbstractItemModel>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <ctime>
#include <memory>
#include <thread>

#include "GUI/FilePropertiesWindow.h"
#include "GUI/MainWindow.h"
#include "GUI/ResultsFeed.h"
#include "GUI/ResultsModel.h"
#include "GUI/ResultsTable.h"
#include "GUI/ScriptWindow.h"
#include "engine/NodeResult.h"
#include "engine/SearchSession.h"
#include "engine/ThreadFlags.h"
#include "search/CurrentSearch.h"
#include "tests/gui/PretendSession.h"
#include "tests/gui/SeamRecorder.h"

namespace {

// Sets the path alone and reads nothing from the disk, so a row can stand for a file that does not
// exist, as "/data/f0" does in the thread test.
NodeResult record_of(const QByteArray& path) {
    NodeResult record;
    record.set_full_path(zstring(path.constData()));
    return record;
}

// A file that cannot be opened gives a marker text instead of empty bytes, so a missing file is
// not mistaken for an empty one in a comparison.
QByteArray read_file(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Makes or overwrites a one-byte file and returns its path as bytes, the form add() takes. The
// time is set last, because writing would stamp the file with the present moment.
QByteArray make_file(const QTemporaryDir& dir, const char* name, std::time_t mtime) {
    QByteArray path = QFile::encodeName(dir.path()) + "/" + name;
    QFile f(QFile::decodeName(path));
    f.open(QIODevice::WriteOnly);
    f.write("x");
    // QFile buffers the byte until the file is closed; closing after utimensat would change the
    // modification time again.
    f.close();
    timespec times[2] = {{mtime, 0}, {mtime, 0}};
    utimensat(AT_FDCWD, path.constData(), times, 0);
    return path;
}

} // namespace

// Results travel in two steps: add() hands a record to the window, possibly from another thread,
// and TakeNewResults() moves what has gathered into the model. init() stops the timer that would
// do the second step, so a test decides when rows appear. Message boxes, file dialogs and opened
// files end up in the SeamRecorder, which also supplies the queued answers.
class ResultsPageTest : public QObject {
    Q_OBJECT
private:
    // One folder serves all the tests of the run, as Qt Test calls them on a single object; the
    // tests therefore use different file names in it.
    QTemporaryDir dir_;
    // Replaced in init(), not in cleanup(), so the settings folder is still there while the window
    // is being deleted.
    std::unique_ptr<QTemporaryDir> config_;
    // Made before the window, so it outlives it.
    std::unique_ptr<CurrentSearch> search_;
    // A member by value, so it outlives the windows; its run flag carries over from test to test
    // until init() clears it.
    PretendSession session_;
    // Owned by the test and deleted in cleanup(); one test replaces it halfway.
    MainWindow* window_ = nullptr;
    std::unique_ptr<SeamRecorder> seam_;
    // Looked up through window_ at each call, since the window and its model can change within a
    // test.
    ResultsModel* model() const { return window_->lbLocalFiles->results(); }
    QStringList rows() const {
        QStringList all;
        for (int i = 0; i < model()->rowCount(); ++i)
            all << QFile::decodeName(model()->line(i));
        return all;
    }
    // Called from worker threads too. The row is not in the model until the next TakeNewResults().
    void add(const QByteArray& path) { window_->AddResult(record_of(path)); }
    // Makes the line current, which loads its details at once. For a file that does not exist this
    // records a message, so tests that count messages clear them afterwards.
    void select(int row) { window_->lbLocalFiles->setCurrentIndex(model()->index(row, 0)); }

private slots:
    void init() {
        // The window's setup and settings go to folders of the test's own.
        config_ = std::make_unique<QTemporaryDir>();
        // Both variables have to be set before the MainWindow constructor runs, or it could start
        // with the user's own folders.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_->filePath("config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(config_->filePath("data")));
        session_.pretend_running = false;
        // In place before the window is made and removed after it is deleted, so messages from
        // either end are recorded as well.
        seam_ = std::make_unique<SeamRecorder>();
        search_ = std::make_unique<CurrentSearch>();
        window_ = new MainWindow(session_, *search_);
        // Without this a tick could take the rows early, and the checks for a row count of 0 would
        // depend on timing.
        window_->ResultsTimer()->stop();
    }
    void cleanup() {
        // The window was given the session and the search, so it goes before search_ is released.
        delete window_;
        window_ = nullptr;
        search_.reset();
        seam_.reset();
    }

    // Paths from the consumer thread arrive at the next tick, all and in order.
    void resultsArriveInOrderAtTheTick() {
        QVERIFY(window_->ebFileName->isHidden());
        // Records are added off the window's thread, as a running search does it. After the join
        // all 500 are waiting, yet the model must still be empty: only TakeNewResults() may touch
        // it.
        std::thread consumer([&] {
            for (int i = 0; i < 500; ++i)
                add("/data/f" + QByteArray::number(i));
        });
        consumer.join();
        QCOMPARE(model()->rowCount(), 0);
        window_->TakeNewResults();
        QCOMPARE(model()->rowCount(), 500);
        QCOMPARE(rows().first(), QString("/data/f0"));
        QCOMPARE(rows().last(), QString("/data/f499"));
        QVERIFY(!window_->ebFileName->isHidden());

        window_->ShowResultsPage();
        QCOMPARE(window_->Pages()->currentIndex(), 2);
        window_->ClearResults();
        QCOMPARE(model()->rowCount(), 0);
        // ClearResults() hides the detail fields again, whereas the Empty command, tested below,
        // blanks them and leaves them visible.
        QVERIFY(window_->ebFileName->isHidden());
    }

    // A run that ends between two ticks has its last files and its end
    // taken at once: the page's timer is stopped here, and they still come.
    void aRunsEndIsShownWithoutWaitingForTheTick() {
        window_->Feed().RunStarted();
        std::thread consumer([&] {
            for (int i = 0; i < 3; ++i)
                add("/data/f" + QByteArray::number(i));
            // Called on the consumer thread after the last add(), so the end of the run cannot
            // overtake its files.
            window_->Feed().RunEnded(false);
        });
        consumer.join();
        QCOMPARE(model()->rowCount(), 0);
        // The wake-up needs the window thread's event loop, which this macro runs while it waits;
        // that is why the count was still 0 just before.
        QTRY_COMPARE(model()->rowCount(), 3);
        RunEnd end;
        QVERIFY(!window_->Feed().take_run_end(end)); // the page has taken it
    }

    void selectingALineShowsItsDetails() {
        SeamRecorder& seam = *seam_;
        const std::time_t when = 988441507; // some moment of April 2001
        const QByteArray path = make_file(dir_, "A.TXT", when);
        add(path);
        // This file is never created, so selecting its line has to fail.
        add(path + ".gone");
        window_->TakeNewResults();
        select(0);
        // The expected text is worked out in local time, so the test holds in any time zone.
        std::tm local{};
        localtime_r(&when, &local);
        QCOMPARE(window_->ebFileName->text(), QString("A.TXT"));
        QCOMPARE(window_->ebFileDir->text(), dir_.path());
        // The Modified column's form: one date form on the page.
        QCOMPARE(window_->ebFileDate->text(),
                 QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900,
                                   local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                                   local.tm_sec));
        QVERIFY(seam.messages.isEmpty());

        // The failed line reports its path in the caption and leaves the details of A.TXT
        // standing.
        select(1);
        QCOMPARE(seam.messages.size(), 1);
        QCOMPARE(seam.messages[0].text, QString("Unable to open this file."));
        QCOMPARE(seam.messages[0].caption, QFile::decodeName(path + ".gone"));
        QCOMPARE(seam.messages[0].icon, QMessageBox::Critical);
        QCOMPARE(window_->ebFileName->text(), QString("A.TXT"));

        window_->aSrEmptyExecute();
        QCOMPARE(window_->ebFileName->text(), QString());
        QVERIFY(!window_->ebFileName->isHidden());
    }

    // The user's click, not only a programmatic selection, fills the details.
    void clickingALineShowsItsDetails() {
        const QByteArray path = make_file(dir_, "B.TXT", 988441507);
        add(path);
        window_->TakeNewResults();
        window_->ShowResultsPage();
        window_->show();
        // The click needs a laid-out, visible table; before the window is exposed the row's
        // rectangle may not be final.
        QVERIFY(QTest::qWaitForWindowExposed(window_));
        ResultsTable* list = window_->lbLocalFiles;
        // Item views take mouse events on their viewport, and visualRect() is given in the
        // viewport's coordinates.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(model()->index(0, 0)).center());
        QCOMPARE(window_->ebFileName->text(), QString("B.TXT"));
        QCOMPARE(window_->ebFileDir->text(), dir_.path());
        QVERIFY(seam_->messages.isEmpty());
    }

    // Open hands the file's own bytes to the desktop; the text editor takes
    // over when no program is associated.
    void openUsesTheDesktopThenTheTextEditor() {
        SeamRecorder& seam = *seam_;
        // The byte 0xFF is not valid UTF-8. Passed through a QString it would come out as
        // %EF%BF%BD, so the expected %FF shows that the address was made from the bytes.
        add("/data/caf\xff file.txt");
        window_->TakeNewResults();
        window_->aSrOpenExecute();
        QVERIFY(seam.opened.isEmpty()); // nothing selected
        select(0);
        window_->aSrOpenExecute();
        QCOMPARE(seam.opened.size(), 1);
        QCOMPARE(seam.opened[0].toEncoded(), QByteArray("file:///data/caf%FF%20file.txt"));
        QVERIFY(seam.started.isEmpty());
        // With the desktop's opener failing, the same command starts the editor with the file as
        // its one argument.
        seam.open_succeeds = false;
        window_->aSrOpenExecute();
        QCOMPARE(seam.started.size(), 1);
        QCOMPARE(seam.started[0].program, QString("/usr/bin/gedit"));
        QCOMPARE(seam.started[0].arguments.size(), 1);
    }

    void propertiesOpenAViewerPerUse() {
        SeamRecorder& seam = *seam_;
        const QByteArray path = make_file(dir_, "p.txt", 988441507);
        add(path);
        add(path + ".gone");
        window_->TakeNewResults();
        select(0);
        // Two uses on one line give two viewers, both children of the main window, so no viewer is
        // reused.
        window_->aSrPropertiesExecute();
        window_->aSrPropertiesExecute();
        QCOMPARE(window_->findChildren<FilePropertiesWindow*>().size(), 2);
        QVERIFY(window_->findChildren<FilePropertiesWindow*>().first()->isVisible());
        select(1);
        // Selecting the missing file has already recorded a message; what is counted below is the
        // viewer's own.
        seam.messages.clear();
        window_->aSrPropertiesExecute();
        QCOMPARE(window_->findChildren<FilePropertiesWindow*>().size(), 2);
        QCOMPARE(seam.messages.size(), 1);
        QCOMPARE(seam.messages[0].text, QString("Unable to open a property viewer for this item."));
        QCOMPARE(seam.messages[0].caption, QString("Error"));
    }

    void contextMenuOnlyOverASelectedLine() {
        // Three states in turn: an empty list, a list with no current line, and a current line.
        // The menu shows in the last alone.
        window_->lbLocalFilesContextPopup(QPoint(5, 5));
        QVERIFY(!window_->popSearchResults->isVisible());
        add("/data/a");
        window_->TakeNewResults();
        window_->lbLocalFilesContextPopup(QPoint(5, 5));
        QVERIFY(!window_->popSearchResults->isVisible());
        select(0);
        window_->lbLocalFilesContextPopup(QPoint(5, 5));
        QVERIFY(window_->popSearchResults->isVisible());
        QStringList items;
        for (QAction* a : window_->popSearchResults->actions())
            items << a->objectName() + "=" + a->text();
        QCOMPARE(
            items,
            (QStringList{"Saveresults1=Open ...", "aSrOpenWith=Open With ...",
                         "aSrOpenFolder=Open Containing Folder", "aSrCopyPath=Copy Path",
                         "aSrCopyName=Copy Name", "Exclude1=Omit", "aSrUndoOmit=Undo Omit",
                         "aSrTrash=Move to Trash", "aSrExplain=Why Was This Found?", "Empty1=Empty",
                         "Saveresults2=Save Results ...", "aSrExport=Export Results ...",
                         "BatchMaker1=Batch Maker ...", "Properties1=Properties ..."}));
        window_->popSearchResults->hide();
    }

    void saveResultsWritesTheListAndOffersToView() {
        SeamRecorder& seam = *seam_;
        // A space and an apostrophe in the names show that the saved list holds plain paths, one
        // on a line, with no quoting.
        for (const char* p : {"/data/one", "/data/two words", "/data/it's"})
            add(p);
        window_->TakeNewResults();
        const QString target = dir_.filePath("results.txt");
        seam.files << target;
        window_->aSrSaveResultsExecute();
        QVERIFY(seam.file_dialogs.isEmpty()); // no line selected: nothing happens
        select(1);
        seam.messages.clear(); // the file of the line does not exist
        // Answers the question whether to view the saved file, which is why one opened file is
        // expected below.
        seam.answers << QMessageBox::Yes;
        window_->aSrSaveResultsExecute();
        QCOMPARE(seam.file_dialogs.size(), 1);
        QCOMPARE(seam.file_dialogs[0]->objectName(), QString("SaveResultsDialog"));
        // One line is selected, but all three are saved: the selection enables the command and
        // does not narrow it.
        QCOMPARE(read_file(target), QByteArray("/data/one\n/data/two words\n/data/it's\n"));
        QCOMPARE(seam.messages.size(), 1);
        QCOMPARE(seam.messages[0].text,
                 "File saved as " + target + ". Would you like to view it now?");
        QCOMPARE(seam.messages[0].caption, QString("Save Completed"));
        QCOMPARE(seam.messages[0].icon, QMessageBox::Question);
        QCOMPARE(seam.opened.size(), 1);
        QCOMPARE(seam.opened[0].toLocalFile(), target);

        // A file that cannot be written is reported and no question follows.
        seam.messages.clear();
        // The parent folder does not exist, so the write fails. No answer is queued, since no
        // question may follow.
        seam.files << dir_.filePath("missing/results.txt");
        window_->aSrSaveResultsExecute();
        QCOMPARE(seam.messages.size(), 1);
        QCOMPARE(seam.messages[0].text, dir_.filePath("missing/results.txt"));
        QCOMPARE(seam.messages[0].caption, QString("Unable to save file."));
        QCOMPARE(seam.messages[0].icon, QMessageBox::Critical);
    }

    void batchMakerNeedsAListAndShowsTheCreator() {
        SeamRecorder& seam = *seam_;
        window_->aSrBatchMakerExecute();
        QCOMPARE(seam.messages.size(), 1);
        QCOMPARE(seam.messages[0].text, QString("This scripting facility requires a list of files. "
                                                "Please run an Quindle operation to "
                                                "create same."));
        QCOMPARE(seam.messages[0].caption, QString("Notice"));
        QCOMPARE(seam.messages[0].icon, QMessageBox::Information);
        add("/data/one");
        window_->TakeNewResults();
        // No line is selected here: the batch maker asks for a list, not for a selection.
        window_->aSrBatchMakerExecute();
        QCOMPARE(seam.modal_runs.size(), 1);
        QCOMPARE(seam.modal_runs[0], static_cast<QDialog*>(window_->Dialogs().script));
    }

    // The script creator goes with the window that made it; a later main
    // window makes its own instead of using the one that is gone.
    void aSecondWindowMakesItsOwnScriptCreator() {
        SeamRecorder& seam = *seam_;
        add("/data/one");
        window_->TakeNewResults();
        window_->aSrBatchMakerExecute();
        QCOMPARE(seam.modal_runs.size(), 1);
        // A QPointer turns null when its object is destroyed, so the check after the delete is
        // valid where a plain pointer would dangle.
        const QPointer<ScriptWindow> first = window_->Dialogs().script;
        QVERIFY(first);
        delete window_;
        QVERIFY(!first);
        window_ = new MainWindow(session_, *search_);
        // init() stopped the timer of the first window; this one has its own.
        window_->ResultsTimer()->stop();
        add("/data/two");
        window_->TakeNewResults();
        window_->aSrBatchMakerExecute();
        QCOMPARE(seam.modal_runs.size(), 2);
        QCOMPARE(seam.modal_runs[1]->parent(), static_cast<QObject*>(window_));
    }

    // The commands are named as text and called through invokeMethod, so a renamed slot shows up
    // when the test runs, not when it is compiled.
    void commandsAreRefusedDuringARun_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("text");
        QTest::newRow("save results") << "aSrSaveResultsExecute"
                                      << "Unable to save results while search is running...";
        QTest::newRow("batch maker") << "aSrBatchMakerExecute"
                                     << "Unable to create script while search is running...";
    }
    void commandsAreRefusedDuringARun() {
        QFETCH(QString, command);
        QFETCH(QString, text);
        SeamRecorder& seam = *seam_;
        add("/data/one");
        window_->TakeNewResults();
        select(0);
        seam.messages.clear(); // the file of the line does not exist
        session_.pretend_running = true;
        // Window and test share a thread, so the slot runs before this returns and the pretended
        // run need last no longer than the call.
        QMetaObject::invokeMethod(window_, command.toLatin1().constData());
        session_.pretend_running = false;
        QCOMPARE(seam.messages.size(), 1);
        QCOMPARE(seam.messages[0].text, text);
        QCOMPARE(seam.messages[0].caption, QString("Quindle"));
        QVERIFY(seam.file_dialogs.isEmpty());
        QVERIFY(seam.modal_runs.isEmpty());
    }

    void captionHighlightTurnsOverWhileARuns() {
        QStringList seen;
        session_.pretend_running = true;
        // Each tick of a run turns the highlight over, giving true, false, true; the first tick
        // after the run leaves it false.
        for (int i = 0; i < 3; ++i) {
            window_->TakeNewResults();
            seen << window_->property("captionHighlight").toString();
        }
        session_.pretend_running = false;
        window_->TakeNewResults();
        seen << window_->property("captionHighlight").toString();
        QCOMPARE(seen, (QStringList{"true", "false", "true", "false"}));
    }
};

// Supplies main() with a QApplication, which widgets need. The class is declared in a .cpp file,
// so its moc output has to be included below.
QTEST_MAIN(ResultsPageTest)
#include "results_page_test.moc"
