// SPDX-License-Identifier: MIT
// OpenWithDialog: our own "Open With" chooser, for a desktop without the
// portal's: the applications that say they open the file's type (or a type
// it is a subclass of), the default one first and marked. An application
// that must run in a terminal is shown greyed when the system has no
// x-terminal-emulator; one whose Exec line cannot be used is left out.
// Window thread only.
#pragma once

#include <QDialog>
#include <QList>

#include "GUI/DesktopEntry.h"

class QLabel;
class QListWidget;
class QPushButton;

class OpenWithDialog : public QDialog {
    Q_OBJECT
public:
    // `type` is the file type's description as the results table shows it.
    OpenWithDialog(QWidget* parent, const QString& file_name, const QString& type,
                   const QList<DesktopEntry>& applications, const QString& default_id,
                   bool has_terminal);

    QLabel* stPrompt = nullptr;
    QListWidget* lbApplications = nullptr;
    QPushButton* btnOpen = nullptr;

    // The application of the current line, or null when none can be chosen.
    const DesktopEntry* chosen() const;

private:
    QList<DesktopEntry> shown_; // in the order of lbApplications
};
