// SPDX-License-Identifier: MIT
// NameExpressionDialog: the dialog of "SELECT by name expression ...": file
// names that any of the regular expressions typed (one a line) matches. OK
// checks every expression with RE2 and keeps the dialog open with RE2's
// message, the wrong line selected, for one that does not compile. Created
// once and kept. Window thread only.
#pragma once

#include <vector>

#include "GUI/NarrowingDialog.h"
#include "core/zstring.h"

class QPlainTextEdit;
class QPushButton;

class NameExpressionDialog : public NarrowingDialog {
    Q_OBJECT
public:
    explicit NameExpressionDialog(QWidget* parent = nullptr);

    QPlainTextEdit* edNameExpressions;
    QPushButton* btnOk;

    void Apply(const SearchDefinition& definition) override;
    void Collect(SearchDefinition& definition) const override;

public slots:
    void btnOkClick();
    void reject() override;

private:
    // The lines typed that are not empty, as bytes, and the number of each
    // line in the box.
    std::vector<std::pair<zstring, int>> Expressions() const;
};
