#pragma once

#include "dayview/DayEntries.h"
#include "store/CalendarDate.h"

#include <string>
#include <vector>

namespace qv {

class DataDirectory;

// One day of the upcoming days list: its heading ("Today", "Tomorrow", "Wednesday, 12/16")
// and its entries in the day text's order.
struct UpcomingDay {
    CalendarDate date;
    std::string heading;
    std::vector<DayEntry> entries;
};

// The days with entries among the next days, and what could not be read.
struct UpcomingDays {
    std::vector<UpcomingDay> days; // only days that have entries, in date order
    // One line per data file that could not be read; its days are listed without its entries.
    std::vector<std::string> problems;
    bool outOfMemory = false;
};

// Reads `count` days from `today` on (clamped to 1..kMaxRangeDays), each month file and the
// reminder file once; a missing file is reported in `problems`, never created.
UpcomingDays ListUpcomingDays(const DataDirectory& directory, const CalendarDate& today, int count);

// The entry as the list shows it: the first line, a birthday's age as "(turns 76)", then each
// further line on a line of its own.
std::string UpcomingEntryText(const DayEntry& entry);
} // namespace qv
