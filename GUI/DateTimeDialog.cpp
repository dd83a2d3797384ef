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

#include "GUI/DateTimePickers.h"
#include "GUI/HelpWindow.h"
#include "GUI/INCLUDE/GLOBAL.h"
#include "GUI/WindowGeometry.h"
#include "search/SearchDefinition.h"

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

    auto* grid = new QGridLayout(gbDateTime);
    grid->addWidget(ckBefore, 0, 0);
    grid->addWidget(ckAfter, 1, 0);
    grid->addWidget(date_label, 0, 1);
    grid->addWidget(dtDate, 0, 2);
    grid->addWidget(time_label, 1, 1);
    grid->addWidget(dtTime, 1, 2);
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

    setTabOrder(ckBefore, ckAfter);
    setTabOrder(ckAfter, dtDate);
    setTabOrder(dtDate, dtTime);
    setTabOrder(dtTime, help);
    setTabOrder(help, btnOk);
    setTabOrder(btnOk, cancel);

    connect(btnOk, &QPushButton::clicked, this, [this] { done(global::modal_ok); });
    connect(cancel, &QPushButton::clicked, this, &DateTimeDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { ShowHelp(1217); });
}

void DateTimeDialog::reject() {
    done(global::modal_cancel);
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
    if (definition.has_filter_kind(FilterKind::date))
        rule = ckBefore->isChecked() ? date_before : date_on_or_after;
    definition.set_date(DateRuleMoment(year, month, day, hour, minute, second), rule);
}

void DateTimeDialog::Apply(const SearchDefinition& definition) {
    const int32_t rule = definition.date_rule();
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
    work.assign_when(shown);
    show_in_picker(dtDate, work, error);
    show_in_picker(dtTime, work, error);
}
