// SPDX-License-Identifier: MIT
#include "GUI/DateTimePickers.h"

#include <QDateTimeEdit>

namespace {

constexpr const char* range_error = "Invalid date / time range.";

// Both kinds arrive as QDateTimeEdit, so the sections on display decide. A picker that showed a
// date and a time would count as a date picker.
bool is_date_picker(const QDateTimeEdit* picker) {
    return (picker->displayedSections() & QDateTimeEdit::DateSections_Mask) != 0;
}

} // namespace

int read_picker(const QDateTimeEdit* picker, ScheduledEvent& event, zstring& error) {
    // The text is set before anything is checked, so the result, not the text, tells success from
    // failure.
    error = range_error;
    if (!picker)
        return 0;
    // The change is made on a copy, so a failed check leaves the event as it was.
    StdDateTime work = event.when();
    if (is_date_picker(picker)) {
        const QDate date = picker->date();
        // A negative year would turn into a huge one in the cast to unsigned below.
        if (!date.isValid() || date.year() < 0)
            return 0;
        if (!work.set_date(static_cast<unsigned>(date.year()), static_cast<unsigned>(date.month()),
                           static_cast<unsigned>(date.day()), error))
            return 0;
        event.assign_when(work);
        return 1;
    }
    const QTime time = picker->time();
    if (!time.isValid())
        return 0;
    work.set_time(time.hour(), time.minute(), time.second());
    event.assign_when(work);
    return 1;
}

int show_in_picker(QDateTimeEdit* picker, const ScheduledEvent& event, zstring& error) {
    error = range_error;
    if (!picker)
        return 0;
    if (is_date_picker(picker)) {
        int year = 0, month = 0, day = 0;
        event.when().get_date(year, month, day);
        const QDate date(year, month, day);
        // 31 February, for example, makes an invalid QDate, and the picker then keeps its value.
        if (!date.isValid())
            return 0;
        picker->setDate(date);
        return 1;
    }
    int hour = 0, minute = 0, second = 0;
    event.when().get_time(hour, minute, second);
    const QTime time(hour, minute, second, 0);
    if (!time.isValid())
        return 0;
    picker->setTime(time);
    return 1;
}
