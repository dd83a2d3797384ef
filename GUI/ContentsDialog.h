// SPDX-License-Identifier: MIT
// ContentsDialog: the contents dialog of "SELECT by contents ...". Its
// list holds one display line per content term and is the working copy of
// the terms between openings (Cancel does not restore earlier lines). Created
// once and kept. OK closes with 1, Cancel with 9. Window thread only.
//
// Each line also keeps its term's options (whole word, match case, regular
// expression; none for a word list), shown after the term's text. A line
// whose expression does not compile is refused with RE2's message, at Add
// and at OK, and the dialog stays open.
#pragma once

#include <QDialog>

#include "core/zstring.h"
#include "search/TermOptions.h"

class CurrentSearch;
class QCheckBox;
class QListWidgetItem;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class SearchDefinition;
class WordListDialog;

class ContentsDialog : public QDialog {
    Q_OBJECT
public:
    // Edits of the list mark `search` changed; "Enhanced search" runs
    // `word_list`.
    ContentsDialog(CurrentSearch& search, WordListDialog& word_list, QWidget* parent = nullptr);

    QPushButton* btnMoreWords;
    QRadioButton* rbMustContain;
    QRadioButton* rbMustNotContain;
    QListWidget* lbSearchFilter;
    QPushButton* btnEmpty;
    QPushButton* btnDelete;
    QPushButton* btnEdit;
    QPushButton* btnAdd;
    QLineEdit* cbAndOrNotSelection;
    QCheckBox* cbWholeWord;
    QCheckBox* cbMatchCase;
    QCheckBox* cbRegex;
    QLabel* stTheWords;
    QPushButton* btnOk;
    QPushButton* btnCancel;
    QPushButton* btnHelp;
    // The word or phrase of the next line.
    QLineEdit* WordEdit() const { return word_edit_; }

    // Each line becomes one term (a line that does not parse: qualifier 0,
    // empty text); the list replaces the definition's terms.
    void Collect(SearchDefinition& definition) const;
    // The list shows the display line of each of the definition's terms.
    void Apply(const SearchDefinition& definition);

    int chosen_qualifier() const { return chosen_qualifier_; }
    // The options a line of the list holds.
    static TermOptions LineOptions(const QListWidgetItem* item);

public slots:
    void rbMustContainClick();
    void rbMustNotContainClick();
    void btnAddClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnEmptyClick();
    void btnMoreWordsClick();
    void reject() override;

private:
    // The word box's text keeps its bytes: a term loaded from a file may hold
    // bytes that are not valid UTF-8.
    zstring WordBox() const;
    void SetWordBox(const zstring& bytes);
    // A line with its options, shown with them.
    void AddLine(const zstring& line, const TermOptions& options);
    // The word box and the options, off while the box holds a word list.
    void SetWordEditable(bool on);
    // 0 after telling the user, when the options hold an expression that
    // does not compile.
    int CheckExpression(const zstring& text, const TermOptions& options);
    void done(int result) override;

    CurrentSearch& search_;
    WordListDialog& word_list_;
    QLineEdit* word_edit_;
    int chosen_qualifier_ = 0;
    zstring word_bytes_;
};

// ", whole word, match case" and the like: what a term's line shows after its
// text; empty without options.
QString TermOptionsText(const TermOptions& options);
