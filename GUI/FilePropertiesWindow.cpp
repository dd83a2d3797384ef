// SPDX-License-Identifier: MIT
// The engine's headers come before Qt's, whose keyword macros ("slots")
// would otherwise rewrite their names.
#include "engine/NodeResult.h"

#include "GUI/FilePropertiesWindow.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "GUI/INCLUDE/GLOBAL.h"
#include "GUI/WindowGeometry.h"

FilePropertiesWindow::FilePropertiesWindow(QWidget* owner) : QDialog(owner) {
    setObjectName("frmNodeProperties");
    setWindowTitle(tr("Properties"));
    // Closing the window destroys it, so it has to be created with new, and a pointer to it must
    // not be used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // Builds one caption and its read-only edit. The edit is stored through the reference into the
    // member passed in, and the label is returned because only the layout below still needs it.
    // The texts given here are placeholders until Fill replaces them.
    auto field = [this](const char* label_name, const QString& caption, const char* edit_name,
                        const char* text, QLineEdit*& edit) {
        auto* label = new QLabel(caption, this);
        label->setObjectName(label_name);
        edit = new QLineEdit(text, this);
        edit->setObjectName(edit_name);
        edit->setReadOnly(true);
        edit->setStyleSheet("background: palette(button);");
        // The buddy makes the letter after "&" in the caption move the focus to the edit, from
        // which the text can be copied.
        label->setBuddy(edit);
        return label;
    };
    QLabel* name_label = field("Label2", tr("&Name:"), "ebName", "ebName", ebName);
    QLabel* folder_label = field("Label9", tr("&Folder:"), "ebPath", "Edit1", ebPath);
    QLabel* date_label = field("Label7", tr("&Date:"), "ebDate", "Edit1", ebDate);
    QLabel* time_label = field("Label10", tr("&Time:"), "ebTime", "Edit1", ebTime);
    auto box = [this](const char* name, const QString& caption) {
        auto* b = new QCheckBox(caption, this);
        b->setObjectName(name);
        // The boxes only display attributes; disabled, they cannot be ticked by the user as if
        // that changed the file.
        b->setEnabled(false);
        return b;
    };
    ckArchive = box("ckArchive", tr("Archive"));
    ckRead = box("ckRead", tr("Read"));
    ckSystem = box("ckSystem", tr("System"));
    ckWrite = box("ckWrite", tr("Write"));
    ckHidden = box("ckHidden", tr("Hidden"));
    ckArchive->setToolTip(tr("A regular file"));
    ckRead->setToolTip(tr("Read-only: you may not write to it"));
    ckSystem->setToolTip(tr("A device, pipe or socket"));
    ckWrite->setToolTip(tr("You may write to it"));
    ckHidden->setToolTip(tr("Its name begins with a point"));
    close_button_ = global::glyph_button(this, "BitBtn1", global::Glyph::ok);
    close_button_->setDefault(true);

    auto* grid = new QGridLayout;
    // Four columns: name and folder stretch over columns 1 to 3, while date and time share one row
    // as two label and edit pairs. Columns 1 and 3 take the extra width, so the labels keep
    // theirs.
    grid->addWidget(name_label, 0, 0);
    grid->addWidget(ebName, 0, 1, 1, 3);
    grid->addWidget(folder_label, 1, 0);
    grid->addWidget(ebPath, 1, 1, 1, 3);
    grid->addWidget(date_label, 2, 0);
    grid->addWidget(ebDate, 2, 1);
    grid->addWidget(time_label, 2, 2);
    grid->addWidget(ebTime, 2, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    auto* boxes = new QHBoxLayout;
    for (QCheckBox* b : {ckArchive, ckRead, ckSystem, ckWrite, ckHidden})
        boxes->addWidget(b);
    boxes->addStretch();
    // The null arguments are the places of the help and cancel buttons, which this window does not
    // have.
    QHBoxLayout* buttons = global::button_row(nullptr, close_button_, nullptr);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(boxes);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(430, 200);
    RememberGeometry(this, QStringLiteral("properties"));

    connect(close_button_, &QPushButton::clicked, this, &QWidget::close);
}

// Works in two steps: the file's node supplies date, time and attributes, then the path text is
// split into name and folder. An empty path or a failed load returns 0 with no field touched. A
// path without "/" returns 0 after date, time and boxes have been set, so the caller should take 0
// as "do not show this window".
int FilePropertiesWindow::Fill(const zstring& path) {
    if (path.empty())
        return 0;
    FileNode node;
    if (!node.load(path))
        return 0;
    ebDate->setText(global::show_local_date(node.year(), node.month(), node.day()));
    ebTime->setText(global::show_local_clock(node.hour(), node.minute(), node.second()));
    const unsigned bits = node.attributes();
    // Read and Write come from the same bit with opposite tests, so exactly one of them is ticked.
    ckRead->setChecked((bits & attribute_read_only) != 0);
    ckWrite->setChecked((bits & attribute_read_only) == 0);
    ckArchive->setChecked((bits & attribute_archive) != 0);
    ckSystem->setChecked((bits & attribute_system) != 0);
    ckHidden->setChecked((bits & attribute_hidden) != 0);

    // The last "/" divides the path. For "/home/a/x.txt" it stands at 7 of 13 bytes: the name is
    // the 13 - 7 - 1 = 5 bytes from 8, "x.txt", and the folder the first 7, "/home/a". For "/x" it
    // stands at 0, where the first 0 bytes would give an empty folder.
    const qsizetype slash = QByteArray(path.c_str()).lastIndexOf('/');
    if (slash < 0)
        return 0;
    // The cast must follow the test above, since -1 for "not found" would become a huge unsigned
    // position.
    const unsigned cut = static_cast<unsigned>(slash);
    ebName->setText(global::to_display(path.substr(cut + 1, path.length() - cut - 1)));
    // The root keeps its "/" as the folder.
    ebPath->setText(global::to_display(cut == 0 ? zstring("/") : path.substr(0, cut)));
    return 1;
}
