#pragma once

#include "store/Day.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class LineReader;

// The rules that pick a day's lines out of the data files, for any number of days in one pass
// over each file: a single day (the day view) and a range of days (the upcoming days) go
// through the same code, so an entry appears the same wherever it is shown.

// Picks the lines of `days` from their month file: the birthdays and events of each date and
// the special events whose weekday rule applies, each with the continuation lines right after
// it. Every day must lie in the month the file is for (in any year). False when memory ran out;
// the days then hold what was picked before.
bool SelectMonthLines(LineReader& file, std::span<Day* const> days);

// Picks the reminders due on each of `days`, each with the continuation lines right after it.
// A line that no longer fits in memory is left out.
void SelectReminders(LineReader& file, std::span<Day* const> days);

// Hands a due reminder line to its taker: the index of its date and the line (a first line or
// one of its continuation lines). Returns false when the line could not be kept; its further
// lines then skip that date.
using ReminderTaker = std::function<bool(std::size_t dateIndex, std::string_view line)>;

// The reminder rules of SelectReminders, for readers that use each due line as the file passes
// by instead of keeping them all: calls take for every line due on one of `dates`, in file
// order. `weekdays` holds each date's weekday (CalendarDate::Weekday).
void ForEachDueReminder(LineReader& file, std::span<const CalendarDate> dates,
                        std::span<const int> weekdays, const ReminderTaker& take);

// "Events for September 01 2025:", the heading of a day's text.
std::string DayTitle(const CalendarDate& date);

// Orders the birthdays and events of the day by year, as the day view lists them.
void SortDayEntries(Day& day);

// The month-and-day numbers of a set of dates, counted so that a reminder rule can tell at once
// whether any of them lies within its dates.
class DateKeys {
public:
    explicit DateKeys(std::span<const CalendarDate> dates);

    // How many of the dates have a number from `first` to `first + span`: numbers weighing the
    // month by `monthWeight` (0: the day of the month alone).
    int CountWithin(int monthWeight, int first, unsigned span) const;
    int Count() const { return count_; }

private:
    static constexpr int kKeys = 13 * 128; // above every month-and-day number of a date
    // Of each number, how many dates lie below it, by month and day and by day alone.
    std::vector<int> belowMonthDay_;
    std::vector<int> belowDay_;
    int count_;
};

// The date rule of a reminder line, read once and then tested against any number of dates.
class ReminderRule {
public:
    explicit ReminderRule(std::string_view line);
    // Whether the reminder is due on the date: its weekday rule passes and the date lies within
    // its start and display-until dates (or its days of any month).
    bool AppliesOn(const CalendarDate& date, int weekday) const;
    // False when the reminder is due on none of the dates, whatever their weekdays; true when it
    // may be due on one of them.
    bool MayApplyOnAny(const DateKeys& dates) const;

private:
    int weekday_;     // 1..7: due only on that weekday; 0: any weekday; -1: never
    int monthWeight_; // what a date's month weighs in its month-and-day number: 0 for a rule
                      // on days of any month
    int first_;       // the interval of month-and-day numbers the rule is due in
    unsigned span_;   // (its last number less first_)
    bool outside_;    // due outside the interval instead: the display-until date lies in the
                      // next year
};

} // namespace qv
