// SPDX-License-Identifier: MIT
// AttributesDialog: the dialog of "SELECT by attribute ...". Its controls
// are the working copy of the attribute criterion between openings: OK and
// Cancel only close it (1 and 9), both keep what the user changed. Created
// once and kept. Window thread only.
#pragma once

#include <QDialog>

class FileAttributes;
class QCheckBox;
class QPushButton;
class QRadioButton;

class AttributesDialog : public QDialog {
    Q_OBJECT
public:
    explicit AttributesDialog(QWidget* parent = nullptr);

    QCheckBox* ckIncludeReadOnlyFiles;
    QCheckBox* ckIncludeArchiveFiles;
    QCheckBox* ckIncludeHiddenFiles;
    QCheckBox* ckIncludeSystemFiles;
    QCheckBox* ckIncludeNormalFiles;
    QPushButton* btnDefaults;
    QPushButton* btnExcludeAll;
    QPushButton* btnIncludeAll;
    QRadioButton* btnAND;
    QRadioButton* btnOR;
    QPushButton* btnHelp;
    QPushButton* btnCancel;
    QPushButton* btnOk;

    // Controls -> criterion (its texts start as ten dots).
    void Collect(FileAttributes& attributes) const;
    // Criterion -> controls.
    void Apply(const FileAttributes& attributes);

public slots:
    void btnIncludeAllClick();
    void btnExcludeAllClick();
    void btnDefaultsClick();
    void reject() override;
};
