// SPDX-License-Identifier: MIT
#include "GUI/NamePatternDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "GUI/HelpWindow.h"
#include "GUI/INCLUDE/DialogSeam.h"
#include "GUI/INCLUDE/GLOBAL.h"
#include "GUI/WindowGeometry.h"
#include "search/CurrentSearch.h"
#include "search/ProgramSetup.h"
#include "search/SearchDefinition.h"

namespace {

// Edits an ordered list of include and exclude name masks. The state lies in three places that
// must stay in step: mask_list_ holds the masks, ids_ holds an id at the same index for each, and
// the tree row carries that id under id_role, which lets IndexOfItem lead from a row to its mask.
// Apply and the restore buttons replace the whole list through ShowMasks, other slots change
// single items, and Collect hands the list to a SearchDefinition. The cbOnlyMatching box mirrors
// the end of the list and is synced after changes.
constexpr int id_role = Qt::UserRole;

} // namespace

NamePatternDialog::NamePatternDialog(CurrentSearch& search, QWidget* parent)
    : QDialog(parent), search_(search) {
    setObjectName("SpecialItemsForm");
    setWindowTitle(tr("Include / exclude files names and types"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    gbFiles = new QGroupBox(tr(" Names and masks"), this);
    gbFiles->setObjectName("gbFiles");
    gbFiles->setAccessibleName(tr("Names and masks"));
    auto* item_label = new QLabel(tr("&Item:"), gbFiles);
    item_label->setObjectName("Label4");
    edMask = new QLineEdit("*.TXT", gbFiles);
    edMask->setObjectName("edMask");
    item_label->setBuddy(edMask);
    btnAddMask = new QPushButton(tr("&Add Item"), gbFiles);
    btnAddMask->setObjectName("btnAddMask");
    lvSearchMasks = new QTreeWidget(gbFiles);
    lvSearchMasks->setObjectName("lvSearchMasks");
    lvSearchMasks->setAccessibleName(tr("Files / masks"));
    lvSearchMasks->setHeaderLabels({tr("Files / masks")});
    lvSearchMasks->setRootIsDecorated(false);
    lvSearchMasks->setSelectionMode(QAbstractItemView::SingleSelection);
    lvSearchMasks->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvSearchMasks->setIconSize(QSize(16, 16));
    // Room for the ten built-in masks and a few of the user's own.
    lvSearchMasks->setMinimumHeight(lvSearchMasks->fontMetrics().height() * 14);

    auto* status_box = new QGroupBox(tr(" Status "), gbFiles);
    status_box->setObjectName("GroupBox1");
    // The title's blanks are only spacing; the name says whose status it is.
    status_box->setAccessibleName(tr("Status of the selected item"));
    // The two radio buttons exclude each other because they share status_box as parent. Neither is
    // checked until a row is selected.
    ckIncludeMask = new QRadioButton(tr("Incl&ude"), status_box);
    ckIncludeMask->setObjectName("ckIncludeMask");
    ckExcludeMask = new QRadioButton(tr("E&xclude"), status_box);
    ckExcludeMask->setObjectName("ckExcludeMask");
    auto* status = new QVBoxLayout(status_box);
    status->addWidget(ckIncludeMask);
    status->addWidget(ckExcludeMask);
    btnDeleteMask = new QPushButton(tr("&Delete"), gbFiles);
    btnDeleteMask->setObjectName("btnDeleteMask");
    btnOriginal = new QPushButton(tr("Restore O&riginal"), gbFiles);
    btnOriginal->setObjectName("btnOriginal");
    btnRestoreDefaults = new QPushButton(tr("Restore &Last Used"), gbFiles);
    btnRestoreDefaults->setObjectName("btnRestoreDefaults");
    cbOnlyMatching = new QCheckBox(tr("Only &names that match a pattern"), gbFiles);
    cbOnlyMatching->setObjectName("cbOnlyMatching");
    cbOnlyMatching->setToolTip(
        tr("Adds a last item * (exclude): a name that no item above takes is "
           "left out"));

    btnHelp = global::glyph_button(this, "btnHelp", global::Glyph::help);
    btnCancel = global::glyph_button(this, "btnCancel", global::Glyph::cancel);
    btnOk = global::glyph_button(this, "btnOk", global::Glyph::ok);
    // QLineEdit passes Enter on to the dialog after returnPressed. With autoDefault left on,
    // adding a mask by Enter could also press one of these buttons.
    for (QPushButton* b :
         {btnAddMask, btnDeleteMask, btnOriginal, btnRestoreDefaults, btnHelp, btnCancel, btnOk})
        b->setAutoDefault(false);

    auto* grid = new QGridLayout(gbFiles);
    grid->addWidget(item_label, 0, 0);
    grid->addWidget(edMask, 0, 1);
    grid->addWidget(btnAddMask, 0, 2);
    // The list spans rows 1 to 5, while the status box and the buttons fill only rows 1 to 4
    // beside it. Row 5 takes the spare height, so the buttons stay together at the top.
    grid->addWidget(lvSearchMasks, 1, 0, 5, 2);
    grid->addWidget(status_box, 1, 2);
    grid->addWidget(btnDeleteMask, 2, 2);
    grid->addWidget(btnOriginal, 3, 2);
    grid->addWidget(btnRestoreDefaults, 4, 2);
    grid->addWidget(cbOnlyMatching, 6, 0, 1, 3);
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(1, 1);
    QHBoxLayout* buttons = global::button_row(btnHelp, btnOk, btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gbFiles, 1);
    layout->addLayout(buttons);
    resize(460, 380);
    RememberGeometry(this, QStringLiteral("name-patterns"));

    setTabOrder(edMask, btnAddMask);
    setTabOrder(btnAddMask, lvSearchMasks);
    setTabOrder(lvSearchMasks, ckIncludeMask);
    setTabOrder(ckIncludeMask, ckExcludeMask);
    setTabOrder(ckExcludeMask, btnDeleteMask);
    setTabOrder(btnDeleteMask, btnOriginal);
    setTabOrder(btnOriginal, btnRestoreDefaults);
    setTabOrder(btnRestoreDefaults, cbOnlyMatching);
    setTabOrder(cbOnlyMatching, btnHelp);
    setTabOrder(btnHelp, btnOk);
    setTabOrder(btnOk, btnCancel);

    connect(btnAddMask, &QPushButton::clicked, this, &NamePatternDialog::btnAddMaskClick);
    connect(edMask, &QLineEdit::returnPressed, this, &NamePatternDialog::btnAddMaskClick);
    // A click and a move by the arrow keys must both update the radio buttons, hence two signals
    // for one slot. It only reads the selection, so running twice for one click changes nothing.
    connect(lvSearchMasks, &QTreeWidget::itemClicked, this, &NamePatternDialog::lvSearchMasksClick);
    connect(lvSearchMasks, &QTreeWidget::currentItemChanged, this,
            &NamePatternDialog::lvSearchMasksClick);
    connect(lvSearchMasks, &QTreeWidget::itemDoubleClicked, this,
            &NamePatternDialog::lvSearchMasksDblClick);
    connect(ckIncludeMask, &QRadioButton::clicked, this, &NamePatternDialog::ckIncludeMaskClick);
    connect(ckExcludeMask, &QRadioButton::clicked, this, &NamePatternDialog::ckExcludeMaskClick);
    connect(btnDeleteMask, &QPushButton::clicked, this, &NamePatternDialog::btnDeleteMaskClick);
    connect(btnOriginal, &QPushButton::clicked, this, &NamePatternDialog::btnOriginalClick);
    connect(btnRestoreDefaults, &QPushButton::clicked, this,
            &NamePatternDialog::btnRestoreDefaultsClick);
    connect(btnOk, &QPushButton::clicked, this, &NamePatternDialog::btnOkClick);
    connect(cbOnlyMatching, &QCheckBox::clicked, this, &NamePatternDialog::cbOnlyMatchingClick);
    connect(btnCancel, &QPushButton::clicked, this, &NamePatternDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this, [] { ShowHelp(1216); });
}

void NamePatternDialog::reject() {
    done(global::modal_cancel);
}

// Leaves next_id_ running, so the rows added next get new ids instead of those of the rows just
// removed.
void NamePatternDialog::Clear() {
    lvSearchMasks->clear();
    mask_list_.clear();
    ids_.clear();
}

// The mask and its id go in before SetStatus is called, since that looks the row up by id. Writing
// at index count() appends: with 3 masks the new one becomes number 3, counted from 0. Ids also
// tell apart two rows with the same text.
void NamePatternDialog::AppendRow(const NameMask& mask) {
    const quint64 id = next_id_++;
    mask_list_[mask_list_.count()] = mask;
    ids_.push_back(id);
    auto* row = new QTreeWidgetItem;
    row->setText(0, global::to_display(mask.pattern()));
    row->setData(0, id_role, id);
    SetStatus(row, mask.status());
    lvSearchMasks->addTopLevelItem(row);
}

// The argument must not be mask_list_ itself, because Clear empties that before the loop reads the
// argument. Callers that alter the current list therefore work on a copy.
void NamePatternDialog::ShowMasks(const MaskList& masks) {
    Clear();
    for (unsigned i = 0; i < masks.count(); ++i)
        AppendRow(masks[i]);
    SyncOnlyMatching();
}

void NamePatternDialog::SyncOnlyMatching() {
    // setChecked does not emit clicked, the signal cbOnlyMatchingClick is connected to, so syncing
    // the box cannot rebuild the list.
    cbOnlyMatching->setChecked(ends_with_reject_all(mask_list_));
}

// Updates the mask and the look of its row together. Marking the search as changed is left to the
// callers, since AppendRow also comes through here when a list is merely loaded.
void NamePatternDialog::SetStatus(QTreeWidgetItem* row, int32_t status) {
    const int index = IndexOfItem(row);
    if (index >= 0)
        mask_list_[static_cast<unsigned>(index)].set_status(status);
    const bool exclude = status == status_exclude;
    row->setIcon(0, QIcon(exclude ? QStringLiteral(":/icons/exclude.png")
                                  : QStringLiteral(":/icons/include.png")));
    row->setToolTip(0, exclude ? QStringLiteral("Exclude") : QStringLiteral("Include"));
    SyncOnlyMatching();
}

int NamePatternDialog::IndexOfItem(const QTreeWidgetItem* item) const {
    if (!item)
        return -1;
    const quint64 id = item->data(0, id_role).toULongLong();
    for (size_t i = 0; i < ids_.size(); ++i)
        if (ids_[i] == id)
            return static_cast<int>(i);
    return -1;
}

// Returns null for a row that does not exist. The pointer leads into mask_list_, so it must not be
// kept across a change of the list.
const NameMask* NamePatternDialog::MaskOfRow(int row) const {
    const int index = IndexOfItem(lvSearchMasks->topLevelItem(row));
    return index < 0 ? nullptr : &mask_list_[static_cast<unsigned>(index)];
}

QTreeWidgetItem* NamePatternDialog::SelectedRow() const {
    QTreeWidgetItem* row = lvSearchMasks->currentItem();
    // A row can stay current after it has been deselected, so being current is not enough to be
    // acted on.
    return row && row->isSelected() ? row : nullptr;
}

void NamePatternDialog::AddMask(const NameMask& mask) {
    // A final "* (exclude)" has to stay last, or the new mask would come after an item that takes
    // every name. It is taken off and put back: "*.TXT", "* (exclude)" plus "*.C" becomes "*.TXT",
    // "*.C", "* (exclude)". Rebuilding the rows this way also clears the selection.
    if (cbOnlyMatching->isChecked() && ends_with_reject_all(mask_list_)) {
        MaskList masks = mask_list_;
        set_only_matching(masks, false);
        masks[masks.count()] = mask;
        set_only_matching(masks, true);
        ShowMasks(masks);
    } else {
        AppendRow(mask);
    }
    search_.set_changed(1);
}

void NamePatternDialog::cbOnlyMatchingClick(bool on) {
    MaskList masks = mask_list_;
    set_only_matching(masks, on);
    ShowMasks(masks);
    search_.set_changed(1);
}

void NamePatternDialog::ShowBuiltInMasks() {
    MaskList built_in;
    ProgramSetup setup(global::setup_label, 1.0);
    setup.default_special_items(built_in);
    ShowMasks(built_in);
}

void NamePatternDialog::Collect(SearchDefinition& definition) const {
    definition.set_masks(mask_list_);
}

void NamePatternDialog::Apply(const SearchDefinition& definition) {
    ShowMasks(definition.masks());
}

void NamePatternDialog::btnAddMaskClick() {
    const zstring text = global::to_bytes(edMask->text());
    if (text.empty()) {
        ShowMessage(this, tr("Please type-in or select a search location (folder)."),
                    global::caption_error, QMessageBox::Critical);
        return;
    }
    // A new mask starts as include; its status can be changed once its row is selected. If it is
    // not valid, the text stays in the field for correction.
    const NameMask mask(status_include, text);
    zstring message;
    if (!mask.is_valid(message)) {
        ShowMessage(this, global::to_display(message), global::caption_error,
                    QMessageBox::Critical);
        return;
    }
    AddMask(mask);
    edMask->clear();
}

void NamePatternDialog::lvSearchMasksClick() {
    const int index = IndexOfItem(SelectedRow());
    if (index < 0)
        return;
    // Checking a radio button from code emits no clicked signal, so showing the status does not
    // set it again or mark the search as changed.
    if (mask_list_[static_cast<unsigned>(index)].status() == status_exclude)
        ckExcludeMask->setChecked(true);
    else
        ckIncludeMask->setChecked(true);
}

void NamePatternDialog::lvSearchMasksDblClick() {
    QTreeWidgetItem* row = SelectedRow();
    const int index = IndexOfItem(row);
    if (index < 0)
        return;
    if (mask_list_[static_cast<unsigned>(index)].status() == status_exclude) {
        SetStatus(row, status_include);
        ckIncludeMask->setChecked(true);
    } else {
        SetStatus(row, status_exclude);
        ckExcludeMask->setChecked(true);
    }
    search_.set_changed(1);
}

void NamePatternDialog::ckIncludeMaskClick() {
    // Without a selected row the radio button still moves, but no mask changes.
    if (QTreeWidgetItem* row = SelectedRow()) {
        SetStatus(row, status_include);
        search_.set_changed(1);
    }
}

void NamePatternDialog::ckExcludeMaskClick() {
    if (QTreeWidgetItem* row = SelectedRow()) {
        SetStatus(row, status_exclude);
        search_.set_changed(1);
    }
}

void NamePatternDialog::btnDeleteMaskClick() {
    QTreeWidgetItem* row = SelectedRow();
    const int index = IndexOfItem(row);
    if (index < 0)
        return;
    // Both lists are cut before the row is deleted, because deleting the current row can move the
    // current item and run lvSearchMasksClick, which needs them in step. With ids 4, 5, 6 and
    // index 1 removed, 4 and 6 remain, and the row with id 6 now finds index 1.
    mask_list_.remove(static_cast<unsigned>(index));
    ids_.erase(ids_.begin() + index);
    delete row;
    SyncOnlyMatching();
    search_.set_changed(1);
}

void NamePatternDialog::btnOriginalClick() {
    ShowBuiltInMasks();
}

void NamePatternDialog::btnRestoreDefaultsClick() {
    MaskList last_used;
    ProgramSetup setup(global::setup_label, 1.0);
    setup.load_special_items(last_used);
    // With no masks loaded, the built-in ones are shown instead of an empty list.
    if (last_used.count() > 0) {
        ShowMasks(last_used);
        return;
    }
    ShowBuiltInMasks();
}

void NamePatternDialog::btnOkClick() {
    // The masks are saved only on OK; Cancel ends in reject, which stores nothing. The second
    // ProgramSetup is created after the first has saved the masks.
    ProgramSetup setup(global::setup_label, 1.0);
    setup.save_special_items(mask_list_);
    ProgramSetup fresh(global::setup_label, 1.0);
    fresh.save_setup();
    done(global::modal_ok);
}
