// SPDX-License-Identifier: MIT
#include "GUI/FolderChooser.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

#include "GUI/HelpWindow.h"
#include "GUI/INCLUDE/GLOBAL.h"
#include "GUI/WindowGeometry.h"
#include "search/CurrentSearch.h"

namespace {

// Volumes a user would browse; the pseudo file systems are left out.
bool is_place(const QStorageInfo& volume) {
    // A volume that is not valid or not ready cannot be browsed, so it is refused before its type
    // is looked at.
    if (!volume.isValid() || !volume.isReady())
        return false;
    const QByteArray type = volume.fileSystemType();
    // Types are compared whole, not by prefix: a volume of type "fuse.sshfs" stays in although
    // "fusectl" is listed here.
    static const char* const pseudo[] = {
        "proc",      "sysfs",      "devtmpfs", "devpts",   "cgroup",   "cgroup2", "debugfs",
        "tracefs",   "securityfs", "pstore",   "bpf",      "configfs", "fusectl", "mqueue",
        "hugetlbfs", "tmpfs",      "overlay",  "squashfs", "autofs"};
    for (const char* p : pseudo)
        if (type == p)
            return false;
    // The constructor adds "/" to the combo itself, so letting it through here would list it
    // twice.
    return volume.rootPath() != QLatin1String("/");
}

} // namespace

FolderChooser::FolderChooser(CurrentSearch& search, QWidget* parent)
    : QDialog(parent), search_(search) {
    setObjectName("DirSelect");
    setWindowTitle(tr("Directory Selection"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    places_ = new QComboBox(this);
    places_->setObjectName("DriveComboBox1");
    // The item's data is the path placeChanged reads; the text is for display. The first item
    // added becomes the current one, so the dialog starts at the home folder.
    places_->addItem(global::icon("user-home", QStyle::SP_DirHomeIcon), tr("Home folder"),
                     QDir::homePath());
    places_->addItem(global::icon("drive-harddisk", QStyle::SP_DriveHDIcon), "/",
                     QStringLiteral("/"));
    // Read once, when the dialog is made. A volume named USB mounted at /media/usb shows as "USB
    // (/media/usb)".
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (is_place(volume))
            places_->addItem(global::icon("drive-removable-media", QStyle::SP_DriveHDIcon),
                             volume.displayName() + QStringLiteral(" (") + volume.rootPath() +
                                 QLatin1Char(')'),
                             volume.rootPath());
    auto* places = new QLabel(tr("&Place:"), this);
    places->setBuddy(places_);

    model_ = new QFileSystemModel(this);
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden);
    // The model reads no folders until it has a root path. With "/" as the root, one model serves
    // all the places.
    model_->setRootPath(QStringLiteral("/"));
    folder_tree_ = new QTreeView(this);
    folder_tree_->setObjectName("DirectoryListBox1");
    folder_tree_->setAccessibleName(tr("Folders"));
    folder_tree_->setModel(model_);
    // Column 0 is the name; the model's size, type and date columns are hidden.
    for (int column = 1; column < model_->columnCount(); ++column)
        folder_tree_->hideColumn(column);
    folder_tree_->header()->hide();
    folder_tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    folder_tree_->setMinimumSize(320, folder_tree_->fontMetrics().height() * 14);

    ebDirDisplay = new QLineEdit(this);
    ebDirDisplay->setObjectName("ebDirDisplay");
    ebDirDisplay->setReadOnly(true);
    // Tab passes over the edit, which just echoes the tree's choice, but its text can still be
    // clicked and copied.
    ebDirDisplay->setFocusPolicy(Qt::ClickFocus);
    ebDirDisplay->setStyleSheet("background: #c0c0c0;");
    // The mouse reaches it, and a screen reader lists it.
    ebDirDisplay->setAccessibleName(tr("Chosen folder"));

    btnOk = global::glyph_button(this, "btnOk", global::Glyph::ok);
    btnOk->setDefault(true);
    btnCancel = global::glyph_button(this, "btnCancel", global::Glyph::cancel);
    btnHelp = global::glyph_button(this, "btnHelp", global::Glyph::help);

    auto* top = new QHBoxLayout;
    top->addWidget(places);
    top->addWidget(places_, 1);
    QHBoxLayout* buttons = global::button_row(btnHelp, btnOk, btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(folder_tree_, 1);
    layout->addWidget(ebDirDisplay);
    layout->addLayout(buttons);
    resize(420, 360);
    RememberGeometry(this, QStringLiteral("folders"));

    // Connected after the combo is filled, so adding the first item does not call placeChanged
    // while the tree is still missing. The tree's selection model is likewise taken after
    // setModel, which replaces it.
    connect(places_, &QComboBox::currentIndexChanged, this, &FolderChooser::placeChanged);
    connect(folder_tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &FolderChooser::folderChanged);
    connect(btnOk, &QPushButton::clicked, this, &FolderChooser::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &FolderChooser::btnCancelClick);
    connect(btnHelp, &QPushButton::clicked, this, &FolderChooser::btnHelpClick);

    // Nothing has signalled the first place yet, so it is shown by hand; this also fills the edit
    // through folderChanged.
    placeChanged();
}

QString FolderChooser::CurrentFolder() const {
    const QModelIndex index = folder_tree_->currentIndex();
    if (!index.isValid())
        return QString();
    return model_->filePath(index);
}

void FolderChooser::SetCurrentFolder(const QString& folder) {
    // A path the model cannot find gives an invalid index, and the tree then keeps the folder it
    // had.
    const QModelIndex index = model_->index(folder);
    if (!index.isValid())
        return;
    folder_tree_->setCurrentIndex(index);
    folder_tree_->scrollTo(index);
}

void FolderChooser::placeChanged() {
    const QString root = places_->currentData().toString();
    const QModelIndex index = model_->index(root);
    // The tree lists what is inside its root index, not the root itself. Rooting it at the parent
    // keeps the place visible as a row: for /home/ann the tree lists /home, with ann selected and
    // expanded. "/" has no parent, so its own folders are listed instead.
    folder_tree_->setRootIndex(root == QLatin1String("/") ? model_->index(QStringLiteral("/"))
                                                          : index.parent());
    SetCurrentFolder(root);
    folder_tree_->expand(index);
}

void FolderChooser::folderChanged() {
    const QString folder = CurrentFolder();
    // With no current folder the edit keeps its last text.
    if (!folder.isEmpty())
        ebDirDisplay->setText(folder);
}

void FolderChooser::btnOkClick() {
    // The search is marked changed even when the same folder is chosen again. The folder itself is
    // not stored in the search here; it stays readable through CurrentFolder().
    search_.set_changed(1);
    folderChanged();
    done(global::modal_ok);
}

void FolderChooser::btnCancelClick() {
    done(global::modal_cancel);
}

// Escape and the title bar's close button arrive here. Without this override they would end the
// dialog with QDialog's own result, 0, instead of the Cancel value.
void FolderChooser::reject() {
    btnCancelClick();
}

void FolderChooser::btnHelpClick() {
    ShowHelp(1211);
}
