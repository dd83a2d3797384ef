// SPDX-License-Identifier: MIT
// The narrowing filters in the window: their catalogue lines, their dialogs
// (which refuse a value and stay open), their lines after the fixed ones in
// the used-filters list, "DETECT all files" put first when no DETECT filter
// is in use, and their entries through save and open.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

#include "GUI/ExplainWindow.h"
#include "SeamRecorder.h"
#include "Windows.h"
#include "engine/DefinitionFilter.h"
#include "search/FilterCatalogue.h"
#include "search/NarrowingFilters.h"

namespace {

// Drives the main window and its dialogs through their own widgets and checks what the user sees
// against what is stored. A test installs an on_exec handler on the recorder, then clicks; the
// handler is given the dialog inside that click, fills it, presses OK and hands back the result
// the window acts on. The outcome is read back three ways: from the lines of the used-filters
// list, from a gathered SearchDefinition, and from files that are saved and opened again. Sizes,
// relative dates and depths are kept as text entries in the definition's extensions, beside its
// filter list.
constexpr const char* all_files = "DETECT all files";
constexpr const char* text_only = "DETECT text files only";
constexpr const char* by_date = "SELECT by date/time ...";
constexpr const char* by_size = "SELECT by size ...";
constexpr int size_row = filter_kind_count; // the first line after the fixed kinds

// Any handler for a dialog must be on the recorder before this is called, since the dialog is run
// inside the click. With no handler set the dialog counts as cancelled.
void add_row(MainWindow* w, int row) {
    click_row(w->lbConstraintsAvailable, row);
    w->btnAddConstraint->click();
}

// An absent entry becomes a text of its own, so a comparison fails with a readable value instead
// of reading an empty optional.
zstring size_entry(const SearchDefinition& d) {
    const std::optional<zstring> value = extension_value(d, extension_size);
    return value ? *value : zstring("(none)");
}

// Fills the size dialog and presses OK, as a user would.
std::function<int(QDialog*)> answer_size(bool low, const QString& least, int least_unit,
                                         bool high = false, const QString& most = QString(),
                                         int most_unit = 0) {
    // Captures by copy: the handler runs after answer_size has returned, when references to its
    // parameters would dangle.
    return [=](QDialog* dialog) {
        auto* size = qobject_cast<SizeDialog*>(dialog);
        // 9 is neither QDialog::Rejected (0) nor QDialog::Accepted (1), so a wrong dialog is not
        // taken for a cancel or an OK.
        if (!size)
            return 9;
        size->ckAtLeast->setChecked(low);
        size->edAtLeast->setText(least);
        size->cbAtLeastUnit->setCurrentIndex(least_unit);
        size->ckAtMost->setChecked(high);
        size->edAtMost->setText(most);
        size->cbAtMostUnit->setCurrentIndex(most_unit);
        // The result of an earlier run would otherwise remain. Once it is cleared, a 0 after the
        // click means that OK refused the input, and the handler then returns 9 in its place.
        size->setResult(0);
        size->btnOk->click();
        return size->result() == 0 ? 9 : size->result();
    };
}

// A search of one folder with the given filters.
SearchDefinition search_in(const QString& folder, std::initializer_list<FilterKind> kinds) {
    SearchDefinition d;
    FilterList used;
    // Writing at index count() makes the list one longer, so the entries stand in the order in
    // which the kinds were given.
    for (const FilterKind kind : kinds)
        used[used.count()] = filter_entry(kind);
    d.set_filters(used);
    LocationList locations;
    locations[0] = Location(status_include, zstring(QFile::encodeName(folder)));
    d.set_locations(locations);
    return d;
}

} // namespace

// QtTest runs the private slots as tests, apart from init and cleanup, which go round every test
// and every data row, and the slots ending in _data, which fill the table for the test of the same
// name. A new _data slot must keep that naming or its rows are not found.
class NarrowingFiltersTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void sizeLineComesAfterTheFixedOnesWithDetectFirst_data();
    void sizeLineComesAfterTheFixedOnesWithDetectFirst();
    void cancelAddsNothing();
    void sizeDialogRefusesAndStaysOpen_data();
    void sizeDialogRefusesAndStaysOpen();
    void sizeDialogShowsTheStoredRange_data();
    void sizeDialogShowsTheStoredRange();
    void removingTheLineRemovesTheEntry();
    void sizeSurvivesSaveNewAndOpen();
    void unreadableValueIsToldOnceAndKept();
    void explanationTellsTheSize();
    void explanationTellsTheRelativeDates();
    void relativeDatesCollectAndShow_data();
    void relativeDatesCollectAndShow();
    void relativeDatesRefuseAndStayOpen();
    void unreadableRelativeDateAndDepthAreKept();
    void depthBoxesWriteTheirEntries();
    void goldenFilesShowAndComeBack();

private:
    // The recorder is declared after the windows, so it is also destroyed before them if the
    // object goes away without cleanup.
    std::unique_ptr<Windows> windows;
    std::unique_ptr<SeamRecorder> seam;
};

// Fresh windows and a fresh recorder for each row: list lines, the changed state, the recorded
// messages and a leftover on_exec handler do not carry over from one row to the next.
void NarrowingFiltersTest::init() {
    windows = std::make_unique<Windows>();
    seam = std::make_unique<SeamRecorder>();
    windows->show();
}

// Takes things down in the reverse order of init, so the recorder goes while the windows still
// exist. QtTest calls this after a failed test too.
void NarrowingFiltersTest::cleanup() {
    seam.reset();
    windows.reset();
}

// The numbers are catalogue rows: 0 is all files, 1 text files only, 3 the date filter. In the
// first row the DETECT line goes directly before the size line, behind the date line already
// there, and scan is false; in the last row the same start ends with scan true once text files
// only has replaced all files.
void NarrowingFiltersTest::sizeLineComesAfterTheFixedOnesWithDetectFirst_data() {
    QTest::addColumn<QList<int>>("before"); // catalogue rows added before the size line
    QTest::addColumn<QList<int>>("after");  // and after it
    QTest::addColumn<QStringList>("used");
    QTest::addColumn<bool>("scan");
    QTest::newRow("no DETECT filter: all files comes first")
        << QList<int>{3} << QList<int>{} << QStringList{by_date, all_files, by_size} << false;
    QTest::newRow("text files only stays")
        << QList<int>{1} << QList<int>{} << QStringList{text_only, by_size} << true;
    QTest::newRow("a fixed filter added later goes before it")
        << QList<int>{0} << QList<int>{3} << QStringList{all_files, by_date, by_size} << true;
    QTest::newRow("text files only later takes all files' place")
        << QList<int>{3} << QList<int>{1} << QStringList{by_date, text_only, by_size} << true;
}

void NarrowingFiltersTest::sizeLineComesAfterTheFixedOnesWithDetectFirst() {
    QFETCH(QList<int>, before);
    QFETCH(QList<int>, after);
    QFETCH(QStringList, used);
    QFETCH(bool, scan);
    MainWindow* w = windows->main.get();
    // A new window already lists all files. Without clearing it, the row that starts with no
    // DETECT filter could not be tested.
    w->lbConstraintsUsed->clear();
    for (int row : before)
        add_row(w, row);
    // Set before the size line is added. Unit 1 is 1024 bytes, so 10 units are stored as 10240,
    // and the unticked upper side leaves nothing after the dash: "10240-".
    seam->on_exec = answer_size(true, "10", 1);
    add_row(w, size_row);
    for (int row : after)
        add_row(w, row);
    QCOMPARE(lines(w->lbConstraintsUsed), used);
    // Just the size line opened a dialog. The date line is added without one, with its settings as
    // they stand.
    QCOMPARE(seam->modal_runs.size(), 1);
    SearchDefinition d;
    w->GatherDefinition(d);
    QCOMPARE(QString(size_entry(d).c_str()), QString("10240-"));
    // The stored filter list keeps the fixed kinds only.
    QCOMPARE(d.filters().count(), static_cast<unsigned>(used.size() - 1));
    // The size line is held as an extension entry, so what remains in the filter list must
    // translate to a known kind.
    for (unsigned i = 0; i < d.filters().count(); ++i)
        QVERIFY(filter_kind(d.filters()[i]) != FilterKind::no_kind);
    QCOMPARE(d.scan_enabled(), scan);
    // A state and not a count: two or more lines were added and the value is still 1.
    QCOMPARE(windows->changed(), 1);
    zstring message;
    // No location was given, so a complaint about that is acceptable. Any other message would mean
    // the combination of filter lines itself was turned down.
    QVERIFY(w->MakeSearchFilter(message) || message == "No search directories selected.");
}

void NarrowingFiltersTest::cancelAddsNothing() {
    MainWindow* w = windows->main.get();
    w->lbConstraintsUsed->clear();
    add_row(w, 3);
    // Adding the date line marked the search as changed. Reset it here, so that a nonzero value
    // below could come only from the cancelled dialog.
    windows->search.set_changed(0);
    add_row(w, size_row); // the recorder cancels every dialog
    // There is no DETECT filter in use at this point, yet all files was not put in either: that
    // line arrives together with an accepted size, not when the dialog opens.
    QCOMPARE(lines(w->lbConstraintsUsed), QStringList({by_date}));
    QVERIFY(!uses_extension(windows->current(), extension_size));
    QCOMPARE(windows->changed(), 0);
    // Adding it again when it is in use selects its line, no second one.
    seam->on_exec = answer_size(true, "1", 0);
    add_row(w, size_row);
    // The handler is still set, so the second click would be answered with OK if it opened the
    // dialog. Either way the list must keep three lines, with the size line at index 2 selected.
    add_row(w, size_row);
    QCOMPARE(lines(w->lbConstraintsUsed), QStringList({by_date, all_files, by_size}));
    QCOMPARE(w->lbConstraintsUsed->currentRow(), 2);
}

// The unit columns are indexes into the dialog's unit boxes. As the expected values show, 0 is
// bytes, 1 is 1024 bytes, 4 is 1000 bytes and 6 is 1000000000 bytes.
void NarrowingFiltersTest::sizeDialogRefusesAndStaysOpen_data() {
    QTest::addColumn<bool>("low");
    QTest::addColumn<QString>("least");
    QTest::addColumn<int>("least_unit");
    QTest::addColumn<bool>("high");
    QTest::addColumn<QString>("most");
    QTest::addColumn<int>("most_unit");
    QTest::addColumn<QString>("message"); // empty: taken
    QTest::addColumn<QString>("stored");
    // The "1" in the field does not count while its box is unticked, so this is the case of no
    // limit at all.
    QTest::newRow("neither side") << false << "1" << 0 << false << "" << 0
                                  << "Please choose \"At least\", \"At most\" or both."
                                  << "";
    QTest::newRow("not a number") << true << "ten" << 0 << false << "" << 0
                                  << "\"ten\" is not a size. Please type a number."
                                  << "";
    QTest::newRow("negative") << true << "-1" << 0 << false << "" << 0
                              << "\"-1\" is not a size. Please type a number."
                              << "";
    // Unit 3 is 1024 to the power of 3, so this is about 1.07e20 bytes, more than a 64-bit integer
    // holds. The product has to be refused, not wrapped round to a small number.
    QTest::newRow("beyond any file") << false << "" << 0 << true << "99999999999" << 3
                                     << "\"99999999999\" is not a size. Please type a number."
                                     << "";
    // 2 times 1000 is 2000, one more than the upper limit of 1999. Both sides are readable by
    // themselves; the refusal comes from comparing them in bytes, after the units are applied.
    QTest::newRow("no size fits") << true << "2" << 4 << true << "1999" << 0
                                  << "No file can be at least 2,000 and at most 1,999 bytes."
                                  << "";
    // Both limits are inclusive, so equal ones leave exactly one size: 1 times 1000 on one side
    // and 1000 times 1 on the other.
    QTest::newRow("one size exactly") << true << "1" << 4 << true << "1000" << 0 << ""
                                      << "1000-1000";
    // 1.5 times 1024 is 1536. The number typed may have a fraction, while the stored value is in
    // whole bytes.
    QTest::newRow("a fraction of a unit") << true << "1.5" << 1 << false << "" << 0 << ""
                                          << "1536-";
    // The text of an unticked side is not read, so "junk" causes no message. 3 times 1000000000
    // also lies above the largest signed 32-bit number.
    QTest::newRow("at most, decimal unit") << false << "junk" << 0 << true << "3" << 6 << ""
                                           << "-3000000000";
}

void NarrowingFiltersTest::sizeDialogRefusesAndStaysOpen() {
    QFETCH(bool, low);
    QFETCH(QString, least);
    QFETCH(int, least_unit);
    QFETCH(bool, high);
    QFETCH(QString, most);
    QFETCH(int, most_unit);
    QFETCH(QString, message);
    QFETCH(QString, stored);
    // The expected message has "2,000" with a comma, which depends on the default locale. The
    // setting holds for the whole process, so it also stays in force for the tests that run later.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    MainWindow* w = windows->main.get();
    seam->on_exec = answer_size(low, least, least_unit, high, most, most_unit);
    add_row(w, size_row);
    if (message.isEmpty()) {
        QVERIFY(seam->messages.isEmpty());
        QCOMPARE(QString(size_entry(windows->current()).c_str()), stored);
        QCOMPARE(lines(w->lbConstraintsUsed).last(), QString(by_size));
    } else {
        // Refused: the message, and the dialog was not closed by OK.
        QCOMPARE(seam->messages.size(), 1);
        QCOMPARE(seam->messages[0].text, message);
        QCOMPARE(seam->messages[0].icon, QMessageBox::Critical);
        // The handler returned 9 here, as OK left the result at 0. The window must take that as
        // not accepted and add neither the entry nor the line.
        QVERIFY(!uses_extension(windows->current(), extension_size));
        QVERIFY(!lines(w->lbConstraintsUsed).contains(by_size));
    }
}

// Apply has to pick a unit for a plain byte count. 3221225472 is 3 times 1024 to the power of 3
// and so reads 3 GiB, 5000000 reads 5 MB, and 1001 divides by no unit and stays in bytes. For an
// unticked side the number and unit columns are left empty and are not compared.
void NarrowingFiltersTest::sizeDialogShowsTheStoredRange_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("low");
    QTest::addColumn<QString>("least");
    QTest::addColumn<QString>("least_unit");
    QTest::addColumn<bool>("high");
    QTest::addColumn<QString>("most");
    QTest::addColumn<QString>("most_unit");
    QTest::newRow("binary units") << "1048576-3221225472" << true << "1"
                                  << "MiB" << true << "3"
                                  << "GiB";
    QTest::newRow("decimal unit, no upper side") << "5000000-" << true << "5"
                                                 << "MB" << false << ""
                                                 << "";
    QTest::newRow("bytes that fit no unit") << "-1001" << false << ""
                                            << "" << true << "1001"
                                            << "bytes";
    // Zero divides evenly by every unit, so it needs a case of its own: it is shown in bytes. It
    // also shows that a lower limit of 0 is kept as a limit and not dropped.
    QTest::newRow("zero") << "0-" << true << "0"
                          << "bytes" << false << ""
                          << "";
}

void NarrowingFiltersTest::sizeDialogShowsTheStoredRange() {
    QFETCH(QString, value);
    QFETCH(bool, low);
    QFETCH(QString, least);
    QFETCH(QString, least_unit);
    QFETCH(bool, high);
    QFETCH(QString, most);
    QFETCH(QString, most_unit);
    SizeDialog* f = windows->size;
    SearchDefinition d;
    set_extension_value(d, extension_size, zstring(value.toLatin1().constData()));
    f->Apply(d);
    QCOMPARE(f->ckAtLeast->isChecked(), low);
    if (low) {
        QCOMPARE(f->edAtLeast->text(), least);
        QCOMPARE(f->cbAtLeastUnit->currentText(), least_unit);
    }
    QCOMPARE(f->ckAtMost->isChecked(), high);
    if (high) {
        QCOMPARE(f->edAtMost->text(), most);
        QCOMPARE(f->cbAtMostUnit->currentText(), most_unit);
    }
    // And back: the same value.
    SearchDefinition back;
    // Collects into an empty definition, so the value can have come only from the dialog's
    // controls.
    f->Collect(back);
    QCOMPARE(QString(size_entry(back).c_str()), value);
}

void NarrowingFiltersTest::removingTheLineRemovesTheEntry() {
    MainWindow* w = windows->main.get();
    seam->on_exec = answer_size(true, "7", 0);
    add_row(w, size_row);
    QVERIFY(uses_extension(windows->current(), extension_size));
    // Modify opens the dialog again and takes the new value.
    click_row(w->lbConstraintsUsed, w->lbConstraintsUsed->count() - 1);
    QVERIFY(w->btnEditAttributes->isEnabled());
    // The earlier handler would type 7 again. It has to be replaced before Modify is clicked,
    // because the dialog runs inside that click.
    seam->on_exec = answer_size(true, "8", 0);
    w->btnEditAttributes->click();
    QCOMPARE(QString(size_entry(windows->current()).c_str()), QString("8-"));
    // No new click on the list: the size line must still be the selected one after Modify for
    // Remove to act on it.
    w->btnDeleteConstraint->click();
    QVERIFY(!lines(w->lbConstraintsUsed).contains(by_size));
    QVERIFY(!uses_extension(windows->current(), extension_size));
}

void NarrowingFiltersTest::sizeSurvivesSaveNewAndOpen() {
    MainWindow* w = windows->main.get();
    // 2 times 1048576 is 2097152 and 3 times 1073741824 is 3221225472, the two ends expected after
    // the file is opened again.
    seam->on_exec = answer_size(true, "2", 2, true, "3", 3);
    add_row(w, size_row);
    const QString path = windows->config.filePath("size.sea");
    w->SaveSearchFile(zstring(QFile::encodeName(path).constData()));
    // Saving resets the changed state.
    QCOMPARE(windows->changed(), 0);
    w->aFileNew->trigger();
    QCOMPARE(lines(w->lbConstraintsUsed), QStringList({all_files}));
    QVERIFY(!uses_extension(windows->current(), extension_size));
    // Unticked by hand, so that the tick found after opening comes from the file and is not left
    // over from the first dialog.
    windows->size->ckAtMost->setChecked(false);
    QVERIFY(w->OpenSearchFile(zstring(QFile::encodeName(path).constData())));
    QCOMPARE(lines(w->lbConstraintsUsed), QStringList({all_files, by_size}));
    QCOMPARE(QString(size_entry(windows->current()).c_str()), QString("2097152-3221225472"));
    QVERIFY(windows->size->ckAtMost->isChecked());
    QCOMPARE(windows->size->cbAtMostUnit->currentText(), QString("GiB"));
    QVERIFY(seam->messages.isEmpty());
}

void NarrowingFiltersTest::unreadableValueIsToldOnceAndKept() {
    MainWindow* w = windows->main.get();
    SearchDefinition d;
    FilterList used;
    used[0] = filter_entry(FilterKind::all_files);
    d.set_filters(used);
    ExtensionList entries;
    // The suffix Q is no known unit, so the value cannot be read, though its key is known. The
    // second entry has a key the window does not know; that one is kept without a word.
    entries[0] = "size=10Q-";
    entries[1] = "later-key=kept";
    d.set_extensions(entries);
    const QString path = windows->config.filePath("later.sea");
    QVERIFY(d.save(zstring(QFile::encodeName(path).constData())));
    QVERIFY(w->OpenSearchFile(zstring(QFile::encodeName(path).constData())));
    QCOMPARE(seam->messages.size(), 1);
    QVERIFY(seam->messages[0].text.contains("size=10Q-"));
    QVERIFY(!seam->messages[0].text.contains("later-key"));
    // The size line is shown even though its value could not be read, so the user can see that the
    // entry is there and can edit or remove it.
    QCOMPARE(lines(w->lbConstraintsUsed), QStringList({all_files, by_size}));
    const QString again = windows->config.filePath("again.sea");
    w->SaveSearchFile(zstring(QFile::encodeName(again).constData()));
    // The window writes its own date and attributes; the extension section
    // comes back as it was read.
    QFile b(again);
    QVERIFY(b.open(QIODevice::ReadOnly));
    // After the tag QXT1 comes the number of entries, 2, then each entry behind its length:
    // "size=10Q-" has 9 characters and "later-key=kept" has 14. Changing an entry above means
    // changing its length here as well.
    QVERIFY(b.readAll().endsWith("QXT12 9 size=10Q-14 later-key=kept"));
    QCOMPARE(seam->messages.size(), 1);
}

void NarrowingFiltersTest::explanationTellsTheSize() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString file = windows->config.filePath("five.txt");
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("12345");
    // Closed before the file is explained, so that all 5 bytes are on disk and not in the QFile
    // buffer.
    f.close();
    SearchDefinition d = search_in(windows->config.path(), {FilterKind::all_files});
    // The file has 5 bytes. "5-" and "1-5" both take it, so either limit includes its own value,
    // while "-4" misses by one byte. The third row also checks the singular "1 byte".
    const struct {
        const char* value;
        int verdict;
        const char* line;
    } rows[] = {
        {"5-", 1, "+ SELECT by size ...: 5 bytes, which is at least 5 bytes"},
        {"-4", 0, "- SELECT by size ...: 5 bytes, which is not at most 4 bytes"},
        {"1-5", 1, "+ SELECT by size ...: 5 bytes, which is at least 1 byte and at most 5 bytes"},
    };
    for (const auto& row : rows) {
        // Replaces the value of the round before, since the same definition is used for every row.
        set_extension_value(d, extension_size, zstring(row.value));
        const Explanation e = ExplainFile(d, QFile::encodeName(file));
        QCOMPARE(e.verdict, row.verdict);
        QVERIFY2(e.lines.contains(row.line), qPrintable(e.lines.join('\n')));
    }
}

void NarrowingFiltersTest::explanationTellsTheRelativeDates() {
    const QString file = windows->config.filePath("aged.txt");
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    const SearchDefinition d =
        search_in(windows->config.path(), {FilterKind::all_files, FilterKind::date});
    constexpr qint64 two_days = 2 * 86400;
    constexpr qint64 hour = 3600; // far from the edge: the clock moves on while the test runs
    // The limit is 172800 seconds. An age of 169200 lies inside it and one of 176400 outside, and
    // the two keys must give opposite verdicts for the same age.
    const struct {
        const char* key;
        qint64 age;
        int verdict;
        const char* said;
    } rows[] = {
        {extension_changed_within, two_days - hour, 1, "which is within the last 2 days"},
        {extension_changed_within, two_days + hour, 0, "which is not within the last 2 days"},
        {extension_changed_before, two_days + hour, 1, "which is more than 2 days ago"},
        {extension_changed_before, two_days - hour, 0, "which is not more than 2 days ago"},
    };
    for (const auto& row : rows) {
        // setFileTime needs an open file. It is set anew in every round, because the age is
        // counted back from the current time.
        QFile aged(file);
        QVERIFY(aged.open(QIODevice::ReadWrite));
        QVERIFY(aged.setFileTime(QDateTime::currentDateTime().addSecs(-row.age),
                                 QFileDevice::FileModificationTime));
        aged.close();
        // A fresh copy for each round. The rows use two different keys, and a changed-within left
        // over from an earlier row would reject the older file in the third row.
        SearchDefinition asked = d;
        set_extension_value(asked, row.key, zstring("172800"));
        const Explanation e = ExplainFile(asked, QFile::encodeName(file));
        QCOMPARE(e.verdict, row.verdict);
        const QString prefix = row.verdict ? "+ " : "- ";
        // The middle of the line holds the file's own time, which differs from run to run, so just
        // its beginning and its end are compared.
        bool told = false;
        for (const QString& line : e.lines)
            told = told || (line.startsWith(prefix + "SELECT by date/time ...: modified ") &&
                            line.endsWith(row.said));
        QVERIFY2(told, qPrintable(e.lines.join('\n')));
        // The date filter's own moment is not ticked: it says so, not "any time".
        if (row.verdict)
            QVERIFY2(e.lines.contains("+ SELECT by date/time ...: no moment is ticked"),
                     qPrintable(e.lines.join('\n')));
        // A relative date that rejects is the date filter's decision: the
        // filter is not "not tried" a line later.
        QVERIFY2(!e.lines.contains(
                     "  SELECT by date/time ...: not tried, the verdict was settled before it"),
                 qPrintable(e.lines.join('\n')));
    }
}

namespace {

// What the date dialog is given: the moment ticked or not, and each relative
// part as ticked, count and unit (0 seconds ... 4 weeks).
struct DateAnswer {
    // Unit indexes run from 0 for seconds through minutes, hours and days to 4 for weeks. The
    // defaults thus stand for 1 day on either side, which the tables below rely on when they leave
    // count or unit out.
    bool moment = false;
    bool within = false;
    int within_count = 1;
    int within_unit = 3;
    bool before = false;
    int before_count = 1;
    int before_unit = 3;
};

// Sets the unticked parts as well, so nothing from an earlier answer stays in the dialog. ckBefore
// is ticked throughout but takes effect with the moment only: then the rule is date_before,
// otherwise date_none.
void fill_date_dialog(DateTimeDialog* f, const DateAnswer& a) {
    f->ckMoment->setChecked(a.moment);
    f->ckBefore->setChecked(true);
    f->ckChangedWithin->setChecked(a.within);
    f->spChangedWithin->setValue(a.within_count);
    f->cbChangedWithinUnit->setCurrentIndex(a.within_unit);
    f->ckChangedBefore->setChecked(a.before);
    f->spChangedBefore->setValue(a.before_count);
    f->cbChangedBeforeUnit->setCurrentIndex(a.before_unit);
}

// "-" stands for an entry that is absent, and the tables use the same sign in their expected
// columns.
QString stored_text(const SearchDefinition& d, const char* key) {
    const std::optional<zstring> v = extension_value(d, key);
    return v ? QString::fromLatin1(v->c_str(), static_cast<int>(v->length())) : QString("-");
}

// within and before are the stored texts, in seconds; rule is the date rule expected in the
// definition, and line is the text in the used-filters list.
struct RelativeRow {
    const char* name;
    DateAnswer answer;
    const char* within;
    const char* before;
    int32_t rule;
    const char* line;
};
// Only seconds are stored, so the unit must be found again on opening. 90 minutes become 5400,
// which is not a whole number of hours and so returns as 90 minutes. A row written as 24 hours
// would come back as 1 day and fail the checks on count and unit.
const RelativeRow relative_rows[] = {
    {"in the last 2 days",
     {.within = true, .within_count = 2},
     "172800",
     "-",
     date_none,
     "SELECT by date/time ... (changed in the last 2 days)"},
    {"more than 1 week ago",
     {.before = true, .before_unit = 4},
     "-",
     "604800",
     date_none,
     "SELECT by date/time ... (changed more than 1 week ago)"},
    {"a range",
     {.within = true,
      .within_count = 3,
      .within_unit = 2,
      .before = true,
      .before_count = 90,
      .before_unit = 1},
     "10800",
     "5400",
     date_none,
     "SELECT by date/time ... (changed in the last 3 hours and more than 90 minutes ago)"},
    {"the moment as well",
     {.moment = true, .within = true, .within_count = 45, .within_unit = 0},
     "45",
     "-",
     date_before,
     "SELECT by date/time ... (changed in the last 45 seconds)"},
    {"the moment alone", {.moment = true}, "-", "-", date_before, by_date},
};

} // namespace

// The rows carry an index into the table, so the struct need not be registered as a Qt metatype.
void NarrowingFiltersTest::relativeDatesCollectAndShow_data() {
    QTest::addColumn<int>("row_index");
    for (int i = 0; i < static_cast<int>(std::size(relative_rows)); ++i)
        QTest::newRow(relative_rows[i].name) << i;
}

void NarrowingFiltersTest::relativeDatesCollectAndShow() {
    QFETCH(int, row_index);
    const RelativeRow& row = relative_rows[row_index];
    MainWindow* w = windows->main.get();
    DateTimeDialog* f = windows->date_time;
    w->aFileNew->trigger();
    w->lbConstraintsUsed->clear();
    add_row(w, 0);
    add_row(w, 3);
    // Captures by reference, which holds because the handler runs inside the click below, while
    // row and f are still in scope. The result is cleared first for the same reason as in
    // answer_size.
    seam->on_exec = [&](QDialog*) {
        fill_date_dialog(f, row.answer);
        f->setResult(0);
        f->btnOk->click();
        return f->result();
    };
    click_row(w->lbConstraintsUsed, 1);
    w->btnEditAttributes->click();
    QVERIFY(seam->messages.isEmpty());
    QCOMPARE(lines(w->lbConstraintsUsed), QStringList({all_files, row.line}));
    SearchDefinition d;
    w->GatherDefinition(d);
    QCOMPARE(stored_text(d, extension_changed_within), QString(row.within));
    QCOMPARE(stored_text(d, extension_changed_before), QString(row.before));
    // Without the moment the rule takes every file: a reader that knows
    // nothing of the relative entries finds more, never less.
    QCOMPARE(d.date_rule(), row.rule);
    QVERIFY(d.has_filter_kind(FilterKind::date));
    // Through save, a new search that clears the dialog, and open.
    const QString path = windows->config.filePath("recent.sea");
    w->SaveSearchFile(zstring(QFile::encodeName(path).constData()));
    w->aFileNew->trigger();
    // Puts other settings into the dialog: the moment ticked, both counts at 7 and both relative
    // parts unticked. Opening the file must overwrite them all, including the moment where the row
    // has none.
    fill_date_dialog(f, {.moment = true, .within_count = 7, .before_count = 7});
    QVERIFY(w->OpenSearchFile(zstring(QFile::encodeName(path).constData())));
    QCOMPARE(lines(w->lbConstraintsUsed), QStringList({all_files, row.line}));
    QCOMPARE(f->ckMoment->isChecked(), row.rule != date_none);
    QCOMPARE(f->ckChangedWithin->isChecked(), row.answer.within);
    QCOMPARE(f->ckChangedBefore->isChecked(), row.answer.before);
    // Count and unit are compared for a ticked part only, since the file holds nothing for the
    // other.
    if (row.answer.within)
        QCOMPARE(f->spChangedWithin->value(), row.answer.within_count);
    if (row.answer.before)
        QCOMPARE(f->cbChangedBeforeUnit->currentIndex(), row.answer.before_unit);
    SearchDefinition again;
    w->GatherDefinition(again);
    // Count and order of the entries must match as well as their text, as they are compared index
    // by index.
    QCOMPARE(again.extensions().count(), d.extensions().count());
    for (unsigned i = 0; i < d.extensions().count(); ++i)
        QVERIFY(again.extensions()[i] == d.extensions()[i]);
    QCOMPARE(again.date_rule(), row.rule);
    QCOMPARE(windows->changed(), 0);
    QVERIFY(seam->messages.isEmpty());
    // Taking the date filter off takes its relative entries with it.
    click_row(w->lbConstraintsUsed, 1);
    w->btnDeleteConstraint->click();
    SearchDefinition gone;
    w->GatherDefinition(gone);
    QVERIFY(!uses_extension(gone, extension_changed_within));
    QVERIFY(!uses_extension(gone, extension_changed_before));
}

void NarrowingFiltersTest::relativeDatesRefuseAndStayOpen() {
    // A file must be at most the first length old and at least the second, so the pair is refused
    // when the second is longer. 86400 against 172800 and 86399 against 86400 leave no age at all;
    // 86400 against 86400 leaves one second, and 86400 against 86399 leaves two.
    const struct {
        const char* name;
        DateAnswer answer;
        const char* message; // empty: taken
    } rows[] = {
        {"nothing ticked",
         {},
         "Please tick \"At a moment\", \"Changed in the last\" or "
         "\"Changed more than\"."},
        {"in the last day but more than two days ago",
         {.within = true, .before = true, .before_count = 2},
         "No file can be changed in the last 1 day and more than 2 days ago."},
        {"one second short",
         {.within = true, .within_count = 86399, .within_unit = 0, .before = true},
         "No file can be changed in the last 86399 seconds and more than 1 day ago."},
        {"the same length both ways: the files of that second",
         {.within = true, .before = true},
         ""},
        {"in the last day and more than a day ago, less one second",
         {.within = true, .before = true, .before_count = 86399, .before_unit = 0},
         ""},
    };
    DateTimeDialog* f = windows->date_time;
    for (const auto& row : rows) {
        // Cleared for each row, so the count of 1 below refers to this row's message alone.
        seam->messages.clear();
        fill_date_dialog(f, row.answer);
        // The dialog is clicked directly here, with no run around it. An accepted row leaves 1 as
        // the result, which would make a refusal in a later row look accepted.
        f->setResult(0);
        f->btnOk->click();
        if (*row.message == 0) {
            QVERIFY2(seam->messages.isEmpty(), row.name);
            QCOMPARE(f->result(), 1);
            continue;
        }
        QVERIFY2(f->result() == 0, row.name);
        QCOMPARE(seam->messages.size(), 1);
        QCOMPARE(seam->messages[0].text, QString(row.message));
        QCOMPARE(seam->messages[0].icon, QMessageBox::Critical);
    }
}

void NarrowingFiltersTest::unreadableRelativeDateAndDepthAreKept() {
    MainWindow* w = windows->main.get();
    SearchDefinition d;
    FilterList used;
    used[0] = filter_entry(FilterKind::all_files);
    used[1] = filter_entry(FilterKind::date);
    d.set_filters(used);
    // Two values that cannot be read and one that can. The two must be told in a single message,
    // and the readable one must still take effect.
    ExtensionList entries;
    entries[0] = "changed-within=2 fortnights";
    entries[1] = "max-depth=ten";
    entries[2] = "changed-before=60";
    d.set_extensions(entries);
    const QString path = windows->config.filePath("later.sea");
    QVERIFY(d.save(zstring(QFile::encodeName(path).constData())));
    QVERIFY(w->OpenSearchFile(zstring(QFile::encodeName(path).constData())));
    QCOMPARE(seam->messages.size(), 1);
    QVERIFY(seam->messages[0].text.contains("changed-within=2 fortnights"));
    QVERIFY(seam->messages[0].text.contains("max-depth=ten"));
    QVERIFY(!seam->messages[0].text.contains("changed-before"));
    // The box has no way to show "ten", so it stands at 0, the same as no limit. The checks
    // further down make sure this 0 is not written over the stored text.
    QCOMPARE(w->spMaxDepth->value(), 0);
    QVERIFY(windows->date_time->ckChangedWithin->isChecked());
    // The part that cannot be read is ticked in the dialog but left out of the line; 60 seconds
    // are told as 1 minute.
    QCOMPARE(lines(w->lbConstraintsUsed),
             QStringList({all_files, "SELECT by date/time ... (changed more than 1 minute ago)"}));
    // Changing the other box or the other relative part leaves each
    // unreadable value as it was.
    w->spMinDepth->setValue(2);
    DateTimeDialog* f = windows->date_time;
    seam->on_exec = [&](QDialog*) {
        // The unit is still minutes from the stored 60 seconds, so 2 gives the 120 expected below.
        f->spChangedBefore->setValue(2);
        f->setResult(0);
        f->btnOk->click();
        return f->result();
    };
    click_row(w->lbConstraintsUsed, 1);
    w->btnEditAttributes->click();
    SearchDefinition again;
    w->GatherDefinition(again);
    QCOMPARE(stored_text(again, extension_changed_within), QString("2 fortnights"));
    QCOMPARE(stored_text(again, extension_max_depth), QString("ten"));
    QCOMPARE(stored_text(again, extension_min_depth), QString("2"));
    QCOMPARE(stored_text(again, extension_changed_before), QString("120"));
    QCOMPARE(seam->messages.size(), 1);
    // Unticked by the user, it goes.
    seam->on_exec = [&](QDialog*) {
        f->ckChangedWithin->setChecked(false);
        f->setResult(0);
        f->btnOk->click();
        return f->result();
    };
    w->btnEditAttributes->click();
    // The definition is used again on purpose: it still holds the unreadable entry from the
    // gathering before, so GatherDefinition has to clear it and not merely leave it out.
    w->GatherDefinition(again);
    QVERIFY(!uses_extension(again, extension_changed_within));
}

void NarrowingFiltersTest::depthBoxesWriteTheirEntries() {
    MainWindow* w = windows->main.get();
    windows->search.set_changed(0);
    // A box at 0 means no limit and must leave no entry, shown here as "-". Each row has to differ
    // from the one before in at least one box, or the changed state checked below would stay 0.
    const struct {
        const char* name;
        int max;
        int min;
        const char* stored_max;
        const char* stored_min;
    } rows[] = {
        {"at most 3", 3, 0, "3", "-"},
        {"exactly the third level", 3, 3, "3", "3"},
        {"at least 7", 0, 7, "-", "7"},
        {"the location's own files", 1, 1, "1", "1"},
    };
    for (const auto& row : rows) {
        w->spMaxDepth->setValue(row.max);
        w->spMinDepth->setValue(row.min);
        QCOMPARE(stored_text(windows->current(), extension_max_depth), QString(row.stored_max));
        QCOMPARE(stored_text(windows->current(), extension_min_depth), QString(row.stored_min));
        // This works in every round because opening the file at the end of the round before sets
        // the state back to 0.
        QCOMPARE(windows->changed(), 1);
        const QString path = windows->config.filePath("depth.sea");
        w->SaveSearchFile(zstring(QFile::encodeName(path).constData()));
        w->aFileNew->trigger();
        // A new search must reset both boxes, which also makes sure that the values checked after
        // opening come from the file.
        QCOMPARE(w->spMaxDepth->value(), 0);
        QCOMPARE(w->spMinDepth->value(), 0);
        QCOMPARE(w->spMaxDepth->text(), QString("no limit"));
        QVERIFY(w->OpenSearchFile(zstring(QFile::encodeName(path).constData())));
        QVERIFY2(w->spMaxDepth->value() == row.max, row.name);
        QCOMPARE(w->spMinDepth->value(), row.min);
        QCOMPARE(windows->changed(), 0);
    }
    // A range no file lies in is refused when the search starts.
    w->AddLocation(Location(status_include, zstring(QFile::encodeName(windows->config.path()))));
    w->spMaxDepth->setValue(2);
    w->spMinDepth->setValue(3);
    // The boxes themselves accept a minimum above the maximum; the single message comes from
    // starting the search, which returns 0.
    QCOMPARE(w->StartSearch(), 0);
    QCOMPARE(seam->messages.size(), 1);
    QCOMPARE(seam->messages[0].text, QString("No file lies at least 3 and at most 2 levels deep."));
}

// The golden search files of every narrowing filter, as the window shows
// them; saved by the window their extension section comes back
// byte for byte (the window writes its own date and attributes before it).
void NarrowingFiltersTest::goldenFilesShowAndComeBack() {
    // Zero in the depth columns means the file has no such entry. The narrowing line comes last
    // here for size and file type, while relative dates are part of the date line and depths have
    // no line at all.
    const struct {
        const char* file;
        QStringList used;
        int max_depth;
        int min_depth;
    } rows[] = {
        {"search_recent.sea",
         {all_files,
          "SELECT by date/time ... (changed in the last 2 weeks and more than 1 day ago)",
          "SELECT by contents ..."},
         0,
         0},
        {"search_depth.sea", {all_files, "SELECT by contents ..."}, 3, 2},
        {"search_size.sea", {all_files, "SELECT by contents ...", by_size}, 0, 0},
        {"search_file_type.sea",
         {all_files, "SELECT by contents ...", "SELECT by file type ..."},
         0,
         0},
    };
    MainWindow* w = windows->main.get();
    for (const auto& row : rows) {
        // Read from the source tree, so the test does not depend on the directory it is started
        // in.
        const QString golden = QStringLiteral(QUINDLE_SOURCE_DIR "/tests/data/") + row.file;
        QVERIFY(w->OpenSearchFile(zstring(QFile::encodeName(golden).constData())));
        // Messages are not cleared between rows, so this covers the saving in the round before as
        // well.
        QVERIFY2(seam->messages.isEmpty(), row.file);
        QCOMPARE(lines(w->lbConstraintsUsed), row.used);
        QCOMPARE(w->spMaxDepth->value(), row.max_depth);
        QCOMPARE(w->spMinDepth->value(), row.min_depth);
        const QString saved = windows->config.filePath("saved.sea");
        w->SaveSearchFile(zstring(QFile::encodeName(saved).constData()));
        QFile a(golden);
        QFile b(saved);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        const QByteArray original = a.readAll();
        // The section runs from its tag to the end of the file. The last occurrence is taken so
        // that the same four characters earlier in the file would not move the start.
        const QByteArray section = original.mid(original.lastIndexOf("QXT1"));
        QVERIFY2(b.readAll().endsWith(section), row.file);
    }
}

// Supplies main with a QApplication, which the widgets need. As the class with Q_OBJECT is
// declared in a .cpp file, its moc output has to be included below it, where the class is already
// known.
QTEST_MAIN(NarrowingFiltersTest)
#include "narrowing_filters_test.moc"
