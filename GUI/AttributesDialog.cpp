// SPDX-License-Identifier: MIT
#include "GUI/AttributesDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "GUI/HelpWindow.h"
#include "GUI/INCLUDE/GLOBAL.h"
#include "GUI/WindowGeometry.h"
#include "search/Criteria.h"

namespace {

// Positions of the attributes in the criterion's text.
constexpr unsigned mark_read_only = 0;
// These are places in the text and not in the window: archive is the second box made but has place
// 4. Collect writes by these numbers and Apply reads by them, so a changed number gives texts
// collected earlier another meaning.
constexpr unsigned mark_normal = 1;
constexpr unsigned mark_system = 2;
constexpr unsigned mark_hidden = 3;
constexpr unsigned mark_archive = 4;

} // namespace

// The window starts with five ticks and "at least one", the state that btnDefaultsClick restores,
// so a change to one belongs in the other too. Nothing here touches a criterion; that happens when
// the owner calls Collect or Apply.
AttributesDialog::AttributesDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("FileAttributesForm");
    setWindowTitle(tr("File Attributes"));
    RememberGeometry(this, QStringLiteral("attributes"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* heading = new QLabel(tr("Include files with the following attributes;"), this);
    heading->setObjectName("Label1");
    // Makes one ticked box. The dialog is its parent and so deletes it; the object name repeats
    // the member's name.
    auto box = [this](const char* name, const QString& caption) {
        auto* b = new QCheckBox(caption, this);
        b->setObjectName(name);
        b->setChecked(true);
        return b;
    };
    ckIncludeReadOnlyFiles = box("ckIncludeReadOnlyFiles", tr("&Read-only"));
    ckIncludeArchiveFiles = box("ckIncludeArchiveFiles", tr("&Archive"));
    ckIncludeHiddenFiles = box("ckIncludeHiddenFiles", tr("H&idden"));
    ckIncludeSystemFiles = box("ckIncludeSystemFiles", tr("S&ystem"));
    ckIncludeNormalFiles = box("ckIncludeNormalFiles", tr("&Normal files"));
    ckIncludeReadOnlyFiles->setToolTip(tr("Files you may not write to"));
    ckIncludeArchiveFiles->setToolTip(tr("Regular files"));
    ckIncludeHiddenFiles->setToolTip(tr("Files whose name begins with a point"));
    ckIncludeSystemFiles->setToolTip(tr("Devices, pipes and sockets"));
    ckIncludeNormalFiles->setToolTip(tr("Files with none of the other chosen attributes"));

    btnDefaults = new QPushButton(tr("&Defaults"), this);
    btnDefaults->setObjectName("btnDefaults");
    btnExcludeAll = new QPushButton(tr("E&xclude All"), this);
    btnExcludeAll->setObjectName("btnExcludeAll");
    btnIncludeAll = new QPushButton(tr("Incl&ude All"), this);
    btnIncludeAll->setObjectName("btnIncludeAll");

    auto* mode_box = new QGroupBox(tr("Files must have "), this);
    mode_box->setObjectName("GroupBox1");
    // The two radio buttons share mode_box as their parent, so Qt keeps them exclusive: checking
    // one clears the other, and no code here has to do it.
    btnAND = new QRadioButton(tr("A&ll of these attributes."), mode_box);
    btnAND->setObjectName("btnAND");
    btnOR = new QRadioButton(tr("At l&east one of these attributes."), mode_box);
    btnOR->setObjectName("btnOR");
    btnOR->setChecked(true);
    auto* group = new QVBoxLayout(mode_box);
    group->addWidget(btnAND);
    group->addWidget(btnOR);

    btnHelp = global::glyph_button(this, "btnHelp", global::Glyph::help);
    btnCancel = global::glyph_button(this, "btnCancel", global::Glyph::cancel);
    btnOk = global::glyph_button(this, "btnOk", global::Glyph::ok);
    // Enter presses OK unless the focus is on another button.
    btnOk->setDefault(true);

    auto* boxes = new QGridLayout;
    boxes->addWidget(ckIncludeReadOnlyFiles, 0, 0);
    boxes->addWidget(ckIncludeArchiveFiles, 1, 0);
    boxes->addWidget(ckIncludeHiddenFiles, 2, 0);
    boxes->addWidget(ckIncludeSystemFiles, 0, 1);
    boxes->addWidget(ckIncludeNormalFiles, 1, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(btnDefaults);
    side->addWidget(btnExcludeAll);
    side->addWidget(btnIncludeAll);
    side->addStretch();
    auto* upper = new QHBoxLayout;
    upper->addLayout(boxes, 1);
    upper->addLayout(side);
    QHBoxLayout* buttons = global::button_row(btnHelp, btnOk, btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(upper);
    layout->addWidget(mode_box);
    layout->addLayout(buttons);

    connect(btnIncludeAll, &QPushButton::clicked, this, &AttributesDialog::btnIncludeAllClick);
    connect(btnExcludeAll, &QPushButton::clicked, this, &AttributesDialog::btnExcludeAllClick);
    connect(btnDefaults, &QPushButton::clicked, this, &AttributesDialog::btnDefaultsClick);
    // Closes with the program's own result code. The boxes keep their state, and the caller has to
    // run Collect to get it.
    connect(btnOk, &QPushButton::clicked, this, [this] { done(global::modal_ok); });
    connect(btnCancel, &QPushButton::clicked, this, &AttributesDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this, [] { ShowHelp(1212); });
}

// Escape and the window's close button also arrive at reject(), so with this override they end
// with the same code as Cancel instead of QDialog's own 0.
void AttributesDialog::reject() {
    done(global::modal_cancel);
}

// Leaves the choice between "all" and "at least one" as it is, unlike btnDefaultsClick.
void AttributesDialog::btnIncludeAllClick() {
    for (QCheckBox* b : {ckIncludeReadOnlyFiles, ckIncludeArchiveFiles, ckIncludeHiddenFiles,
                         ckIncludeSystemFiles, ckIncludeNormalFiles})
        b->setChecked(true);
}

// Five cleared boxes are a valid state: Collect then writes unchosen at places 0 to 4.
void AttributesDialog::btnExcludeAllClick() {
    for (QCheckBox* b : {ckIncludeReadOnlyFiles, ckIncludeArchiveFiles, ckIncludeHiddenFiles,
                         ckIncludeSystemFiles, ckIncludeNormalFiles})
        b->setChecked(false);
}

void AttributesDialog::btnDefaultsClick() {
    btnIncludeAllClick();
    btnOR->setChecked(true);
}

// Builds both texts from scratch, so nothing of the criterion's earlier content remains. With just
// read-only and hidden ticked, places 0 and 3 hold chosen, places 1, 2 and 4 hold unchosen, and 5
// to 9 keep their dots.
void AttributesDialog::Collect(FileAttributes& attributes) const {
    zstring selected = "..........";
    zstring mode = "..........";
    auto mark = [](const QCheckBox* b) {
        return b->isChecked() ? FileAttributes::chosen : FileAttributes::unchosen;
    };
    selected[mark_read_only] = mark(ckIncludeReadOnlyFiles);
    selected[mark_normal] = mark(ckIncludeNormalFiles);
    selected[mark_system] = mark(ckIncludeSystemFiles);
    selected[mark_hidden] = mark(ckIncludeHiddenFiles);
    selected[mark_archive] = mark(ckIncludeArchiveFiles);
    // Place 0 carries the whole choice: chosen stands for "all of these", unchosen for "at least
    // one". The other nine places stay dots.
    mode[0] = btnAND->isChecked() ? FileAttributes::chosen : FileAttributes::unchosen;
    attributes.set_selected(selected);
    attributes.set_mode(mode);
}

void AttributesDialog::Apply(const FileAttributes& attributes) {
    const zstring& selected = attributes.selected();
    // The length is tested first, so a short text is not read past its end. A text of three
    // characters clears hidden (3) and archive (4); an empty one clears the five boxes.
    auto chosen = [&selected](unsigned position) {
        return position < selected.length() && selected[position] == FileAttributes::chosen;
    };
    ckIncludeReadOnlyFiles->setChecked(chosen(mark_read_only));
    ckIncludeNormalFiles->setChecked(chosen(mark_normal));
    ckIncludeSystemFiles->setChecked(chosen(mark_system));
    ckIncludeHiddenFiles->setChecked(chosen(mark_hidden));
    ckIncludeArchiveFiles->setChecked(chosen(mark_archive));
    const zstring& mode = attributes.mode();
    // An empty mode, or another character at place 0, falls back to "at least one". The wanted
    // button is checked rather than the other one unchecked, because Qt ignores unchecking the
    // current button of an exclusive pair.
    if (mode.length() > 0 && mode[0] == FileAttributes::chosen)
        btnAND->setChecked(true);
    else
        btnOR->setChecked(true);
}
