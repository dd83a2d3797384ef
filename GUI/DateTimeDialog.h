// SPDX-License-Identifier: MIT
// DateTimeDialog: the dialog of "SELECT by date/time ...": a moment and
// whether files modified before it or on or after it pass, or, relative to
// the search's start, files changed in the last N minutes, hours, days or
// weeks and/or more than N of them ago (kept relative in a saved search). Its
// controls are the working copy of the date criterion between openings: OK
// (which refuses a relative range no file can meet, and stays open) and
// Cancel only close it (1 and 9). Created once and kept. Window thread only.
#pragma once

#include <QDialog>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QSpinBox;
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
    // A moment (the radios above) or relative to the search's start.
    QRadioButton* rbMoment;
    QRadioButton* rbRelative;
    QCheckBox* ckChangedWithin;
    QSpinBox* spChangedWithin;
    QComboBox* cbChangedWithinUnit;
    QCheckBox* ckChangedBefore;
    QSpinBox* spChangedBefore;
    QComboBox* cbChangedBeforeUnit;
    QPushButton* btnOk;

    // Pickers and radios -> the definition's moment and rule. The rule is
    // "none" while the definition does not use the date filter, or uses it
    // relative to the start (which takes every file for a reader that knows
    // nothing of that). A picker that cannot be read leaves the definition as
    // it was. The relative entries are written only once the user changed
    // the dialog since the last Apply, so a value this build cannot read
    // stays as it was loaded.
    void Collect(SearchDefinition& definition) const;
    // The definition's moment and rule, or its relative entries -> the
    // controls; a definition with neither changes nothing.
    void Apply(const SearchDefinition& definition);
    // What a relative date filter asks, for the used-filters line ("changed
    // in the last 2 days"); empty when it asks nothing relative.
    static QString RelativeSummary(const SearchDefinition& definition);

public slots:
    void btnOkClick();
    void reject() override;

private:
    void ShowRelativeState();
    bool edited_ = false;
};
