// SPDX-License-Identifier: MIT
// The attribute, date/time and special-items dialogs: their buttons, and how
// they put a criterion into a definition and take it back.
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QtTest>

#include "GUI/DateTimePickers.h"
#include "SeamRecorder.h"
#include "Windows.h"
#include "search/FilterCatalogue.h"

namespace {

// Returns what Collect writes into its out parameter, so a test can compare it in a single
// expression. It asks the dialog at the moment of the call, and so also works after the dialog was
// closed by OK or Cancel.
FileAttributes collected(const AttributesDialog* dialog) {
    FileAttributes a;
    dialog->Collect(a);
    return a;
}

// Writes each mask as its pattern plus a sign: "-" for status_exclude, "+" for any other status.
// NameMask(status_include, "a*") becomes "a*+". The list order is kept, so comparing two results
// checks pattern, status and order of evaluation together.
QStringList mask_texts(const MaskList& masks) {
    QStringList out;
    for (unsigned i = 0; i < masks.count(); ++i)
        out << QString::fromUtf8(masks[i].pattern().c_str()) +
                   (masks[i].status() == status_exclude ? "-" : "+");
    return out;
}

// The masks a new dialog starts with, in list order and all excluding. There are ten, so the first
// mask a test adds stands at index 10; the row and count checks rely on that. Tests append to a
// copy, QStringList(built_in), never to this list.
const QStringList built_in = {"*.EXE-", "*.DLL-", "*.COM-", "*.BIN-", "*.OBJ-",
                              "*.ZIP-", "*.JPG-", "*.MP3-", "*.GIF-", "*.BMP-"};

} // namespace

// QtTest calls each private slot as a test, except init, cleanup and the slots ending in _data. A
// _data slot runs once, before init is called for its first row, so it must not use windows or
// seam; it can only describe rows as plain values.
class FilterDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void attributeChoicesCollect_data();
    void attributeChoicesCollect();
    void attributesApplyAndCancelKeepsChanges();
    void dateCollectTakesTheRuleOnlyWithTheDateFilter();
    void dateApply();
    void pickersReadAndShow();
    void specialItemsStartWithTheBuiltInMasks();
    void addItem_data();
    void addItem();
    void rowsStayLinkedToTheirMasks();
    void restoreOriginalAndLastUsed();
    void onlyMatchingKeepsARejectAllMaskLast();

private:
    std::unique_ptr<Windows> windows;
    std::unique_ptr<SeamRecorder> seam;
};

// Runs before every test and before every data row, so no row sees the clicks of the one before
// it.
void FilterDialogsTest::init() {
    windows = std::make_unique<Windows>();
    seam = std::make_unique<SeamRecorder>();
    windows->show();
}

// Runs after every test or row, also after a failed one. The recorder goes before the windows, the
// reverse of the order in which init made them.
void FilterDialogsTest::cleanup() {
    seam.reset();
    windows.reset();
}

// In steps each letter is one click, played from left to right by the test below. The two expected
// strings have ten places, where "+" means chosen and "." not chosen.
void FilterDialogsTest::attributeChoicesCollect_data() {
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("valid");
    QTest::newRow("at start") << ""
                              << "+++++....."
                              << ".........." << true;
    // With nothing ticked the set is still collected, but is_valid must refuse it.
    QTest::newRow("exclude all") << "x"
                                 << ".........."
                                 << ".........." << false;
    // Traced: x clears every box, h ticks hidden, which is index 3 of selected, and & chooses "all
    // of", which is the "+" at index 0 of mode.
    QTest::newRow("hidden only, all of") << "xh&"
                                         << "...+......"
                                         << "+........." << true;
    // The d step has to take back both earlier changes: the five boxes are ticked again, and the
    // mode returns to ten dots although & was clicked before.
    QTest::newRow("defaults after changes") << "xh&d"
                                            << "+++++....."
                                            << ".........." << true;
    QTest::newRow("read-only and normal") << "xrn"
                                          << "++........"
                                          << ".........." << true;
}

void FilterDialogsTest::attributeChoicesCollect() {
    QFETCH(QString, steps);
    QFETCH(QString, selected);
    QFETCH(QString, mode);
    QFETCH(bool, valid);
    AttributesDialog* f = windows->attributes;
    f->show();
    // The clicks toggle the boxes, which is why the rows that pick single attributes begin with x:
    // without it, h would untick hidden, since it is ticked at the start. A letter with no case
    // clicks nothing.
    for (QChar step : steps) {
        switch (step.toLatin1()) {
        case 'x':
            f->btnExcludeAll->click();
            break;
        case 'h':
            f->ckIncludeHiddenFiles->click();
            break;
        case 'r':
            f->ckIncludeReadOnlyFiles->click();
            break;
        case 'n':
            f->ckIncludeNormalFiles->click();
            break;
        case '&':
            f->btnAND->click();
            break;
        case 'd':
            f->btnDefaults->click();
            break;
        }
    }
    f->btnOk->click();
    // OK closes with 1 in every row, the invalid one included. The dialog does not judge the
    // choice; that is left to is_valid on the collected attributes.
    QCOMPARE(f->result(), 1);
    const FileAttributes a = collected(windows->attributes);
    QCOMPARE(QString(a.selected().c_str()), selected);
    QCOMPARE(QString(a.mode().c_str()), mode);
    zstring message;
    QCOMPARE(a.is_valid(message) == 1, valid);
    if (!valid)
        QCOMPARE(QString(message.c_str()), QString("File attributes are not valid."));
}

void FilterDialogsTest::attributesApplyAndCancelKeepsChanges() {
    AttributesDialog* f = windows->attributes;
    // Index 2 is system and index 4 is archive; the boxes for the other three must be cleared, not
    // just left alone, because they start ticked.
    f->Apply(FileAttributes("..+.+.....", "+........."));
    QVERIFY(f->ckIncludeSystemFiles->isChecked() && f->ckIncludeArchiveFiles->isChecked());
    QVERIFY(!f->ckIncludeReadOnlyFiles->isChecked() && !f->ckIncludeNormalFiles->isChecked() &&
            !f->ckIncludeHiddenFiles->isChecked());
    QVERIFY(f->btnAND->isChecked());
    f->show();
    f->btnIncludeAll->click();
    f->btnCancel->click();
    // Cancel is told from OK by the result 9, not by Qt's usual 0 for a rejected dialog. It does
    // not undo anything: the five boxes ticked by btnIncludeAll are still what Collect returns.
    QCOMPARE(f->result(), 9);
    QCOMPARE(QString(collected(windows->attributes).selected().c_str()), QString("+++++....."));
}

void FilterDialogsTest::dateCollectTakesTheRuleOnlyWithTheDateFilter() {
    DateTimeDialog* f = windows->date_time;
    f->dtDate->setDate(QDate(2001, 4, 21));
    f->dtTime->setTime(QTime(10, 0, 5));
    SearchDefinition d;
    f->Collect(d);
    // The new definition has no date filter, so the rule stays date_none although the dialog has
    // one chosen. The moment is stored all the same, down to the second.
    QCOMPARE(d.date_rule(), date_none);
    QVERIFY(d.moment() == DateRuleMoment(2001, 4, 21, 10, 0, 5));

    FilterList filters;
    // Assigning to the index just past the end adds an entry, so this makes a list of one filter.
    filters[0] = filter_entry(FilterKind::date);
    d.set_filters(filters);
    f->Collect(d);
    // The dialog was not touched between the two Collect calls; the filter in the definition alone
    // turns date_none into date_before, the rule the dialog starts with.
    QCOMPARE(d.date_rule(), date_before);
    f->ckAfter->click();
    f->Collect(d);
    QCOMPARE(d.date_rule(), date_on_or_after);
}

void FilterDialogsTest::dateApply() {
    DateTimeDialog* f = windows->date_time;
    QCOMPARE(f->dtDate->date(), QDate(1999, 10, 19));
    QCOMPARE(f->dtTime->time(), QTime(9, 56, 27));
    QVERIFY(f->ckBefore->isChecked());

    SearchDefinition d;
    // A definition without a date rule must not move the dialog: the moment of 2001 is ignored and
    // the start values checked above remain.
    d.set_date(DateRuleMoment(2001, 4, 21, 10, 0, 0), date_none);
    f->Apply(d);
    QCOMPARE(f->dtDate->date(), QDate(1999, 10, 19));
    QVERIFY(f->ckBefore->isChecked());

    d.set_date(DateRuleMoment(2001, 4, 21, 10, 0, 0), date_on_or_after);
    f->Apply(d);
    QVERIFY(f->ckAfter->isChecked());
    QCOMPARE(f->dtDate->date(), QDate(2001, 4, 21));
    QCOMPARE(f->dtTime->time(), QTime(10, 0, 0));
}

void FilterDialogsTest::pickersReadAndShow() {
    QDateEdit date(QDate(2003, 7, 9));
    // The half second is there to be lost: the event holds whole seconds, and the time shown at
    // the end is 14:05:09.
    QTimeEdit time(QTime(14, 5, 9, 500));
    ScheduledEvent event;
    zstring error;
    // The two calls fill one event between them, the date picker its day and the time picker its
    // time of day. The check below finds both parts, so the second call does not wipe out the
    // first.
    QCOMPARE(read_picker(&date, event, error), 1);
    QCOMPARE(read_picker(&time, event, error), 1);
    int y, mo, d, h, mi, s;
    event.when().get_date(y, mo, d);
    event.when().get_time(h, mi, s);
    QCOMPARE(QList<int>({y, mo, d, h, mi, s}), QList<int>({2003, 7, 9, 14, 5, 9}));

    // One day before the earliest year accepted. The refused call must leave the event as it was,
    // which the pickers below prove by showing 2003-07-09 again.
    date.setDate(QDate(1969, 12, 31));
    QCOMPARE(read_picker(&date, event, error), 0);
    QCOMPARE(QString(error.c_str()), QString("Year is less than 1970"));
    // A null picker is answered with 0 and a message of its own, so callers can tell it from a
    // year out of range.
    QCOMPARE(read_picker(nullptr, event, error), 0);
    QCOMPARE(QString(error.c_str()), QString("Invalid date / time range."));

    QDateEdit shown;
    QTimeEdit shown_time;
    QCOMPARE(show_in_picker(&shown, event, error), 1);
    QCOMPARE(show_in_picker(&shown_time, event, error), 1);
    QCOMPARE(shown.date(), QDate(2003, 7, 9));
    QCOMPARE(shown_time.time(), QTime(14, 5, 9));
    QCOMPARE(show_in_picker(nullptr, event, error), 0);
}

void FilterDialogsTest::specialItemsStartWithTheBuiltInMasks() {
    QCOMPARE(mask_texts(windows->name_patterns->mask_list()), built_in);
    QCOMPARE(rows(windows->name_patterns->lvSearchMasks).first(), QString("*.EXE"));
    // The edit box is filled in at the start, so a test that adds a mask must set the text first.
    QCOMPARE(windows->name_patterns->edMask->text(), QString("*.TXT"));
}

void FilterDialogsTest::addItem_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // An empty message column means the text must be accepted; otherwise it is the exact text of
    // the error box.
    QTest::newRow("plain name") << "README.TXT"
                                << "";
    QTest::newRow("empty") << ""
                           << "Please type-in or select a search location (folder).";
    QTest::newRow("wildcards with other characters") << "*|*"
                                                     << "";
    // On POSIX systems a file name may hold any byte except "/" and the zero byte, so a mask with
    // "<" and ">" can match real files and must not be refused.
    QTest::newRow("characters other systems forbid") << "DATA<1>"
                                                     << "";
}

void FilterDialogsTest::addItem() {
    QFETCH(QString, text);
    QFETCH(QString, message);
    NamePatternDialog* f = windows->name_patterns;
    f->show();
    f->edMask->setText(text);
    f->btnAddMask->click();
    if (message.isEmpty()) {
        QVERIFY(seam->messages.isEmpty());
        // An accepted item empties the box, which makes it ready for the next one.
        QCOMPARE(f->edMask->text(), QString());
        QCOMPARE(rows(f->lvSearchMasks).last(), text);
        QCOMPARE(mask_texts(f->mask_list()), QStringList(built_in) << text + "+");
        QCOMPARE(windows->changed(), 1);
        SearchDefinition d;
        f->Collect(d);
        // The definition has no name filter here, yet Collect stores the masks; the date dialog,
        // by contrast, holds its rule back until the filter is present.
        QCOMPARE(mask_texts(d.masks()), mask_texts(f->mask_list()));
    } else {
        QCOMPARE(seam->messages.size(), 1);
        QCOMPARE(seam->messages[0].text, message);
        QCOMPARE(seam->messages[0].caption, QString("Error"));
        QCOMPARE(seam->messages[0].icon, QMessageBox::Critical);
        // A refused item must leave the masks alone, not only show the error.
        QCOMPARE(mask_texts(f->mask_list()), built_in);
    }
}

void FilterDialogsTest::rowsStayLinkedToTheirMasks() {
    NamePatternDialog* f = windows->name_patterns;
    f->show();
    SearchDefinition d;
    MaskList three;
    three[0] = NameMask(status_include, "a*");
    three[1] = NameMask(status_include, "b*");
    three[2] = NameMask(status_include, "c*");
    d.set_masks(three);
    f->Apply(d);
    // Added masks are tested last and shown last: the view is the order the
    // masks are tried in.
    f->edMask->setText("new");
    f->btnAddMask->click();
    QCOMPARE(rows(f->lvSearchMasks), QStringList({"a*", "b*", "c*", "new"}));
    // Row 1 is selected twice on purpose. Deleting "b*" moves "c*" up into row 1, so the exclude
    // click must reach "c*". A row still tied to its old position would change "new" instead.
    click_row(f->lvSearchMasks, 1);
    f->btnDeleteMask->click();
    click_row(f->lvSearchMasks, 1);
    f->ckExcludeMask->click();
    QCOMPARE(mask_texts(f->mask_list()), QStringList({"a*+", "c*-", "new+"}));
    // A double click turns the status over: "new+" becomes "new-", and the radio buttons follow
    // the row.
    double_click_row(f->lvSearchMasks, 2);
    QCOMPARE(mask_texts(f->mask_list()), QStringList({"a*+", "c*-", "new-"}));
    QVERIFY(f->ckExcludeMask->isChecked());
    click_row(f->lvSearchMasks, 0);
    QVERIFY(f->ckIncludeMask->isChecked());
    QStringList shown;
    // Walks the rows of the view and asks for the mask behind each one. Since the row count drives
    // the loop, a row too many or too few makes the lists differ as well. A status other than 0 is
    // written "-".
    for (int row = 0; row < f->lvSearchMasks->topLevelItemCount(); ++row)
        shown << QString(f->MaskOfRow(row)->pattern().c_str()) +
                     (f->MaskOfRow(row)->status() ? "-" : "+");
    QCOMPARE(shown, mask_texts(f->mask_list()));
}

void FilterDialogsTest::restoreOriginalAndLastUsed() {
    NamePatternDialog* f = windows->name_patterns;
    f->show();
    // Before the first OK there is no confirmed list, so this button gives the built-in masks.
    f->btnRestoreDefaults->click();
    QCOMPARE(mask_texts(f->mask_list()), built_in);

    f->edMask->setText("keep.me");
    f->btnAddMask->click();
    // Row 1 is "*.DLL", so the confirmed list has "*.DLL+" at index 1 and "keep.me+" at the end.
    // Changing one built-in mask and adding another proves that both kinds of edit are remembered.
    click_row(f->lvSearchMasks, 1);
    f->ckIncludeMask->click();
    const QStringList confirmed = mask_texts(f->mask_list());
    f->btnOk->click();
    QCOMPARE(f->result(), 1);

    // The two buttons differ from here on: btnOriginal goes back to the built-in masks, while
    // btnRestoreDefaults brings back the list as it was at the last OK, even after btnOriginal
    // replaced it.
    f->btnOriginal->click();
    QCOMPARE(mask_texts(f->mask_list()), built_in);
    f->btnRestoreDefaults->click();
    QCOMPARE(mask_texts(f->mask_list()), confirmed);
}

void FilterDialogsTest::onlyMatchingKeepsARejectAllMaskLast() {
    NamePatternDialog* f = windows->name_patterns;
    f->show();
    QVERIFY(!f->cbOnlyMatching->isChecked());
    f->cbOnlyMatching->click();
    // Ticking the box appends "*" as an exclude mask. Being tried last, it rejects whatever the
    // masks before it did not decide.
    QCOMPARE(mask_texts(f->mask_list()), QStringList(built_in) << "*-");
    QCOMPARE(rows(f->lvSearchMasks).last(), QString("*"));
    QCOMPARE(windows->changed(), 1);
    // New items go before it, so they are tried before it.
    f->edMask->setText("*.h");
    f->btnAddMask->click();
    // mid(10) skips the built-in rows, leaving the new item at row 10 and the reject-all mask at
    // row 11.
    QCOMPARE(rows(f->lvSearchMasks).mid(10), QStringList({"*.h", "*"}));
    SearchDefinition d;
    f->Collect(d);
    QCOMPARE(mask_texts(d.masks()), QStringList(built_in) << "*.h+"
                                                          << "*-");
    // Stored as that mask: a loaded list that ends with it ticks the box.
    f->cbOnlyMatching->click();
    // Unticking takes away only the reject-all mask and keeps "*.h". The definition d still holds
    // both, so applying it next has to tick the box again.
    QCOMPARE(mask_texts(f->mask_list()), QStringList(built_in) << "*.h+");
    f->Apply(d);
    QVERIFY(f->cbOnlyMatching->isChecked());
    // Deleting the last row, or making it include, clears the box.
    click_row(f->lvSearchMasks, 11);
    // The mask itself stays in row 11 with its status changed; only an excluding "*" at the end
    // counts as the ticked box, so switching it back to exclude ticks the box once more.
    f->ckIncludeMask->click();
    QVERIFY(!f->cbOnlyMatching->isChecked());
    f->ckExcludeMask->click();
    QVERIFY(f->cbOnlyMatching->isChecked());
    f->btnDeleteMask->click();
    QVERIFY(!f->cbOnlyMatching->isChecked());
    QCOMPARE(mask_texts(f->mask_list()), QStringList(built_in) << "*.h+");
}

QTEST_MAIN(FilterDialogsTest)
#include "filter_dialogs_test.moc"
