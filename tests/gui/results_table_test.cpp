// SPDX-License-Identifier: MIT
// The results table driven as a user drives it: header clicks, keys, the
// filter box, the actions on a selection, the count line, and the
// explanation of a verdict.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "GUI/ExplainWindow.h"
#include "GUI/ResultsActions.h"
#include "GUI/ResultsFeed.h"
#include "GUI/ResultsModel.h"
#include "GUI/ResultsTable.h"
#include "engine/ActivityMessage.h"
#include "engine/NodeResult.h"
#include "engine/ThreadFlags.h"
#include "search/ContentTerm.h"
#include "search/FilterCatalogue.h"
#include "search/NarrowingFilters.h"
#include "tests/gui/SeamRecorder.h"
#include "tests/gui/Windows.h"

namespace {

// What add_three() puts into a record. The paths are names alone; no such files are made.
struct Row {
    const char* path;
    uint64_t size;
    int day; // of January 2020
};

// Walk order 0, 1, 2; each column sorts them differently.
const Row three[] = {
    {"/d/c/beta.TXT", 100, 2},
    {"/d/a/Alpha.md", 300, 3},
    {"/d/b/gamma.c", 200, 1},
};

// Makes the missing parent folders, then the file, and returns the path as the bytes a record
// takes. The QFile closes as the function returns, so the caller finds the content complete. A
// name that is not UTF-8 cannot be made this way, since the path arrives as a QString.
QByteArray write_file(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return QFile::encodeName(path);
}

} // namespace

// Each test gets a fresh home folder, recorder and set of windows. Rows go in through add() and
// reach the table at TakeNewResults(); the test then clicks, types or triggers an action and
// compares the model's rows, the labels and what the SeamRecorder noted. The explain tests partly
// skip the table and call ExplainFile() with a definition of their own. Queued answers in the
// recorder must be there before the action that asks.
class ResultsTableTest : public QObject {
    Q_OBJECT
private:
    // Holds the settings, the data folder with the trash, and the files the tests make. It must
    // outlast the windows, which write their layout here when they are destroyed.
    std::unique_ptr<QTemporaryDir> home_;
    // Owns the main window and the pretended session that goes with it.
    std::unique_ptr<Windows> windows_;
    std::unique_ptr<SeamRecorder> seam_;
    // Borrowed from windows_, so it is valid just as long as windows_ is not reset.
    MainWindow* window_ = nullptr;

    ResultsTable* table() const { return window_->lbLocalFiles; }
    ResultsModel* model() const { return table()->results(); }
    // The rows as shown, after sorting and filtering. Decoding loses bytes that are not UTF-8, so
    // the test on such names reads model()->line() instead.
    QStringList paths() const {
        QStringList all;
        for (int i = 0; i < model()->rowCount(); ++i)
            all << QFile::decodeName(model()->line(i));
        return all;
    }
    // Gives the record a noon time in January 2020; the Modified column of day 3 then reads
    // "2020-01-03 12:00:00". The row waits in the window until TakeNewResults().
    void add(const char* path, uint64_t size = 0, int day = 1) {
        NodeResult record;
        record.set_full_path(zstring(path));
        record.set_size(size);
        record.set_time(2020, 1, day, 12, 0, 0);
        window_->AddResult(record);
    }
    void add(const QByteArray& path) { add(path.constData()); }
    // Takes the three rows in as one batch, with found numbers 1, 2 and 3 on an empty list.
    void add_three() {
        for (const Row& r : three)
            add(r.path, r.size, r.day);
        window_->TakeNewResults();
    }
    // Turns indexes into the array above into paths, so an expected order can be written as {1, 0,
    // 2}.
    QStringList in_order(std::initializer_list<int> walk) const {
        QStringList out;
        for (int i : walk)
            out << QString::fromLatin1(three[i].path);
        return out;
    }
    // Clicks the header as a mouse would, so the table's own handling picks the sort direction.
    // The column must be on screen.
    void click_header(int column) {
        QHeaderView* header = table()->horizontalHeader();
        // The middle of the section, away from its edges, where a press would start a resize. A
        // section at 100 that is 80 wide is clicked at 140.
        const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    }
    // Replaces the selection with the given rows. The list must not be empty, because its first
    // row also becomes the current one.
    void select_rows(std::initializer_list<int> rows) {
        table()->clearSelection();
        for (int row : rows)
            table()->selectionModel()->select(
                model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // NoUpdate moves the current line without touching the selection just built. The details
        // and the single-file commands go by a current line, so a selection alone would not be
        // enough.
        table()->selectionModel()->setCurrentIndex(model()->index(*rows.begin(), 0),
                                                   QItemSelectionModel::NoUpdate);
    }
    QString count() const { return window_->stResultsCount->text(); }

private slots:
    void initTestCase() {
        // File types come from a small database of the tests' own (before the
        // first window reads one), not from the machine's.
        qputenv("XDG_DATA_DIRS", QUINDLE_SOURCE_DIR "/tests/data/mime");
    }
    void init() {
        home_ = std::make_unique<QTemporaryDir>();
        // The data folder decides where the trash is, so it is set before the windows are made and
        // before any file is moved.
        qputenv("XDG_DATA_HOME", QFile::encodeName(home_->filePath("data")));
        // The recorder comes before the windows and goes after them, so nothing they do at either
        // end reaches the real desktop.
        seam_ = std::make_unique<SeamRecorder>();
        windows_ = std::make_unique<Windows>(home_->filePath("config"));
        window_ = windows_->main.get();
        // Rows then move into the table when a test asks for it, not at a tick in between.
        window_->ResultsTimer()->stop();
        // Header clicks need real section positions, and keys need a window that can take the
        // focus.
        windows_->show();
        window_->ShowResultsPage();
    }
    void cleanup() {
        // Destroying the windows writes the settings file, so the recorder and the home folder
        // have to be there still.
        windows_.reset();
        seam_.reset();
        home_.reset();
    }

    void headerClicksSortEachColumnAndFoundOrderBringsTheWalkBack() {
        add_three();
        struct Case {
            int column;
            std::initializer_list<int> ascending;
        };
        // Sizes 100, 300, 200 give {0, 2, 1}; days 2, 3, 1 give {2, 0, 1}; C, Markdown and plain
        // text give {2, 1, 0}. With the found order these are all six orders of three rows, so
        // sorting by a wrong column cannot pass.
        const Case cases[] = {
            {ResultsModel::col_name, {1, 0, 2}}, {ResultsModel::col_folder, {1, 2, 0}},
            {ResultsModel::col_size, {0, 2, 1}}, {ResultsModel::col_modified, {2, 0, 1}},
            {ResultsModel::col_type, {2, 1, 0}},
        };
        for (const Case& c : cases) {
            click_header(c.column);
            QCOMPARE(paths(), in_order(c.ascending));
            // The first click on a column sorts upwards, the second on the same column downwards.
            click_header(c.column);
            QStringList reversed = in_order(c.ascending);
            std::reverse(reversed.begin(), reversed.end());
            QCOMPARE(paths(), reversed);
        }
        // A click on another column starts upwards again, which for the found column is the walk
        // order.
        click_header(ResultsModel::col_found);
        QCOMPARE(paths(), in_order({0, 1, 2}));
        // Back in walk order, row 1 is Alpha.md; its cells are checked as the text the user reads.
        QCOMPARE(model()->index(1, ResultsModel::col_size).data().toString(), QString("300 bytes"));
        QCOMPARE(model()->index(1, ResultsModel::col_modified).data().toString(),
                 QString("2020-01-03 12:00:00"));
        QCOMPARE(model()->index(1, ResultsModel::col_type).data().toString(),
                 QString("Markdown document"));
        QCOMPARE(model()->index(1, ResultsModel::col_folder).data().toString(), QString("/d/a"));

        // Files that arrive while the table is sorted take their places.
        click_header(ResultsModel::col_name);
        add("/d/z/Aardvark", 1, 1);
        add("/d/z/zulu", 1, 1);
        window_->TakeNewResults();
        QCOMPARE(paths(), (QStringList{"/d/z/Aardvark", "/d/a/Alpha.md", "/d/c/beta.TXT",
                                       "/d/b/gamma.c", "/d/z/zulu"}));
        // Aardvark stands first by name but was the fourth file found, and the number keeps saying
        // so.
        QCOMPARE(model()->index(0, ResultsModel::col_found).data().toString(), QString("4"));
    }

    // The Type column names the kind of file from its name alone (the files
    // do not exist), with an icon beside the name, and sorts by that text.
    void typeColumnNamesTheKindAndSortsByItsText() {
        struct Case {
            const char* path;
            const char* text;
            const char* mime;
        };
        // The pairs to watch: main.c and main.C differ in case and have different types, while
        // notes.TXT is recognised in upper case. src.tar.gz is matched by its longer ending, .png
        // is an ending with nothing before it, and LICENSE matches nothing.
        const Case cases[] = {
            {"/t/notes.TXT", "Plain text document", "text/plain"},
            {"/t/main.c", "C source code", "text/x-csrc"},
            {"/t/main.C", "C++ source code", "text/x-c++src"},
            {"/t/src.tar.gz", "Tar archive (gzip-compressed)", "application/x-compressed-tar"},
            {"/t/LICENSE", "Unknown", "application/octet-stream"},
            {"/t/.png", "PNG image", "image/png"},
            {"/t/b.md", "Markdown document", "text/markdown"},
            {"/t/a.md", "Markdown document", "text/markdown"},
        };
        for (const Case& c : cases)
            add(c.path);
        window_->TakeNewResults();
        // The table is still in found order, so the row number is also the index into cases.
        for (int row = 0; row < model()->rowCount(); ++row) {
            const Case& c = cases[row];
            const QModelIndex type = model()->index(row, ResultsModel::col_type);
            QCOMPARE(type.data().toString(), QString(c.text));
            // The cell's text, the model's accessors, the role and the tool tip must tell the same
            // story, since different callers read different ones.
            QCOMPARE(model()->type_text(row), QString(c.text));
            QCOMPARE(model()->mime_type(row), QString(c.mime));
            QCOMPARE(type.data(ResultsModel::MimeTypeRole).toString(), QString(c.mime));
            QCOMPARE(type.data(Qt::ToolTipRole).toString(), QString(c.mime));
            // The offscreen tests have no icon theme: the program's own icons stand in.
            QVERIFY(!model()
                         ->index(row, ResultsModel::col_name)
                         .data(Qt::DecorationRole)
                         .value<QIcon>()
                         .isNull());
        }
        click_header(ResultsModel::col_type);
        // Ordered by the shown text: "C source" comes before "C++ source" because a space sorts
        // before a plus sign, and "Plain" before "PNG" because case is ignored. a.md precedes b.md
        // although it was found later, so equal types are not left in found order.
        const QStringList by_type{"/t/main.c",    "/t/main.C", "/t/a.md",       "/t/b.md",
                                  "/t/notes.TXT", "/t/.png",   "/t/src.tar.gz", "/t/LICENSE"};
        QCOMPARE(paths(), by_type);
        // New files take their places, a type not seen before included.
        add("/t/0.gz");
        add("/t/c.md");
        window_->TakeNewResults();
        QStringList merged = by_type;
        // The gzip type has not been in the table so far and belongs after both C kinds and before
        // Markdown.
        merged.insert(2, "/t/0.gz");
        // The index counts the row inserted just above: the two C files, 0.gz, a.md and b.md fill
        // places 0 to 4, so c.md goes to 5.
        merged.insert(5, "/t/c.md");
        QCOMPARE(paths(), merged);
        click_header(ResultsModel::col_type);
        // Sorting downwards gives the exact mirror, rows of equal type included.
        std::reverse(merged.begin(), merged.end());
        QCOMPARE(paths(), merged);
    }

    // Rows merged in batch by batch while sorted stand where a sort of all
    // of them puts them, for every column and both ways; a sort and a
    // filter shared out over threads (as for many rows) give the same rows
    // in the same order as on one.
    void batchesMergeIntoTheSortedOrder_data() {
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QStringList>("names");
        // Names that differ in case only, shared folders and types, equal
        // sizes and times.
        QTest::newRow("mixed") << QStringList{"/a", "/a/B", "/a/b", "/c", "/"}
                               << QStringList{"x",     "X",     "readme", "README",
                                              "a.txt", "A.TXT", "b.Txt",  ".hidden"};
        // Folders and types of 7, 8 and 9 bytes after what they share (a
        // digit follows each name): one of them ends just where another goes
        // on.
        QTest::newRow("keys of 7, 8, 9 bytes")
            << QStringList{"/d/abcdefg", "/d/abcdefgh", "/d/abcdefghi", "/d/abcdefgH", "/d/z"}
            << QStringList{"a.123456", "b.1234567", "c.12345670", "d.1234567X", "e.z"};
    }
    void batchesMergeIntoTheSortedOrder() {
        QFETCH(QStringList, folders);
        QFETCH(QStringList, names);
        // A fixed seed gives the same rows in each run, so a failure can be repeated.
        std::mt19937 pick(7);
        // Takes the remainder of a raw draw. The standard fixes the numbers of mt19937 but not
        // those of its distributions, which may differ between libraries.
        const auto one_of = [&pick](const QStringList& list) {
            return list[static_cast<qsizetype>(pick() % static_cast<unsigned>(list.size()))]
                .toStdString();
        };
        for (int column = 0; column < ResultsModel::column_count; ++column) {
            for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
                // Three ways to one order: merged is told the order while empty and has to place
                // each of its five batches; sorted takes all 200 rows and sorts once; shared does
                // the same with its work spread over threads.
                ResultsModel merged;
                ResultsModel sorted;
                ResultsModel shared;
                // Lowers the row count from which work is shared out to 1, so that 200 rows are
                // enough to take the threaded path.
                shared.set_parallel_rows(1);
                merged.sort(column, order);
                for (int batch = 0; batch < 5; ++batch) {
                    ResultsModel::Batch one, two, three;
                    for (int i = 0; i < 40; ++i) {
                        NodeResult record;
                        // One draw after the other, so the rows are the same
                        // with every compiler.
                        const std::string folder = one_of(folders);
                        const std::string name = one_of(names);
                        // The mixed data makes 5 folders times 8 names times 3 digits, at most 120
                        // paths, for 200 rows. Some paths are therefore bound to repeat, and the
                        // order of equal rows is tested too.
                        const std::string path = folder + "/" + name + std::to_string(pick() % 3);
                        record.set_full_path(zstring(path.c_str()));
                        // Four sizes and three days for 200 rows leave many ties in those columns.
                        record.set_size(pick() % 4);
                        record.set_time(2020, 1, 1 + static_cast<int>(pick() % 3), 0, 0, 0);
                        one.add(record);
                        two.add(record);
                        three.add(record);
                    }
                    merged.append(one);
                    sorted.append(two);
                    shared.append(three);
                }
                sorted.sort(column, order);
                shared.sort(column, order);
                // Lists found positions, not paths: two rows with the same path changing places
                // would not show in a list of paths.
                const auto rows = [](const ResultsModel& model) {
                    QStringList out;
                    for (int row = 0; row < model.rowCount(); ++row)
                        out << QString::number(model.found_position(row));
                    return out;
                };
                QCOMPARE(rows(merged), rows(sorted));
                QCOMPARE(rows(shared), rows(sorted));
                // "a/b" reaches across a folder separator, "T" is a capital that also has to match
                // small letters, and "zz" is in none of the paths, so an empty result is compared
                // as well. Each filter replaces the one before.
                for (const char* text : {"a/b", "T", "zz"}) {
                    sorted.set_filter(text);
                    shared.set_filter(text);
                    QCOMPARE(rows(shared), rows(sorted));
                }
            }
        }
    }

    // The filter finds what a plain search for the text in any case finds,
    // on random paths and texts: every length and place, letters in both
    // cases beside the bytes that differ from them by the case bit alone.
    void filterFindsWhatAPlainSearchFinds() {
        std::mt19937 pick(11);
        // '@' (0x40) and '`' (0x60) differ by 0x20, just as 'A' and 'a' do, and so do '[' and '{'.
        // A search that simply ignores that bit would wrongly take them for the same character.
        const std::string alphabet = "aAbB/._-@[`{zZ";
        const auto random_text = [&](std::size_t most) {
            // The length runs from 0 to most inclusive, so empty paths and an empty filter text
            // can come up.
            std::string text(pick() % (most + 1), ' ');
            for (char& c : text)
                c = alphabet[pick() % alphabet.size()];
            return text;
        };
        ResultList paths;
        QStringList all;
        for (int i = 0; i < 400; ++i) {
            const std::string path = random_text(24);
            paths.append(std::string_view(path));
            all << QString::fromStdString(path);
        }
        ResultsModel model;
        // No sort is set, so the rows stay in found order and the two lists can be compared
        // directly.
        model.append(paths);
        for (int i = 0; i < 300; ++i) {
            const QString text = QString::fromStdString(random_text(4));
            // One model takes all 300 texts in turn, so rows hidden by one filter have to come
            // back for the next.
            model.set_filter(text);
            QList<unsigned> expected, found;
            // Found positions count from 1, so path 0 of the list is expected as 1.
            for (qsizetype row = 0; row < all.size(); ++row)
                if (all[row].contains(text, Qt::CaseInsensitive))
                    expected << static_cast<unsigned>(row + 1);
            for (int row = 0; row < model.rowCount(); ++row)
                found << model.found_position(row);
            QVERIFY2(found == expected, qPrintable(text));
        }
    }

    // A selection survives a sort, and Enter opens the current file.
    void ctrlASelectsAllAndEnterOpens() {
        add_three();
        // Key presses are handled as the table's own when it has the focus.
        table()->setFocus();
        QTest::keyClick(table(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(table()->selectionModel()->selectedRows().size(), 3);
        // Alpha.md is at row 1 now and moves to row 0 when sorted by name. A selection tied to the
        // row number would end up on beta.TXT.
        select_rows({1});
        click_header(ResultsModel::col_name);
        QCOMPARE(window_->SrActions->SelectedPaths(), QList<QByteArray>{"/d/a/Alpha.md"});
        QTest::keyClick(table(), Qt::Key_Return);
        QCOMPARE(seam_->opened.size(), 1);
        QCOMPARE(seam_->opened[0].toLocalFile(), QString("/d/a/Alpha.md"));
    }

    // Enter opens every selected row; more than ten at once asks first.
    void enterOpensEverySelectedRowAskingAboveTen() {
        // Ten and eleven stand on either side of the limit: ten files open without a question,
        // eleven ask once and open all or none.
        const struct {
            const char* name;
            int rows;
            QList<QMessageBox::StandardButton> answers;
            int questions;
            int opened;
        } cases[] = {
            {"three", 3, {}, 0, 3},
            {"ten", 10, {}, 0, 10},
            {"eleven, declined", 11, {QMessageBox::No}, 1, 0},
            {"eleven, accepted", 11, {QMessageBox::Yes}, 1, 11},
        };
        for (const auto& c : cases) {
            // Clears the rows of the case before, so selectAll() takes exactly this case's files.
            window_->aSrEmptyExecute();
            for (int i = 0; i < c.rows; ++i)
                add(QByteArray("/d/f") + QByteArray::number(i));
            window_->TakeNewResults();
            table()->setFocus();
            table()->selectAll();
            seam_->opened.clear();
            seam_->messages.clear();
            // Assigned, not appended, so an unused answer from an earlier case cannot reply to
            // this one.
            seam_->answers = c.answers;
            QTest::keyClick(table(), Qt::Key_Return);
            QVERIFY2(seam_->messages.size() == c.questions, c.name);
            QVERIFY2(seam_->opened.size() == c.opened,
                     qPrintable(QString("%1: %2 opened").arg(c.name).arg(seam_->opened.size())));
            if (c.questions == 1)
                QCOMPARE(seam_->messages[0].text, QString("Open all 11 selected files?"));
        }
        // Each file that cannot be opened is named once, in one message.
        window_->aSrEmptyExecute();
        add("/d/x");
        add("/d/y");
        window_->TakeNewResults();
        table()->selectAll();
        seam_->messages.clear();
        // Both ways to open a file are cut off: the desktop refuses, and with no programs on the
        // path no text editor is found either.
        seam_->open_succeeds = false;
        seam_->programs_on_path.clear();
        QTest::keyClick(table(), Qt::Key_Return);
        QCOMPARE(seam_->messages.size(), 1);
        QCOMPARE(seam_->messages[0].text,
                 QString("Unable to open these files, and no text editor could be started for "
                         "them:\n/d/x\n/d/y"));
    }

    void copyPutsPathsAsTextAndAddressesAndDragCarriesTheSame() {
        add("/d/one.txt");
        // The two bytes C3 A9 are one é in UTF-8: shown as a letter in the text form,
        // percent-encoded together with the space in the address.
        add("/d/caf\xc3\xa9 two.txt");
        add("/d/three");
        window_->TakeNewResults();
        select_rows({0, 1});
        table()->setFocus();
        QTest::keyClick(table(), Qt::Key_C, Qt::ControlModifier);
        // The clipboard owns this object, so it is read before anything else is copied.
        const QMimeData* copied = QApplication::clipboard()->mimeData();
        QVERIFY(copied);
        QCOMPARE(copied->text(), QString::fromUtf8("/d/one.txt\n/d/café two.txt"));
        QCOMPARE(copied->urls().size(), 2);
        QCOMPARE(copied->urls()[1].toEncoded(), QByteArray("file:///d/caf%C3%A9%20two.txt"));
        QVERIFY(copied->hasFormat("text/uri-list"));
        // What GNOME's and Xfce's file managers paste as files.
        QCOMPARE(copied->data("x-special/gnome-copied-files"),
                 QByteArray("copy\nfile:///d/one.txt\nfile:///d/caf%C3%A9%20two.txt"));
        const QList<QUrl> copied_urls =
            copied->urls(); // the clipboard's data goes with the next copy

        window_->SrActions->aSrCopyName->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QString::fromUtf8("one.txt\ncafé two.txt"));

        // mimeData() hands a new object to its caller, hence the unique_ptr. The selection lists
        // one index per cell, several to a row, yet each path must come out once.
        std::unique_ptr<QMimeData> dragged(
            model()->mimeData(table()->selectionModel()->selectedIndexes()));
        QCOMPARE(dragged->text(), QString::fromUtf8("/d/one.txt\n/d/café two.txt"));
        // Dragging and copying must offer the same addresses in the same order.
        QCOMPARE(dragged->urls(), copied_urls);
        QCOMPARE(model()->mimeTypes(), (QStringList{"text/uri-list", "text/plain"}));
    }

    void omitTakesLinesOffTheListNotTheFiles() {
        const QByteArray kept = write_file(home_->filePath("f/a.txt"), "a");
        add(kept);
        add("/d/b");
        add("/d/c");
        window_->TakeNewResults();
        // Takes out the first and the last row together, so the one in the middle must survive the
        // shifting of rows.
        select_rows({0, 2});
        table()->setFocus();
        // Ctrl+Delete takes lines off the list; Delete without Ctrl is the trash command, tested
        // further down.
        QTest::keyClick(table(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(paths(), QStringList{"/d/b"});
        // The remaining row keeps its number 2: found numbers are not dealt out anew, and undo
        // relies on them to restore the places.
        QCOMPARE(model()->index(0, ResultsModel::col_found).data().toString(), QString("2"));
        QVERIFY(QFile::exists(QFile::decodeName(kept)));
        // The current line was omitted, so the remaining one takes over as current.
        QCOMPARE(table()->currentIndex().row(), 0);
        QCOMPARE(count(), QString("1 file"));

        // Ctrl+Z puts each omission back in its walk place, newest first,
        // under the sort in force, and selects what came back.
        add("/d/d");
        window_->TakeNewResults();
        select_rows({1});
        QTest::keyClick(table(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(paths(), QStringList{"/d/b"});
        // The sort changes between omission and undo, so the returning row must be placed by the
        // new order: d before b.
        table()->SortBy(ResultsModel::col_name, Qt::DescendingOrder);
        QVERIFY(window_->SrActions->aSrUndoOmit->isEnabled());
        QTest::keyClick(table(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(paths(), (QStringList{"/d/d", "/d/b"}));
        QCOMPARE(window_->SrActions->SelectedPaths(), QList<QByteArray>{"/d/d"});
        QCOMPARE(count(), QString("2 files"));
        table()->SortBy(ResultsModel::col_found, Qt::AscendingOrder);
        // The older step returns two rows at once. In found order they take places 1 and 3 around
        // /d/b.
        QTest::keyClick(table(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(paths(), (QStringList{QFile::decodeName(kept), "/d/b", "/d/c", "/d/d"}));
        QCOMPARE(model()->index(3, ResultsModel::col_found).data().toString(), QString("4"));
        // The details show a line put back, not the one current before.
        QCOMPARE(window_->ebFileName->text(), QString("a.txt"));
        QVERIFY(!window_->SrActions->aSrUndoOmit->isEnabled());
        // With nothing left to undo the key has no effect, and the count stays at 4.
        QTest::keyClick(table(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(model()->rowCount(), 4);

        // Emptying the list leaves nothing to put back.
        select_rows({0});
        window_->aSrOmitExecute();
        window_->aSrEmptyExecute();
        QVERIFY(!window_->SrActions->aSrUndoOmit->isEnabled());
        // Called directly, past the disabled action, to show that the command itself also finds
        // nothing to put back.
        window_->SrActions->aSrUndoOmitExecute();
        QCOMPARE(model()->rowCount(), 0);
    }

    // The question names the file, or the count and the first five names.
    void trashQuestionNamesTheFiles() {
        // One file is named in the sentence itself; from two on the names are listed below it.
        // Seven files show five names and the remainder, 7 - 5 = 2.
        const struct {
            const char* name;
            int files;
            QString question;
        } cases[] = {
            {"one", 1, "Move \"f0.txt\" to the trash?"},
            {"two", 2, "Move 2 files to the trash?\n\nf0.txt\nf1.txt"},
            {"seven", 7,
             "Move 7 files to the trash?\n\nf0.txt\nf1.txt\nf2.txt\nf3.txt\nf4.txt\n... and 2 "
             "more"},
        };
        for (const auto& c : cases) {
            window_->aSrEmptyExecute();
            for (int i = 0; i < c.files; ++i)
                add(QByteArray("/d/f") + QByteArray::number(i) + ".txt");
            window_->TakeNewResults();
            table()->selectAll();
            seam_->messages.clear();
            // Declining keeps the command from going on to the files, none of which exist.
            seam_->answers << QMessageBox::No;
            window_->SrActions->aSrTrash->trigger();
            QVERIFY2(seam_->messages.size() == 1, c.name);
            QVERIFY2(seam_->messages[0].text == c.question,
                     qPrintable(QString(c.name) + ": " + seam_->messages[0].text));
        }
    }

    void trashConfirmsWithTheCountAndReportsEachFailure() {
        const QByteArray a = write_file(home_->filePath("f/a.txt"), "a");
        const QByteArray b = write_file(home_->filePath("f/b.txt"), "b");
        add(a);
        add(b);
        // This file is never made, so one of the three moves has to fail while the others succeed.
        add("/nonexistent/c.txt");
        window_->TakeNewResults();
        table()->selectAll();
        // The first round is declined: nothing may leave the list or the disk.
        seam_->answers << QMessageBox::No;
        window_->SrActions->aSrTrash->trigger();
        QCOMPARE(seam_->messages.size(), 1);
        QCOMPARE(seam_->messages[0].text,
                 QString("Move 3 files to the trash?\n\na.txt\nb.txt\nc.txt"));
        QCOMPARE(model()->rowCount(), 3);
        QVERIFY(QFile::exists(QFile::decodeName(a)));

        seam_->messages.clear();
        seam_->answers << QMessageBox::Yes;
        table()->setFocus();
        // The key and the menu action lead to the same question, which is compared in both rounds.
        QTest::keyClick(table(), Qt::Key_Delete);
        QVERIFY(!QFile::exists(QFile::decodeName(a)));
        QVERIFY(!QFile::exists(QFile::decodeName(b)));
        // init() pointed the data folder into home_, so the trash is the test's own and not the
        // user's.
        QVERIFY(QFile::exists(home_->filePath("data/Trash/files/a.txt")));
        QVERIFY(QFile::exists(home_->filePath("data/Trash/files/b.txt")));
        // Files that moved leave the list; the one that failed stays, so the user can still see
        // it.
        QCOMPARE(paths(), QStringList{"/nonexistent/c.txt"});
        // The confirmation, then one report of the failures.
        QCOMPARE(seam_->messages[0].text,
                 QString("Move 3 files to the trash?\n\na.txt\nb.txt\nc.txt"));
        QCOMPARE(seam_->messages[0].caption, QString("Move to Trash"));
        QList<ShownMessage> reports;
        // Picks the failure reports out by their first words, because a line whose file is missing
        // can bring up a message of its own once it becomes current.
        for (const ShownMessage& m : seam_->messages)
            if (m.text.startsWith("These files"))
                reports << m;
        QCOMPARE(reports.size(), 1);
        const ShownMessage& failure = reports[0];
        QCOMPARE(failure.caption, QString("Error"));
        QCOMPARE(failure.icon, QMessageBox::Critical);
        // The reason after the path is not compared, just the heading and the path in front of it.
        QVERIFY2(failure.text.startsWith("These files could not be moved to the trash:\n"
                                         "/nonexistent/c.txt: "),
                 qPrintable(failure.text));
        // A file gone to the trash does not come back by Undo Omit.
        QVERIFY(!window_->SrActions->aSrUndoOmit->isEnabled());
    }

    // Two names that show alike: "bad\xff.txt" is not UTF-8 and decodes to
    // the text of "bad\xef\xbf\xbd.txt". Every action on the first acts on
    // its own bytes and never reaches the second.
    void actionsOnANameThatIsNotUtf8ActOnThatFileOnly() {
        // The files are made with the standard library from raw bytes; a path that goes through
        // QString could not keep the byte 0xFF.
        const std::string folder = QFile::encodeName(home_->filePath("f")).toStdString();
        std::filesystem::create_directories(folder);
        const QByteArray bad = QByteArray::fromStdString(folder + "/bad\xff.txt");
        const QByteArray look_alike = QByteArray::fromStdString(folder + "/bad\xef\xbf\xbd.txt");
        // Each file holds its own path, so the content found in the trash later tells which of the
        // two was moved.
        for (const QByteArray& path : {bad, look_alike})
            std::ofstream(path.toStdString()) << path.toStdString();
        add(bad);
        add(look_alike);
        window_->TakeNewResults();
        // Encodes the raw bytes and keeps the slashes, so 0xFF becomes %FF. The look-alike would
        // end in bad%EF%BF%BD.txt.
        const QByteArray address = "file://" + bad.toPercentEncoding("/");
        QVERIFY(address.endsWith("/bad%FF.txt"));
        select_rows({0});

        window_->aSrOpenExecute();
        QCOMPARE(seam_->opened.size(), 1);
        QCOMPARE(seam_->opened[0].toEncoded(), address);
        seam_->open_succeeds = false;
        window_->aSrOpenExecute();
        QCOMPARE(seam_->started.size(), 1);
        // The editor gets the encoded address and not the path, since a QString argument could not
        // carry the raw byte.
        QCOMPARE(seam_->started[0].arguments, QStringList{QString::fromLatin1(address)});

        window_->SrActions->aSrOpenFolder->trigger();
        QCOMPARE(seam_->shown_items.size(), 1);
        QCOMPARE(seam_->shown_items[0].size(), 1);
        QCOMPARE(seam_->shown_items[0][0].toEncoded(), address);

        window_->SrActions->aSrCopyPath->trigger();
        const QMimeData* copied = QApplication::clipboard()->mimeData();
        QVERIFY(copied);
        // Reads the raw data, because text() would decode it and make both names equal.
        QCOMPARE(copied->data("text/plain"), bad);
        QCOMPARE(copied->urls().size(), 1);
        QCOMPARE(copied->urls()[0].toEncoded(), address);
        window_->SrActions->aSrCopyName->trigger();
        QCOMPARE(QApplication::clipboard()->mimeData()->data("text/plain"),
                 QByteArray("bad\xff.txt"));

        seam_->answers << QMessageBox::Yes;
        window_->SrActions->aSrTrash->trigger();
        // symlink_status looks at the directory entry itself, so this checks that the name is
        // gone.
        QVERIFY(!std::filesystem::exists(std::filesystem::symlink_status(bad.toStdString())));
        QVERIFY(std::filesystem::exists(look_alike.toStdString()));
        const std::string trash = QFile::encodeName(home_->filePath("data/Trash")).toStdString();
        std::ifstream trashed(trash + "/files/bad\xff.txt");
        std::string content;
        std::getline(trashed, content);
        QCOMPARE(QByteArray::fromStdString(content), bad);
        std::ifstream info(trash + "/info/bad\xff.txt.trashinfo");
        std::string line;
        // The first line of a .trashinfo file is its group heading; the Path entry is on the
        // second, so the first read is dropped.
        std::getline(info, line);
        std::getline(info, line);
        QCOMPARE(QByteArray::fromStdString(line), "Path=" + bad.toPercentEncoding("/-._~"));
        QCOMPARE(model()->rowCount(), 1);
        // Compared as bytes: the row left over must be the look-alike, which decoded text could
        // not prove.
        QCOMPARE(model()->line(0), look_alike);
        for (const ShownMessage& m : seam_->messages)
            QVERIFY2(!m.text.startsWith("These files"), qPrintable(m.text));
    }

    void filterBoxNarrowsIgnoringCaseAndCounts() {
        for (const char* p : {"/d/Report.txt", "/d/notes.md", "/x/REPORTS/old.txt", "/d/misc"})
            add(p);
        window_->TakeNewResults();
        // Starts from another page, so Ctrl+F has to bring up the results page as well as put the
        // cursor in the box.
        window_->Pages()->setCurrentIndex(0);
        QTest::keyClick(window_, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(window_->Pages()->currentIndex(), 2);
        // Focus may arrive through the event loop after the key press, so the check waits for it.
        QTRY_VERIFY(window_->edResultsFilter->hasFocus());
        // "rep" matches a file name in one row and a folder name in the other, both in a different
        // case.
        QTest::keyClicks(window_->edResultsFilter, "rep");
        QCOMPARE(paths(), (QStringList{"/d/Report.txt", "/x/REPORTS/old.txt"}));
        QCOMPARE(count(), QString("2 of 4 files"));
        QTest::keyClicks(window_->edResultsFilter, "orts");
        QCOMPARE(paths(), QStringList{"/x/REPORTS/old.txt"});
        // Shortening the text to "report" has to bring back a row that the longer text had hidden.
        QTest::keyClick(window_->edResultsFilter, Qt::Key_Backspace);
        QCOMPARE(paths(), (QStringList{"/d/Report.txt", "/x/REPORTS/old.txt"}));
        // Files that arrive while filtering join only when they hold the text.
        add("/new/report");
        add("/new/other");
        window_->TakeNewResults();
        // Of the two new files one holds "report": 2 + 1 shown out of 4 + 2.
        QCOMPARE(count(), QString("3 of 6 files"));
        window_->edResultsFilter->clear();
        QCOMPARE(model()->rowCount(), 6);
    }

    // A new run shows all it finds: an old filter text would hide its rows.
    // A refused run changes nothing.
    void aNewRunClearsTheFilterBox() {
        for (const char* name : {"tree/a.txt", "tree/b.txt", "tree/c.md"})
            write_file(home_->filePath(name), "x");
        add("/old/report");
        window_->TakeNewResults();
        QTest::keyClicks(window_->edResultsFilter, "report");
        // No definition has been set yet, so the start is refused with 0, and the filter text and
        // the old row must stay.
        QCOMPARE(window_->StartSearch(), 0);
        QCOMPARE(window_->edResultsFilter->text(), QString("report"));
        QCOMPARE(paths(), QStringList{"/old/report"});
        // Drops whatever the refused start reported, so the last check of the test speaks for the
        // real run alone.
        seam_->messages.clear();

        SearchDefinition d;
        FilterList filters;
        filters[0] = filter_entry(FilterKind::all_files);
        d.set_filters(filters);
        LocationList locations;
        locations[0] =
            Location(status_include, zstring(QFile::encodeName(home_->filePath("tree"))));
        d.set_locations(locations);
        window_->ShowDefinition(d);
        // Starts a real search over the three files of the tree, on its own thread.
        QCOMPARE(window_->StartSearch(), 1);
        QCOMPARE(window_->edResultsFilter->text(), QString());
        // Until the page has taken the run's end it is still searching, even
        // when the run is over already: never "No files found." meanwhile.
        QVERIFY2(count().startsWith("Searching... "), qPrintable(count()));
        QVERIFY2(window_->stRunState->text().startsWith("Searching... "),
                 qPrintable(window_->stRunState->text()));
        // Waits with the event loop running, then joins the run, so that all its files have been
        // handed over before the last take.
        QTRY_VERIFY(!window_->Session().is_running());
        window_->Session().wait();
        window_->TakeNewResults();
        // Three, not four: the row from before the run is gone, and no leftover filter hides the
        // .md file.
        QCOMPARE(model()->rowCount(), 3);
        // The first 13 characters are exactly "3 files found"; the time that follows varies.
        QCOMPARE(count().left(13), QString("3 files found"));
        QVERIFY(seam_->messages.isEmpty());
    }

    // The count line follows the run through the page's feed, as a real run
    // reaches it.
    void countLineTellsTheRunsState() {
        QCOMPARE(count(), QString());
        ResultsFeed& feed = window_->Feed();
        // Plays one run: clear, start, deliver the files, take them, end, take the end. The text
        // during the run is checked for a single file, where the wording must be singular.
        const auto run = [&](int files, bool stopped) {
            window_->ClearResults();
            feed.RunStarted();
            // Stays true after the run has ended, so the closing text must come from the end taken
            // out of the feed and not from asking the session.
            windows_->session.pretend_running = true;
            for (int i = 0; i < files; ++i)
                add("/d/f");
            window_->TakeNewResults();
            if (files == 1)
                QCOMPARE(count(), QString("Searching... 1 file found so far"));
            feed.RunEnded(stopped);
            window_->TakeNewResults();
        };
        run(1, false);
        // The duration varies, so its form alone is matched: digits, a point, one digit.
        QVERIFY2(QRegularExpression("^1 file found in \\d+\\.\\d s$").match(count()).hasMatch(),
                 qPrintable(count()));
        // Without files the line gives no duration, whether the run was stopped or ended by
        // itself.
        run(0, true);
        QCOMPARE(count(), QString("No files found (stopped)."));
        // Large enough to need the thousands separator.
        run(1234, true);
        QVERIFY2(count().endsWith(" s (stopped)") && count().startsWith("1,234 files found in "),
                 qPrintable(count()));
        run(0, false);
        QCOMPARE(count(), QString("No files found."));
    }

    // The verdict of an explanation says whether a search meets the file at
    // all: a file the filters take but the walk never reaches is not found.
    void explainTellsAFileTheWalkNeverReaches() {
        write_file(home_->filePath("tree/in.txt"), "x");
        write_file(home_->filePath("tree/x/deeper/e.txt"), "x");
        write_file(home_->filePath("tree/src/.git/f"), "x");
        // A second temporary folder, outside the include location, for the file that no location
        // holds.
        QTemporaryDir elsewhere;
        const QByteArray outside = write_file(elsewhere.filePath("o.txt"), "x");
        SearchDefinition d;
        FilterList filters;
        filters[0] = filter_entry(FilterKind::all_files);
        d.set_filters(filters);
        LocationList locations;
        locations[0] =
            Location(status_include, zstring(QFile::encodeName(home_->filePath("tree"))));
        d.set_locations(locations);
        // The file lies one folder deeper than the excluded one, so the exclusion has to hold for
        // everything below x.
        d.set_excludes_below(QFile::encodeName(home_->filePath("tree/x")).constData(), true);
        Array<CountedText, unsigned int> skip;
        // Skipped by folder name wherever it occurs; here it sits two levels down.
        skip[0] = ".git";
        d.set_skip_folders(skip);
        const struct {
            QByteArray path;
            bool reached;
            QString why; // the last line's start when not reached
        } rows[] = {
            {QFile::encodeName(home_->filePath("tree/in.txt")), true, ""},
            {QFile::encodeName(home_->filePath("tree/x/deeper/e.txt")), false,
             "- Walk: \"" + home_->filePath("tree/x") + "\" is excluded"},
            {QFile::encodeName(home_->filePath("tree/src/.git/f")), false,
             "- Walk: folders named like \"" + home_->filePath("tree/src/.git") + "\""},
            {outside, false, "- Walk: no include location holds the file"},
        };
        for (const auto& row : rows) {
            const Explanation e = ExplainFile(d, row.path);
            // The filter takes all files, so the verdict is 1 in all four rows; reached alone
            // tells whether the walk gets there.
            QCOMPARE(e.verdict, 1);
            QCOMPARE(e.reached, row.reached);
            // When the walk misses the file, the reason is the last line of the explanation.
            if (!row.reached)
                QVERIFY2(e.lines.last().startsWith(row.why), qPrintable(e.lines.last()));
        }
    }

    // Depth counts levels from the include location: a file above the least
    // depth is walked past, a folder below the greatest is never entered.
    void explainTellsTheDepthLimits() {
        // Levels count from the tree folder: top.txt is at level 1, a/two.txt at 2 and
        // a/b/three.txt at 3.
        const QByteArray top = write_file(home_->filePath("tree/top.txt"), "x");
        const QByteArray two = write_file(home_->filePath("tree/a/two.txt"), "x");
        const QByteArray three = write_file(home_->filePath("tree/a/b/three.txt"), "x");
        SearchDefinition d;
        FilterList filters;
        filters[0] = filter_entry(FilterKind::all_files);
        d.set_filters(filters);
        LocationList locations;
        locations[0] =
            Location(status_include, zstring(QFile::encodeName(home_->filePath("tree"))));
        d.set_locations(locations);
        // Both limits are 2, which leaves exactly one level: level 1 is too shallow and level 3
        // too deep.
        set_extension_value(d, extension_max_depth, zstring("2"));
        set_extension_value(d, extension_min_depth, zstring("2"));
        const struct {
            QByteArray path;
            QString why; // the last line when the walk does not reach the file
        } rows[] = {
            {top, "- Walk: the file is at level 1 of its location (1: the location's own files); "
                  "the search takes files from level 2 on"},
            {two, ""},
            {three, "- Walk: \"" + home_->filePath("tree/a/b") +
                        "\" lies below the 2 levels the search goes down, so it never enters it"},
        };
        for (const auto& row : rows) {
            const Explanation e = ExplainFile(d, row.path);
            QCOMPARE(e.verdict, 1);
            // An empty reason in the table stands for a file the walk does reach.
            QCOMPARE(e.reached, row.why.isEmpty());
            if (!row.why.isEmpty())
                QCOMPARE(e.lines.last(), row.why);
        }
    }

    // The title follows the verdict, each line's mark agrees with its text,
    // and "not text" names the byte that decided it.
    void explainTitleAndMarksFollowTheVerdict() {
        const QByteArray text = write_file(home_->filePath("tree/text.txt"), "plain\n");
        // The length is passed because the text holds a zero byte, at which a plain C string would
        // end. a, b and c are at offsets 0 to 2, so the zero is at 3.
        const QByteArray zero =
            write_file(home_->filePath("tree/zero.bin"), QByteArray("abc\0d", 5));
        const QByteArray high = write_file(home_->filePath("tree/high.bin"), "a\xff");
        QTemporaryDir elsewhere;
        const QByteArray outside = write_file(elsewhere.filePath("o.txt"), "x");
        SearchDefinition d;
        FilterList filters;
        filters[0] = filter_entry(FilterKind::text_only);
        d.set_filters(filters);
        LocationList locations;
        locations[0] =
            Location(status_include, zstring(QFile::encodeName(home_->filePath("tree"))));
        d.set_locations(locations);
        // In the last row the text test passes but the location does not; the title must still say
        // not found, so it cannot be taken from the filters alone.
        const struct {
            const char* name;
            QByteArray path;
            QString title;
            QString location_mark;
            QString text_line; // the text test's line, mark and all
        } rows[] = {
            {"text", text, "Why was this found?", "+", "+ DETECT text files only: text"},
            {"zero byte", zero, "Why was this not found?", "+",
             "- DETECT text files only: not text: the first byte that is not text is 0x00, at "
             "offset 3"},
            {"not UTF-8", high, "Why was this not found?", "+",
             "- DETECT text files only: not text: the first byte that is not text is 0xFF, at "
             "offset 1"},
            {"outside every location", outside, "Why was this not found?", "-",
             "+ DETECT text files only: text"},
        };
        for (const auto& row : rows) {
            const Explanation e = ExplainFile(d, row.path);
            const QString got = e.lines.join(" | ");
            QVERIFY2(e.lines.size() >= 2, row.name);
            // A line starts with its mark and a space, so the text begins at the third character.
            QVERIFY2(e.lines[0].mid(2).startsWith("Locations:") &&
                         e.lines[0].left(1) == row.location_mark,
                     qPrintable(QString(row.name) + ": " + got));
            QVERIFY2(e.lines[1] == row.text_line, qPrintable(QString(row.name) + ": " + got));
            // A new window for each row, gone at the end of the loop, so no title carries over.
            ExplainWindow window(window_);
            QString message;
            QVERIFY(window.Fill(d, row.path, message));
            QVERIFY2(window.windowTitle() == row.title,
                     qPrintable(QString(row.name) + ": " + window.windowTitle()));
        }
    }

    void explainShowsEachFiltersDecisionInTheEnginesOrder() {
        const QByteArray hit = write_file(home_->filePath("tree/hit.txt"), "alpha beta\n");
        const QByteArray miss = write_file(home_->filePath("tree/miss.txt"), "alpha\n");
        SearchDefinition definition;
        FilterList filters;
        filters[0] = filter_entry(FilterKind::text_only);
        filters[1] = filter_entry(FilterKind::contents);
        definition.set_filters(filters);
        LocationList locations;
        locations[0] = Location(status_include, zstring(QFile::encodeName(home_->path())));
        definition.set_locations(locations);
        TermList terms;
        // The term that tells the files apart: hit.txt has "beta", miss.txt does not. Both pass
        // the text filter before it.
        terms[0].set(qualifier_must, "beta", 0);
        definition.set_terms(terms);
        definition.set_scan(true);
        window_->ShowDefinition(definition);

        add(hit);
        window_->TakeNewResults();
        select_rows({0});
        window_->SrActions->aSrExplain->trigger();
        auto* found = window_->findChild<ExplainWindow*>();
        QVERIFY(found);
        QVERIFY(found->isVisible());
        QStringList lines;
        for (int i = 0; i < found->lbExplain->count(); ++i)
            lines << found->lbExplain->item(i)->text();
        // One line for the locations, one for the text filter, then the contents filter with its
        // term indented above the result. Here the items come without the + or - that the lines of
        // ExplainFile() start with.
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0], "Locations: taken by the include location \"" + home_->path() +
                               "\"; no exclude location holds it directly");
        QCOMPARE(lines[1], QString("DETECT text files only: text"));
        // "alpha " takes offsets 0 to 5 and "beta" 6 to 9, so the hit ends at 10.
        QCOMPARE(lines[2], QString("    must contain \"beta\": found (the first hit ends at offset "
                                   "10)"));
        QCOMPARE(lines[3], QString("SELECT by contents ...: the terms are satisfied"));
        QCOMPARE(found->stExplainVerdict->text(),
                 QString("Verdict: qualified, the search finds this file."));
        found->close();
        // Carries out the deletion that closing the window has put off; otherwise findChild()
        // below could return this first window again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // Any file, through Test a File...
        seam_->files << QFile::decodeName(miss);
        window_->aProgramTestFile->trigger();
        auto* rejected = window_->findChild<ExplainWindow*>();
        QVERIFY(rejected);
        // Item 2 is again the term's line, now with the opposite result.
        QCOMPARE(rejected->lbExplain->item(2)->text(),
                 QString("    must contain \"beta\": not found"));
        QCOMPARE(rejected->stExplainVerdict->text(),
                 QString("Verdict: rejected, the search does not find this file."));
        QCOMPARE(seam_->file_dialogs.size(), 1);
        // The dialog starts where the search looks.
        QCOMPARE(seam_->file_dialog_folders.last(), home_->path());

        // A definition that cannot run says why.
        window_->ShowDefinition(SearchDefinition());
        seam_->files << QFile::decodeName(miss);
        window_->aProgramTestFile->trigger();
        QCOMPARE(seam_->messages.last().text, QString("No search directories selected."));
        QCOMPARE(seam_->messages.last().caption, QString("Error"));
    }

    void failuresOfTheDesktopAreReported_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("text");
        QTest::newRow("open") << "open"
                              << "Unable to open this file, and no text editor could be started "
                                 "for it:\n/d/a";
        QTest::newRow("folder") << "folder"
                                << "Unable to show the selected items in a file manager:\n/d/a";
        // The address follows this text, so the test compares how the message starts, not the
        // whole of it.
        QTest::newRow("web site") << "web"
                                  << "Unable to open the web site:\n";
    }
    void failuresOfTheDesktopAreReported() {
        QFETCH(QString, what);
        QFETCH(QString, text);
        add("/d/a");
        window_->TakeNewResults();
        select_rows({0});
        // Selecting a line whose file does not exist has already brought up a message.
        seam_->messages.clear();
        seam_->open_succeeds = false;
        seam_->show_items_succeeds = false;
        // With the opener, the file manager and the programs on the path all gone, no fallback is
        // left and the command has to report.
        seam_->programs_on_path.clear();
        if (what == "open")
            window_->aSrOpenExecute();
        else if (what == "folder")
            window_->SrActions->aSrOpenFolder->trigger();
        else {
            // The address is global to the program, so the former value is put back for the tests
            // that follow.
            const QString before = global::web_site_url();
            global::set_web_site_url("https://example.org/quindle");
            window_->aProgramWebSiteExecute();
            global::set_web_site_url(before);
        }
        QCOMPARE(seam_->messages.size(), 1);
        QVERIFY2(seam_->messages[0].text.startsWith(text), qPrintable(seam_->messages[0].text));
        QCOMPARE(seam_->messages[0].caption, QString("Error"));
        QCOMPARE(seam_->messages[0].icon, QMessageBox::Critical);
    }

    // The file manager gets the files to show; without one, their folders open.
    void openContainingFolderAsksTheFileManagerFirst() {
        add("/d/x/a");
        add("/d/x/b");
        add("/d/y/c");
        window_->TakeNewResults();
        table()->selectAll();
        // All three files go to the file manager in a single request, not one request per folder.
        window_->SrActions->aSrOpenFolder->trigger();
        QCOMPARE(seam_->shown_items.size(), 1);
        QCOMPARE(seam_->shown_items[0].size(), 3);
        QVERIFY(seam_->opened.isEmpty());
        // No file manager on the bus: xdg-open for each folder, and only its
        // exit status says whether a folder was shown.
        seam_->show_items_succeeds = false;
        window_->SrActions->aSrOpenFolder->trigger();
        // Three files but two folders: /d/x holds two of them and is opened once.
        QCOMPARE(seam_->ran.size(), 2);
        QCOMPARE(seam_->ran[0].program, QString("/usr/bin/xdg-open"));
        QCOMPARE(seam_->ran[0].arguments, QStringList{"file:///d/x"});
        QCOMPARE(seam_->ran[1].arguments, QStringList{"file:///d/y"});
        QVERIFY(seam_->opened.isEmpty());
        QVERIFY(seam_->messages.isEmpty());
        // Now xdg-open runs but reports failure. The message names the first selected file and
        // stands for the whole request.
        seam_->run_succeeds = false;
        window_->SrActions->aSrOpenFolder->trigger();
        QCOMPARE(seam_->messages.size(), 1);
        QCOMPARE(seam_->messages[0].text,
                 QString("Unable to show the selected items in a file manager:\n/d/x/a"));
        // Without xdg-open, the desktop's own opener.
        seam_->messages.clear();
        seam_->programs_on_path.clear();
        window_->SrActions->aSrOpenFolder->trigger();
        // Again once per folder. This opener is used when xdg-open is not there, not when it has
        // failed.
        QCOMPARE(seam_->opened.size(), 2);
        QCOMPARE(seam_->opened[0].toLocalFile(), QString("/d/x"));
        QCOMPARE(seam_->opened[1].toLocalFile(), QString("/d/y"));
        QVERIFY(seam_->messages.isEmpty());
    }

    // The desktop's own seam reports a program's exit status, later: the
    // call returns at once, and a program that cannot start fails too.
    void aProgramRunIsJudgedByItsExitStatus() {
        // Takes the recorder away, so that current() gives the real seam and the programs really
        // run.
        seam_.reset();
        const struct {
            const char* name;
            QString program;
            QStringList arguments;
            bool ok;
        } cases[] = {
            {"success", "/bin/sh", {"-c", "exit 0"}, true},
            {"failure", "/bin/sh", {"-c", "exit 4"}, false},
            {"slow failure", "/bin/sh", {"-c", "sleep 0.3; exit 1"}, false},
            {"not there", home_->filePath("no-such-program"), {}, false},
        };
        for (const auto& c : cases) {
            QObject context;
            int answers = 0;
            // Starts as the opposite of what is expected, so the callback has to set it for the
            // check to pass.
            bool ok = !c.ok;
            DesktopSeam::current().run_program(c.program, c.arguments, &context, [&](bool result) {
                ++answers;
                ok = result;
            });
            // This program sleeps first, so an answer already here would mean that the call had
            // waited for it.
            if (QByteArray(c.name) == "slow failure")
                QVERIFY2(answers == 0, c.name);
            // The answer comes through the event loop, which this macro runs while it waits.
            QTRY_VERIFY2(answers == 1, c.name);
            QVERIFY2(ok == c.ok, c.name);
        }
    }

    // Column widths, order and sort, and the window's place, outlive the
    // window; the folder column still takes the width left over. They are
    // written when the program ends, not on the window thread after each
    // sort, move or resize (a write waits for the disk).
    void layoutIsRememberedInTheSettings() {
        const QString config = home_->filePath("config");
        const QString file = config + "/quindle/quindle-windows.conf";
        add_three();
        QHeaderView* header = table()->horizontalHeader();
        header->resizeSection(ResultsModel::col_name, 123);
        // moveSection() counts in places on screen, not in columns, so the type column's present
        // place is looked up first.
        header->moveSection(header->visualIndex(ResultsModel::col_type), 0);
        click_header(ResultsModel::col_size);
        window_->resize(700, 500);
        // Delivers anything still waiting in the event queue, so a write put off until then would
        // show up in the next check.
        QCoreApplication::sendPostedEvents();
        QVERIFY(!QFile::exists(file));
        // Stands for the end of the program: destroying the windows writes the file. window_ must
        // not be used from here on.
        windows_.reset();
        QVERIFY(QFile::exists(file));
        // A second set of windows on the same folder, which reads the layout back; it is gone
        // before cleanup() removes the recorder and the home folder.
        Windows again(config);
        QHeaderView* restored = again.main->lbLocalFiles->horizontalHeader();
        QCOMPARE(restored->sectionSize(ResultsModel::col_name), 123);
        // The folder column has no fixed width to compare, as it stretches to fill what the others
        // leave.
        QCOMPARE(restored->sectionResizeMode(ResultsModel::col_folder), QHeaderView::Stretch);
        QCOMPARE(restored->visualIndex(ResultsModel::col_type), 0);
        QCOMPARE(restored->sortIndicatorSection(), int(ResultsModel::col_size));
        QCOMPARE(again.main->size(), QSize(700, 500));
    }
};

QTEST_MAIN(ResultsTableTest)
#include "results_table_test.moc"
