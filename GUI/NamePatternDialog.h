// SPDX-License-Identifier: MIT
// NamePatternDialog: the dialog of "SELECT by name pattern ...": an ordered
// list of file names and masks, each include or exclude, tested in list order
// and shown in that order (a new item goes to the end). Its mask list is the
// working copy of the definition's masks between openings. "Only names that
// match a pattern" keeps a reject-everything "*" as the last mask and shows
// it; the check box follows whether the list ends with one. It also offers the built-in masks and
// the list last confirmed with OK. Created once and kept. OK closes with 1, Cancel with 9. Window
// thread only.
#pragma once

#include <QDialog>

#include <vector>

#include "search/Criteria.h"

class CurrentSearch;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class SearchDefinition;

class NamePatternDialog : public QDialog {
    Q_OBJECT
public:
    // Edits of the list mark `search` changed.
    explicit NamePatternDialog(CurrentSearch& search, QWidget* parent = nullptr);

    QGroupBox* gbFiles;
    QLineEdit* edMask;
    QPushButton* btnAddMask;
    QTreeWidget* lvSearchMasks;
    QRadioButton* ckIncludeMask;
    QRadioButton* ckExcludeMask;
    QPushButton* btnDeleteMask;
    QPushButton* btnOriginal;
    QPushButton* btnRestoreDefaults;
    QCheckBox* cbOnlyMatching;
    QPushButton* btnHelp;
    QPushButton* btnCancel;
    QPushButton* btnOk;

    // The definition's masks become a copy of the list.
    void Collect(SearchDefinition& definition) const;
    // The list and the view become the definition's masks, in order.
    void Apply(const SearchDefinition& definition);
    // Appends the mask to the list and shows it as the last row (before the
    // reject-all mask that "Only names that match a pattern" keeps last).
    void AddMask(const NameMask& mask);
    // The ten built-in masks, replacing what the list held.
    void ShowBuiltInMasks();

    const MaskList& mask_list() const { return mask_list_; }
    // The mask a row of the view stands for.
    const NameMask* MaskOfRow(int row) const;

public slots:
    void btnAddMaskClick();
    void lvSearchMasksClick();
    void lvSearchMasksDblClick();
    void ckIncludeMaskClick();
    void ckExcludeMaskClick();
    void btnDeleteMaskClick();
    void btnOriginalClick();
    void btnRestoreDefaultsClick();
    void btnOkClick();
    void cbOnlyMatchingClick(bool on);
    void reject() override;

private:
    void Clear();
    void AppendRow(const NameMask& mask);
    // The list and the view become `masks`, and the check box follows.
    void ShowMasks(const MaskList& masks);
    void SyncOnlyMatching();
    int IndexOfItem(const QTreeWidgetItem* item) const;
    QTreeWidgetItem* SelectedRow() const;
    void SetStatus(QTreeWidgetItem* row, int32_t status);

    CurrentSearch& search_;
    MaskList mask_list_;
    // ids_[i] links mask_list_[i] to the row whose data holds the same id.
    std::vector<quint64> ids_;
    quint64 next_id_ = 1;
};
