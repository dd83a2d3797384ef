// SPDX-License-Identifier: MIT
// DateTimeDialog: the dialog of "SELECT by date/time ...": a moment and
// whether files modified before it or on or after it pass, and, counted back
// from each search's start, files changed in the last N minutes, hours, days
// or weeks and/or more than N of them ago (kept relative in a saved search).
// Every part that is ticked must hold. Its controls are the working copy of
// the date criterion between openings: OK (which refuses a choice no file can
// meet, and stays open) and Cancel only close it (1 and 9). Created once and
// kept. Window thread only.
#pragma once

#include <QDialog>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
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
    // Whether the moment above takes part.
    QCheckBox* ckMoment;
    QCheckBox* ckChangedWithin;
    QSpinBox* spChangedWithin;
    QComboBox* cbChangedWithinUnit;
    QCheckBox* ckChangedBefore;
    QSpinBox* spChangedBefore;
    QComboBox* cbChangedBeforeUnit;
    QPushButton* btnOk;

    // Pickers and radios -> the definition's moment and rule. The rule is
    // "none" while the definition does not use the date filter or the moment
    // is not ticked (a reader that knows nothing of the relative entries then
    // takes every file). A picker that cannot be read leaves the moment as it
    // was. A relative entry is written once its controls were changed or
    // confirmed with OK since the last Apply, so a value this build cannot
    // read stays as it was loaded until the user changes it.
    void Collect(SearchDefinition& definition) const;
    // The definition's moment and rule and its relative entries -> the
    // controls; a definition with neither changes nothing.
    void Apply(const SearchDefinition& definition);
    // What a relative date filter asks, for the used-filters line ("changed
    // in the last 2 days"); empty when it asks nothing relative.
    static QString RelativeSummary(const SearchDefinition& definition);
    // "2 days": seconds in the largest unit that shows them exactly.
    static QString DurationText(uint64_t seconds);

public slots:
    void btnOkClick();
    void reject() override;

private:
    // One relative entry's controls.
    struct Relative {
        const char* key;
        QCheckBox* on;
        QSpinBox* number;
        QComboBox* unit;
        // The controls are what the entry says (changed or confirmed by the
        // user), not a value Apply could not show.
        bool shown = false;
    };
    void ShowEnabledState();
    QLabel* date_label_ = nullptr;
    QLabel* time_label_ = nullptr;
    Relative within_{};
    Relative before_{};
};
