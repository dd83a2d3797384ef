// SPDX-License-Identifier: MIT
// DialogSeam: the one way the windows show a message box, run a modal dialog
// or ask for a file name. The program uses the real Qt implementation; tests
// install their own to record what would be shown and to answer it.
// Window thread only.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

class QDialog;
class QFileDialog;
class QWidget;

class DialogSeam {
public:
    virtual ~DialogSeam() = default;

    // A message box owned by `owner` with exactly this text, caption, icon and
    // buttons; returns the button pressed.
    virtual QMessageBox::StandardButton message(QWidget* owner, const QString& text,
                                                const QString& caption, QMessageBox::Icon icon,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton default_button) = 0;
    // Runs a modal dialog and returns its result code (1 OK, 9 Cancel, ...).
    virtual int exec(QDialog* dialog) = 0;
    // Runs a file dialog; returns the chosen path, or an empty text on cancel.
    virtual QString choose_file(QFileDialog* dialog) = 0;

    // The seam in force; never null.
    static DialogSeam& current();
    // Installs a replacement (tests); nullptr restores the real one.
    static void install(DialogSeam* seam);
};

// The short forms the windows use.
QMessageBox::StandardButton
ShowMessage(QWidget* owner, const QString& text, const QString& caption, QMessageBox::Icon icon,
            QMessageBox::StandardButtons buttons = QMessageBox::Ok,
            QMessageBox::StandardButton default_button = QMessageBox::NoButton);
int RunModal(QDialog* dialog);
// Makes a message box or dialog at least as wide as its title bar needs, so
// that a short text does not cut the caption, which often says what went
// wrong, nor a language with longer words a dialog's title. The real seam
// does this before every message box and modal dialog.
void FitTitle(QWidget* window);
// Qt's own file dialog (where the desktop offers none) in its detail view,
// large enough that the size, type and date columns show uncut beside the
// names, which take the rest, and the places beside them uncut too; a
// desktop's own dialog is left as it is. The
// real seam does this before every file dialog.
void ShowFileDialogColumns(QFileDialog* dialog);
