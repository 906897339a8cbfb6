#include "navigation/DaysWithEntries.h"

#include "store/CalendarDate.h"
#include "store/DayRange.h"
#include "store/RecordLine.h"

#include <string>
#include <unordered_map>

namespace qv {

MonthDays DaysWithEntries(const DataDirectory& directory, int year, int month) {
    MonthDays marked;
    if (year < CalendarDate::kFirstYear || year > CalendarDate::kLastYear || month < 1 ||
        month > 12)
        return marked;
    const int length = CalendarDate::DaysInMonth(year, month);
    const LoadedRange range = ReadDayRange(directory, {year, month, 1}, length);

    // Reminders that come back (every week, a season, a range of days) would mark most days and
    // so tell nothing: a reminder marks its day only when it is due on that one day of the month.
    std::unordered_map<std::string_view, int> daysDue;
    for (const Day& day : range.days)
        for (const std::string& line : day.reminders)
            if (!record::IsContinuation(line))
                ++daysDue[line];
    for (const Day& day : range.days) {
        bool hasEntries =
            !day.birthdays.IsEmpty() || !day.events.IsEmpty() || !day.onlyOn.IsEmpty();
        for (const std::string& line : day.reminders)
            hasEntries = hasEntries || (!record::IsContinuation(line) && daysDue[line] == 1);
        if (hasEntries)
            marked.set(static_cast<std::size_t>(day.date.day));
    }
    return marked;
}

} // namespace qv
