#include "navigation/DaysWithEntries.h"

#include "store/CalendarDate.h"
#include "store/DataDirectory.h"
#include "store/DaySelection.h"
#include "store/EntryKind.h"
#include "store/LineReader.h"
#include "store/RecordLine.h"

#include <sys/stat.h>

#include <span>
#include <vector>

namespace qv {

MonthDays DaysWithEntries(const DataDirectory& directory, int year, int month) {
    MonthDays marked;
    if (year < CalendarDate::kFirstYear || year > CalendarDate::kLastYear || month < 1 ||
        month > 12)
        return marked;
    const int length = CalendarDate::DaysInMonth(year, month);

    // The month file's entries, picked by the day view's own selection.
    std::vector<Day> days(static_cast<std::size_t>(length));
    std::vector<Day*> selected;
    for (int day = 1; day <= length; ++day) {
        days[static_cast<std::size_t>(day - 1)].date = {year, month, day};
        selected.push_back(&days[static_cast<std::size_t>(day - 1)]);
    }
    LineReader monthFile;
    if (monthFile.Open(directory.MonthFilePath(month)))
        SelectMonthLines(monthFile, selected);
    for (const Day& day : days)
        if (!day.birthdays.IsEmpty() || !day.events.IsEmpty() || !day.onlyOn.IsEmpty())
            marked.set(static_cast<std::size_t>(day.date.day));

    // Reminders that come back (every week, a season, a range of days) would mark most days and
    // so tell nothing: a reminder marks its day only when it is due on that one day of the month.
    // Only the rule of each first line is tested; no line is kept.
    LineReader reminderFile;
    if (!reminderFile.Open(directory.ReminderFilePath()))
        return marked;
    std::vector<CalendarDate> dates;
    std::vector<int> weekdays;
    for (const Day& day : days) {
        dates.push_back(day.date);
        weekdays.push_back(day.date.Weekday());
    }
    DueDates dueDates(dates, weekdays);
    const char reminder = KindLetter(EntryKind::Reminder);
    reminderFile.ForEachLine([&](std::string_view line) {
        if (line.empty())
            return false; // an empty line ends the data
        if (line[0] != reminder || line.size() <= record::kHeadLength ||
            record::IsContinuation(line))
            return true;
        const std::span<const std::size_t> due = dueDates.Of(ReminderRule(line));
        if (due.size() == 1)
            marked.set(static_cast<std::size_t>(dates[due[0]].day));
        return true;
    });
    return marked;
}

std::optional<MonthMarksCache::FileVersion> MonthMarksCache::VersionOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return FileVersion{
        static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
        static_cast<std::int64_t>(info.st_size), static_cast<std::int64_t>(info.st_mtim.tv_sec),
        static_cast<std::int64_t>(info.st_mtim.tv_nsec)};
}

const MonthDays& MonthMarksCache::DaysWithEntries(const DataDirectory& directory, int year,
                                                  int month) {
    Key key{directory.Path(), year, month, std::nullopt, VersionOf(directory.ReminderFilePath())};
    if (month >= 1 && month <= 12)
        key.monthFile = VersionOf(directory.MonthFilePath(month));
    if (key_ != key) {
        days_ = qv::DaysWithEntries(directory, year, month);
        key_ = std::move(key);
    }
    return days_;
}

} // namespace qv
