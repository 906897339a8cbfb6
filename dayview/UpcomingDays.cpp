/*
 * Builds the upcoming days list from a single range read, keeping only days with entries, and
 * formats an entry as its first line followed by its further lines.
 */
#include "dayview/UpcomingDays.h"

#include "store/Day.h"
#include "store/DayRange.h"

#include <algorithm>

namespace qv {

UpcomingDays ListUpcomingDays(const DataDirectory& directory, const CalendarDate& today,
                              int count) {
    // A count of zero or less still reads one day.
    const LoadedRange range = ReadDayRange(directory, today, std::clamp(count, 1, kMaxRangeDays));
    UpcomingDays upcoming;
    upcoming.problems = range.problems;
    upcoming.outOfMemory = range.outOfMemory;
    for (const Day& day : range.days) {
        if (!day.HasEntries())
            continue;
        upcoming.days.push_back({day.date, DayHeading(day.date, today), ListDayEntries(day)});
    }
    return upcoming;
}

std::string UpcomingEntryText(const DayEntry& entry) {
    std::string text = FirstLineWithAge(entry);
    // Each further line is preceded by an LF, so a one-line entry has no line break.
    for (const std::string& line : entry.moreLines)
        text += "\n" + line;
    return text;
}

} // namespace qv
