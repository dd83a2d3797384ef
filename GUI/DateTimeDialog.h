// SPDX-License-Identifier: MIT
// DateTimeDialog: the dialog of "SELECT by date/time ...": a moment and
// whether files modified before it or on or after it pass. Its pickers and
// radios are the working copy of the date criterion between openings: OK and
// Cancel only close it (1 and 9). Created once and kept. Window thread only.
#pragma once

#include <QDialog>

class QDateEdit;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QTimeEdit;
class SearchDefinition;

class DateTimeDialog : public QDialog {
    Q_OBJECT
public:
    explicit DateTimeDialog(QWidget* parent = nullptr);

    QGroupBox* gbDateTime;
    QDateEdit* dtDate;
    QTimeEdit* dtTime;
    QRadioButton* ckBefore;
    QRadioButton* ckAfter;
    QPushButton* btnOk;

    // Pickers and radios -> the definition's moment and rule. The rule is
    // "none" while the definition does not use the date filter. A picker
    // that cannot be read leaves the definition as it was.
    void Collect(SearchDefinition& definition) const;
    // The definition's moment and rule -> pickers and radios; a definition
    // without a date rule changes nothing.
    void Apply(const SearchDefinition& definition);

public slots:
    void reject() override;
};
