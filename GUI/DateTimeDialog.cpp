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

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QMessageBox>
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
constexpr int days_unit = 3;

QComboBox* time_unit_box(QWidget* parent, const char* name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    for (const TimeUnit& unit : time_units)
        box->addItem(DateTimeDialog::tr(unit.many));
    box->setCurrentIndex(days_unit);
    return box;
}

QSpinBox* count_box(QWidget* parent, const char* name) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(1, 999999);
    box->setValue(1);
    return box;
}

uint64_t seconds_of(const QSpinBox* number, const QComboBox* unit) {
    return static_cast<uint64_t>(number->value()) *
           time_units[unit->currentIndex() < 0 ? 0 : unit->currentIndex()].seconds;
}

// The largest unit that shows the seconds exactly; false when the count does
// not fit the box (it is then left as it is).
bool show_seconds(uint64_t seconds, QSpinBox* number, QComboBox* unit) {
    int best = 0;
    for (int i = 1; i < static_cast<int>(std::size(time_units)); ++i)
        if (seconds != 0 && seconds % time_units[i].seconds == 0)
            best = i;
    const uint64_t count = seconds / time_units[best].seconds;
    if (count < 1 || count > static_cast<uint64_t>(number->maximum()))
        return false;
    number->setValue(static_cast<int>(count));
    unit->setCurrentIndex(best);
    return true;
}

// "2 days", in the largest unit that shows the seconds exactly.
QString duration_text(uint64_t seconds) {
    int best = 0;
    for (int i = 1; i < static_cast<int>(std::size(time_units)); ++i)
        if (seconds != 0 && seconds % time_units[i].seconds == 0)
            best = i;
    const uint64_t count = seconds / time_units[best].seconds;
    return QStringLiteral("%1 %2").arg(count).arg(
        DateTimeDialog::tr(count == 1 ? time_units[best].one : time_units[best].many));
}

std::optional<uint64_t> stored_seconds(const SearchDefinition& d, const char* key) {
    uint64_t seconds = 0;
    const std::optional<zstring> value = extension_value(d, key);
    if (!value || !parse_count(*value, seconds))
        return std::nullopt;
    return seconds;
}

} // namespace

DateTimeDialog::DateTimeDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("DateTimeForm");
    setWindowTitle(tr("Date / Time"));
    RememberGeometry(this, QStringLiteral("date-time"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    gbDateTime = new QGroupBox(tr(" Include files modified: "), this);
    gbDateTime->setObjectName("gbDateTime");
    auto* date_label = new QLabel(tr("&Date:"), gbDateTime);
    date_label->setObjectName("Label1");
    auto* time_label = new QLabel(tr("&Time:"), gbDateTime);
    time_label->setObjectName("Label2");
    dtDate = new QDateEdit(QDate(1999, 10, 19), gbDateTime);
    dtDate->setObjectName("dtDate");
    dtDate->setCalendarPopup(true);
    // The desktop's short date form, with the year in full.
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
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
    ckBefore->setChecked(true);
    ckAfter = new QRadioButton(tr("On or &after"), gbDateTime);
    ckAfter->setObjectName("ckAfter");

    rbMoment = new QRadioButton(tr("At a &moment:"), gbDateTime);
    rbMoment->setObjectName("rbMoment");
    rbMoment->setChecked(true);
    rbRelative = new QRadioButton(tr("&Relative to the search's start:"), gbDateTime);
    rbRelative->setObjectName("rbRelative");
    ckChangedWithin = new QCheckBox(tr("Changed in the &last"), gbDateTime);
    ckChangedWithin->setObjectName("ckChangedWithin");
    ckChangedWithin->setChecked(true);
    spChangedWithin = count_box(gbDateTime, "spChangedWithin");
    spChangedWithin->setAccessibleName(tr("Changed in the last: how many"));
    cbChangedWithinUnit = time_unit_box(gbDateTime, "cbChangedWithinUnit");
    cbChangedWithinUnit->setAccessibleName(tr("Changed in the last: unit"));
    ckChangedBefore = new QCheckBox(tr("Changed more &than"), gbDateTime);
    ckChangedBefore->setObjectName("ckChangedBefore");
    spChangedBefore = count_box(gbDateTime, "spChangedBefore");
    spChangedBefore->setAccessibleName(tr("Changed more than: how many"));
    cbChangedBeforeUnit = time_unit_box(gbDateTime, "cbChangedBeforeUnit");
    cbChangedBeforeUnit->setAccessibleName(tr("Changed more than: unit"));
    auto* ago = new QLabel(tr("ago"), gbDateTime);
    ago->setObjectName("stAgo");
    // The two pairs of radios are chosen apart.
    auto* moment_or_relative = new QButtonGroup(this);
    moment_or_relative->addButton(rbMoment);
    moment_or_relative->addButton(rbRelative);
    auto* before_or_after = new QButtonGroup(this);
    before_or_after->addButton(ckBefore);
    before_or_after->addButton(ckAfter);

    auto* grid = new QGridLayout(gbDateTime);
    grid->addWidget(rbMoment, 0, 0, 1, 4);
    grid->addWidget(ckBefore, 1, 0);
    grid->addWidget(ckAfter, 2, 0);
    grid->addWidget(date_label, 1, 1);
    grid->addWidget(dtDate, 1, 2, 1, 2);
    grid->addWidget(time_label, 2, 1);
    grid->addWidget(dtTime, 2, 2, 1, 2);
    grid->addWidget(rbRelative, 3, 0, 1, 4);
    grid->addWidget(ckChangedWithin, 4, 0, 1, 2);
    grid->addWidget(spChangedWithin, 4, 2);
    grid->addWidget(cbChangedWithinUnit, 4, 3);
    grid->addWidget(ckChangedBefore, 5, 0, 1, 2);
    grid->addWidget(spChangedBefore, 5, 2);
    grid->addWidget(cbChangedBeforeUnit, 5, 3);
    grid->addWidget(ago, 5, 4);
    grid->setColumnStretch(2, 1);
    grid->setColumnMinimumWidth(0, ckAfter->sizeHint().width() + 12);

    QPushButton* help = global::glyph_button(this, "BitBtn1", global::Glyph::help);
    QPushButton* cancel = global::glyph_button(this, "BitBtn2", global::Glyph::cancel);
    btnOk = global::glyph_button(this, "btnOk", global::Glyph::ok);
    btnOk->setDefault(true);
    QHBoxLayout* buttons = global::button_row(help, btnOk, cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gbDateTime);
    layout->addLayout(buttons);

    setTabOrder(rbMoment, ckBefore);
    setTabOrder(ckBefore, ckAfter);
    setTabOrder(ckAfter, dtDate);
    setTabOrder(dtDate, dtTime);
    setTabOrder(dtTime, rbRelative);
    setTabOrder(rbRelative, ckChangedWithin);
    setTabOrder(ckChangedWithin, spChangedWithin);
    setTabOrder(spChangedWithin, cbChangedWithinUnit);
    setTabOrder(cbChangedWithinUnit, ckChangedBefore);
    setTabOrder(ckChangedBefore, spChangedBefore);
    setTabOrder(spChangedBefore, cbChangedBeforeUnit);
    setTabOrder(cbChangedBeforeUnit, help);
    setTabOrder(help, btnOk);
    setTabOrder(btnOk, cancel);

    // Any change of the relative part is the user's: Collect writes it then.
    const auto edited = [this] {
        edited_ = true;
        ShowRelativeState();
    };
    for (QAbstractButton* b :
         {static_cast<QAbstractButton*>(rbMoment), static_cast<QAbstractButton*>(rbRelative),
          static_cast<QAbstractButton*>(ckChangedWithin),
          static_cast<QAbstractButton*>(ckChangedBefore)})
        connect(b, &QAbstractButton::toggled, this, edited);
    for (QSpinBox* box : {spChangedWithin, spChangedBefore})
        connect(box, &QSpinBox::valueChanged, this, edited);
    for (QComboBox* box : {cbChangedWithinUnit, cbChangedBeforeUnit})
        connect(box, &QComboBox::currentIndexChanged, this, edited);
    ShowRelativeState();
    edited_ = false;

    connect(btnOk, &QPushButton::clicked, this, &DateTimeDialog::btnOkClick);
    connect(cancel, &QPushButton::clicked, this, &DateTimeDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { ShowHelp(1217); });
}

void DateTimeDialog::reject() {
    done(global::modal_cancel);
}

void DateTimeDialog::ShowRelativeState() {
    const bool moment = rbMoment->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{ckBefore, ckAfter, dtDate, dtTime})
        w->setEnabled(moment);
    ckChangedWithin->setEnabled(!moment);
    ckChangedBefore->setEnabled(!moment);
    spChangedWithin->setEnabled(!moment && ckChangedWithin->isChecked());
    cbChangedWithinUnit->setEnabled(!moment && ckChangedWithin->isChecked());
    spChangedBefore->setEnabled(!moment && ckChangedBefore->isChecked());
    cbChangedBeforeUnit->setEnabled(!moment && ckChangedBefore->isChecked());
}

void DateTimeDialog::btnOkClick() {
    if (rbRelative->isChecked()) {
        const bool within = ckChangedWithin->isChecked();
        const bool before = ckChangedBefore->isChecked();
        if (!within && !before) {
            ShowMessage(this,
                        tr("Please tick \"Changed in the last\", \"Changed more than\" or both."),
                        global::caption_error, QMessageBox::Critical);
            return;
        }
        const uint64_t newest = seconds_of(spChangedWithin, cbChangedWithinUnit);
        const uint64_t oldest = seconds_of(spChangedBefore, cbChangedBeforeUnit);
        if (within && before && newest < oldest) {
            ShowMessage(this,
                        tr("No file can be changed in the last %1 and more than %2 ago.")
                            .arg(duration_text(newest), duration_text(oldest)),
                        global::caption_error, QMessageBox::Critical);
            spChangedBefore->setFocus();
            return;
        }
    }
    done(global::modal_ok);
}

QString DateTimeDialog::RelativeSummary(const SearchDefinition& definition) {
    const std::optional<uint64_t> within = stored_seconds(definition, extension_changed_within);
    const std::optional<uint64_t> before = stored_seconds(definition, extension_changed_before);
    if (within && before)
        return tr("changed in the last %1 and more than %2 ago")
            .arg(duration_text(*within), duration_text(*before));
    if (within)
        return tr("changed in the last %1").arg(duration_text(*within));
    if (before)
        return tr("changed more than %1 ago").arg(duration_text(*before));
    return QString();
}

void DateTimeDialog::Collect(SearchDefinition& definition) const {
    ScheduledEvent work;
    zstring error;
    if (!read_picker(dtDate, work, error))
        return;
    int year = 0, month = 0, day = 0;
    work.when().get_date(year, month, day);
    read_picker(dtTime, work, error);
    int hour = 0, minute = 0, second = 0;
    work.when().get_time(hour, minute, second);
    int32_t rule = date_none;
    const bool in_use = definition.has_filter_kind(FilterKind::date);
    const bool relative = rbRelative->isChecked();
    if (in_use && !relative)
        rule = ckBefore->isChecked() ? date_before : date_on_or_after;
    definition.set_date(DateRuleMoment(year, month, day, hour, minute, second), rule);
    if (!edited_)
        return;
    const auto value = [&](const QCheckBox* on, const QSpinBox* number, const QComboBox* unit) {
        return in_use && relative && on->isChecked()
                   ? std::optional<zstring>(
                         zstring(std::to_string(seconds_of(number, unit)).c_str()))
                   : std::nullopt;
    };
    set_extension_value(definition, extension_changed_within,
                        value(ckChangedWithin, spChangedWithin, cbChangedWithinUnit));
    set_extension_value(definition, extension_changed_before,
                        value(ckChangedBefore, spChangedBefore, cbChangedBeforeUnit));
}

void DateTimeDialog::Apply(const SearchDefinition& definition) {
    const bool within = uses_extension(definition, extension_changed_within);
    const bool before = uses_extension(definition, extension_changed_before);
    if (within || before) {
        rbRelative->setChecked(true);
        ckChangedWithin->setChecked(within);
        ckChangedBefore->setChecked(before);
        // A value this build cannot read leaves its box as it was.
        if (const std::optional<uint64_t> s = stored_seconds(definition, extension_changed_within))
            show_seconds(*s, spChangedWithin, cbChangedWithinUnit);
        if (const std::optional<uint64_t> s = stored_seconds(definition, extension_changed_before))
            show_seconds(*s, spChangedBefore, cbChangedBeforeUnit);
        edited_ = false;
        return;
    }
    const int32_t rule = definition.date_rule();
    if (rule == date_none)
        return;
    rbMoment->setChecked(true);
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
    work.assign_when(shown);
    show_in_picker(dtDate, work, error);
    show_in_picker(dtTime, work, error);
    edited_ = false;
}
