#pragma once

#include "exchange/EntrySchedule.h"
#include "store/CalendarDate.h"

#include <string>
#include <vector>

namespace qv {

// One recurring all-day event: it begins on `start` and on every later day its rule gives, and
// each time lasts `days` days.
struct RecurrencePiece {
    CalendarDate start;
    int days = 1;
    std::string rule; // an RFC 5545 RRULE value, such as FREQ=YEARLY
};

// Expresses a schedule as recurring all-day events that together fall on exactly its days, from
// 1 January of `firstYear` (1970 or later) on, in every year up to 2037 and beyond:
// - a run of consecutive days that recurs every year and never spans 29 February (a single day,
//   or a range such as 10 November to 20 February) becomes one yearly event of that length; a
//   run over the year's end starts in the year before `firstYear`, so January is covered;
// - a weekday rule, a run that includes 29 February or days that do not form one run become one
//   event per group of months with the same days: FREQ=DAILY for whole months,
//   FREQ=YEARLY;BYMONTH=...;BYMONTHDAY=... otherwise, with BYDAY for the weekday;
// - a monthly schedule becomes FREQ=MONTHLY;BYMONTHDAY=... (with BYDAY for the weekday).
// Each event starts on its first day on or after 1 January of `firstYear`; a group that would
// not occur before 2038 is left out.
std::vector<RecurrencePiece> PlanRecurrences(const EntrySchedule& schedule, int firstYear);

} // namespace qv
