#pragma once

#include "store/Day.h"
#include "store/DaySelection.h"
#include "text/Translation.h"

#include <string>
#include <vector>

namespace qv {

class DataDirectory;

// The days of a range as the data files give them, each selected, sorted and titled exactly as
// the day view reads a single day.
struct LoadedRange {
    std::vector<Day> days; // every date of the range in order, with entries or without
    // One line per data file that could not be read ("The file <path> not Found." or "Unable to
    // read <path>: <reason>."); its days are shown without its entries.
    std::vector<std::string> problems;
    bool unreadable = false;  // a file was there but could not be read (not only missing)
    bool outOfMemory = false; // reading stopped; the days hold what was read before
};

// The longest range asked for at once: a year, and a day more to reach the same date again.
inline constexpr int kMaxRangeDays = 366;

// Reads `count` days (1..kMaxRangeDays) from `first` on, ending early at the last supported
// date. Each month file and the reminder file is read once; a missing file is never created.
LoadedRange ReadDayRange(const DataDirectory& directory, const CalendarDate& first, int count);

// Reads the range as ReadDayRange does but leaves the days' reminders out: each due reminder
// line goes to take(index of its day, line) as the reminder file passes by, for a reader that
// keeps a reminder due on many days once. Sorting the days' birthdays and events is done before.
LoadedRange ReadDayRangePassingReminders(const DataDirectory& directory, const CalendarDate& first,
                                         int count, const ReminderTaker& take);

// The date after `date`.
CalendarDate NextDate(const CalendarDate& date);

} // namespace qv
