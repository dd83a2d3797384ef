// SPDX-License-Identifier: MIT
// ProgressWindow: the "Status" window shown while a list of texts is handed
// entry by entry to a StringEnumerator (saving results, writing a script).
//
// run works through the list in slices and returns to the event loop between
// them (inside a local loop, as a modal dialog does), so the bar moves and
// Cancel can be clicked during a long list; run itself returns only when the
// list is done, refused or cancelled. The window is application-modal while it
// runs, so the list cannot be changed under it. Window thread only.
#pragma once

#include <QDialog>

class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class ResultList;
class StringEnumerator;
class zstring;

class ProgressWindow : public QDialog {
    Q_OBJECT
public:
    explicit ProgressWindow(QWidget* owner = nullptr);

    // The number of entries handled (see the header comment of the source).
    int run(const ResultList* list, StringEnumerator* enumerator, const zstring& message);
    int cancelled() const { return cancelled_; }

    QProgressBar* Bar() const { return bar_; }
    QPushButton* CancelButton() const { return cancel_button_; }

public slots:
    void cancelClick();

protected:
    // Closing the window by its frame counts as Cancel.
    void reject() override;

private:
    QPlainTextEdit* message_;
    QProgressBar* bar_;
    QPushButton* cancel_button_;
    int cancelled_ = 0;
};
