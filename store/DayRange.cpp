#include "store/DayRange.h"

#include "store/DataDirectory.h"
#include "store/DataFileAccess.h"
#include "store/DaySelection.h"
#include "store/LineReader.h"
#include "text/Translation.h"

#include <algorithm>
#include <cerrno>

namespace qv {

namespace {

// Opens a data file without offering to create it; a file that is missing or unreadable adds
// one line to `problems`.
bool OpenForRange(const std::string& path, LineReader& file, LoadedRange& range) {
    if (file.Open(path))
        return true;
    if (file.Error() == ENOENT) {
        range.problems.push_back(TrFormat("The file {1} not Found.", {path}));
    } else {
        // Translators: {1} is a file, {2} why it could not be read.
        range.problems.push_back(
            TrFormat("Unable to read {1}: {2}.", {path, DescribeError(file.Error())}));
        range.unreadable = true;
    }
    return false;
}

} // namespace

CalendarDate NextDate(const CalendarDate& date) {
    return CalendarDate::Normalised(date.year, date.month, date.day + 1);
}

namespace {

// Fills `range` (empty) with the days, and hands their reminders to `take`.
void ReadRange(const DataDirectory& directory, const CalendarDate& first, int count,
               LoadedRange& range, const ReminderTaker& take) {
    count = std::clamp(count, 0, kMaxRangeDays);
    CalendarDate date = first;
    for (int i = 0; i < count && date.year <= CalendarDate::kLastYear; ++i) {
        Day day;
        day.date = date;
        day.title = DayTitle(date);
        range.days.push_back(std::move(day));
        date = NextDate(date);
    }

    // The days of each month file, whatever their year.
    std::vector<Day*> byMonth[13];
    for (Day& day : range.days)
        byMonth[day.date.month].push_back(&day);
    // Month files in the order the range meets them.
    for (int offset = 0; offset < 12 && !range.days.empty(); ++offset) {
        const int month = (range.days.front().date.month - 1 + offset) % 12 + 1;
        if (byMonth[month].empty())
            continue;
        LineReader file;
        if (!OpenForRange(directory.MonthFilePath(month), file, range))
            continue;
        if (!SelectMonthLines(file, byMonth[month])) {
            range.outOfMemory = true;
            return;
        }
    }
    for (Day& day : range.days)
        SortDayEntries(day);

    LineReader reminderFile;
    if (!range.days.empty() && OpenForRange(directory.ReminderFilePath(), reminderFile, range)) {
        std::vector<CalendarDate> dates;
        std::vector<int> weekdays;
        for (const Day& day : range.days) {
            dates.push_back(day.date);
            weekdays.push_back(day.date.Weekday());
        }
        ForEachDueReminder(reminderFile, dates, weekdays, take);
    }
}

} // namespace

LoadedRange ReadDayRange(const DataDirectory& directory, const CalendarDate& first, int count) {
    LoadedRange range;
    ReadRange(directory, first, count, range, [&](std::size_t day, std::string_view line) {
        return range.days[day].reminders.Append(line);
    });
    return range;
}

LoadedRange ReadDayRangePassingReminders(const DataDirectory& directory, const CalendarDate& first,
                                         int count, const ReminderTaker& take) {
    LoadedRange range;
    ReadRange(directory, first, count, range, take);
    return range;
}

} // namespace qv
