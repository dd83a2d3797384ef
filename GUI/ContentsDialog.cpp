// SPDX-License-Identifier: MIT
#include "GUI/ContentsDialog.h"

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
#include "GUI/INCLUDE/DialogSeam.h"
#include "GUI/INCLUDE/GLOBAL.h"
#include "GUI/WindowGeometry.h"
#include "GUI/WordListDialog.h"
#include "engine/TermExpression.h"
#include "search/ContentTerm.h"
#include "search/ContentsLine.h"
#include "search/CurrentSearch.h"
#include "search/SearchDefinition.h"

// Edits a list of content terms, one line for each, which Apply fills from a search definition and
// Collect turns back into terms. A new line starts in the word box: Add puts the shown qualifier
// in front of the word, checks a regular expression and stores the options with the line. Edit
// goes the other way and takes the line out of the list until it is added again. Word lists pass
// through a second dialog and come back into the same box, which is then locked. Closing with OK
// checks the lines once more.
ContentsDialog::ContentsDialog(CurrentSearch& search, WordListDialog& word_list, QWidget* parent)
    : QDialog(parent), search_(search), word_list_(word_list) {
    setObjectName("FileContentsForm");
    setWindowTitle(tr("File Contents"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    btnMoreWords = new QPushButton(tr("Enhanced &search"), this);
    btnMoreWords->setObjectName("btnMoreWords");
    btnMoreWords->setToolTip(tr("Extended search capabilities."));
    // The font is copied, changed and set again, so the button keeps the family and size it had.
    QFont bold = btnMoreWords->font();
    bold.setBold(true);
    btnMoreWords->setFont(bold);

    auto* qualifier_box = new QGroupBox(tr("Qualified Files"), this);
    qualifier_box->setObjectName("QualifiedArticles");
    // Both radio buttons have qualifier_box as parent, which makes them exclusive without further
    // code.
    rbMustContain = new QRadioButton(tr("must con&tain"), qualifier_box);
    rbMustContain->setObjectName("rbMustContain");
    rbMustContain->setToolTip(tr("boolean AND"));
    rbMustNotContain = new QRadioButton(tr("must &not contain"), qualifier_box);
    rbMustNotContain->setObjectName("rbMustNotContain");
    rbMustNotContain->setToolTip(tr("boolean NOT"));
    auto* group = new QVBoxLayout(qualifier_box);
    group->addWidget(rbMustContain);
    group->addWidget(rbMustNotContain);

    lbSearchFilter = new QListWidget(this);
    lbSearchFilter->setObjectName("lbSearchFilter");
    lbSearchFilter->setAccessibleName(tr("Contents terms"));
    btnEmpty = new QPushButton(tr("E&mpty"), this);
    btnEmpty->setObjectName("btnEmpty");
    btnDelete = new QPushButton(tr("&Delete"), this);
    btnDelete->setObjectName("btnDelete");
    btnEdit = new QPushButton(tr("&Edit"), this);
    btnEdit->setObjectName("btnEdit");
    btnAdd = new QPushButton(tr("&Add"), this);
    btnAdd->setObjectName("btnAdd");

    cbAndOrNotSelection = new QLineEdit(this);
    cbAndOrNotSelection->setObjectName("cbAndOrNotSelection");
    cbAndOrNotSelection->setReadOnly(true);
    // The field is a display and not an input, so it takes no focus from a click or from Tab. Its
    // text still matters: btnAddClick puts it in front of the word.
    cbAndOrNotSelection->setFocusPolicy(Qt::NoFocus);
    cbAndOrNotSelection->setStyleSheet("background: #c0c0c0;");
    // It shows whether the term must, may or must not be held.
    cbAndOrNotSelection->setAccessibleName(tr("Condition"));
    stTheWords = new QLabel(tr("the &word(s)"), this);
    stTheWords->setObjectName("stTheWords");
    word_edit_ = new QLineEdit(this);
    word_edit_->setObjectName("edContains3");
    // The buddy makes the label's Alt+W shortcut move the focus to the word box.
    stTheWords->setBuddy(word_edit_);
    cbWholeWord = new QCheckBox(tr("Whole word"), this);
    cbWholeWord->setObjectName("cbWholeWord");
    cbMatchCase = new QCheckBox(tr("Match case"), this);
    cbMatchCase->setObjectName("cbMatchCase");
    cbRegex = new QCheckBox(tr("Regular expression"), this);
    cbRegex->setObjectName("cbRegex");
    cbRegex->setToolTip(tr("RE2 syntax, one line at a time: ^ and $ stand at line ends"));

    btnOk = global::glyph_button(this, "btnOk", global::Glyph::ok);
    btnCancel = global::glyph_button(this, "btnCancel", global::Glyph::cancel);
    btnHelp = global::glyph_button(this, "btnHelp", global::Glyph::help);
    // Push buttons in a dialog are auto-default in Qt, and Enter in the word box would press one
    // of them. With that off, Enter adds the word through returnPressed and the dialog stays open.
    for (QPushButton* b :
         {btnMoreWords, btnEmpty, btnDelete, btnEdit, btnAdd, btnOk, btnCancel, btnHelp})
        b->setAutoDefault(false);

    auto* entry = new QGridLayout;
    entry->addWidget(cbAndOrNotSelection, 0, 0);
    entry->addWidget(stTheWords, 0, 1);
    entry->addWidget(word_edit_, 0, 2);
    entry->addWidget(btnAdd, 0, 3);
    auto* options = new QHBoxLayout;
    options->addWidget(cbWholeWord);
    options->addWidget(cbMatchCase);
    options->addWidget(cbRegex);
    options->addStretch();
    // The options stand in row 1 under the word box and "Add", spanning columns 2 and 3.
    entry->addLayout(options, 1, 2, 1, 2);
    entry->setColumnStretch(2, 1);
    // Measures a sample label in the field's own font and adds 12 pixels, so the label still fits
    // when the word column takes the spare width.
    cbAndOrNotSelection->setMinimumWidth(
        cbAndOrNotSelection->fontMetrics().horizontalAdvance(" <must not contain> ") + 12);

    auto* side = new QVBoxLayout;
    side->addWidget(qualifier_box);
    side->addWidget(btnMoreWords);
    side->addStretch();
    side->addWidget(btnEdit);
    side->addWidget(btnDelete);
    side->addWidget(btnEmpty);
    auto* middle = new QHBoxLayout;
    middle->addWidget(lbSearchFilter, 1);
    middle->addLayout(side);
    QHBoxLayout* buttons = global::button_row(btnHelp, btnOk, btnCancel);
    // The word is typed and added above the list it goes into, so Tab, which
    // follows the layout, also follows the work.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(entry);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);
    resize(560, 340);
    RememberGeometry(this, QStringLiteral("contents"));

    // A call places its second widget right after its first, so the calls form a chain and their
    // order counts. A new control needs its two neighbours' calls changed.
    setTabOrder(word_edit_, cbWholeWord);
    setTabOrder(cbWholeWord, cbMatchCase);
    setTabOrder(cbMatchCase, cbRegex);
    setTabOrder(cbRegex, btnAdd);
    setTabOrder(btnAdd, lbSearchFilter);
    setTabOrder(lbSearchFilter, rbMustContain);
    setTabOrder(rbMustContain, rbMustNotContain);
    setTabOrder(rbMustNotContain, btnMoreWords);
    setTabOrder(btnMoreWords, btnEdit);
    setTabOrder(btnEdit, btnDelete);
    setTabOrder(btnDelete, btnEmpty);
    setTabOrder(btnEmpty, btnHelp);
    setTabOrder(btnHelp, btnOk);
    setTabOrder(btnOk, btnCancel);

    // clicked() comes from the user and is not sent by setChecked(). Code that checks one of these
    // buttons must therefore call its slot as well, as the end of this constructor and
    // btnEditClick do.
    connect(rbMustContain, &QRadioButton::clicked, this, &ContentsDialog::rbMustContainClick);
    connect(rbMustNotContain, &QRadioButton::clicked, this, &ContentsDialog::rbMustNotContainClick);
    connect(btnAdd, &QPushButton::clicked, this, &ContentsDialog::btnAddClick);
    connect(word_edit_, &QLineEdit::returnPressed, this, &ContentsDialog::btnAddClick);
    connect(btnEdit, &QPushButton::clicked, this, &ContentsDialog::btnEditClick);
    connect(lbSearchFilter, &QListWidget::itemDoubleClicked, this, &ContentsDialog::btnEditClick);
    connect(btnDelete, &QPushButton::clicked, this, &ContentsDialog::btnDeleteClick);
    connect(btnEmpty, &QPushButton::clicked, this, &ContentsDialog::btnEmptyClick);
    connect(btnMoreWords, &QPushButton::clicked, this, &ContentsDialog::btnMoreWordsClick);
    connect(btnOk, &QPushButton::clicked, this, [this] { done(global::modal_ok); });
    connect(btnCancel, &QPushButton::clicked, this, &ContentsDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this, [] { ShowHelp(1219); });

    // Checking the button alone would leave chosen_qualifier_ at 0 and the condition field empty,
    // and btnAddClick refuses both.
    rbMustContain->setChecked(true);
    rbMustContainClick();
}

namespace {

// Where a line keeps its options beside its bytes (Qt::UserRole).
constexpr int options_role = Qt::UserRole + 1;

// Packs the options into one number that fits a list item's data. Whole word with regular
// expression gives 1 + 4 = 5, which LineOptions unpacks as true, false, true.
int options_bits(const TermOptions& o) {
    return (o.whole_word ? 1 : 0) | (o.match_case ? 2 : 0) | (o.regex ? 4 : 0);
}

} // namespace

// Whole word and match case give "   [whole word, match case]"; without options the result is
// empty and the line stays as it was. As a free function it borrows ContentsDialog::tr to get a
// translation context.
QString TermOptionsText(const TermOptions& options) {
    QStringList parts;
    if (options.whole_word)
        parts << ContentsDialog::tr("whole word");
    if (options.match_case)
        parts << ContentsDialog::tr("match case");
    if (options.regex)
        parts << ContentsDialog::tr("regular expression");
    return parts.isEmpty() ? QString() : QStringLiteral("   [%1]").arg(parts.join(", "));
}

// A null item, or one without stored options, reads as 0 and so as no options at all.
TermOptions ContentsDialog::LineOptions(const QListWidgetItem* item) {
    const int bits = item ? item->data(options_role).toInt() : 0;
    return {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
}

// The suffix goes into the visible text alone. The options themselves are stored under
// options_role, and LineOptions reads them from there, so the wording or language of the suffix
// can change freely.
void ContentsDialog::AddLine(const zstring& line, const TermOptions& options) {
    QListWidgetItem* item = global::add_line(lbSearchFilter, line);
    item->setData(options_role, options_bits(options));
    item->setText(item->text() + TermOptionsText(options));
}

// Returns 1 when the text can be used. A plain term passes at once, because the test of `regex`
// comes first and nothing is compiled for it.
int ContentsDialog::CheckExpression(const zstring& text, const TermOptions& options) {
    zstring message;
    if (!options.regex || check_expression(text, options.match_case, message))
        return 1;
    ShowMessage(this,
                tr("This regular expression cannot be used:\n%1").arg(global::to_display(message)),
                global::caption_error, QMessageBox::Critical);
    return 0;
}

void ContentsDialog::SetWordEditable(bool on) {
    word_edit_->setEnabled(on);
    // A word list keeps its own "inside words" switch and takes no options.
    for (QCheckBox* box : {cbWholeWord, cbMatchCase, cbRegex})
        box->setEnabled(on);
}

// The lines are checked again at OK because Apply adds lines without checking them. The first bad
// line is made current, and returning before QDialog::done keeps the window open. Cancel skips the
// check, so a bad line cannot trap the user.
void ContentsDialog::done(int result) {
    if (result == global::modal_ok) {
        for (int i = 0; i < lbSearchFilter->count(); ++i) {
            ContentTerm term;
            QListWidgetItem* item = lbSearchFilter->item(i);
            term.parse(global::line_bytes(item));
            if (!CheckExpression(term, LineOptions(item))) {
                lbSearchFilter->setCurrentItem(item);
                return;
            }
        }
    }
    QDialog::done(result);
}

// Escape and the window's close button come here too and so give the same result as Cancel.
void ContentsDialog::reject() {
    done(global::modal_cancel);
}

zstring ContentsDialog::WordBox() const {
    // The bytes put into the box stand while the box still shows them; once
    // the text differs, it is what the user typed.
    if (global::shown_text(word_bytes_) == word_edit_->text())
        return word_bytes_;
    // This is reached when the text differs from what the stored bytes look like. If the user
    // types the old text back in, the stored bytes count again.
    return global::to_bytes(word_edit_->text());
}

// Bytes and shown text must be set together, since WordBox compares the two to decide which one
// holds. Text put into the box directly would pass for typing.
void ContentsDialog::SetWordBox(const zstring& bytes) {
    word_bytes_ = bytes;
    word_edit_->setText(global::shown_text(bytes));
}

// Keeps the number and the shown label in step; btnAddClick tests both and writes the label into
// the line.
void ContentsDialog::rbMustContainClick() {
    chosen_qualifier_ = qualifier_must;
    cbAndOrNotSelection->setText(label_of(qualifier_must));
}

void ContentsDialog::rbMustNotContainClick() {
    chosen_qualifier_ = qualifier_must_not;
    cbAndOrNotSelection->setText(label_of(qualifier_must_not));
}

// The tests run before anything changes, so after a refusal the word, the qualifier and the
// options are still there to be corrected. After a success the box is emptied, while the option
// boxes keep their ticks for the next word.
void ContentsDialog::btnAddClick() {
    if (chosen_qualifier_ == 0 || cbAndOrNotSelection->text().isEmpty()) {
        ShowMessage(this, tr("Please select a qualifier."), global::caption_error,
                    QMessageBox::Critical);
        return;
    }
    if (WordBox().empty()) {
        ShowMessage(this, tr("Please enter in a word or phrase."), global::caption_error,
                    QMessageBox::Critical);
        return;
    }
    // A word list gets empty options even if boxes are ticked; they are disabled while it is in
    // the box but may still show ticks from before.
    const bool word_list = is_word_list_text(WordBox());
    const TermOptions options =
        word_list
            ? TermOptions{}
            : TermOptions{cbWholeWord->isChecked(), cbMatchCase->isChecked(), cbRegex->isChecked()};
    if (!CheckExpression(WordBox(), options))
        return;
    // The line is the label followed by the word's own bytes, the form that ContentTerm::parse
    // gets in done and Collect.
    AddLine(global::to_bytes(cbAndOrNotSelection->text()) + WordBox(), options);
    SetWordBox(zstring());
    // The box may have been locked by a word list; now that it is empty it accepts typing again.
    SetWordEditable(true);
}

void ContentsDialog::btnEditClick() {
    search_.set_changed(1);
    QListWidgetItem* item = lbSearchFilter->currentItem();
    // The current item of a list need not be selected, so both are tested before a line is taken
    // out.
    if (lbSearchFilter->count() == 0 || !item || !item->isSelected())
        return;
    // Text and options are read before the item is deleted, because they go with it.
    const zstring line = global::line_bytes(item);
    const TermOptions options = LineOptions(item);
    cbWholeWord->setChecked(options.whole_word);
    cbMatchCase->setChecked(options.match_case);
    cbRegex->setChecked(options.regex);
    WordListTerm data;
    data.set_text(line);
    if (data.positive() == 1) {
        // setChecked() sends no clicked(), so the slot is called by hand to set the qualifier and
        // its label.
        rbMustContain->setChecked(true);
        rbMustContainClick();
    } else {
        rbMustNotContain->setChecked(true);
        rbMustNotContainClick();
    }
    // For a word list the box gets the whole display line, label included, and the word list
    // dialog opens on it at once. The item is deleted first, so the list no longer shows the line
    // while it is being edited.
    if (data.state() == ContentsLine::state_word_list) {
        SetWordEditable(false);
        SetWordBox(line);
        delete item;
        btnMoreWordsClick();
        return;
    }
    SetWordEditable(true);
    WordList words;
    data.words(words);
    // A plain term has its text in the first word; a line without words leaves the box empty.
    SetWordBox(words.count() > 0 ? zstring(words[0]) : zstring());
    delete item;
}

void ContentsDialog::btnDeleteClick() {
    search_.set_changed(1);
    QListWidgetItem* item = lbSearchFilter->currentItem();
    // Deleting a QListWidgetItem also takes it out of its list, so no further call is needed.
    if (item && item->isSelected())
        delete item;
}

void ContentsDialog::btnEmptyClick() {
    // clear() deletes the items, and the options stored in them go too.
    lbSearchFilter->clear();
}

void ContentsDialog::btnMoreWordsClick() {
    word_list_.Fill(WordBox());
    if (RunModal(&word_list_) == global::modal_ok) {
        const zstring text = word_list_.WordListText();
        SetWordBox(text);
        // A tab in the text marks a word list, which stays locked in the box; text without one can
        // be edited as a plain word.
        SetWordEditable(text.find('\t') < 0);
        return;
    }
    SetWordEditable(false);
    zstring text = WordBox();
    const int marker = text.find('>');
    if (marker >= 0) {
        // After btnEditClick the box holds a whole display line, and Cancel must leave it without
        // its label, or Add would put a second one in front. In " <must not contain> x" the '>' is
        // at 18, so the text is kept from 20 on, past the blank. If nothing follows, the box
        // becomes empty.
        const unsigned from = static_cast<unsigned>(marker) + 2;
        SetWordBox(from < text.length() ? text.substr(from, text.length() - from) : zstring());
    }
}

// Term and options of a line are stored under the same index, which is how Apply pairs them again.
// The loop must not skip a line in one of the two, or later options would move to the wrong term.
void ContentsDialog::Collect(SearchDefinition& definition) const {
    TermList terms;
    std::vector<TermOptions> options;
    for (int i = 0; i < lbSearchFilter->count(); ++i) {
        ContentTerm term;
        term.parse(global::line_bytes(lbSearchFilter->item(i)));
        terms[static_cast<unsigned>(i)] = term;
        options.push_back(LineOptions(lbSearchFilter->item(i)));
    }
    definition.set_terms(terms);
    set_term_options(definition, options);
}

// Replaces the list but leaves the word box and the option boxes alone. It relies on term_options
// giving an entry for each term, since options[i] is read without a test. Expressions are not
// checked here; done does that at OK.
void ContentsDialog::Apply(const SearchDefinition& definition) {
    lbSearchFilter->clear();
    const TermList& terms = definition.terms();
    const std::vector<TermOptions> options = term_options(definition);
    for (unsigned i = 0; i < terms.count(); ++i) {
        zstring line;
        terms[i].display(line);
        AddLine(line, options[i]);
    }
}
