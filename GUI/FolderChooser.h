// SPDX-License-Identifier: MIT
// FolderChooser: the directory selection dialog of the locations page's
// "Browse...": a combo of places (home folder, "/", mounted volumes) above a
// folder tree. Created once and kept, so it remembers its place and folder.
// OK closes with 1, Cancel with 9. Window thread only.
#pragma once

#include <QDialog>

class CurrentSearch;
class QComboBox;
class QFileSystemModel;
class QLineEdit;
class QPushButton;
class QTreeView;

class FolderChooser : public QDialog {
    Q_OBJECT
public:
    // OK marks `search` changed.
    explicit FolderChooser(CurrentSearch& search, QWidget* parent = nullptr);

    QLineEdit* ebDirDisplay;
    QPushButton* btnOk;
    QPushButton* btnCancel;
    QPushButton* btnHelp;

    // The folder the tree has selected (its bytes kept), or empty.
    QString CurrentFolder() const;
    // Shows the folder in the tree (places combo follows when it can).
    void SetCurrentFolder(const QString& folder);

public slots:
    // The tree shows the place chosen in the combo.
    void placeChanged();
    // The edit shows the folder selected in the tree.
    void folderChanged();
    void btnOkClick();
    void btnCancelClick();
    void btnHelpClick();
    void reject() override;

private:
    CurrentSearch& search_;
    QComboBox* places_;
    QTreeView* folder_tree_;
    QFileSystemModel* model_;
};
