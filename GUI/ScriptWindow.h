// SPDX-License-Identifier: MIT
// ScriptWindow: the "Automatic Scripting" window. The user types a
// command, an optional prefix and an optional suffix; Generate asks for a file
// name and writes one shell line per found file (output/ScriptText.h). Created
// once at start-up; the edit boxes keep their text between uses. Window thread
// only.
#pragma once

#include <QDialog>

class QFileDialog;
class QLineEdit;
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

    QLineEdit* ebCommand;
    QLineEdit* ebPrefix;
    QLineEdit* ebSuffix;

public slots:
    // Asks for the script's file name and writes it.
    void generateClick();
    void cancelClick();
    void helpClick();

private:
    QFileDialog* save_dialog_;
    const ResultList* entries_ = nullptr;
};
