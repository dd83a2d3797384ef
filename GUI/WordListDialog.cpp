// SPDX-License-Identifier: MIT
#include "GUI/WordListDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "GUI/HelpWindow.h"
#include "GUI/INCLUDE/GLOBAL.h"
#include "GUI/WindowGeometry.h"

// Edits a list of words or phrases together with the rule for combining them, and converts both to
// and from the text of a WordListTerm. Fill loads such a text into the widgets, the arrow buttons
// move words between the edit box and the list, and WordListText builds the text again. The list
// is the only source for that result: a word still in the edit box does not count until it is
// added. The dialog itself applies nothing; it just ends with a code for OK or cancel.
WordListDialog::WordListDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("uEnhancedSearch");
    setWindowTitle(tr("Enhanced Search"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);

    auto* word_label = new QLabel(tr("&word or phrase:"), this);
    word_label->setObjectName("Label1");
    ebWord = new QLineEdit(this);
    ebWord->setObjectName("ebWord");
    word_label->setBuddy(ebWord);
    add_button_ = new QPushButton(tr(">>"), this);
    add_button_->setObjectName("btnButton1");
    add_button_->setToolTip(tr("Put the word into the list"));
    take_back_button_ = new QPushButton(tr("<<"), this);
    take_back_button_->setObjectName("btnButton2");
    take_back_button_->setToolTip(tr("Take the selected word back to edit it"));
    empty_button_ = new QPushButton(tr("&empty"), this);
    empty_button_->setObjectName("btnButton3");
    empty_button_->setToolTip(tr("Remove every word from the list"));
    lbWordList = new QListWidget(this);
    lbWordList->setObjectName("lbWordList");
    lbWordList->setAccessibleName(tr("Word list"));

    auto* switches = new QGroupBox(tr(" apply to articles that use "), this);
    switches->setObjectName("RadioGroup1");
    ckAllWords = new QRadioButton(tr("&all of these words."), switches);
    ckAllWords->setObjectName("ckAllWords");
    ckOneOrMore = new QRadioButton(tr("o&ne or more of these words."), switches);
    ckOneOrMore->setObjectName("ckOneOrMore");
    // Radio buttons with the same parent exclude each other, so checking one clears the other.
    // That is why reading ckOneOrMore alone is enough in WordListText.
    ckOneOrMore->setChecked(true);
    ckWholeWords = new QCheckBox(tr("Match words in words"), switches);
    ckWholeWords->setObjectName("ckWholeWords");
    // The box is hidden, so the user cannot change it, yet it still has a job: it carries the
    // inner-words setting from Fill through to WordListText.
    ckWholeWords->setVisible(false);
    auto* group = new QVBoxLayout(switches);
    group->addWidget(ckAllWords);
    group->addWidget(ckOneOrMore);
    group->addWidget(ckWholeWords);

    btnHelp = global::glyph_button(this, "btnHelp", global::Glyph::help);
    btnCancel = global::glyph_button(this, "btnCancel", global::Glyph::cancel);
    btnOk = global::glyph_button(this, "btnOk", global::Glyph::ok);
    // Push buttons in a QDialog are auto-default unless told otherwise. Enter in ebWord already
    // adds the word, and it must not press OK as well and close the dialog.
    btnOk->setAutoDefault(false);
    add_button_->setAutoDefault(false);

    auto* arrows = new QVBoxLayout;
    arrows->addWidget(add_button_);
    arrows->addWidget(take_back_button_);
    arrows->addWidget(empty_button_);
    arrows->addStretch();
    auto* grid = new QGridLayout;
    grid->addWidget(word_label, 0, 0);
    grid->addWidget(ebWord, 1, 0, Qt::AlignTop);
    grid->addLayout(arrows, 1, 1);
    grid->addWidget(lbWordList, 0, 2, 2, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
    QHBoxLayout* buttons = global::button_row(btnHelp, btnOk, btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addWidget(switches);
    layout->addLayout(buttons);
    // Set before RememberGeometry, so that a stored size replaces this one and not the other way
    // round.
    resize(460, 300);
    RememberGeometry(this, QStringLiteral("word-list"));

    // Enter in the word box puts the word into the list.
    connect(ebWord, &QLineEdit::returnPressed, this, &WordListDialog::addWordClick);
    connect(add_button_, &QPushButton::clicked, this, &WordListDialog::addWordClick);
    connect(take_back_button_, &QPushButton::clicked, this, &WordListDialog::takeBackClick);
    connect(lbWordList, &QListWidget::itemDoubleClicked, this, &WordListDialog::takeBackClick);
    connect(empty_button_, &QPushButton::clicked, this, &WordListDialog::emptyClick);
    connect(btnOk, &QPushButton::clicked, this, [this] { done(global::modal_ok); });
    connect(btnCancel, &QPushButton::clicked, this, &WordListDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this, [] { ShowHelp(1208); });
}

// Escape and the close button arrive here too, so every way of cancelling ends with this dialog's
// own cancel code.
void WordListDialog::reject() {
    done(global::modal_cancel_word_list);
}

// Only an empty box is turned away. The text is not trimmed, so a phrase keeps its leading and
// trailing spaces.
void WordListDialog::addWordClick() {
    if (ebWord->text().isEmpty())
        return;
    global::add_line(lbWordList, global::to_bytes(ebWord->text()));
    ebWord->clear();
}

void WordListDialog::takeBackClick() {
    QListWidgetItem* item = lbWordList->currentItem();
    // An item can be current without being selected, so both are checked; otherwise a word that is
    // not highlighted could be taken out.
    if (!item || !item->isSelected())
        return;
    // The text has to be read before the delete, which also removes the item from the list widget.
    // Whatever stood in the edit box is replaced.
    ebWord->setText(item->text());
    delete item;
}

void WordListDialog::emptyClick() {
    lbWordList->clear();
}

// Always starts from an empty list and edit box. An empty text stops there, so the radio buttons
// and the hidden box keep their earlier state.
void WordListDialog::Fill(const zstring& text) {
    lbWordList->clear();
    ebWord->clear();
    if (text.empty())
        return;
    WordListTerm data;
    data.set_text(text);
    if (data.any_word() == 1)
        ckOneOrMore->setChecked(true);
    else
        ckAllWords->setChecked(true);
    ckWholeWords->setChecked(data.inner_words() != 0);
    WordList words;
    data.words(words);
    for (unsigned i = 0; i < words.count(); ++i)
        global::add_line(lbWordList, words[i]);
}

// An empty list gives an empty text whatever the buttons say, and Fill turns that back into an
// empty list.
zstring WordListDialog::WordListText() const {
    if (lbWordList->count() == 0)
        return zstring();
    // Starts empty and is filled by assigning to successive indexes from 0, which keeps the words
    // in the order shown.
    WordList words;
    for (int i = 0; i < lbWordList->count(); ++i)
        words[static_cast<unsigned>(i)] = global::line_bytes(lbWordList->item(i));
    WordListTerm data;
    data.set_any_word(ckOneOrMore->isChecked() ? 1 : 0);
    data.set_inner_words(ckWholeWords->isChecked() ? 1 : 0);
    // Words the term does not accept give the literal text "ERROR!", which differs from the empty
    // text of an empty list.
    if (!data.set_words(words))
        return zstring("ERROR!");
    return data.text();
}
