// SPDX-License-Identifier: MIT
// Copying a ScheduledEvent's date or time into a date or time picker and
// back. A picker is of kind date when it shows date sections (QDateEdit),
// else of kind time (QTimeEdit). Both report through their result (1 done,
// 0 not) and an error text; they never throw. Window thread only.
#pragma once

#include "core/StdDateTime.h"
#include "core/zstring.h"

class QDateTimeEdit;

// A date picker sets the event's date (checked, as StdDateTime::set_date
// does), a time picker its time to the second; the other half stays.
int read_picker(const QDateTimeEdit* picker, ScheduledEvent& event, zstring& error);
// Shows the event's date or time in the picker; 0 when the date is not a
// real calendar day.
int show_in_picker(QDateTimeEdit* picker, const ScheduledEvent& event, zstring& error);
