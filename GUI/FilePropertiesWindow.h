// SPDX-License-Identifier: MIT
// FilePropertiesWindow: the properties window of one found file: name, folder,
// last-write date and time, and attributes. Made anew for each use by the
// main window, which owns it; its OK button destroys it. Any number may be
// open at once. Window thread only.
#pragma once

#include <QDialog>

#include "core/zstring.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

class FilePropertiesWindow : public QDialog {
    Q_OBJECT
public:
    explicit FilePropertiesWindow(QWidget* owner);

    // Fills the window from the file at the path (its bytes): 1 filled, 0
    // when the path is empty, names no file, or holds no "/".
    int Fill(const zstring& path);

    QLineEdit* ebName;
    QLineEdit* ebPath;
    QLineEdit* ebDate;
    QLineEdit* ebTime;
    QCheckBox* ckArchive;
    QCheckBox* ckRead;
    QCheckBox* ckSystem;
    QCheckBox* ckWrite;
    QCheckBox* ckHidden;
    // OK, which closes the window.
    QPushButton* CloseButton() const { return close_button_; }

private:
    QPushButton* close_button_;
};
