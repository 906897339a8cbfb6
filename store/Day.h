#pragma once

#include "store/CLineList.h"
#include "store/CalendarDate.h"

#include <string>

namespace qv {

// One day of the almanac as its data files give it: the birthdays and special events of the
// date (ordered by year), the special events with a weekday rule that apply to it and the
// reminders that are due, each list holding whole data file lines.
struct Day {
    CalendarDate date;
    std::string title; // "Events for September 01 2025:"
    CLineList birthdays;
    CLineList events;
    CLineList reminders;
    CLineList onlyOn; // special events shown only on a weekday (or every year)

    bool HasEntries() const {
        return !birthdays.IsEmpty() || !events.IsEmpty() || !reminders.IsEmpty() ||
               !onlyOn.IsEmpty();
    }
};

} // namespace qv
