// SPDX-License-Identifier: MIT
// NarrowingDialog: the dialog of a narrowing filter (a catalogue line beyond
// the fixed kinds, such as "SELECT by size ..."). The main window opens it
// when the line is added or modified; on OK the dialog writes its filter's
// entries into the definition, on Cancel nothing changes. A value the dialog
// refuses gets a message and the dialog stays open. Window thread only.
#pragma once

#include <QDialog>

class SearchDefinition;

class NarrowingDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

    // The definition's entries of this filter -> the dialog.
    virtual void Apply(const SearchDefinition& definition) = 0;
    // The dialog -> the definition's entries; only after OK.
    virtual void Collect(SearchDefinition& definition) const = 0;
};
