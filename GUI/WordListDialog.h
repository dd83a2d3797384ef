// SPDX-License-Identifier: MIT
// WordListDialog: the word-list dialog, opened from the contents dialog to
// build a term that applies to files using all, or one or more, of a list of
// words. Created once and kept. OK closes with 1, Cancel with 2.
// Window thread only.
#pragma once

#include <QDialog>

#include "search/ContentsLine.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

class WordListDialog : public QDialog {
    Q_OBJECT
public:
    explicit WordListDialog(QWidget* parent = nullptr);

    QLineEdit* ebWord;
    // ">>" puts the word into the list, "<<" takes the selected one back to
    // the edit, "empty" clears the list.
    QPushButton* AddButton() const { return add_button_; }
    QPushButton* TakeBackButton() const { return take_back_button_; }
    QPushButton* EmptyButton() const { return empty_button_; }
    QListWidget* lbWordList;
    QRadioButton* ckAllWords;
    QRadioButton* ckOneOrMore;
    QCheckBox* ckWholeWords;
    QPushButton* btnHelp;
    QPushButton* btnCancel;
    QPushButton* btnOk;

    // Empties the list and the edit; a non-empty word-list text then fills
    // the switches and the words from it.
    void Fill(const zstring& text);
    // The word-list text of the dialog's words and switches; empty when the
    // list is empty.
    zstring WordListText() const;

public slots:
    void addWordClick();
    void takeBackClick();
    void emptyClick();
    void reject() override;

private:
    QPushButton* add_button_;
    QPushButton* take_back_button_;
    QPushButton* empty_button_;
};
