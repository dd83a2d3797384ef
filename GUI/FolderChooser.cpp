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
#include "search/CurrentSearch.h"

namespace {

// Volumes a user would browse; the pseudo file systems are left out.
bool is_place(const QStorageInfo& volume) {
    if (!volume.isValid() || !volume.isReady())
        return false;
    const QByteArray type = volume.fileSystemType();
    static const char* const pseudo[] = {
        "proc",      "sysfs",      "devtmpfs", "devpts",   "cgroup",   "cgroup2", "debugfs",
        "tracefs",   "securityfs", "pstore",   "bpf",      "configfs", "fusectl", "mqueue",
        "hugetlbfs", "tmpfs",      "overlay",  "squashfs", "autofs"};
    for (const char* p : pseudo)
        if (type == p)
            return false;
    return volume.rootPath() != QLatin1String("/");
}

} // namespace

FolderChooser::FolderChooser(CurrentSearch& search, QWidget* parent)
    : QDialog(parent), search_(search) {
    setObjectName("DirSelect");
    setWindowTitle(tr("Directory Selection"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    DriveComboBox1 = new QComboBox(this);
    DriveComboBox1->setObjectName("DriveComboBox1");
    DriveComboBox1->addItem(global::icon("user-home", QStyle::SP_DirHomeIcon), tr("Home folder"),
                            QDir::homePath());
    DriveComboBox1->addItem(global::icon("drive-harddisk", QStyle::SP_DriveHDIcon), "/",
                            QStringLiteral("/"));
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (is_place(volume))
            DriveComboBox1->addItem(global::icon("drive-removable-media", QStyle::SP_DriveHDIcon),
                                    volume.displayName() + QStringLiteral(" (") +
                                        volume.rootPath() + QLatin1Char(')'),
                                    volume.rootPath());
    auto* places = new QLabel(tr("&Place:"), this);
    places->setBuddy(DriveComboBox1);

    model_ = new QFileSystemModel(this);
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden);
    model_->setRootPath(QStringLiteral("/"));
    DirectoryListBox1 = new QTreeView(this);
    DirectoryListBox1->setObjectName("DirectoryListBox1");
    DirectoryListBox1->setAccessibleName(tr("Folders"));
    DirectoryListBox1->setModel(model_);
    for (int column = 1; column < model_->columnCount(); ++column)
        DirectoryListBox1->hideColumn(column);
    DirectoryListBox1->header()->hide();
    DirectoryListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    DirectoryListBox1->setMinimumSize(320, DirectoryListBox1->fontMetrics().height() * 14);

    ebDirDisplay = new QLineEdit(this);
    ebDirDisplay->setObjectName("ebDirDisplay");
    ebDirDisplay->setReadOnly(true);
    ebDirDisplay->setFocusPolicy(Qt::ClickFocus);
    ebDirDisplay->setStyleSheet("background: #c0c0c0;");

    btnOk = global::glyph_button(this, "btnOk", global::Glyph::ok);
    btnOk->setDefault(true);
    btnCancel = global::glyph_button(this, "btnCancel", global::Glyph::cancel);
    btnHelp = global::glyph_button(this, "btnHelp", global::Glyph::help);

    auto* top = new QHBoxLayout;
    top->addWidget(places);
    top->addWidget(DriveComboBox1, 1);
    QHBoxLayout* buttons = global::button_row(btnHelp, btnOk, btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(DirectoryListBox1, 1);
    layout->addWidget(ebDirDisplay);
    layout->addLayout(buttons);
    resize(420, 360);

    connect(DriveComboBox1, &QComboBox::currentIndexChanged, this,
            &FolderChooser::DriveComboBox1Change);
    connect(DirectoryListBox1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &FolderChooser::DirectoryListBox1Change);
    connect(btnOk, &QPushButton::clicked, this, &FolderChooser::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &FolderChooser::btnCancelClick);
    connect(btnHelp, &QPushButton::clicked, this, &FolderChooser::btnHelpClick);

    DriveComboBox1Change();
}

QString FolderChooser::CurrentFolder() const {
    const QModelIndex index = DirectoryListBox1->currentIndex();
    if (!index.isValid())
        return QString();
    return model_->filePath(index);
}

void FolderChooser::SetCurrentFolder(const QString& folder) {
    const QModelIndex index = model_->index(folder);
    if (!index.isValid())
        return;
    DirectoryListBox1->setCurrentIndex(index);
    DirectoryListBox1->scrollTo(index);
}

void FolderChooser::DriveComboBox1Change() {
    const QString root = DriveComboBox1->currentData().toString();
    const QModelIndex index = model_->index(root);
    DirectoryListBox1->setRootIndex(root == QLatin1String("/") ? model_->index(QStringLiteral("/"))
                                                               : index.parent());
    SetCurrentFolder(root);
    DirectoryListBox1->expand(index);
}

void FolderChooser::DirectoryListBox1Change() {
    const QString folder = CurrentFolder();
    if (!folder.isEmpty())
        ebDirDisplay->setText(folder);
}

void FolderChooser::btnOkClick() {
    search_.set_changed(1);
    DirectoryListBox1Change();
    done(global::modal_ok);
}

void FolderChooser::btnCancelClick() {
    done(global::modal_cancel);
}

void FolderChooser::reject() {
    btnCancelClick();
}

void FolderChooser::btnHelpClick() {
    ShowHelp(1211);
}
