// SPDX-License-Identifier: MIT
// The locations page: the checks of Add with their messages, rows and the
// shared location list in step, include / exclude, browse.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeView>
#include <QtTest>

#include <fstream>

#include "SeamRecorder.h"
#include "Windows.h"

namespace {

// The shared list as "path:status" texts, to compare with the rows.
QStringList shared_list(Windows& windows) {
    QStringList out;
    const LocationList& list = windows.current().locations();
    // The status is written as its number, 0 for include and 1 for exclude, so an excluded folder
    // reads like "/x/A:1". The list is read again at each call, so a test can call this after
    // every click.
    for (unsigned i = 0; i < list.count(); ++i)
        out << QString::fromUtf8(list[i].path().c_str()) + ":" + QString::number(list[i].status());
    return out;
}

} // namespace

class LocationsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void refusals_data();
    void refusals();
    void foldersDifferingInCaseAreTwoLocations();
    void fileGoesToTheNamePatternsOnOk();
    void deleteAndStatusKeepRowsAndListInStep();
    void doubleClickTurnsTheStatusOver();
    void excludeWithSubFoldersIsStoredAndShown();
    void noRuleOfTheSearchFileWorksUnseen();
    void emptyDoesNotMarkTheSearchChanged();
    void browseFillsTheLocationOnOkOnly();

private:
    // Adds as a user does, by typing and pressing the button. The edit box tells the outcome: it
    // is emptied when the folder is accepted or already listed, and keeps its text when the entry
    // is refused.
    void add(const QString& text) {
        w->LocationEdit()->setText(text);
        w->btnInclude->click();
    }

    std::unique_ptr<Windows> windows;
    std::unique_ptr<SeamRecorder> seam;
    // Not owned: it points into windows and is valid only from init to cleanup.
    MainWindow* w = nullptr;
    // The folder tree for the tests, inside the temporary configuration folder of windows; it is
    // known only once init has run.
    QString root;
};

void LocationsTest::init() {
    windows = std::make_unique<Windows>();
    seam = std::make_unique<SeamRecorder>();
    windows->show();
    w = windows->main.get();
    // Page 1 is the locations page; its widgets are used by every test here.
    w->Pages()->setCurrentIndex(1);
    root = windows->config.filePath("tree");
    for (const char* sub : {"A", "B", "C", "Temp", "TEMP"})
        QVERIFY(QDir().mkpath(root + "/" + sub));
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before a test adds it.
    std::ofstream(QString(root + "/notes.txt").toStdString()) << "x";
}

void LocationsTest::cleanup() {
    seam.reset();
    windows.reset();
}

// This slot runs before init, when root is still unknown. The rows write "@" in its place, and the
// test replaces it in both the text and the message.
void LocationsTest::refusals_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << ""
                           << "Please type-in or select a search location (folder).";
    // The wildcard check has its own message, so these rows do not end as a folder that cannot be
    // found.
    QTest::newRow("wildcard star") << "/tmp/*"
                                   << "Invalid directory name.";
    QTest::newRow("wildcard query") << "/tmp/a?"
                                    << "Invalid directory name.";
    QTest::newRow("missing folder")
        << "@/NoSuchFolder"
        << "Unable to locate directory `@/NoSuchFolder`. Please try again, or use the "
           "`browse` feature.";
}

void LocationsTest::refusals() {
    QFETCH(QString, text);
    QFETCH(QString, message);
    text.replace("@", root);
    message.replace("@", root);
    add(text);
    QCOMPARE(seam->messages.size(), 1);
    QCOMPARE(seam->messages[0].text, message);
    QCOMPARE(seam->messages[0].caption, QString("Error"));
    QCOMPARE(seam->messages[0].icon, QMessageBox::Critical);
    // A refused text stays in the box to be corrected, while neither the rows nor the shared list
    // take anything from it.
    QCOMPARE(w->LocationEdit()->text(), text);
    QCOMPARE(w->lvSearchPaths->topLevelItemCount(), 0);
    QVERIFY(shared_list(*windows).isEmpty());
}

void LocationsTest::foldersDifferingInCaseAreTwoLocations() {
    add(root + "/Temp");
    // The empty box is the sign that the folder was accepted.
    QCOMPARE(w->LocationEdit()->text(), QString());
    add(root + "/TEMP");
    QCOMPARE(w->LocationEdit()->text(), QString());
    // The same folder again, also with a trailing "/": cleared, not added.
    for (const QString& again : {root + "/Temp", root + "/TEMP/"}) {
        // "/TEMP/" must be recognised as the stored "/TEMP", and not as "/Temp". Adding a known
        // folder is no error: the box is emptied, no message appears, and the list keeps its two
        // entries.
        add(again);
        QCOMPARE(w->LocationEdit()->text(), QString());
    }
    QVERIFY(seam->messages.isEmpty());
    QCOMPARE(rows(w->lvSearchPaths), QStringList({root + "/Temp", root + "/TEMP"}));
    QCOMPARE(shared_list(*windows), QStringList({root + "/Temp:0", root + "/TEMP:0"}));
}

void LocationsTest::fileGoesToTheNamePatternsOnOk() {
    const QString file = root + "/notes.txt";
    // The answers are used in order, one for each question: Cancel in round 0, Ok in round 1.
    seam->answers = {QMessageBox::Cancel, QMessageBox::Ok};
    for (int round = 0; round < 2; ++round) {
        add(file);
        QCOMPARE(seam->messages.size(), round + 1);
        QCOMPARE(seam->messages[round].text,
                 "`" + file +
                     "` is a file. Its name `notes.txt` will be added to the names and masks of "
                     "\"SELECT by name pattern ...\" (dialog \"Include / exclude files names and "
                     "types\").");
        QCOMPARE(seam->messages[round].caption, QString("Notice"));
        QCOMPARE(seam->messages[round].icon, QMessageBox::Information);
        QCOMPARE(seam->messages[round].buttons, QMessageBox::Ok | QMessageBox::Cancel);
        // The path stays in the box after either answer, and a file never becomes a location.
        QCOMPARE(w->LocationEdit()->text(), file);
        QCOMPARE(w->lvSearchPaths->topLevelItemCount(), 0);
        // Cancel leaves the ten built-in masks; Ok adds the eleventh, which the checks after the
        // loop find at index 10.
        QCOMPARE(windows->name_patterns->mask_list().count(), round == 0 ? 10u : 11u);
    }
    // The name, which a mask can match; never the whole path.
    QCOMPARE(windows->name_patterns->lvSearchMasks->topLevelItem(10)->text(0),
             QString("notes.txt"));
    QCOMPARE(windows->name_patterns->mask_list()[10].status(), status_include);
}

void LocationsTest::deleteAndStatusKeepRowsAndListInStep() {
    for (const char* sub : {"/A", "/B", "/C"})
        add(root + sub);
    // A flag and not a count: it is 1 after three adds.
    QCOMPARE(windows->changed(), 1);
    // Deleting "/B" moves "/C" up to row 1, so the second click on row 1 must exclude "/C" in the
    // shared list too. If rows and list drifted apart, the wrong folder would be excluded from the
    // search.
    click_row(w->lvSearchPaths, 1);
    w->btnDeletePath->click();
    click_row(w->lvSearchPaths, 1);
    w->ckPathExclude->click();
    QCOMPARE(rows(w->lvSearchPaths), QStringList({root + "/A", root + "/C"}));
    QCOMPARE(shared_list(*windows), QStringList({root + "/A:0", root + "/C:1"}));
    click_row(w->lvSearchPaths, 0);
    QVERIFY(w->ckPathInclude->isChecked());
    click_row(w->lvSearchPaths, 1);
    QVERIFY(w->ckPathExclude->isChecked());
    // With no row selected the radios act on nothing.
    w->lvSearchPaths->clearSelection();
    // The click moves the radio button but must not change the row that was selected last.
    w->ckPathInclude->click();
    QCOMPARE(shared_list(*windows), QStringList({root + "/A:0", root + "/C:1"}));
}

void LocationsTest::doubleClickTurnsTheStatusOver() {
    add(root + "/A");
    // Two double clicks lead from 0 to 1 and back to 0, and the radio buttons follow each time.
    double_click_row(w->lvSearchPaths, 0);
    QCOMPARE(shared_list(*windows), QStringList({root + "/A:1"}));
    QVERIFY(w->ckPathExclude->isChecked());
    double_click_row(w->lvSearchPaths, 0);
    QCOMPARE(shared_list(*windows), QStringList({root + "/A:0"}));
    QVERIFY(w->ckPathInclude->isChecked());
}

void LocationsTest::excludeWithSubFoldersIsStoredAndShown() {
    add(root);
    add(root + "/A");
    add(root + "/B");
    click_row(w->lvSearchPaths, 1);
    w->rbExcludeBelow->click();
    // An exclude location (what a reader without the extension sees) and
    // the folder excluded below.
    QCOMPARE(shared_list(*windows), QStringList({root + ":0", root + "/A:1", root + "/B:0"}));
    // The definition keeps paths as bytes in the encoding of the file system, so the folder is
    // looked up in that form and not as a QString.
    const zstring a(QFile::encodeName(root + "/A").constData());
    QVERIFY(windows->current().excludes_below(a));
    QCOMPARE(windows->changed(), 1);
    // The radio buttons show the selected row, so the plain include row in between must not be
    // left with the choice made for row 1.
    click_row(w->lvSearchPaths, 0);
    QVERIFY(w->ckPathInclude->isChecked());
    click_row(w->lvSearchPaths, 1);
    QVERIFY(w->rbExcludeBelow->isChecked());

    // Saved and opened again, the row comes back with its status.
    SearchDefinition saved;
    w->GatherDefinition(saved);
    QVERIFY(saved.excludes_below(a));
    w->btnEmptyPathsClick();
    // Emptying the rows also drops the extensions. Whatever appears after ShowDefinition can
    // therefore come only from the saved definition.
    QCOMPARE(windows->current().extensions().count(), 0u);
    w->ShowDefinition(saved);
    click_row(w->lvSearchPaths, 1);
    QVERIFY(w->rbExcludeBelow->isChecked());

    // Exclude alone, a double click (to include) and Delete drop the extension.
    w->ckPathExclude->click();
    // The location remains an exclude location; only the part about the folders below is taken
    // away.
    QVERIFY(!windows->current().excludes_below(a));
    w->rbExcludeBelow->click();
    double_click_row(w->lvSearchPaths, 1);
    // The double click turns any kind of exclude into include, here "/A:1" into "/A:0".
    QCOMPARE(shared_list(*windows)[1], root + "/A:0");
    QVERIFY(!windows->current().excludes_below(a));
    w->rbExcludeBelow->click();
    w->btnDeletePath->click();
    // Were the extension to outlive its row, the folder would still be skipped with nothing on the
    // page to show it.
    QCOMPARE(windows->current().extensions().count(), 0u);
}

void LocationsTest::noRuleOfTheSearchFileWorksUnseen() {
    SearchDefinition d;
    LocationList locations;
    locations[0] = Location(status_include, zstring(QFile::encodeName(root).constData()));
    d.set_locations(locations);
    // Written by hand or by another program: excluded below, but not listed.
    d.set_excludes_below(zstring(QFile::encodeName(root + "/A").constData()), true);
    Array<CountedText, unsigned int> skip;
    skip[0] = ".git";
    skip[1] = "node_modules";
    d.set_skip_folders(skip);
    d.set_one_file_system(true);
    w->ShowDefinition(d);
    // Only root was set as a location. The second row is made from the excluded folder, so the
    // user can see it, select it and change it.
    QCOMPARE(shared_list(*windows), QStringList({root + ":0", root + "/A:1"}));
    click_row(w->lvSearchPaths, 1);
    QVERIFY(w->rbExcludeBelow->isChecked());
    // isHidden asks about the label's own state, whether or not the page around it is being shown.
    QVERIFY(!w->stWalkRules->isHidden());
    QCOMPARE(w->stWalkRules->text(),
             QString("This search file also says: folders named .git, node_modules are not "
                     "entered; folders on another file system than their location are not "
                     "entered."));
    // An empty definition has no such rules, so the label must vanish and not keep the text of the
    // previous search.
    w->ShowDefinition(SearchDefinition());
    QVERIFY(w->stWalkRules->isHidden());
}

void LocationsTest::emptyDoesNotMarkTheSearchChanged() {
    add(root + "/A");
    add(root + "/B");
    // The two adds have set the mark; clearing it shows that emptying does not set it again. With
    // the mark at 0, closing asks nothing.
    windows->search.set_changed(0);
    w->btnEmptyPaths->click();
    QCOMPARE(w->lvSearchPaths->topLevelItemCount(), 0);
    QVERIFY(shared_list(*windows).isEmpty());
    QCOMPARE(windows->changed(), 0);
    QVERIFY(w->close());
    QVERIFY(seam->messages.isEmpty());
}

void LocationsTest::browseFillsTheLocationOnOkOnly() {
    w->LocationEdit()->setText("typed");
    windows->folders->SetCurrentFolder(root + "/B");
    // Runs in place of the modal loop of the dialog: it presses the button a user would press and
    // hands back the result.
    seam->on_exec = [this](QDialog*) {
        windows->folders->btnCancel->click();
        return windows->folders->result();
    };
    w->btnBrowseDirs->click();
    QCOMPARE(w->LocationEdit()->text(), QString("typed"));
    // Neither typing into the box nor a cancelled dialog counts as a change.
    QCOMPARE(windows->changed(), 0);

    seam->on_exec = [this](QDialog*) {
        windows->folders->btnOk->click();
        return windows->folders->result();
    };
    w->btnBrowseDirs->click();
    QCOMPARE(w->LocationEdit()->text(), root + "/B");
    // Confirming the dialog marks the search changed, even before "Add".
    QCOMPARE(windows->changed(), 1);
    // Browse fills only the box; the folder becomes a location when it is added.
    QCOMPARE(w->lvSearchPaths->topLevelItemCount(), 0);
}

QTEST_MAIN(LocationsTest)
#include "locations_test.moc"
