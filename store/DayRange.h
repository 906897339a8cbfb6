#pragma once

#include "store/Day.h"
#include "store/DaySelection.h"
#include "text/Translation.h"

#include <functional>
#include <span>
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
// date. Each month file and the reminder file is opened once; a missing file is never created.
LoadedRange ReadDayRange(const DataDirectory& directory, const CalendarDate& first, int count);

// The longest run of days read at once by StreamDayRange: the days of a month up to this day of
// the month, and those after it, are read apart, so that a range of a year never holds more
// than about half a month of entries and reminders.
inline constexpr int kRangeWindowSplitDay = 16;

// Where StreamDayRange hands the range over.
struct RangeSink {
    // A data file that cannot be read ("The file <path> not Found." or "Unable to read <path>:
    // <reason>."), once each and before any day; its days are shown without its entries.
    // `unreadable`: the file is there but cannot be read (not merely missing).
    std::function<void(const std::string& problem, bool unreadable)> problem;
    // Each reminder line due on a day of the window being read: the index of the day within
    // the window, and the line; as ForEachDueReminder hands them.
    ReminderTaker take;
    // The days of a window, in date order, each with its birthdays and events selected and
    // sorted (its reminders went to take); called once the window's reminders are all taken.
    // False stops the reading.
    std::function<bool(std::span<Day> days)> window;
};

// Reads the range as ReadDayRange does, a window of days at a time: the days of one month of
// one year, at most up to kRangeWindowSplitDay or after it. Each window's month file and the
// reminder file are read for it and its days handed over before the next window is read, so a
// reader that writes them out holds one window at a time whatever the size of the range and of
// the files. Every file is opened once, before the first window. False when memory ran out
// (the windows handed over before hold what was read).
bool StreamDayRange(const DataDirectory& directory, const CalendarDate& first, int count,
                    const RangeSink& sink);

// The date after `date`.
CalendarDate NextDate(const CalendarDate& date);

} // namespace qv
