#include "store/DayRange.h"

#include "store/DataDirectory.h"
#include "store/DataFileAccess.h"
#include "store/DaySelection.h"
#include "store/LineReader.h"
#include "text/Translation.h"

#include <algorithm>
#include <array>
#include <cerrno>

namespace qv {

namespace {

// A data file the range cannot read: its message, and whether the file is there but unreadable
// (not merely missing).
struct RangeProblem {
    std::string text;
    bool unreadable = false;
};

// Opens a data file without offering to create it; a file that is missing or unreadable adds
// one line to `problems`.
bool OpenForRange(const std::string& path, LineReader& file, std::vector<RangeProblem>& problems) {
    if (file.Open(path))
        return true;
    if (file.Error() == ENOENT) {
        problems.push_back({TrFormat("The file {1} not Found.", {path}), false});
    } else {
        // Translators: {1} is a file, {2} why it could not be read.
        problems.push_back(
            {TrFormat("Unable to read {1}: {2}.", {path, DescribeError(file.Error())}), true});
    }
    return false;
}

// The dates of the range, ending early at the last supported date.
std::vector<CalendarDate> RangeDates(const CalendarDate& first, int count) {
    count = std::clamp(count, 0, kMaxRangeDays);
    std::vector<CalendarDate> dates;
    dates.reserve(static_cast<std::size_t>(count));
    CalendarDate date = first;
    for (int i = 0; i < count && date.year <= CalendarDate::kLastYear; ++i) {
        dates.push_back(date);
        date = NextDate(date);
    }
    return dates;
}

// Whether two dates are read in the same window.
bool SameWindow(const CalendarDate& a, const CalendarDate& b) {
    return a.year == b.year && a.month == b.month &&
           (a.day <= kRangeWindowSplitDay) == (b.day <= kRangeWindowSplitDay);
}

// The data files a range reads, each opened once: a window reads its month file and the reminder
// file again from their beginnings, so a file replaced meanwhile is still read as it was.
struct RangeFiles {
    std::array<LineReader, 13> months; // by month number
    std::array<bool, 13> monthOpen{};
    LineReader reminders;
    bool remindersOpen = false;
    LineReader* lastRead = nullptr; // holds the read buffer

    // Starts a pass over `file` from its beginning with the one read buffer the passes share: a
    // buffer for each of the thirteen files would cost more than a window's entries.
    bool StartPass(LineReader& file) {
        if (lastRead != nullptr && lastRead != &file)
            file.TakeBufferOf(*lastRead);
        lastRead = &file;
        return file.Rewind();
    }
};

} // namespace

CalendarDate NextDate(const CalendarDate& date) {
    return CalendarDate::Normalised(date.year, date.month, date.day + 1);
}

bool StreamDayRange(const DataDirectory& directory, const CalendarDate& first, int count,
                    const RangeSink& sink) {
    const std::vector<CalendarDate> dates = RangeDates(first, count);
    if (dates.empty())
        return true;

    // Month files in the order the range meets them, then the reminder file: a missing or
    // unreadable one is told before any day.
    RangeFiles files;
    std::vector<RangeProblem> problems;
    std::array<bool, 13> needed{};
    for (const CalendarDate& date : dates)
        needed[static_cast<std::size_t>(date.month)] = true;
    for (int offset = 0; offset < 12; ++offset) {
        const auto month = static_cast<std::size_t>((dates.front().month - 1 + offset) % 12 + 1);
        if (needed[month])
            files.monthOpen[month] = OpenForRange(directory.MonthFilePath(static_cast<int>(month)),
                                                  files.months[month], problems);
    }
    files.remindersOpen = OpenForRange(directory.ReminderFilePath(), files.reminders, problems);
    for (const RangeProblem& problem : problems)
        sink.problem(problem.text, problem.unreadable);

    std::vector<Day> window;
    std::vector<Day*> windowDays;
    std::vector<int> weekdays;
    for (std::size_t start = 0; start < dates.size();) {
        std::size_t end = start + 1;
        while (end < dates.size() && SameWindow(dates[start], dates[end]))
            ++end;
        const std::span<const CalendarDate> windowDates(dates.data() + start, end - start);
        window.clear();
        windowDays.clear();
        weekdays.clear();
        for (const CalendarDate& date : windowDates) {
            Day day;
            day.date = date;
            day.title = DayTitle(date);
            window.push_back(std::move(day));
            weekdays.push_back(date.Weekday());
        }
        for (Day& day : window)
            windowDays.push_back(&day);

        const auto month = static_cast<std::size_t>(windowDates.front().month);
        if (files.monthOpen[month] && files.StartPass(files.months[month]) &&
            !SelectMonthLines(files.months[month], windowDays))
            return false;
        for (Day& day : window)
            SortDayEntries(day);
        if (files.remindersOpen && files.StartPass(files.reminders))
            ForEachDueReminder(files.reminders, windowDates, weekdays, sink.take);
        if (!sink.window(window))
            return true;
        start = end;
    }
    return true;
}

LoadedRange ReadDayRange(const DataDirectory& directory, const CalendarDate& first, int count) {
    LoadedRange range;
    // The reminders of the window being read, until its days join the range.
    std::vector<CLineList> reminders;
    RangeSink sink;
    sink.problem = [&](const std::string& problem, bool unreadable) {
        range.problems.push_back(problem);
        range.unreadable = range.unreadable || unreadable;
    };
    sink.take = [&](std::size_t day, std::string_view line) {
        if (day >= reminders.size())
            reminders.resize(day + 1);
        return reminders[day].Append(line);
    };
    sink.window = [&](std::span<Day> days) {
        for (std::size_t i = 0; i < days.size(); ++i) {
            if (i < reminders.size())
                days[i].reminders = std::move(reminders[i]);
            range.days.push_back(std::move(days[i]));
        }
        reminders.clear();
        return true;
    };
    range.outOfMemory = !StreamDayRange(directory, first, count, sink);
    return range;
}

} // namespace qv
