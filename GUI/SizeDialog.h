// SPDX-License-Identifier: MIT
// SizeDialog: the dialog of "SELECT by size ...": files of at least and/or at
// most a size, in bytes or a unit of 1000 or 1024. OK checks the values and
// keeps the dialog open with a message for one it cannot take. Created once
// and kept. Window thread only.
#pragma once

#include <cstdint>
#include <optional>

#include "GUI/NarrowingDialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class SizeDialog : public NarrowingDialog {
    Q_OBJECT
public:
    explicit SizeDialog(QWidget* parent = nullptr);

    QCheckBox* ckAtLeast;
    QLineEdit* edAtLeast;
    QComboBox* cbAtLeastUnit;
    QCheckBox* ckAtMost;
    QLineEdit* edAtMost;
    QComboBox* cbAtMostUnit;
    QPushButton* btnOk;

    void Apply(const SearchDefinition& definition) override;
    void Collect(SearchDefinition& definition) const override;

public slots:
    void btnOkClick();
    void reject() override;

private:
    // The bytes a number and unit stand for; nullopt for text that is not a
    // number or too large.
    static std::optional<uint64_t> Bytes(const QLineEdit* number, const QComboBox* unit);
    static void Show(uint64_t bytes, QLineEdit* number, QComboBox* unit);
};
