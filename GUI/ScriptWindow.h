// SPDX-License-Identifier: MIT
// ScriptWindow: the "Automatic Scripting" window. The user types a
// command, an optional prefix and an optional suffix; Generate asks for a file
// name and writes one shell line per found file (output/ScriptText.h). Created
// once at start-up; the edit boxes keep their text between uses. Window thread
// only.
#pragma once

#include <QDialog>

class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class ResultList;
struct ScriptStrings;
class zstring;

class ScriptWindow : public QDialog {
    Q_OBJECT
public:
    explicit ScriptWindow(QWidget* owner = nullptr);

    // Keeps a reference to the result list (not owned); 0 for a null list.
    int set_entries(const ResultList* entries);
    void read_strings(ScriptStrings& strings) const;
    // Writes the script `name` over the list; 1 when it was written. With
    // `ask` set, an existing file needs the user's consent and the finished
    // script is offered for viewing.
    static int write_script(QWidget* owner, const zstring& name, const ScriptStrings& strings,
                            const ResultList* entries, int ask);

    QLabel* Label1;
    QLineEdit* ebCommand;
    QLabel* Label2;
    QLineEdit* ebPrefix;
    QLabel* Label5;
    QLabel* Label3;
    QLineEdit* Edit3;
    QLabel* Label4;
    QLineEdit* ebSuffix;
    QLabel* Label6;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
    QFileDialog* SaveDialog1;

public slots:
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();

private:
    const ResultList* entries_ = nullptr;
};
