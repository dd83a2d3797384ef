// SPDX-License-Identifier: MIT
#include "GUI/FileTypeDialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <string>

#include "GUI/HelpWindow.h"
#include "GUI/INCLUDE/DialogSeam.h"
#include "GUI/INCLUDE/GLOBAL.h"
#include "search/MimeGlobs.h"

namespace {

constexpr int file_type_topic = 1231;

// By category, in the order of file_category_names(): the box's text and
// the name the explanation window uses.
struct Kind {
    FileCategory category;
    // Becomes the check box's object name, by which it can be found as a child; it is not shown to
    // the user.
    const char* object_name;
    // The "&" marks the keyboard shortcut, so each letter should be unique within the dialog.
    const char* box;
    const char* label;
};
// The constructor and Box() pair these rows with the check box members by position. A new kind
// must be inserted at the same index here and in both of their arrays, or ticks would be taken for
// another category. The texts are only marked here and are translated when used.
constexpr Kind kinds[] = {
    {FileCategory::document, "ckDocument", QT_TRANSLATE_NOOP("FileTypeDialog", "&Documents"),
     QT_TRANSLATE_NOOP("FileTypeDialog", "document")},
    {FileCategory::image, "ckImage", QT_TRANSLATE_NOOP("FileTypeDialog", "&Images"),
     QT_TRANSLATE_NOOP("FileTypeDialog", "image")},
    {FileCategory::audio, "ckAudio", QT_TRANSLATE_NOOP("FileTypeDialog", "&Audio"),
     QT_TRANSLATE_NOOP("FileTypeDialog", "audio")},
    {FileCategory::video, "ckVideo", QT_TRANSLATE_NOOP("FileTypeDialog", "&Video"),
     QT_TRANSLATE_NOOP("FileTypeDialog", "video")},
    {FileCategory::archive, "ckArchive", QT_TRANSLATE_NOOP("FileTypeDialog", "A&rchives"),
     QT_TRANSLATE_NOOP("FileTypeDialog", "archive")},
    {FileCategory::source, "ckSource", QT_TRANSLATE_NOOP("FileTypeDialog", "&Source code"),
     QT_TRANSLATE_NOOP("FileTypeDialog", "source code")},
    {FileCategory::executable, "ckExecutable", QT_TRANSLATE_NOOP("FileTypeDialog", "E&xecutables"),
     QT_TRANSLATE_NOOP("FileTypeDialog", "executable")},
};

} // namespace

// Searches the table by category rather than indexing it, so a value without a row, such as
// FileCategory::none, gets "no kind" instead of reading past the end.
QString FileCategoryLabel(FileCategory category) {
    for (const Kind& kind : kinds)
        if (kind.category == category)
            return QCoreApplication::translate("FileTypeDialog", kind.label);
    return QCoreApplication::translate("FileTypeDialog", "no kind");
}

FileTypeDialog::FileTypeDialog(QWidget* parent) : NarrowingDialog(parent) {
    setObjectName("FileTypeForm");
    setWindowTitle(tr("File Type"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* group = new QGroupBox(tr(" Include files that are: "), this);
    group->setObjectName("gbFileType");
    // Holds the addresses of the members, so that the loop below can create each box and store it
    // in its own member.
    QCheckBox** boxes[] = {&ckDocument, &ckImage,  &ckAudio,     &ckVideo,
                           &ckArchive,  &ckSource, &ckExecutable};
    auto* grid = new QGridLayout(group);
    for (std::size_t i = 0; i < std::size(kinds); ++i) {
        auto* box = new QCheckBox(tr(kinds[i].box), group);
        box->setObjectName(kinds[i].object_name);
        *boxes[i] = box;
        // Fills downwards, four to a column: indices 0 to 3 go in column 0 and 4 to 6 in column 1.
        // Source code, index 5, lands in row 5 % 4 = 1, column 5 / 4 = 1.
        grid->addWidget(box, static_cast<int>(i % 4), static_cast<int>(i / 4));
    }
    auto* note = new QLabel(tr("Known by the file's name. Executables are files with an execute "
                               "bit, whatever their kind."),
                            this);
    note->setObjectName("lblFileTypeNote");
    note->setWordWrap(true);

    QPushButton* help = global::glyph_button(this, "BitBtn1", global::Glyph::help);
    QPushButton* cancel = global::glyph_button(this, "BitBtn2", global::Glyph::cancel);
    btnOk = global::glyph_button(this, "btnOk", global::Glyph::ok);
    btnOk->setDefault(true);
    QHBoxLayout* buttons = global::button_row(help, btnOk, cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(note);
    layout->addLayout(buttons);

    // The focus follows the table's order down the columns, then help, OK and cancel. Stopping at
    // i + 1 keeps the last pair at indices 5 and 6.
    for (std::size_t i = 0; i + 1 < std::size(boxes); ++i)
        setTabOrder(*boxes[i], *boxes[i + 1]);
    setTabOrder(ckExecutable, help);
    setTabOrder(help, btnOk);
    setTabOrder(btnOk, cancel);

    connect(btnOk, &QPushButton::clicked, this, &FileTypeDialog::btnOkClick);
    connect(cancel, &QPushButton::clicked, this, &FileTypeDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { ShowHelp(file_type_topic); });
    // The dialog starts with one kind ticked, so OK is valid at once. Apply replaces this only for
    // a definition that names some kind.
    ckDocument->setChecked(true);
}

// Returns the box at the category's index in `kinds`, or null for a category without a row. The
// callers here pass categories taken from `kinds`, which is why they use the result unchecked.
QCheckBox* FileTypeDialog::Box(FileCategory category) const {
    QCheckBox* const boxes[] = {ckDocument, ckImage,  ckAudio,     ckVideo,
                                ckArchive,  ckSource, ckExecutable};
    for (std::size_t i = 0; i < std::size(kinds); ++i)
        if (kinds[i].category == category)
            return boxes[i];
    return nullptr;
}

// Two checks stand before done(): at least one box ticked, and the MIME database present if the
// ticked kinds need it. Each failure shows a message and returns, leaving the dialog open with its
// ticks as they were.
void FileTypeDialog::btnOkClick() {
    bool any = false;
    for (const Kind& kind : kinds)
        any = any || Box(kind.category)->isChecked();
    if (!any) {
        ShowMessage(this, tr("Please choose at least one kind of file."), global::caption_error,
                    QMessageBox::Critical);
        return;
    }
    // Every kind but executable needs the database; without it the search
    // would be refused, so say it here, where it can still be cancelled.
    FileCategorySet asked;
    for (const Kind& kind : kinds)
        if (Box(kind.category)->isChecked())
            asked.add(kind.category);
    std::string reason;
    // The order of the test matters: the database is asked for only when a ticked kind depends on
    // it, so executables alone pass on a system that has none.
    if (asked.needs_mime_types() && !shared_mime_globs(&reason)) {
        ShowMessage(this, tr("File types cannot be told: %1.").arg(QString::fromStdString(reason)),
                    global::caption_error, QMessageBox::Critical);
        return;
    }
    // Nothing is stored in a definition here; the ticks stay in the boxes for Collect to read.
    done(global::modal_ok);
}

// QDialog calls this for Escape too, so the key and the Cancel button both end with the program's
// own cancel code.
void FileTypeDialog::reject() {
    done(global::modal_cancel);
}

void FileTypeDialog::Apply(const SearchDefinition& definition) {
    // A definition without file types leaves the boxes alone, so the dialog keeps its previous
    // ticks. Otherwise every box is set or cleared, and no tick from an earlier use survives.
    const FileCategorySet set = file_types_of(definition);
    if (set.empty())
        return;
    for (const Kind& kind : kinds)
        Box(kind.category)->setChecked(set.holds(kind.category));
}

void FileTypeDialog::Collect(SearchDefinition& definition) const {
    // Builds the set from the boxes without checking that it holds anything; that rule is kept by
    // btnOkClick.
    FileCategorySet set;
    for (const Kind& kind : kinds)
        if (Box(kind.category)->isChecked())
            set.add(kind.category);
    set_file_types(definition, set);
}
