// SPDX-License-Identifier: MIT
// The main window: the filter page's rules, search files and their messages,
// the offer to save, page help, closing, and a whole search built on screen,
// saved, cleared and opened again.
#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <QTimer>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <utility>

#include "GUI/HelpWindow.h"
#include "SeamRecorder.h"
#include "Windows.h"
#include "core/platform/os.h"
#include "engine/DefinitionFilter.h"
#include "engine/NodeResult.h"
#include "engine/ThreadFlags.h"
#include "search/FilterCatalogue.h"

namespace {

// The entries as shown on screen, declared in the order of the available list. The tests often
// give a kind by its row there: 0 all files, 1 text only, 2 attribute, 3 date, 4 contents, 5 name
// pattern, 6 size, 7 file type, 8 name expression.
constexpr const char* all_files = "DETECT all files";
constexpr const char* text_only = "DETECT text files only";
constexpr const char* by_attribute = "SELECT by attribute ...";
constexpr const char* by_date = "SELECT by date/time ...";
constexpr const char* by_contents = "SELECT by contents ...";
constexpr const char* by_name = "SELECT by name pattern ...";
constexpr const char* by_size = "SELECT by size ...";
constexpr const char* by_file_type = "SELECT by file type ...";
constexpr const char* by_name_expression = "SELECT by name expression ...";

// Puts the entries into the used list through the "<<" button.
void add_filters(MainWindow* w, const QList<int>& kinds) {
    // Each kind is a row of the available list. Going through the button applies its rules: all
    // files and text only replace each other, and a kind already in use is not added twice. The
    // button also marks the search changed.
    for (int kind : kinds) {
        click_row(w->lbConstraintsAvailable, kind);
        w->btnAddConstraint->click();
    }
}

} // namespace

// There is no init here: each test builds its own Windows, because some need another configuration
// folder or a first start. The recorder is made after the windows and so is destroyed before them.
class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void freshStartAsksNothing();
    void newSearchLeavesOneFilter();
    void newSearchThenAttributesRuns();
    void aRefusedSearchLeavesThePage();
    void addingFiltersFollowsTheUsedListRules_data();
    void addingFiltersFollowsTheUsedListRules();
    void contentsAreSearchedWhateverTheFilterHistory();
    void onlySelectFiltersCanBeModified();
    void deletingTheLastFilterDisablesModify();
    void keysAddModifyAndRemoveFilters();
    void modifyOpensTheDialogOfTheKind();
    void cancellingNamePatternsRestoresTheBuiltInMasks();
    void filterHelp_data();
    void filterHelp();
    void saveQuestionOnQuitNewAndOpen_data();
    void saveQuestionOnQuitNewAndOpen();
    void escapeOnTheSaveQuestionCancels();
    void titleNamesTheFileAndMarksChanges();
    void unreadableFileLeavesTheScreenAsItWas_data();
    void searchFileDialogsStartAtHomeOrAtTheFile();
    void unreadableFileLeavesTheScreenAsItWas();
    void failedSaveKeepsTheChangedMark();
    void fileNamedAtStartOpensAfterTheSetup();
    void unreadableFileNamedAtStartIsReportedAsOpenDoes();
    void pageHelpFollowsThePage();
    void closingWhileASearchRuns();
    void quickSearchWhileASearchRuns();
    void pageIsKeptFromOneRunToTheNext();
    void searchSurvivesSaveNewAndOpen();
};

void MainWindowTest::freshStartAsksNothing() {
    // A first start (no setup file) is a search that runs as it stands:
    // "DETECT all files" over the home folder.
    Windows windows(QString(), Windows::Start::first);
    SeamRecorder seam;
    windows.show();
    MainWindow* w = windows.main.get();
    // Page 0 is the filter page.
    QCOMPARE(w->Pages()->currentIndex(), 0);
    QCOMPARE(lines(w->lbConstraintsUsed), QStringList({all_files}));
    QCOMPARE(rows(w->lvSearchPaths), QStringList({QDir::homePath()}));
    QCOMPARE(windows.current().locations().count(), 1u);
    QCOMPARE(windows.current().locations()[0].status(), status_include);
    QCOMPARE(w->LocationEdit()->text(), QString());
    zstring message;
    // A filter is returned only for a search that can run; otherwise the result is null and the
    // message says why. The tests therefore check both.
    QVERIFY(w->MakeSearchFilter(message));
    QCOMPARE(QString(message.c_str()), QString());
    QCOMPARE(lines(w->lbConstraintsAvailable),
             QStringList({all_files, text_only, by_attribute, by_date, by_contents, by_name,
                          by_size, by_file_type, by_name_expression}));
    // The filter and the location were put there by the program, not by the user, so they do not
    // count as a change and closing asks nothing.
    QCOMPARE(windows.changed(), 0);
    QVERIFY(w->close());
    QVERIFY(seam.messages.isEmpty());
}

// After New Search the attribute dialog stands at its defaults (all
// ticked), so adding "SELECT by attribute ..." gives a search that runs.
void MainWindowTest::newSearchThenAttributesRuns() {
    Windows windows;
    SeamRecorder seam;
    windows.show();
    MainWindow* w = windows.main.get();
    // Moves the dialog away from its defaults first, by calling the slot directly. Without this,
    // the boxes would be ticked even if New Search did not touch them.
    windows.attributes->btnExcludeAllClick();
    w->aFileNew->trigger();
    for (QCheckBox* box :
         {windows.attributes->ckIncludeReadOnlyFiles, windows.attributes->ckIncludeArchiveFiles,
          windows.attributes->ckIncludeHiddenFiles, windows.attributes->ckIncludeSystemFiles,
          windows.attributes->ckIncludeNormalFiles})
        QVERIFY(box->isChecked());
    QVERIFY(windows.attributes->btnOR->isChecked());
    // filter_index gives the row of a kind in the available list, so the test does not depend on
    // the row number.
    w->lbConstraintsAvailable->setCurrentRow(filter_index(FilterKind::attributes));
    w->btnAddConstraint->click();
    // New Search leaves the list of locations empty, and a search without one is refused, so the
    // test has to add a folder.
    w->AddLocation(Location(status_include, zstring(QFile::encodeName(QDir::homePath()))));
    zstring message;
    QVERIFY(w->MakeSearchFilter(message));
    QCOMPARE(QString(message.c_str()), QString());
    // A loaded search that selects by attribute keeps what it chose.
    SearchDefinition chosen;
    FilterList used;
    used[0] = filter_entry(FilterKind::attributes);
    chosen.set_filters(used);
    // Index 3 is hidden. Showing this definition must untick the other boxes, so the defaults set
    // by New Search must not win over a loaded choice.
    chosen.set_attributes(FileAttributes("...+......", ".........."));
    w->ShowDefinition(chosen);
    QVERIFY(windows.attributes->ckIncludeHiddenFiles->isChecked());
    QVERIFY(!windows.attributes->ckIncludeArchiveFiles->isChecked());
}

// A search that cannot run is refused before the page changes.
void MainWindowTest::aRefusedSearchLeavesThePage() {
    Windows windows;
    SeamRecorder seam;
    windows.show();
    MainWindow* w = windows.main.get();
    // Starts from a page other than the first, so that a change of page before the check would be
    // seen.
    w->Pages()->setCurrentIndex(1);
    QCOMPARE(w->StartSearch(), 0);
    QCOMPARE(seam.messages.size(), 1);
    QCOMPARE(seam.messages[0].text, QString("No search directories selected."));
    QCOMPARE(w->Pages()->currentIndex(), 1);
}

void MainWindowTest::newSearchLeavesOneFilter() {
    Windows windows;
    SeamRecorder seam;
    windows.show();
    MainWindow* w = windows.main.get();
    w->Pages()->setCurrentIndex(2);
    w->aFileNew->trigger();
    QVERIFY(seam.messages.isEmpty());
    QCOMPARE(lines(w->lbConstraintsUsed), QStringList({all_files}));
    // Compares the bytes behind the line with the catalogue entry, not only the text on screen.
    QCOMPARE(global::line_bytes(w->lbConstraintsUsed->item(0)),
             filter_entry(FilterKind::all_files));
    QCOMPARE(w->Pages()->currentIndex(), 0);
    QCOMPARE(windows.changed(), 0);
}

// A row gives the used list and the scan switch before one add, and what must be found after it.
// Kinds are rows of the available list. In the last column -2 means that the selected row is not
// checked; -1 would not do, as Qt uses it for "no current row".
void MainWindowTest::addingFiltersFollowsTheUsedListRules_data() {
    QTest::addColumn<QList<int>>("before");
    QTest::addColumn<bool>("scan_before");
    QTest::addColumn<int>("added");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<bool>("scan_after");
    QTest::addColumn<int>("changed");
    QTest::addColumn<int>("selected");

    QTest::newRow("text only into an empty list keeps the scan switch")
        << QList<int>{} << false << 1 << QStringList{text_only} << false << 1 << -2;
    // All files stands at position 1, so text only must take that position and not the end. Unlike
    // the row above, the replacement turns scanning on.
    QTest::newRow("text only replaces all files in place and scans")
        << QList<int>{2, 0} << false << 1 << QStringList{by_attribute, text_only} << true << 1
        << -2;
    // The reverse case: all files takes position 0 from text only, and scanning, which was on,
    // goes off.
    QTest::newRow("all files replaces text only in place and stops scanning")
        << QList<int>{1, 3} << true << 0 << QStringList{all_files, by_date} << false << 1 << -2;
    // Contents at position 2 trades places with attribute at position 0, while date stays in the
    // middle. The order changes but the mark stays 0, and the selection is at 2, where contents
    // was.
    QTest::newRow("a kind used at position 2 swaps with the first")
        << QList<int>{2, 3, 4} << true << 4 << QStringList{by_contents, by_date, by_attribute}
        << true << 0 << 2;
    // The kind is already at the front, so there is nothing to swap and neither the list nor the
    // mark changes.
    QTest::newRow("a kind used first changes nothing")
        << QList<int>{2, 0} << false << 2 << QStringList{by_attribute, all_files} << false << 0
        << -2;
    QTest::newRow("another kind is appended")
        << QList<int>{0} << false << 5 << QStringList{all_files, by_name} << false << 1 << -2;
}

void MainWindowTest::addingFiltersFollowsTheUsedListRules() {
    QFETCH(QList<int>, before);
    QFETCH(bool, scan_before);
    QFETCH(int, added);
    QFETCH(QStringList, after);
    QFETCH(bool, scan_after);
    QFETCH(int, changed);
    QFETCH(int, selected);

    Windows windows;
    SeamRecorder seam;
    windows.show();
    MainWindow* w = windows.main.get();
    // Written straight into the list, not through the button, so the rules under test do not act
    // on the starting state.
    for (int kind : before)
        global::add_line(w->lbConstraintsUsed, filter_entry(static_cast<FilterKind>(kind)));
    windows.current().set_scan(scan_before);
    windows.current().set_locations(LocationList());
    // Cleared last, after all preparation, so that a mark found later comes from the one click
    // below.
    windows.search.set_changed(0);

    click_row(w->lbConstraintsAvailable, added);
    // Selecting an available filter is what makes its help button appear.
    QVERIFY(w->btnHelpOnSelectedFilter->isVisible());
    w->btnAddConstraint->click();

    QCOMPARE(lines(w->lbConstraintsUsed), after);
    QCOMPARE(windows.current().scan_enabled(), scan_after);
    QCOMPARE(windows.changed(), changed);
    if (selected != -2)
        QCOMPARE(w->lbConstraintsUsed->currentRow(), selected);
}

// The list on screen decides: text only, then all files (which turns the
// stored switch off), removed, then contents with a must-contain term: only
// files holding the term qualify.
void MainWindowTest::contentsAreSearchedWhateverTheFilterHistory() {
    Windows windows;
    SeamRecorder seam;
    windows.show();
    MainWindow* w = windows.main.get();
    const QString root = windows.config.filePath("tree");
    QVERIFY(QDir().mkpath(root));
    std::ofstream(QString(root + "/with.txt").toStdString()) << "an alpha here\n";
    std::ofstream(QString(root + "/without.txt").toStdString()) << "nothing\n";
    for (FilterKind kind : {FilterKind::text_only, FilterKind::all_files}) {
        // Text only goes into an empty list and leaves the switch alone; all files then takes its
        // place at row 0 and turns the switch off. One line is left, which is why row 0 is removed
        // next.
        click_row(w->lbConstraintsAvailable, filter_index(kind));
        w->btnAddConstraint->click();
    }
    QVERIFY(!windows.current().scan_enabled());
    click_row(w->lbConstraintsUsed, 0);
    w->btnDeleteConstraint->click();
    click_row(w->lbConstraintsAvailable, filter_index(FilterKind::contents));
    w->btnAddConstraint->click();
    // Chosen before the term is added, because a term takes the kind that is selected at that
    // moment.
    windows.contents->rbMustContain->click();
    QTest::keyClicks(windows.contents->WordEdit(), "alpha");
    windows.contents->btnAdd->click();
    w->AddLocation(Location(status_include, zstring(QFile::encodeName(root).constData())));
    zstring message;
    std::unique_ptr<DefinitionFilter> filter = w->MakeSearchFilter(message);
    QCOMPARE(QString(message.c_str()), QString());
    QVERIFY(filter);
    QVERIFY(!filter->definition().scan_enabled()); // the stored byte as it was
    for (const auto& [name, expected] : {std::pair<const char*, int>{"with.txt", 1},
                                         std::pair<const char*, int>{"without.txt", 0}}) {
        // Each file is loaded from disk and judged by the filter: with.txt holds "alpha" and gives
        // 1, without.txt gives 0. Were the stored switch obeyed, the contents would play no part
        // in the answer.
        NodeResult record;
        QVERIFY(record.load(zstring(QFile::encodeName(root + "/" + name).constData())));
        QCOMPARE(filter->qualify(record), expected);
    }
}

void MainWindowTest::onlySelectFiltersCanBeModified() {
    Windows windows;
    SeamRecorder seam;
    windows.show();
    MainWindow* w = windows.main.get();
    // Row 0 becomes all files, which has no settings, and row 1 contents, which has a dialog.
    add_filters(w, {0, 4});
    click_row(w->lbConstraintsUsed, 1);
    QVERIFY(w->btnEditAttributes->isEnabled());
    click_row(w->lbConstraintsUsed, 0);
    QVERIFY(!w->btnEditAttributes->isEnabled());
    // A right-button release does nothing while the button is disabled.
    const QRect r = w->lbConstraintsUsed->visualItemRect(w->lbConstraintsUsed->item(0));
    QTest::mouseRelease(w->lbConstraintsUsed->viewport(), Qt::RightButton, {}, r.center());
    // No dialog was run at all.
    QVERIFY(seam.modal_runs.isEmpty());
}

void MainWindowTest::deletingTheLastFilterDisablesModify() {
    Windows windows;
    SeamRecorder seam;
    windows.show();
    MainWindow* w = windows.main.get();
    add_filters(w, {2});
    // Clears the mark left by the add, so that the 1 at the end comes from the removal.
    windows.search.set_changed(0);
    click_row(w->lbConstraintsUsed, 0);
    QVERIFY(w->btnEditAttributes->isEnabled());
    // In the used list a double click removes the filter.
    double_click_row(w->lbConstraintsUsed, 0);
    QCOMPARE(w->lbConstraintsUsed->count(), 0);
    // The button was enabled for the row that is now gone. If it stayed so, it would offer to
    // modify a filter that no longer exists.
    QVERIFY(!w->btnEditAttributes->isEnabled());
    QCOMPARE(windows.changed(), 1);
}

void MainWindowTest::keysAddModifyAndRemoveFilters() {
    Windows windows;
    SeamRecorder seam;
    windows.show();
    MainWindow* w = windows.main.get();
    w->lbConstraintsAvailable->setFocus();
    // The row is set without a mouse click, so the whole test works with the keyboard alone.
    w->lbConstraintsAvailable->setCurrentRow(2);
    QTest::keyClick(w->lbConstraintsAvailable, Qt::Key_Return);
    w->lbConstraintsAvailable->setCurrentRow(3);
    QTest::keyClick(w->lbConstraintsAvailable, Qt::Key_Return);
    QCOMPARE(lines(w->lbConstraintsUsed), QStringList({by_attribute, by_date}));
    w->lbConstraintsUsed->setFocus();
    w->lbConstraintsUsed->setCurrentRow(1);
    // Return depends on the list: in the available list it adds the row, and here it opens the
    // dialog of the row, the date dialog for row 1.
    QTest::keyClick(w->lbConstraintsUsed, Qt::Key_Return);
    QCOMPARE(seam.modal_runs, QList<QDialog*>({windows.date_time}));
    // The selection survives the dialog, so Delete removes the date filter that was just modified.
    QTest::keyClick(w->lbConstraintsUsed, Qt::Key_Delete);
    QCOMPARE(lines(w->lbConstraintsUsed), QStringList({by_attribute}));
}

void MainWindowTest::modifyOpensTheDialogOfTheKind() {
    Windows windows;
    SeamRecorder seam;
    windows.show();
    MainWindow* w = windows.main.get();
    add_filters(w, {2, 3, 4, 5});
    // After the adds the list reads: attribute, date, contents, name.
    const QList<QDialog*> by_row = {windows.attributes, windows.date_time, windows.contents,
                                    windows.name_patterns};
    // The recorder notes each dialog that is run, and the last one noted must be the one that
    // belongs to the kind in this row.
    for (int row = 0; row < 4; ++row) {
        click_row(w->lbConstraintsUsed, row);
        w->btnEditAttributes->click();
        QCOMPARE(seam.modal_runs.last(), by_row[row]);
    }
    // A right-button release over the list opens the dialog as well.
    const QRect r = w->lbConstraintsUsed->visualItemRect(w->lbConstraintsUsed->item(2));
    // The loop ended on row 3. The left click moves the selection to row 2, so a release that
    // still acted on the old row would open the name patterns.
    QTest::mouseClick(w->lbConstraintsUsed->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseRelease(w->lbConstraintsUsed->viewport(), Qt::RightButton, {}, r.center());
    QCOMPARE(seam.modal_runs.last(), windows.contents);
}

void MainWindowTest::cancellingNamePatternsRestoresTheBuiltInMasks() {
    Windows windows;
    SeamRecorder seam;
    windows.show();
    MainWindow* w = windows.main.get();
    add_filters(w, {5});
    click_row(w->lbConstraintsUsed, 0);
    // Stands in for the user while the dialog is open: adds a mask, cancels, and returns the
    // dialog's own result, which is what tells the main window how it ended.
    seam.on_exec = [&windows](QDialog*) {
        windows.name_patterns->edMask->setText("README.TXT");
        windows.name_patterns->btnAddMask->click();
        windows.name_patterns->btnCancel->click();
        return windows.name_patterns->result();
    };
    w->btnEditAttributes->click();
    // The added mask was the eleventh; Cancel has to take it out again. The attribute dialog
    // differs: it keeps its changes on Cancel.
    QCOMPARE(windows.name_patterns->mask_list().count(), 10u);
    QCOMPARE(windows.name_patterns->lvSearchMasks->topLevelItem(0)->text(0), QString("*.EXE"));

    // OK keeps the edit.
    seam.on_exec = [&windows](QDialog*) {
        windows.name_patterns->edMask->setText("README.TXT");
        windows.name_patterns->btnAddMask->click();
        windows.name_patterns->btnOk->click();
        return windows.name_patterns->result();
    };
    w->btnEditAttributes->click();
    QCOMPARE(windows.name_patterns->mask_list().count(), 11u);
}

void MainWindowTest::filterHelp_data() {
    // The last column tells the two kinds of help apart: -1 expects a message box with the given
    // text, and any other value is the context that the help window must show.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("context");
    QTest::newRow("all files") << 0 << "All files will be selected." << -1;
    QTest::newRow("text only") << 1
                               << "Only files containing text (ASCII or UTF-8) will be selected."
                               << -1;
    QTest::newRow("attribute") << 2 << "" << 1212;
    QTest::newRow("date") << 3 << "" << 1217;
    QTest::newRow("contents") << 4 << "" << 1219;
    QTest::newRow("name") << 5 << "" << 1216;
}

void MainWindowTest::filterHelp() {
    QFETCH(int, kind);
    QFETCH(QString, message);
    QFETCH(int, context);
    Windows windows;
    SeamRecorder seam;
    windows.show();
    MainWindow* w = windows.main.get();
    const QRect r =
        w->lbConstraintsAvailable->visualItemRect(w->lbConstraintsAvailable->item(kind));
    QTest::mouseClick(w->lbConstraintsAvailable->viewport(), Qt::LeftButton, {}, r.center());
    // The right button's release asks for the same help as the button.
    QTest::mouseRelease(w->lbConstraintsAvailable->viewport(), Qt::RightButton, {}, r.center());
    // The second request for the same help, after the right button's release. This is why two
    // messages are expected and not one.
    w->btnHelpOnSelectedFilter->click();
    if (context < 0) {
        QCOMPARE(seam.messages.size(), 2);
        QCOMPARE(seam.messages[0].text, message);
        QCOMPARE(seam.messages[0].caption, QString("Help"));
        QCOMPARE(seam.messages[0].icon, QMessageBox::NoIcon);
        // A single button is an enumerator, while the recorded value is a set of flags; the cast
        // gives QCOMPARE two values of one type.
        QCOMPARE(seam.messages[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    } else {
        QVERIFY(seam.messages.isEmpty());
        QVERIFY(current_help_window() && current_help_window()->isVisible());
        QCOMPARE(current_help_window()->CurrentContext(), context);
        // The window can outlast this row. Hiding it makes sure that the isVisible check of the
        // next row is met by help opened there.
        current_help_window()->hide();
    }
}

// The question before quitting, New and Open: Save, Discard or Cancel. Only
// a save that happened or a discard lets the command go on; a cancelled
// question or save dialog leaves the search and its changes as they were.
void MainWindowTest::saveQuestionOnQuitNewAndOpen_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("file_chosen"); // for the save dialog
    QTest::addColumn<bool>("goes_on");
    QTest::addColumn<QStringList>("file_dialogs");
    const int save = QMessageBox::Save;
    const int discard = QMessageBox::Discard;
    const int cancel = QMessageBox::Cancel;
    // Three commands with four outcomes each give twelve rows. Only the open command adds a dialog
    // of its own, and only where it goes on.
    for (const QString command : {"quit", "new", "open"}) {
        const QByteArray c = command.toLatin1();
        const QStringList opens = command == "open" ? QStringList{"OpenDialog1"} : QStringList{};
        QTest::newRow(c + ", cancel") << command << cancel << false << false << QStringList{};
        QTest::newRow(c + ", discard") << command << discard << false << true << opens;
        QTest::newRow(c + ", save, dialog cancelled")
            << command << save << false << false << QStringList{"SaveDialog1"};
        // For open the save dialog has to come first and the open dialog after it, so the order of
        // the two names matters.
        QTest::newRow(c + ", save")
            << command << save << true << true << QStringList{"SaveDialog1"} + opens;
    }
}

void MainWindowTest::saveQuestionOnQuitNewAndOpen() {
    QFETCH(QString, command);
    QFETCH(int, answer);
    QFETCH(bool, file_chosen);
    QFETCH(bool, goes_on);
    QFETCH(QStringList, file_dialogs);
    Windows windows;
    SeamRecorder seam;
    windows.show();
    MainWindow* w = windows.main.get();
    // Any change will do; without one the commands ask nothing.
    add_filters(w, {2});
    QCOMPARE(windows.changed(), 1);
    const QString path = windows.config.filePath("holiday.sea");
    seam.answers = {static_cast<QMessageBox::StandardButton>(answer)};
    // With no file in the queue a file dialog counts as cancelled. One path is enough for a single
    // dialog: with open and save, the save dialog takes it, and the open dialog that follows is
    // cancelled.
    if (file_chosen)
        seam.files = {path};
    bool closed = false;
    if (command == "quit")
        closed = w->close();
    else if (command == "new")
        w->aFileNew->trigger();
    else
        w->aFileOpen->trigger();

    QCOMPARE(seam.messages.size(), 1);
    QCOMPARE(seam.messages[0].text, QString("Do you want to save your search changes?"));
    QCOMPARE(seam.messages[0].caption, QString("Notice"));
    QCOMPARE(seam.messages[0].icon, QMessageBox::Information);
    QCOMPARE(seam.messages[0].buttons,
             QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    QCOMPARE(seam.file_dialog_names, file_dialogs);
    // A file exists exactly where the save dialog was given one, so neither Discard nor a
    // cancelled save writes anything.
    QCOMPARE(QFile::exists(path), file_chosen);
    // Once the command may go on, the mark is cleared. This holds for open too, although its
    // dialog is then cancelled and the old search remains on screen.
    QCOMPARE(windows.changed(), goes_on ? 0 : 1);
    if (command == "quit")
        QCOMPARE(closed, goes_on);
    QCOMPARE(w->isVisible(), command != "quit" || !goes_on);
    // Only new replaces the filters here. Open has no file to load, and quit leaves the list alone
    // even when the window closes, so in both cases the attribute filter is still listed.
    const bool renewed = command == "new" && goes_on;
    QCOMPARE(lines(w->lbConstraintsUsed),
             renewed ? QStringList({all_files}) : QStringList({by_attribute}));
    // Marked as changed where the changes stay.
    QCOMPARE(w->windowTitle(),
             QString(file_chosen && !renewed ? "holiday.sea" : "Untitled") + " [*] - Quindle");
    // Qt stores the "[*]" in the title as it stands and shows the mark in its place while the
    // window is modified. The title text is thus the same before and after a change, and the flag
    // needs its own check.
    QCOMPARE(w->isWindowModified(), !goes_on);
}

// The real message box, not the test's seam: Esc is Cancel, so the window
// stays with its changes (a No button took Esc and discarded them).
void MainWindowTest::escapeOnTheSaveQuestionCancels() {
    // No recorder is made here, so the question opens as a real box and close does not return
    // until it is answered.
    Windows windows;
    windows.show();
    MainWindow* w = windows.main.get();
    add_filters(w, {2});
    QStringList asked;
    QTimer press;
    // Repeats every 20 ms, since nothing tells the test when the box has opened. The timer keeps
    // firing because the modal box runs an event loop of its own.
    press.setInterval(20);
    connect(&press, &QTimer::timeout, w, [&] {
        // Null until the box is up, or when the active dialog is of another type; the next tick
        // then tries again.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Noted before the key is sent, as the box may be gone afterwards. One entry at the end
        // also shows that the question came only once.
        asked << box->text();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    press.start();
    // Blocks here until a tick of the timer presses Esc, so the timer must already be running.
    QVERIFY(!w->close());
    press.stop();
    QCOMPARE(asked, QStringList{"Do you want to save your search changes?"});
    QVERIFY(w->isVisible());
    QCOMPARE(windows.changed(), 1);
    QCOMPARE(lines(w->lbConstraintsUsed), QStringList({by_attribute}));
}

// The title names the search file and marks unsaved changes; a new search
// is "Untitled", and a file that cannot be opened leaves the title alone.
void MainWindowTest::titleNamesTheFileAndMarksChanges() {
    Windows windows;
    SeamRecorder seam;
    windows.show();
    MainWindow* w = windows.main.get();
    // "[*]" is Qt's placeholder for the changed mark, and windowTitle returns it unreplaced.
    QCOMPARE(w->windowTitle(), QString("Untitled [*] - Quindle"));
    QVERIFY(!w->isWindowModified());
    add_filters(w, {2});
    QVERIFY(w->isWindowModified());
    QCOMPARE(w->windowTitle(), QString("Untitled [*] - Quindle"));
    const QString path = windows.config.filePath("holiday.sea");
    seam.files = {path};
    w->aFileSave->trigger();
    QCOMPARE(w->windowTitle(), QString("holiday.sea [*] - Quindle"));
    QVERIFY(!w->isWindowModified());
    // A change in a filter dialog marks it too.
    windows.name_patterns->edMask->setText("*.txt");
    windows.name_patterns->btnAddMask->click();
    QVERIFY(w->isWindowModified());

    // The mask added above is unsaved, so New asks first. This question is the first message of
    // the test.
    seam.answers = {QMessageBox::Discard};
    w->aFileNew->trigger();
    QCOMPARE(w->windowTitle(), QString("Untitled [*] - Quindle"));
    QVERIFY(!w->isWindowModified());

    // The search is unchanged after New, so Open goes straight to its dialog without a question.
    seam.files = {path};
    w->aFileOpen->trigger();
    QCOMPARE(w->windowTitle(), QString("holiday.sea [*] - Quindle"));
    QVERIFY(!w->isWindowModified());
    seam.files = {windows.config.filePath("missing.sea")};
    w->aFileOpen->trigger();
    // The discarded question and the report on the missing file. Opening the good file added
    // nothing in between.
    QCOMPARE(seam.messages.size(), 2);
    QCOMPARE(w->windowTitle(), QString("holiday.sea [*] - Quindle"));
    QCOMPARE(lines(w->lbConstraintsUsed), QStringList({by_attribute}));
}

// A new search's Save and Open dialogs start in the home folder, wherever
// another file dialog looked last; once the search has a file, at that file.
void MainWindowTest::searchFileDialogsStartAtHomeOrAtTheFile() {
    Windows windows;
    SeamRecorder seam;
    windows.show();
    MainWindow* w = windows.main.get();
    // No file is queued, so both dialogs are cancelled and the search stays without a file. Only
    // the folder each of them was to start in is recorded.
    w->aFileSave->trigger();
    w->aFileOpen->trigger();
    QCOMPARE(seam.file_dialog_folders, QStringList({QDir::homePath(), QDir::homePath()}));
    // One file for two dialogs: Save takes it and gives the search its file, and Open is then
    // cancelled. The last folder noted is the one that contains holiday.sea.
    seam.files = {windows.config.filePath("holiday.sea")};
    w->aFileSave->trigger();
    w->aFileOpen->trigger();
    QCOMPARE(seam.file_dialog_folders.last(), windows.config.path());
}

// A file that cannot be read is named with the reason, and the screen stays
// as it was: filters, title and changed mark.
void MainWindowTest::unreadableFileLeavesTheScreenAsItWas_data() {
    // The kind also names the file, so "locked" uses locked.sea, the name that the replaced system
    // call looks for.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "missing"
                             << "The file does not exist.";
    QTest::newRow("no permission") << "locked"
                                   << "You do not have permission to read the file.";
    QTest::newRow("damaged") << "damaged"
                             << "The file is damaged, or it is not a search file of this program.";
    QTest::newRow("a folder") << "folder"
                              << "This is not a regular file.";
}

void MainWindowTest::unreadableFileLeavesTheScreenAsItWas() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    Windows windows;
    SeamRecorder seam;
    windows.show();
    MainWindow* w = windows.main.get();
    // These adds mark the search changed, so Open asks before it reads; the report on the file is
    // then the second message.
    add_filters(w, {2, 4});
    const QString path = windows.config.filePath(kind + ".sea");
    // Prepares the path for the kind: a folder with the name of a search file, nothing at all for
    // missing, and the same wrong text for the other two. For locked the text does not matter, as
    // it is never read.
    if (kind == "folder") {
        QVERIFY(QDir().mkpath(path));
    } else if (kind != "missing") {
        std::ofstream out(path.toStdString(), std::ios::binary);
        out << "not a search file";
    }
    // Root reads any file: the refusal comes from the system-call seam.
    OsCalls calls = os();
    // Fails only for a path containing "/locked.sea" and passes every other one to the real call,
    // so the remaining kinds meet the file system as it is.
    calls.openat = [](int dir, const char* name, int flags, mode_t mode) {
        if (std::strstr(name, "/locked.sea")) {
            errno = EACCES;
            return -1;
        }
        return real_os_calls().openat(dir, name, flags, mode);
    };
    // Has to be in place before Open is triggered below, and is kept as a local so that it covers
    // the rest of the test.
    ScopedOsCalls locked(calls);
    seam.answers = {QMessageBox::Discard};
    seam.files = {path};
    w->aFileOpen->trigger();
    // First the question, answered by Discard, then the report, which the checks below read at
    // index 1.
    QCOMPARE(seam.messages.size(), 2);
    QCOMPARE(seam.messages[1].text, path + "\n\n" + reason);
    QCOMPARE(seam.messages[1].caption, QString("Unable to read this file."));
    QCOMPARE(seam.messages[1].icon, QMessageBox::Critical);
    QCOMPARE(lines(w->lbConstraintsUsed), QStringList({by_attribute, by_contents}));
    QCOMPARE(w->windowTitle(), QString("Untitled [*] - Quindle"));
    // Discard has cleared the mark before the file was tried. The failed read must not set it
    // again.
    QCOMPARE(windows.changed(), 0);
}

// A search file named at start (command line, file manager) opens as Open
// does, after the first paint has applied the setup: its name masks are not
// replaced by the built-in ones.
void MainWindowTest::fileNamedAtStartOpensAfterTheSetup() {
    // A folder of its own, since the file must outlive the first set of windows, whose
    // configuration goes with them.
    QTemporaryDir dir;
    const QString path = dir.filePath("start.sea");
    {
        // Makes the file in an inner scope, so that these windows are gone before the second set
        // starts. It has a name filter and a mask that is not built in, which the second set can
        // only know from the file.
        Windows first;
        SeamRecorder seam;
        first.show();
        add_filters(first.main.get(), {1, 5});
        first.name_patterns->edMask->setText("README.*");
        first.name_patterns->btnAddMask->click();
        seam.files = {path};
        first.main->aFileSave->trigger();
        QVERIFY(seam.messages.isEmpty());
    }
    Windows windows;
    SeamRecorder seam;
    // Called before show, as at a real start: the name is only noted here, and the file is read
    // later.
    windows.main->OpenAtStart(global::to_bytes(path));
    windows.show();
    // The file is opened from the event loop after show has returned, so this check repeats until
    // the lines match or its time runs out. The checks that follow can then be made directly.
    QTRY_COMPARE(lines(windows.main->lbConstraintsUsed), QStringList({text_only, by_name}));
    QCOMPARE(rows(windows.name_patterns->lvSearchMasks).last(), QString("README.*"));
    QCOMPARE(windows.changed(), 0);
    QVERIFY(seam.messages.isEmpty());
}

void MainWindowTest::unreadableFileNamedAtStartIsReportedAsOpenDoes() {
    Windows windows;
    SeamRecorder seam;
    const QString path = windows.config.filePath("missing.sea");
    windows.main->OpenAtStart(global::to_bytes(path));
    windows.show();
    // Waits for the report, since here too the file is tried only after the window is shown.
    // Everything below looks at the state after the failure.
    QTRY_COMPARE(seam.messages.size(), 1);
    QCOMPARE(seam.messages[0].text, path + "\n\nThe file does not exist.");
    QCOMPARE(seam.messages[0].caption, QString("Unable to read this file."));
    QCOMPARE(seam.messages[0].icon, QMessageBox::Critical);
    // Not an empty search: the one a first start shows, ready to run.
    QCOMPARE(lines(windows.main->lbConstraintsUsed), QStringList({all_files}));
    QCOMPARE(rows(windows.main->lvSearchPaths), QStringList({QDir::homePath()}));
    QCOMPARE(windows.main->windowTitle(), QString("Untitled [*] - Quindle"));
    // The search shown in place of the file counts as unchanged, so closing would not ask to save
    // it.
    QCOMPARE(windows.changed(), 0);
}

void MainWindowTest::failedSaveKeepsTheChangedMark() {
    Windows windows;
    SeamRecorder seam;
    windows.show();
    MainWindow* w = windows.main.get();
    add_filters(w, {0});
    // The folder in this path is never created, so the file cannot be written.
    const QString path = windows.config.filePath("no such folder/a.sea");
    seam.files = {path};
    w->aFileSave->trigger();
    QCOMPARE(seam.messages.size(), 1);
    QCOMPARE(seam.messages[0].text, path);
    QCOMPARE(seam.messages[0].caption, QString("Unable to save file."));
    QCOMPARE(seam.messages[0].icon, QMessageBox::Critical);
    // The change from the added filter is still unsaved. If a failed save cleared the mark, the
    // next quit would drop the search without a question.
    QCOMPARE(windows.changed(), 1);
    // The dialog proposes the name last chosen.
    QCOMPARE(w->OpenDialogFileName(), path);
}

void MainWindowTest::pageHelpFollowsThePage() {
    Windows windows;
    SeamRecorder seam;
    windows.show();
    MainWindow* w = windows.main.get();
    // The help context of each page, by page index.
    const int contexts[] = {1213, 1206, 1200};
    for (int page = 0; page < 3; ++page) {
        w->Pages()->setCurrentIndex(page);
        QTest::keyClick(w, Qt::Key_F1);
        QVERIFY(current_help_window() && current_help_window()->isVisible());
        QCOMPARE(current_help_window()->CurrentContext(), contexts[page]);
        // Hidden so that the next round must show it again to pass the isVisible check.
        current_help_window()->hide();
        // The help window may have become the active one; the main window must be active again for
        // the next F1 to reach it.
        w->activateWindow();
    }
    // The help command of the menu does not follow the page: it opens context 0 while page 2 is
    // still current.
    w->aProgramHelp->trigger();
    QCOMPARE(current_help_window()->CurrentContext(), 0);
    current_help_window()->hide();
}

void MainWindowTest::closingWhileASearchRuns() {
    Windows windows;
    SeamRecorder seam;
    windows.show();
    MainWindow* w = windows.main.get();
    // Only the flag of the test session is set; no search is started.
    windows.session.pretend_running = true;
    seam.answers = {QMessageBox::No};
    QVERIFY(!w->close());
    QVERIFY(w->isVisible());
    QCOMPARE(seam.messages.size(), 1);
    QCOMPARE(seam.messages[0].text,
             QString("A search operation is running: Are you sure that you want to quit?"));
    QCOMPARE(seam.messages[0].caption, QString("Warning"));
    QCOMPARE(seam.messages[0].icon, QMessageBox::Warning);
    QCOMPARE(seam.messages[0].buttons, QMessageBox::Yes | QMessageBox::No);
    // The same window is asked again with the other answer. Nothing was changed, so no question
    // about saving follows the Yes.
    seam.answers = {QMessageBox::Yes};
    QVERIFY(w->close());
    // Set back before the windows are destroyed, so that taking them down does not meet a search
    // that seems to run.
    windows.session.pretend_running = false;
}

void MainWindowTest::quickSearchWhileASearchRuns() {
    Windows windows;
    SeamRecorder seam;
    windows.show();
    windows.session.pretend_running = true;
    windows.main->aProgramQuickSearch->trigger();
    // Set back as soon as the command has been refused; the checks read only what the recorder
    // holds.
    windows.session.pretend_running = false;
    QCOMPARE(seam.messages.size(), 1);
    QCOMPARE(seam.messages[0].text, QString("Search is already running."));
    QCOMPARE(seam.messages[0].caption, QString("Quindle"));
}

void MainWindowTest::pageIsKeptFromOneRunToTheNext() {
    // Declared outside the inner scope, so both sets of windows read and write the same setup.
    QTemporaryDir config;
    {
        // The scope ends the first run: the page has been stored by the time these windows are
        // gone, and only then does the second set start.
        Windows windows(config.path());
        SeamRecorder seam;
        windows.show();
        windows.main->Pages()->setCurrentIndex(1);
    }
    Windows windows(config.path());
    SeamRecorder seam;
    windows.show();
    QCOMPARE(windows.main->Pages()->currentIndex(), 1);
}

void MainWindowTest::searchSurvivesSaveNewAndOpen() {
    Windows windows;
    SeamRecorder seam;
    windows.show();
    MainWindow* w = windows.main.get();
    const QString folder = windows.config.filePath("data");
    const QString skipped = windows.config.filePath("data/old");
    QVERIFY(QDir().mkpath(skipped));

    add_filters(w, {1, 2, 3, 4, 5});
    // Clears all boxes so that hidden is the one attribute left, a choice that differs from the
    // defaults in every other box.
    windows.attributes->btnExcludeAll->click();
    windows.attributes->ckIncludeHiddenFiles->setChecked(true);
    windows.attributes->btnAND->setChecked(true);
    windows.date_time->ckAfter->setChecked(true);
    windows.date_time->dtDate->setDate(QDate(2001, 4, 21));
    windows.date_time->dtTime->setTime(QTime(10, 0, 0));
    QTest::keyClicks(windows.contents->WordEdit(), "report");
    windows.contents->btnAdd->click();
    // Affects only the term added after it: "report" keeps the kind selected at the start, and
    // "old draft" becomes a term that must not occur. The file thus has to carry both kinds.
    windows.contents->rbMustNotContain->click();
    QTest::keyClicks(windows.contents->WordEdit(), "old draft");
    windows.contents->btnAdd->click();
    windows.name_patterns->edMask->setText("README.*");
    windows.name_patterns->btnAddMask->click();
    w->Pages()->setCurrentIndex(1);
    w->LocationEdit()->setText(folder);
    w->btnInclude->click();
    w->LocationEdit()->setText(skipped);
    w->btnInclude->click();
    // The folder inside the first location is excluded, so the file has to keep the status of each
    // location and not only its path.
    click_row(w->lvSearchPaths, 1);
    w->ckPathExclude->click();
    QCOMPARE(windows.current().locations()[1].status(), status_exclude);

    // The expected lines are taken from the screen before it is cleared, so the test needs no list
    // of its own and compares the same view before and after.
    const QStringList used = lines(w->lbConstraintsUsed);
    const QStringList terms = lines(windows.contents->lbSearchFilter);
    // A copy, so that New and Open can change the dialog's list without changing what is expected.
    // Its count is the ten built-in masks plus "README.*".
    const MaskList masks = windows.name_patterns->mask_list();
    QCOMPARE(masks.count(), 11u);
    const QString path = windows.config.filePath("round trip.sea");
    seam.files = {path};
    w->aFileSave->trigger();
    QVERIFY(seam.messages.isEmpty());
    QCOMPARE(windows.changed(), 0);

    w->aFileNew->trigger();
    QCOMPARE(lines(w->lbConstraintsUsed), QStringList({all_files}));
    QCOMPARE(w->lvSearchPaths->topLevelItemCount(), 0);
    QCOMPARE(windows.contents->lbSearchFilter->count(), 0);
    // New has already cleared the lists. The attributes and the date are now set to values other
    // than the saved ones, so the checks after Open can pass only if the file sets them.
    windows.attributes->btnDefaultsClick();
    windows.date_time->ckBefore->setChecked(true);
    windows.date_time->dtDate->setDate(QDate(1999, 10, 19));

    seam.files = {path};
    w->aFileOpen->trigger();
    QVERIFY(seam.messages.isEmpty());
    // Filling the widgets from a file must not count as a change by the user.
    QCOMPARE(windows.changed(), 0);
    QCOMPARE(lines(w->lbConstraintsUsed), used);
    QCOMPARE(lines(windows.contents->lbSearchFilter), terms);
    // The list keeps its order of evaluation; the view shows it in that order.
    QCOMPARE(windows.name_patterns->mask_list().count(), masks.count());
    // Compares whole masks by index, so a changed status or order fails as well as a changed
    // pattern.
    for (unsigned i = 0; i < masks.count(); ++i)
        QVERIFY(windows.name_patterns->mask_list()[i] == masks[i]);
    QCOMPARE(rows(windows.name_patterns->lvSearchMasks).last(), QString("README.*"));
    QCOMPARE(rows(w->lvSearchPaths), QStringList({folder, skipped}));
    QCOMPARE(windows.current().locations()[1].status(), status_exclude);
    QCOMPARE(windows.current().locations()[0].status(), status_include);
    QVERIFY(!windows.attributes->ckIncludeReadOnlyFiles->isChecked());
    QVERIFY(windows.attributes->ckIncludeHiddenFiles->isChecked());
    QVERIFY(!windows.attributes->ckIncludeNormalFiles->isChecked());
    QVERIFY(windows.attributes->btnAND->isChecked());
    QVERIFY(windows.date_time->ckAfter->isChecked());
    QCOMPARE(windows.date_time->dtDate->date(), QDate(2001, 4, 21));
    QCOMPARE(windows.date_time->dtTime->time(), QTime(10, 0, 0));
    QVERIFY(windows.current().scan_enabled());

    // What is on screen gathers into the definition that was saved.
    SearchDefinition saved;
    // Reads the file a second time, without the window, to get a definition that the screen has
    // had no part in.
    QVERIFY(saved.load(global::to_bytes(path)));
    SearchDefinition gathered;
    w->GatherDefinition(gathered);
    // Compares the definitions as a whole, and so covers parts that the widget checks above do not
    // look at. A difference would mean that opening a search and saving it again alters it.
    QVERIFY(gathered == saved);
}

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
