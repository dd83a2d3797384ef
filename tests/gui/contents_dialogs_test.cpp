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

namespace {

const QString must = " <must contain> ";
const QString must_not = " <must not contain> ";

// The terms the dialog's lines collect into, as "qualifier:text".
QStringList collected_terms() {
    SearchDefinition d;
    FileContentsForm->Collect(d);
    QStringList out;
    for (unsigned i = 0; i < d.terms().count(); ++i)
        out << QString::number(d.terms()[i].qualifier()) + ":" +
                   QString::fromUtf8(d.terms()[i].c_str());
    return out;
}

void type_and_add(const QString& word) {
    QTest::keyClicks(FileContentsForm->edContains3, word);
    FileContentsForm->btnAdd->click();
}

} // namespace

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

private:
    std::unique_ptr<Windows> windows;
    std::unique_ptr<SeamRecorder> seam;
};

void ContentsDialogsTest::init() {
    windows = std::make_unique<Windows>();
    seam = std::make_unique<SeamRecorder>();
    FileContentsForm->show();
}

void ContentsDialogsTest::cleanup() {
    seam.reset();
    windows.reset();
}

void ContentsDialogsTest::addMakesALineThatCollectsIntoATerm() {
    QCOMPARE(FileContentsForm->cbAndOrNotSelection->text(), must);
    QCOMPARE(FileContentsForm->chosen_qualifier(), 1);
    type_and_add("report");
    QCOMPARE(lines(FileContentsForm->lbSearchFilter), QStringList({must + "report"}));
    QCOMPARE(FileContentsForm->edContains3->text(), QString());
    QCOMPARE(collected_terms(), QStringList({"1:report"}));
}

void ContentsDialogsTest::addRefusesAnEmptyWord() {
    FileContentsForm->btnAdd->click();
    QCOMPARE(seam->messages.size(), 1);
    QCOMPARE(seam->messages[0].text, QString("Please enter in a word or phrase."));
    QCOMPARE(seam->messages[0].caption, QString("Error"));
    QCOMPARE(seam->messages[0].icon, QMessageBox::Critical);
    QCOMPARE(FileContentsForm->lbSearchFilter->count(), 0);
}

void ContentsDialogsTest::editTakesALineBackAndAddPutsItBack() {
    type_and_add("first");
    FileContentsForm->rbMustNotContain->click();
    QCOMPARE(FileContentsForm->cbAndOrNotSelection->text(), must_not);
    type_and_add("old");
    FileContentsForm->rbMustContain->click();
    click_row(FileContentsForm->lbSearchFilter, 1);
    FileContentsForm->btnEdit->click();
    QVERIFY(FileContentsForm->rbMustNotContain->isChecked());
    QCOMPARE(FileContentsForm->cbAndOrNotSelection->text(), must_not);
    QCOMPARE(FileContentsForm->edContains3->text(), QString("old"));
    QCOMPARE(lines(FileContentsForm->lbSearchFilter), QStringList({must + "first"}));
    QCOMPARE(Windows::changed(), 1);
    FileContentsForm->btnAdd->click();
    QCOMPARE(collected_terms(), QStringList({"1:first", "3:old"}));
}

void ContentsDialogsTest::editOfAMustLineShowsItsLabel() {
    type_and_add("alpha");
    // The box is cleared as if nothing had been chosen; Edit must fill it.
    FileContentsForm->cbAndOrNotSelection->clear();
    click_row(FileContentsForm->lbSearchFilter, 0);
    double_click_row(FileContentsForm->lbSearchFilter, 0);
    QCOMPARE(FileContentsForm->cbAndOrNotSelection->text(), must);
    FileContentsForm->btnAdd->click();
    QVERIFY(seam->messages.isEmpty());
    QCOMPARE(collected_terms(), QStringList({"1:alpha"}));
}

void ContentsDialogsTest::wordListTermRoundTrip() {
    seam->on_exec = [](QDialog* dialog) {
        if (dialog != uEnhancedSearch)
            return 9;
        QTest::keyClicks(uEnhancedSearch->ebWord, "alpha");
        uEnhancedSearch->btnButton1->click();
        QTest::keyClicks(uEnhancedSearch->ebWord, "beta");
        QTest::keyClick(uEnhancedSearch->ebWord, Qt::Key_Return);
        uEnhancedSearch->ckAllWords->click();
        uEnhancedSearch->btnOk->click();
        return uEnhancedSearch->result();
    };
    FileContentsForm->btnMoreWords->click();
    QVERIFY(!FileContentsForm->edContains3->isEnabled());
    QCOMPARE(FileContentsForm->edContains3->text(), QString("ENHANCE(alpha, beta)"));
    FileContentsForm->btnAdd->click();

    WordList words;
    words[0] = "alpha";
    words[1] = "beta";
    WordListTerm expected;
    expected.set_any_word(0);
    expected.set_words(words);
    QCOMPARE(collected_terms(), QStringList({"1:" + QString::fromUtf8(expected.text().c_str())}));
    QVERIFY(expected.text().find("\v-", 0) >= 0);
    QCOMPARE(lines(FileContentsForm->lbSearchFilter), QStringList({must + "ENHANCE(alpha, beta)"}));

    // Edit opens the word list again with the words and the switch.
    seam->on_exec = [](QDialog*) {
        [&] {
            QCOMPARE(lines(uEnhancedSearch->lbWordList), QStringList({"alpha", "beta"}));
            QVERIFY(uEnhancedSearch->ckAllWords->isChecked());
        }();
        uEnhancedSearch->btnOk->click();
        return uEnhancedSearch->result();
    };
    click_row(FileContentsForm->lbSearchFilter, 0);
    FileContentsForm->btnEdit->click();
    QCOMPARE(seam->modal_runs.size(), 2);
    QCOMPARE(FileContentsForm->lbSearchFilter->count(), 0);
    FileContentsForm->btnAdd->click();
    QCOMPARE(collected_terms(), QStringList({"1:" + QString::fromUtf8(expected.text().c_str())}));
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
    FileContentsForm->Apply(d);

    seam->on_exec = [](QDialog*) {
        uEnhancedSearch->btnCancel->click();
        return uEnhancedSearch->result();
    };
    click_row(FileContentsForm->lbSearchFilter, 0);
    FileContentsForm->btnEdit->click();
    QCOMPARE(seam->modal_runs.size(), 1);
    QCOMPARE(uEnhancedSearch->result(), 2);
    QVERIFY(FileContentsForm->rbMustNotContain->isChecked());
    QVERIFY(!FileContentsForm->edContains3->isEnabled());
    QCOMPARE(FileContentsForm->edContains3->text(), QString("ENHANCE(alpha)"));
    FileContentsForm->btnAdd->click();
    QCOMPARE(collected_terms(), QStringList({"3:" + QString::fromUtf8(list.text().c_str())}));
}

void ContentsDialogsTest::wordListButtons() {
    WordListDialog* e = uEnhancedSearch;
    e->show();
    e->btnButton1->click();
    QCOMPARE(e->lbWordList->count(), 0);
    for (const char* word : {"one", "two"}) {
        QTest::keyClicks(e->ebWord, word);
        e->btnButton1->click();
    }
    e->btnButton2->click();
    QCOMPARE(e->lbWordList->count(), 2);
    click_row(e->lbWordList, 0);
    e->btnButton2->click();
    QCOMPARE(e->ebWord->text(), QString("one"));
    QCOMPARE(lines(e->lbWordList), QStringList({"two"}));
    e->btnButton3->click();
    QCOMPARE(e->lbWordList->count(), 0);
    QCOMPARE(e->WordListText(), zstring());
    QVERIFY(!e->ckWholeWords->isVisible());
}

void ContentsDialogsTest::deleteNeedsASelection() {
    type_and_add("a");
    type_and_add("b");
    FileContentsForm->lbSearchFilter->clearSelection();
    FileContentsForm->btnDelete->click();
    QCOMPARE(FileContentsForm->lbSearchFilter->count(), 2);
    click_row(FileContentsForm->lbSearchFilter, 0);
    FileContentsForm->btnDelete->click();
    QCOMPARE(collected_terms(), QStringList({"1:b"}));
    FileContentsForm->btnEmpty->click();
    QVERIFY(collected_terms().isEmpty());
}

void ContentsDialogsTest::applyShowsTheDefinitionsTerms() {
    type_and_add("gone");
    TermList terms;
    terms[0].set(qualifier_must_not, "memo", 0);
    terms[1].set(qualifier_can, "a>b", 0);
    SearchDefinition d;
    d.set_terms(terms);
    FileContentsForm->Apply(d);
    QCOMPARE(lines(FileContentsForm->lbSearchFilter),
             QStringList({must_not + "memo", " <can contain> a>b"}));
    QCOMPARE(collected_terms(), QStringList({"3:memo", "2:a>b"}));
}

QTEST_MAIN(ContentsDialogsTest)
#include "contents_dialogs_test.moc"
