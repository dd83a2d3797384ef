// SPDX-License-Identifier: MIT
#include "GUI/NameExpressionDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>

#include "GUI/HelpWindow.h"
#include "GUI/INCLUDE/DialogSeam.h"
#include "GUI/INCLUDE/GLOBAL.h"
#include "engine/TermExpression.h"
#include "search/NarrowingFilters.h"

namespace {

// Moves regular expressions between a text box and a SearchDefinition. Apply fills the box from a
// definition, btnOkClick checks what is typed, and Collect writes it back. The last two both read
// the box through Expressions, so what was checked is what gets stored, provided the text is not
// touched in between. The box is the sole store: no second copy of the expressions is kept.
constexpr int name_regex_topic = 1232;

} // namespace

NameExpressionDialog::NameExpressionDialog(QWidget* parent) : NarrowingDialog(parent) {
    setObjectName("NameExpressionForm");
    setWindowTitle(tr("Name Expression"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* label = new QLabel(tr("Include files whose &name matches one of these regular "
                                "expressions (one a line):"),
                             this);
    label->setObjectName("lblNameExpressions");
    label->setWordWrap(true);
    edNameExpressions = new QPlainTextEdit(this);
    edNameExpressions->setObjectName("edNameExpressions");
    edNameExpressions->setAccessibleName(tr("Name expressions"));
    edNameExpressions->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab leaves the box instead of typing a tab, which would become part of an expression; the
    // tab order set below relies on this.
    edNameExpressions->setTabChangesFocus(true);
    // Room for an expression of some length without scrolling.
    edNameExpressions->setMinimumWidth(edNameExpressions->fontMetrics().averageCharWidth() * 48);
    label->setBuddy(edNameExpressions);
    auto* note = new QLabel(tr("RE2 syntax. An expression is looked for anywhere in the name "
                               "(^ and $ anchor it); letters match in either case unless it "
                               "says (?-i)."),
                            this);
    note->setObjectName("lblNameExpressionNote");
    note->setWordWrap(true);

    QPushButton* help = global::glyph_button(this, "BitBtn1", global::Glyph::help);
    QPushButton* cancel = global::glyph_button(this, "BitBtn2", global::Glyph::cancel);
    btnOk = global::glyph_button(this, "btnOk", global::Glyph::ok);
    // Enter pressed in the box still starts a new line, because QPlainTextEdit takes the key
    // before the default button can.
    btnOk->setDefault(true);
    QHBoxLayout* buttons = global::button_row(help, btnOk, cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(edNameExpressions);
    layout->addWidget(note);
    layout->addLayout(buttons);

    setTabOrder(edNameExpressions, help);
    setTabOrder(help, btnOk);
    setTabOrder(btnOk, cancel);

    connect(btnOk, &QPushButton::clicked, this, &NameExpressionDialog::btnOkClick);
    connect(cancel, &QPushButton::clicked, this, &NameExpressionDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { ShowHelp(name_regex_topic); });
}

std::vector<std::pair<zstring, int>> NameExpressionDialog::Expressions() const {
    std::vector<std::pair<zstring, int>> out;
    // toPlainText puts one line feed between text blocks, so an index in the split is also a block
    // number, which btnOkClick needs. The lines "^a", "" and "b$" give ("^a", 0) and ("b$", 2). A
    // line of blanks is not empty and counts as an expression.
    const QStringList lines = edNameExpressions->toPlainText().split('\n');
    for (int i = 0; i < lines.size(); ++i)
        if (!lines[i].isEmpty())
            out.emplace_back(global::to_bytes(lines[i]), i);
    return out;
}

void NameExpressionDialog::btnOkClick() {
    const std::vector<std::pair<zstring, int>> expressions = Expressions();
    if (expressions.empty()) {
        ShowMessage(this, tr("Please type at least one expression."), global::caption_error,
                    QMessageBox::Critical);
        edNameExpressions->setFocus();
        return;
    }
    for (const auto& [expression, line] : expressions) {
        zstring message;
        if (check_expression(expression, false, message, true))
            continue;
        // The wrong line selected, so it can be mended at once.
        QTextCursor cursor(edNameExpressions->document()->findBlockByNumber(line));
        // The cursor starts at the beginning of the block; KeepAnchor holds the anchor there, so
        // the move selects the line without its line break.
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        edNameExpressions->setTextCursor(cursor);
        ShowMessage(
            this,
            tr("This regular expression cannot be used:\n%1").arg(global::to_display(message)),
            global::caption_error, QMessageBox::Critical);
        edNameExpressions->setFocus();
        return;
    }
    done(global::modal_ok);
}

// QDialog also calls this for Escape and the window's close button, so those end with modal_cancel
// just as the Cancel button does.
void NameExpressionDialog::reject() {
    done(global::modal_cancel);
}

void NameExpressionDialog::Apply(const SearchDefinition& definition) {
    const std::vector<zstring> expressions = name_expressions_of(definition);
    // A definition without expressions leaves the box as it is, so text typed earlier stays.
    if (expressions.empty())
        return;
    QStringList lines;
    for (const zstring& expression : expressions)
        lines << global::to_display(expression);
    edNameExpressions->setPlainText(lines.join('\n'));
}

// Drops the line numbers and keeps the order. Nothing is checked here; that is done by btnOkClick
// before it closes the dialog with modal_ok.
void NameExpressionDialog::Collect(SearchDefinition& definition) const {
    std::vector<zstring> expressions;
    for (const auto& [expression, line] : Expressions())
        expressions.push_back(expression);
    set_name_expressions(definition, expressions);
}
