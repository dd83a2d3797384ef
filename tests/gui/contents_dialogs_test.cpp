// SPDX-License-Identifier: MIT
// The contents dialog and the word-list dialog: lines added, edited and
// taken back, word-list terms, and how the lines become terms.
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "SeamRecorder.h"
#include "Windows.h"
#include "search/ContentTerm.h"
#include "search/TermOptions.h"

namespace {

// Both labels carry their surrounding spaces, because the tests compare them whole with the
// selection box and join them straight to a word: must + "report" is the list line " <must
// contain> report".
const QString must = " <must contain> ";
const QString must_not = " <must not contain> ";

// The terms the dialog's lines collect into, as "qualifier:text".
QStringList collected_terms(const ContentsDialog* dialog) {
    // Starting from an empty definition means the result holds what this one Collect call put
    // there. A must line reading "report" comes out as "1:report"; can gives 2 and must not gives
    // 3.
    SearchDefinition d;
    dialog->Collect(d);
    QStringList out;
    for (unsigned i = 0; i < d.terms().count(); ++i)
        out << QString::number(d.terms()[i].qualifier()) + ":" +
                   QString::fromUtf8(d.terms()[i].c_str());
    return out;
}

// Keystrokes add to whatever the word edit already holds, so a call relies on an empty, enabled
// box. A successful add empties it, which lets tests call this repeatedly. The line takes the
// qualifier and options set at that moment.
void type_and_add(ContentsDialog* dialog, const QString& word) {
    QTest::keyClicks(dialog->WordEdit(), word);
    dialog->btnAdd->click();
}

} // namespace

// Each test drives the real dialogs through their buttons and boxes, then checks both the visible
// lines and the terms Collect produces from them. Message boxes end up in seam->messages, and
// modal dialogs are answered by the handler in seam->on_exec, which has to be set before the click
// that opens one.
class ContentsDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void addMakesALineThatCollectsIntoATerm();
    void addRefusesAnEmptyWord();
    void editTakesALineBackAndAddPutsItBack();
    void editOfAMustLineShowsItsLabel();
    void wordListTermRoundTrip();
    void cancelledWordListLeavesTheTextAfterTheLabel();
    void wordListButtons();
    void deleteNeedsASelection();
    void applyShowsTheDefinitionsTerms();
    void optionsGoWithTheirLine();
    void badExpressionIsRefusedAndTheDialogStaysOpen();

private:
    // The handlers given to the recorder reach the dialogs through this member, so the windows are
    // made before the recorder and released after it.
    std::unique_ptr<Windows> windows;
    std::unique_ptr<SeamRecorder> seam;
};

// Qt Test runs this before each test function, so no lines, options or messages carry over. The
// contents dialog must be shown here, since a later test checks that it is still visible after a
// refused OK.
void ContentsDialogsTest::init() {
    windows = std::make_unique<Windows>();
    seam = std::make_unique<SeamRecorder>();
    windows->contents->show();
}

void ContentsDialogsTest::cleanup() {
    seam.reset();
    windows.reset();
}

// The first two checks pin the starting state: must contain, qualifier 1, is chosen before
// anything is clicked.
void ContentsDialogsTest::addMakesALineThatCollectsIntoATerm() {
    QCOMPARE(windows->contents->cbAndOrNotSelection->text(), must);
    QCOMPARE(windows->contents->chosen_qualifier(), 1);
    type_and_add(windows->contents, "report");
    QCOMPARE(lines(windows->contents->lbSearchFilter), QStringList({must + "report"}));
    QCOMPARE(windows->contents->WordEdit()->text(), QString());
    QCOMPARE(collected_terms(windows->contents), QStringList({"1:report"}));
}

void ContentsDialogsTest::addRefusesAnEmptyWord() {
    windows->contents->btnAdd->click();
    // The size is compared first because a failed QCOMPARE leaves the test function, so the
    // indexing below cannot run on an empty list.
    QCOMPARE(seam->messages.size(), 1);
    QCOMPARE(seam->messages[0].text, QString("Please enter in a word or phrase."));
    QCOMPARE(seam->messages[0].caption, QString("Error"));
    QCOMPARE(seam->messages[0].icon, QMessageBox::Critical);
    QCOMPARE(windows->contents->lbSearchFilter->count(), 0);
}

void ContentsDialogsTest::editTakesALineBackAndAddPutsItBack() {
    type_and_add(windows->contents, "first");
    windows->contents->rbMustNotContain->click();
    QCOMPARE(windows->contents->cbAndOrNotSelection->text(), must_not);
    type_and_add(windows->contents, "old");
    // Must contain is chosen again before Edit, so the must not state checked afterwards can come
    // only from the line taken back.
    windows->contents->rbMustContain->click();
    click_row(windows->contents->lbSearchFilter, 1);
    windows->contents->btnEdit->click();
    QVERIFY(windows->contents->rbMustNotContain->isChecked());
    QCOMPARE(windows->contents->cbAndOrNotSelection->text(), must_not);
    QCOMPARE(windows->contents->WordEdit()->text(), QString("old"));
    QCOMPARE(lines(windows->contents->lbSearchFilter), QStringList({must + "first"}));
    QCOMPARE(windows->changed(), 1);
    // Edit has already put "old" in the word edit, so Add is clicked directly; type_and_add would
    // type more text into it. The line returns at the end with its qualifier 3.
    windows->contents->btnAdd->click();
    QCOMPARE(collected_terms(windows->contents), QStringList({"1:first", "3:old"}));
}

void ContentsDialogsTest::editOfAMustLineShowsItsLabel() {
    type_and_add(windows->contents, "alpha");
    // The box is cleared as if nothing had been chosen; Edit must fill it.
    windows->contents->cbAndOrNotSelection->clear();
    click_row(windows->contents->lbSearchFilter, 0);
    // No Edit button is clicked in this test: the double click alone has to take the line back and
    // fill the label.
    double_click_row(windows->contents->lbSearchFilter, 0);
    QCOMPARE(windows->contents->cbAndOrNotSelection->text(), must);
    windows->contents->btnAdd->click();
    QVERIFY(seam->messages.isEmpty());
    QCOMPARE(collected_terms(windows->contents), QStringList({"1:alpha"}));
}

void ContentsDialogsTest::wordListTermRoundTrip() {
    // The handler runs inside the click on btnMoreWords below. Any dialog other than the word list
    // is answered with 9 and left untouched, so no words arrive and the following checks fail.
    seam->on_exec = [this](QDialog* dialog) {
        if (dialog != windows->word_list)
            return 9;
        QTest::keyClicks(windows->word_list->ebWord, "alpha");
        windows->word_list->AddButton()->click();
        QTest::keyClicks(windows->word_list->ebWord, "beta");
        // Return has to add "beta" as the button added "alpha", and must leave the dialog open,
        // because the switch and OK are still to be clicked.
        QTest::keyClick(windows->word_list->ebWord, Qt::Key_Return);
        windows->word_list->ckAllWords->click();
        windows->word_list->btnOk->click();
        return windows->word_list->result();
    };
    windows->contents->btnMoreWords->click();
    // While the word edit shows a word-list term it is disabled, so the term can be changed only
    // through the word list and is added with a bare click on Add.
    QVERIFY(!windows->contents->WordEdit()->isEnabled());
    QCOMPARE(windows->contents->WordEdit()->text(), QString("ENHANCE(alpha, beta)"));
    windows->contents->btnAdd->click();

    WordList words;
    words[0] = "alpha";
    words[1] = "beta";
    WordListTerm expected;
    // Passing 0 here is the counterpart of ticking ckAllWords in the dialog.
    expected.set_any_word(0);
    expected.set_words(words);
    QCOMPARE(collected_terms(windows->contents),
             QStringList({"1:" + QString::fromUtf8(expected.text().c_str())}));
    // The stored text contains a vertical tab followed by a hyphen, which the readable
    // ENHANCE(alpha, beta) lacks. That is why the collected term and the list line are compared
    // with different strings.
    QVERIFY(expected.text().find("\v-", 0) >= 0);
    QCOMPARE(lines(windows->contents->lbSearchFilter),
             QStringList({must + "ENHANCE(alpha, beta)"}));

    // Edit opens the word list again with the words and the switch.
    seam->on_exec = [this](QDialog*) {
        // QCOMPARE and QVERIFY leave with a plain return on failure, which does not compile in a
        // lambda returning int. The inner void lambda absorbs it, and the handler still goes on to
        // press OK.
        [&] {
            QCOMPARE(lines(windows->word_list->lbWordList), QStringList({"alpha", "beta"}));
            QVERIFY(windows->word_list->ckAllWords->isChecked());
        }();
        windows->word_list->btnOk->click();
        return windows->word_list->result();
    };
    click_row(windows->contents->lbSearchFilter, 0);
    windows->contents->btnEdit->click();
    // One run came from btnMoreWords and one from Edit. The line is out of the list until Add puts
    // it back, with the same stored text as before.
    QCOMPARE(seam->modal_runs.size(), 2);
    QCOMPARE(windows->contents->lbSearchFilter->count(), 0);
    windows->contents->btnAdd->click();
    QCOMPARE(collected_terms(windows->contents),
             QStringList({"1:" + QString::fromUtf8(expected.text().c_str())}));
}

void ContentsDialogsTest::cancelledWordListLeavesTheTextAfterTheLabel() {
    WordList words;
    words[0] = "alpha";
    WordListTerm list;
    list.set_words(words);
    TermList terms;
    terms[0].set(qualifier_must_not, list.text(), 0);
    SearchDefinition d;
    d.set_terms(terms);
    // The term is loaded through Apply rather than typed, so the single modal run counted below is
    // the one Edit starts.
    windows->contents->Apply(d);

    seam->on_exec = [this](QDialog*) {
        windows->word_list->btnCancel->click();
        return windows->word_list->result();
    };
    click_row(windows->contents->lbSearchFilter, 0);
    windows->contents->btnEdit->click();
    QCOMPARE(seam->modal_runs.size(), 1);
    // Cancel ends the dialog with 2, yet the line has already been taken back: its qualifier and
    // ENHANCE(alpha) stay in the contents dialog, and Add restores the identical term.
    QCOMPARE(windows->word_list->result(), 2);
    QVERIFY(windows->contents->rbMustNotContain->isChecked());
    QVERIFY(!windows->contents->WordEdit()->isEnabled());
    QCOMPARE(windows->contents->WordEdit()->text(), QString("ENHANCE(alpha)"));
    windows->contents->btnAdd->click();
    QCOMPARE(collected_terms(windows->contents),
             QStringList({"3:" + QString::fromUtf8(list.text().c_str())}));
}

void ContentsDialogsTest::wordListButtons() {
    WordListDialog* e = windows->word_list;
    // Without this the final isVisible check would prove nothing, as a child of a hidden window is
    // never visible.
    e->show();
    // Adding with no word typed must be ignored: no empty line appears.
    e->AddButton()->click();
    QCOMPARE(e->lbWordList->count(), 0);
    for (const char* word : {"one", "two"}) {
        QTest::keyClicks(e->ebWord, word);
        e->AddButton()->click();
    }
    // No row has been clicked yet, so taking back must leave both words; once row 0 is selected,
    // "one" moves from the list to the word edit.
    e->TakeBackButton()->click();
    QCOMPARE(e->lbWordList->count(), 2);
    click_row(e->lbWordList, 0);
    e->TakeBackButton()->click();
    QCOMPARE(e->ebWord->text(), QString("one"));
    QCOMPARE(lines(e->lbWordList), QStringList({"two"}));
    e->EmptyButton()->click();
    QCOMPARE(e->lbWordList->count(), 0);
    QCOMPARE(e->WordListText(), zstring());
    QVERIFY(!e->ckWholeWords->isVisible());
}

void ContentsDialogsTest::deleteNeedsASelection() {
    type_and_add(windows->contents, "a");
    type_and_add(windows->contents, "b");
    // clearSelection keeps the current row as it is, so the count of 2 below shows that Delete
    // goes by the selection, not by the current row.
    windows->contents->lbSearchFilter->clearSelection();
    windows->contents->btnDelete->click();
    QCOMPARE(windows->contents->lbSearchFilter->count(), 2);
    click_row(windows->contents->lbSearchFilter, 0);
    windows->contents->btnDelete->click();
    QCOMPARE(collected_terms(windows->contents), QStringList({"1:b"}));
    windows->contents->btnEmpty->click();
    QVERIFY(collected_terms(windows->contents).isEmpty());
}

void ContentsDialogsTest::applyShowsTheDefinitionsTerms() {
    // Apply must replace the lines, not append to them, so this one has to disappear.
    type_and_add(windows->contents, "gone");
    TermList terms;
    terms[0].set(qualifier_must_not, "memo", 0);
    // The text has a ">" of its own, like the one closing the label, so Collect must cut after the
    // label and return "a>b" whole.
    terms[1].set(qualifier_can, "a>b", 0);
    SearchDefinition d;
    d.set_terms(terms);
    windows->contents->Apply(d);
    QCOMPARE(lines(windows->contents->lbSearchFilter),
             QStringList({must_not + "memo", " <can contain> a>b"}));
    QCOMPARE(collected_terms(windows->contents), QStringList({"3:memo", "2:a>b"}));
}

// Each line keeps the options it was added with, shows them, gives them back
// on Edit, and collects them into the definition's term entries.
void ContentsDialogsTest::optionsGoWithTheirLine() {
    ContentsDialog* c = windows->contents;
    c->cbWholeWord->setChecked(true);
    c->cbMatchCase->setChecked(true);
    type_and_add(c, "PowerPC");
    c->cbWholeWord->setChecked(false);
    c->cbMatchCase->setChecked(false);
    c->cbRegex->setChecked(true);
    type_and_add(c, "^a|b$");
    c->cbRegex->setChecked(false);
    type_and_add(c, "plain");
    // Options show as a bracketed suffix after three spaces, and a line without options has no
    // suffix.
    QCOMPARE(lines(c->lbSearchFilter),
             QStringList({must + "PowerPC   [whole word, match case]",
                          must + "^a|b$   [regular expression]", must + "plain"}));
    SearchDefinition d;
    c->Collect(d);
    // The result holds one entry per term in line order, including an empty one for "plain". The
    // fields run whole word, match case, regular expression.
    const std::vector<TermOptions> options = term_options(d);
    QCOMPARE(int(options.size()), 3);
    QVERIFY(options[0] == (TermOptions{true, true, false}));
    QVERIFY(options[1] == (TermOptions{false, false, true}));
    QVERIFY(!options[2].any());

    c->lbSearchFilter->setCurrentRow(1);
    c->btnEdit->click();
    // The suffix must not come back as part of the word. The regular expression box was unticked
    // before "plain" was added, so its tick here comes from the line.
    QCOMPARE(c->WordEdit()->text(), QString("^a|b$"));
    QVERIFY(c->cbRegex->isChecked());
    QVERIFY(!c->cbWholeWord->isChecked());

    // d was collected before Edit took a line out, so it still describes all three lines with
    // their options.
    c->Apply(d);
    QCOMPARE(lines(c->lbSearchFilter).first(), must + "PowerPC   [whole word, match case]");
}

void ContentsDialogsTest::badExpressionIsRefusedAndTheDialogStaysOpen() {
    ContentsDialog* c = windows->contents;
    c->cbRegex->setChecked(true);
    // The unclosed parenthesis is caught at Add. Unlike a successful add, the refusal leaves the
    // text in the word edit to be corrected.
    type_and_add(c, "(abc");
    QCOMPARE(seam->messages.size(), 1);
    QCOMPARE(seam->messages[0].text,
             QString("This regular expression cannot be used:\n(abc: missing ): (abc"));
    QCOMPARE(seam->messages[0].icon, QMessageBox::Critical);
    QCOMPARE(c->lbSearchFilter->count(), 0);
    QCOMPARE(c->WordEdit()->text(), QString("(abc"));

    // A saved search with a bad expression loads; OK refuses it.
    TermList terms;
    // Going through the definition bypasses the check made at Add, so the bad range reaches the
    // list and OK has to catch it.
    terms[0].set(qualifier_must, "[z-a]", 0);
    SearchDefinition d;
    d.set_terms(terms);
    set_term_options(d, {{false, false, true}});
    c->Apply(d);
    // The spy must be connected before the click; a finished signal sent earlier would go unseen
    // and the count of 0 would mean nothing.
    QSignalSpy finished(c, &QDialog::finished);
    c->btnOk->click();
    QCOMPARE(finished.count(), 0);
    QVERIFY(c->isVisible());
    QCOMPARE(seam->messages.size(), 2);
    QCOMPARE(seam->messages[1].text, QString("This regular expression cannot be used:\n[z-a]: "
                                             "invalid character class range: z-a"));
}

QTEST_MAIN(ContentsDialogsTest)
#include "contents_dialogs_test.moc"
