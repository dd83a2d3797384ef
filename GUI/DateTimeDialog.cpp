// SPDX-License-Identifier: MIT
#include "GUI/DateTimeDialog.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <QCheckBox>
#include <QComboBox>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QSpinBox>

#include <optional>

#include "GUI/DateTimePickers.h"
#include "GUI/HelpWindow.h"
#include "GUI/INCLUDE/DialogSeam.h"
#include "GUI/INCLUDE/GLOBAL.h"
#include "GUI/WindowGeometry.h"
#include "search/NarrowingFilters.h"
#include "search/SearchDefinition.h"

namespace {

// The names are only marked for translation here, so the table can stay constexpr; every use
// passes them through tr() when a text is shown.
struct TimeUnit {
    const char* one;
    const char* many;
    uint64_t seconds;
};
// The order of the unit boxes.
constexpr TimeUnit time_units[] = {
    {QT_TRANSLATE_NOOP("DateTimeDialog", "second"), QT_TRANSLATE_NOOP("DateTimeDialog", "seconds"),
     1},
    {QT_TRANSLATE_NOOP("DateTimeDialog", "minute"), QT_TRANSLATE_NOOP("DateTimeDialog", "minutes"),
     60},
    {QT_TRANSLATE_NOOP("DateTimeDialog", "hour"), QT_TRANSLATE_NOOP("DateTimeDialog", "hours"),
     3600},
    {QT_TRANSLATE_NOOP("DateTimeDialog", "day"), QT_TRANSLATE_NOOP("DateTimeDialog", "days"),
     86400},
    {QT_TRANSLATE_NOOP("DateTimeDialog", "week"), QT_TRANSLATE_NOOP("DateTimeDialog", "weeks"),
     604800},
};
// An index into time_units, counted from 0 for seconds; a row put in before the days would have to
// move it.
constexpr int days_unit = 3;

// The items are added in table order, so an item's index is also its index in time_units.
// seconds_of, show_seconds and ShowEnabledState rely on that. The plural names set here are
// replaced by ShowEnabledState when the count is 1.
QComboBox* time_unit_box(QWidget* parent, const char* name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    for (const TimeUnit& unit : time_units)
        box->addItem(DateTimeDialog::tr(unit.many));
    box->setCurrentIndex(days_unit);
    return box;
}

// The range keeps a count of zero out of the boxes, so a ticked entry asks for at least one
// second. Its upper end is also the limit show_seconds checks a stored value against.
QSpinBox* count_box(QWidget* parent, const char* name) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(1, 999999);
    box->setValue(1);
    return box;
}

// The count is widened before it is multiplied: 999999 weeks are 604799395200 seconds, more than
// 32 bits hold. A unit box with no selection (index -1) counts as seconds, which keeps the index
// inside the table.
uint64_t seconds_of(const QSpinBox* number, const QComboBox* unit) {
    return static_cast<uint64_t>(number->value()) *
           time_units[unit->currentIndex() < 0 ? 0 : unit->currentIndex()].seconds;
}

// The largest unit that shows the seconds exactly.
int best_unit(uint64_t seconds) {
    int best = 0;
    // The units ascend, so the last one that divides the seconds is the largest. 172800 divides by
    // 60, 3600 and 86400 but not by 604800, which gives days; 90000 stops at hours. Zero would
    // divide by every unit and end up as weeks, so it is held at seconds.
    for (int i = 1; i < static_cast<int>(std::size(time_units)); ++i)
        if (seconds != 0 && seconds % time_units[i].seconds == 0)
            best = i;
    return best;
}

// The seconds in the boxes, in the largest unit that shows them exactly;
// false when the count does not fit (the boxes are then left as they are).
bool show_seconds(uint64_t seconds, QSpinBox* number, QComboBox* unit) {
    const int best = best_unit(seconds);
    const uint64_t count = seconds / time_units[best].seconds;
    // The count is below 1 only for zero seconds, as best_unit picks a unit that divides the rest
    // exactly. The upper check is made in 64 bits, before the cast to int: 1000001 seconds fit no
    // larger unit and exceed the box's 999999, so they are refused.
    if (count < 1 || count > static_cast<uint64_t>(number->maximum()))
        return false;
    number->setValue(static_cast<int>(count));
    unit->setCurrentIndex(best);
    return true;
}

// An entry that is not there and one that does not parse both come back as nullopt. Apply has to
// tell the two apart and therefore also asks uses_extension.
std::optional<uint64_t> stored_seconds(const SearchDefinition& d, const char* key) {
    uint64_t seconds = 0;
    const std::optional<zstring> value = extension_value(d, key);
    if (!value || !parse_count(*value, seconds))
        return std::nullopt;
    return seconds;
}

} // namespace

// Builds the controls, then groups the relative ones into within_ and before_, and connects the
// signals last, so that setting the start values does not count as an edit.
DateTimeDialog::DateTimeDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("DateTimeForm");
    setWindowTitle(tr("Date / Time"));
    RememberGeometry(this, QStringLiteral("date-time"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    gbDateTime = new QGroupBox(tr(" Include files modified: "), this);
    gbDateTime->setObjectName("gbDateTime");
    // Both labels are also kept as members, because ShowEnabledState greys them together with
    // their pickers.
    auto* date_label = date_label_ = new QLabel(tr("&Date:"), gbDateTime);
    date_label->setObjectName("Label1");
    auto* time_label = time_label_ = new QLabel(tr("&Time:"), gbDateTime);
    time_label->setObjectName("Label2");
    // A fixed start value, which stands until Apply or the user sets another.
    dtDate = new QDateEdit(QDate(1999, 10, 19), gbDateTime);
    dtDate->setObjectName("dtDate");
    dtDate->setCalendarPopup(true);
    // The desktop's short date form, with the year in full.
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    // The test is needed because "yyyy" also contains "yy": replacing without it would double a
    // year that is already full. "dd.MM.yy" becomes "dd.MM.yyyy".
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    dtDate->setDisplayFormat(format);
    dtTime = new QTimeEdit(QTime(9, 56, 27), gbDateTime);
    dtTime->setObjectName("dtTime");
    dtTime->setDisplayFormat("HH:mm:ss");
    date_label->setBuddy(dtDate);
    time_label->setBuddy(dtTime);
    ckBefore = new QRadioButton(tr("&Before"), gbDateTime);
    ckBefore->setObjectName("ckBefore");
    // Radio buttons with the same parent exclude each other, so with one ticked from the start
    // exactly one stays ticked. Collect can therefore read ckBefore alone and take its opposite as
    // "on or after".
    ckBefore->setChecked(true);
    ckAfter = new QRadioButton(tr("On or &after"), gbDateTime);
    ckAfter->setObjectName("ckAfter");

    ckMoment = new QCheckBox(tr("At a &moment:"), gbDateTime);
    ckMoment->setObjectName("ckMoment");
    ckMoment->setChecked(true);
    auto* relative_label =
        new QLabel(tr("Counted back from the start of each search:"), gbDateTime);
    relative_label->setObjectName("stRelative");
    ckChangedWithin = new QCheckBox(tr("Changed in the &last"), gbDateTime);
    ckChangedWithin->setObjectName("ckChangedWithin");
    spChangedWithin = count_box(gbDateTime, "spChangedWithin");
    spChangedWithin->setAccessibleName(tr("Changed in the last: how many"));
    cbChangedWithinUnit = time_unit_box(gbDateTime, "cbChangedWithinUnit");
    cbChangedWithinUnit->setAccessibleName(tr("Changed in the last: unit"));
    ckChangedBefore = new QCheckBox(tr("Changed mo&re than"), gbDateTime);
    ckChangedBefore->setObjectName("ckChangedBefore");
    spChangedBefore = count_box(gbDateTime, "spChangedBefore");
    spChangedBefore->setAccessibleName(tr("Changed more than: how many"));
    cbChangedBeforeUnit = time_unit_box(gbDateTime, "cbChangedBeforeUnit");
    cbChangedBeforeUnit->setAccessibleName(tr("Changed more than: unit"));
    auto* ago = new QLabel(tr("ago"), gbDateTime);
    ago->setObjectName("stAgo");
    // Ties each stored key to its three controls, so that the constructor, ShowEnabledState,
    // Collect and Apply can treat both entries in one loop. The widgets must exist by now, and the
    // loops below must come after this.
    within_ = {extension_changed_within, ckChangedWithin, spChangedWithin, cbChangedWithinUnit};
    before_ = {extension_changed_before, ckChangedBefore, spChangedBefore, cbChangedBeforeUnit};

    // The moment's radios sit indented below its check box.
    constexpr int indent = 20;
    auto* grid = new QGridLayout(gbDateTime);
    grid->addWidget(ckMoment, 0, 0, 1, 6);
    grid->addWidget(ckBefore, 1, 1);
    grid->addWidget(ckAfter, 2, 1);
    grid->addWidget(date_label, 1, 2);
    grid->addWidget(dtDate, 1, 3, 1, 2);
    grid->addWidget(time_label, 2, 2);
    grid->addWidget(dtTime, 2, 3, 1, 2);
    grid->addWidget(relative_label, 3, 0, 1, 6);
    grid->addWidget(ckChangedWithin, 4, 1, 1, 2);
    grid->addWidget(spChangedWithin, 4, 3);
    grid->addWidget(cbChangedWithinUnit, 4, 4);
    grid->addWidget(ckChangedBefore, 5, 1, 1, 2);
    grid->addWidget(spChangedBefore, 5, 3);
    grid->addWidget(cbChangedBeforeUnit, 5, 4);
    grid->addWidget(ago, 5, 5);
    // Column 0 holds only widgets that span the whole row, so this minimum width is what makes the
    // indent of the rows below them.
    grid->setColumnMinimumWidth(0, indent);
    grid->setColumnStretch(3, 1);
    grid->setColumnMinimumWidth(1, ckAfter->sizeHint().width() + 12);
    // Twice the label's height, with the text at the bottom, leaves a blank strip that sets the
    // relative entries apart from the moment.
    grid->setRowMinimumHeight(3, relative_label->sizeHint().height() * 2);
    relative_label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);

    QPushButton* help = global::glyph_button(this, "BitBtn1", global::Glyph::help);
    QPushButton* cancel = global::glyph_button(this, "BitBtn2", global::Glyph::cancel);
    btnOk = global::glyph_button(this, "btnOk", global::Glyph::ok);
    btnOk->setDefault(true);
    QHBoxLayout* buttons = global::button_row(help, btnOk, cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gbDateTime);
    layout->addLayout(buttons);

    // Each call continues from the widget the previous one ended with, so the calls form one chain
    // and must stay in this order. A new control has to be linked in at its place.
    setTabOrder(ckMoment, ckBefore);
    setTabOrder(ckBefore, ckAfter);
    setTabOrder(ckAfter, dtDate);
    setTabOrder(dtDate, dtTime);
    setTabOrder(dtTime, ckChangedWithin);
    setTabOrder(ckChangedWithin, spChangedWithin);
    setTabOrder(spChangedWithin, cbChangedWithinUnit);
    setTabOrder(cbChangedWithinUnit, ckChangedBefore);
    setTabOrder(ckChangedBefore, spChangedBefore);
    setTabOrder(spChangedBefore, cbChangedBeforeUnit);
    setTabOrder(cbChangedBeforeUnit, help);
    setTabOrder(help, btnOk);
    setTabOrder(btnOk, cancel);

    connect(ckMoment, &QCheckBox::toggled, this, &DateTimeDialog::ShowEnabledState);
    // A change of a relative entry's controls is the user's: Collect writes
    // that entry from then on.
    for (Relative* r : {&within_, &before_}) {
        // The pointer is captured by value and points at a member of this dialog, so it stays
        // valid for as long as the connection does.
        const auto edited = [this, r] {
            r->shown = true;
            ShowEnabledState();
        };
        connect(r->on, &QCheckBox::toggled, this, edited);
        connect(r->number, &QSpinBox::valueChanged, this, edited);
        connect(r->unit, &QComboBox::currentIndexChanged, this, edited);
        // Before any Apply there is no stored value the boxes failed to show, so both entries
        // start as ones Collect may write.
        r->shown = true;
    }
    // No signal has been sent since the connections were made, so the first greying and unit names
    // have to be set by hand.
    ShowEnabledState();

    connect(btnOk, &QPushButton::clicked, this, &DateTimeDialog::btnOkClick);
    connect(cancel, &QPushButton::clicked, this, &DateTimeDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { ShowHelp(1217); });
}

// Escape and the window's close button reach QDialog::reject as well as Cancel does. Overriding it
// gives all three the same result code, modal_cancel, in place of QDialog's own.
void DateTimeDialog::reject() {
    done(global::modal_cancel);
}

// Works out everything from the present state of the controls, so it can be called at any time and
// repeatedly. Apply calls it itself because it blocks the signals that would otherwise do so.
void DateTimeDialog::ShowEnabledState() {
    const bool moment = ckMoment->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{ckBefore, ckAfter, dtDate, dtTime,
                                                      date_label_, time_label_})
        w->setEnabled(moment);
    for (const Relative* r : {&within_, &before_}) {
        r->number->setEnabled(r->on->isChecked());
        r->unit->setEnabled(r->on->isChecked());
        // "1 day", "2 days".
        const bool one = r->number->value() == 1;
        // Changing the texts in place keeps the selected index, so currentIndexChanged is not sent
        // and the edited handler does not run again from here. Clearing and refilling the box
        // would trigger it.
        for (int i = 0; i < r->unit->count(); ++i)
            r->unit->setItemText(i, tr(one ? time_units[i].one : time_units[i].many));
    }
}

// Only checks the choice and closes the dialog; the definition is written by Collect. Each refusal
// returns before done(), which keeps the dialog open with its entries as they are.
void DateTimeDialog::btnOkClick() {
    const bool within = ckChangedWithin->isChecked();
    const bool before = ckChangedBefore->isChecked();
    if (!ckMoment->isChecked() && !within && !before) {
        ShowMessage(this,
                    tr("Please tick \"At a moment\", \"Changed in the last\" or \"Changed more "
                       "than\"."),
                    global::caption_error, QMessageBox::Critical);
        return;
    }
    // Both lengths are worked out even for an unticked entry, so they mean something only together
    // with within and before.
    const uint64_t newest = seconds_of(spChangedWithin, cbChangedWithinUnit);
    const uint64_t oldest = seconds_of(spChangedBefore, cbChangedBeforeUnit);
    // Only lengths the boxes show are compared; one they could not show
    // stays as it is stored.
    if (within && before && within_.shown && before_.shown && newest < oldest) {
        // With "in the last 2 days" (172800) and "more than 3 days ago" (259200), a file would
        // have to be both younger than two days and older than three.
        ShowMessage(this,
                    tr("No file can be changed in the last %1 and more than %2 ago.")
                        .arg(DurationText(newest), DurationText(oldest)),
                    global::caption_error, QMessageBox::Critical);
        spChangedBefore->setFocus();
        return;
    }
    done(global::modal_ok);
}

// 5400 gives "90 minutes", as it is no whole number of hours, and 604800 gives "1 week". The unit
// the user picked is not kept: 14 days read "2 weeks". Zero gives "0 seconds".
QString DateTimeDialog::DurationText(uint64_t seconds) {
    const int best = best_unit(seconds);
    const uint64_t count = seconds / time_units[best].seconds;
    return QStringLiteral("%1 %2").arg(count).arg(
        tr(count == 1 ? time_units[best].one : time_units[best].many));
}

// Reads the definition, not the controls, so it needs no dialog. An entry whose value does not
// parse is left out of the text as if it were not set.
QString DateTimeDialog::RelativeSummary(const SearchDefinition& definition) {
    const std::optional<uint64_t> within = stored_seconds(definition, extension_changed_within);
    const std::optional<uint64_t> before = stored_seconds(definition, extension_changed_before);
    if (within && before)
        return tr("changed in the last %1 and more than %2 ago")
            .arg(DurationText(*within), DurationText(*before));
    if (within)
        return tr("changed in the last %1").arg(DurationText(*within));
    if (before)
        return tr("changed more than %1 ago").arg(DurationText(*before));
    return QString();
}

void DateTimeDialog::Collect(SearchDefinition& definition) const {
    const bool in_use = definition.has_filter_kind(FilterKind::date);
    // The relative entries are written before the pickers are read, so a date that cannot be read
    // does not hold them back. A ticked "2 days" is stored as the text "172800"; an unticked
    // entry, or a definition without the date filter, passes nullopt. An entry Apply could not
    // show is skipped, which keeps its stored text.
    for (const Relative* r : {&within_, &before_})
        if (r->shown)
            set_extension_value(definition, r->key,
                                in_use && r->on->isChecked()
                                    ? std::optional<zstring>(zstring(
                                          std::to_string(seconds_of(r->number, r->unit)).c_str()))
                                    : std::nullopt);
    ScheduledEvent work;
    zstring error;
    // Returning here skips set_date altogether, so the rule stays as it was along with the moment.
    if (!read_picker(dtDate, work, error))
        return;
    int year = 0, month = 0, day = 0;
    work.when().get_date(year, month, day);
    // A time picker changes only the time half of the event, so the date read above stands.
    read_picker(dtTime, work, error);
    int hour = 0, minute = 0, second = 0;
    work.when().get_time(hour, minute, second);
    // The moment is stored even when the rule stays date_none, so the date and time in the pickers
    // are not lost by unticking the box.
    int32_t rule = date_none;
    if (in_use && ckMoment->isChecked())
        rule = ckBefore->isChecked() ? date_before : date_on_or_after;
    definition.set_date(DateRuleMoment(year, month, day, hour, minute, second), rule);
}

// The counterpart of Collect. With neither a rule nor a relative entry it returns at once, so the
// controls keep what they held, their shown flags included.
void DateTimeDialog::Apply(const SearchDefinition& definition) {
    const int32_t rule = definition.date_rule();
    const bool within = uses_extension(definition, extension_changed_within);
    const bool before = uses_extension(definition, extension_changed_before);
    if (rule == date_none && !within && !before)
        return;
    for (Relative* r : {&within_, &before_}) {
        // The changes made here are not the user's, so the edited handler must not run for them.
        // The blockers end with each pass of the loop, and ShowEnabledState runs once after it.
        const QSignalBlocker block_on(r->on);
        const QSignalBlocker block_number(r->number);
        const QSignalBlocker block_unit(r->unit);
        r->on->setChecked(uses_extension(definition, r->key));
        // A value this build cannot read (or too long for the boxes) leaves
        // them as they were, and the entry as it is stored.
        const std::optional<uint64_t> seconds = stored_seconds(definition, r->key);
        // An unticked entry has nothing to show and counts as shown. A ticked one counts only if
        // its value parses and fits the boxes; otherwise Collect leaves the entry alone until the
        // user changes one of its controls. show_seconds is not called for an unticked entry, so
        // its boxes keep their last values.
        r->shown = !r->on->isChecked() || (seconds && show_seconds(*seconds, r->number, r->unit));
    }
    ckMoment->setChecked(rule != date_none);
    // Needed even though ckMoment is connected: toggled is sent only when the state changes, and
    // the signals of the relative controls were blocked.
    ShowEnabledState();
    // With relative entries alone, the pickers and radio buttons keep what they held.
    if (rule == date_none)
        return;
    if (rule == date_before)
        ckBefore->setChecked(true);
    else if (rule == date_on_or_after)
        ckAfter->setChecked(true);
    const DateRuleMoment& moment = definition.moment();
    StdDateTime shown;
    zstring error;
    // The parts of the date that pass the check are shown; the rest keep
    // today's values.
    shown.set_date(static_cast<unsigned>(moment.year()), static_cast<unsigned>(moment.month()),
                   static_cast<unsigned>(moment.day()), error);
    shown.set_time(moment.hour(), moment.minute(), moment.second());
    ScheduledEvent work;
    // The picker functions take a ScheduledEvent, so the moment is wrapped in one; the same event
    // then fills both pickers.
    work.assign_when(shown);
    show_in_picker(dtDate, work, error);
    show_in_picker(dtTime, work, error);
}
