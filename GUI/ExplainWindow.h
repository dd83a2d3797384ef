// SPDX-License-Identifier: MIT
// ExplainWindow: "Why Was This Found?" and "Test a File...". Runs a search
// definition's filter on one file, the engine's own qualification with a
// trace listening, and shows filter by filter, in the order the engine tries
// them, what each decided and why, then the verdict. Created per use and
// deleted when closed; several may be open at once. Window thread only.
#pragma once

#include <QByteArray>
#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;
class SearchDefinition;
class zstring;

struct Explanation {
    // One line per test, in the engine's order; a first character of '+'
    // says the test passed, '-' it failed, ' ' it did not decide.
    QStringList lines;
    int verdict = -1;    // the filter's own: 1 qualified, 0 rejected, -1 not run (see message)
    bool reached = true; // a walk of the search comes to the file's folder
    QString message;     // why the definition could not run, or the file not be read
};

// Qualifies the file with the definition's filter and explains it.
Explanation ExplainFile(const SearchDefinition& definition, const QByteArray& path);

class ExplainWindow : public QDialog {
    Q_OBJECT
public:
    explicit ExplainWindow(QWidget* owner);
    // Fills the window; false (nothing shown) with the message when the
    // definition cannot run or the file cannot be read.
    bool Fill(const SearchDefinition& definition, const QByteArray& path, QString& message);

    QLabel* stExplainFile = nullptr;
    QListWidget* lbExplain = nullptr;
    QLabel* stExplainVerdict = nullptr;
    QPushButton* btnExplainClose = nullptr;
};
