// SPDX-License-Identifier: MIT
// ContentsDialog: the contents dialog of "SELECT by contents ...". Its
// list holds one display line per content term and is the working copy of
// the terms between openings (Cancel does not restore earlier lines). Created
// once and kept. OK closes with 1, Cancel with 9. Window thread only.
#pragma once

#include <QDialog>

#include "core/zstring.h"

class CurrentSearch;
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

    CurrentSearch& search_;
    WordListDialog& word_list_;
    QLineEdit* word_edit_;
    int chosen_qualifier_ = 0;
    zstring word_bytes_;
};
