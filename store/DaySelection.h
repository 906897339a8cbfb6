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

// The dates of a range a reminder rule is due on. The dates are counted once, and each rule of
// the reminder file is then tested against them without an allocation.
class DueDates {
public:
    // `weekdays` holds each date's weekday (CalendarDate::Weekday); both outlive this.
    DueDates(std::span<const CalendarDate> dates, std::span<const int> weekdays);
    // The indexes of the dates `rule` is due on, in order; valid until the next call.
    std::span<const std::size_t> Of(const ReminderRule& rule);

private:
    std::span<const CalendarDate> dates_;
    std::span<const int> weekdays_;
    DateKeys keys_;
    std::vector<std::size_t> due_; // room for every date, and at least one
};

// The tests of every reminder line against every date of a range: defined here so that the
// readers' loops over the reminder file take them in without a call.

inline bool ReminderRule::AppliesOn(const CalendarDate& date, int weekday) const {
    // Reminder lines come in no order, and a range of days tests each rule on every day of it:
    // the rule is tested without branches on its kind.
    const bool weekdayPasses = (weekday_ == 0) | (weekday_ == weekday);
    const int day = date.month * monthWeight_ + date.day;
    const bool inInterval = static_cast<unsigned>(day - first_) <= span_;
    return weekdayPasses & (inInterval != outside_);
}

inline std::span<const std::size_t> DueDates::Of(const ReminderRule& rule) {
    std::size_t dueCount = 0;
    if (dates_.size() == 1) { // a single day: one test, as light as it can be
        dueCount = rule.AppliesOn(dates_[0], weekdays_[0]) ? 1 : 0;
    } else if (rule.MayApplyOnAny(keys_)) {
        // A range of days tests each rule on every day: most rules are due on none of them,
        // which their interval told at once. The dates are tested first and handed over after, so
        // that the test runs without a call in its way: a year's range tests every rule on
        // hundreds of dates.
        const CalendarDate* const dates = dates_.data();
        const int* const weekdays = weekdays_.data();
        std::size_t* const due = due_.data();
        for (std::size_t i = 0; i < dates_.size(); ++i) {
            due[dueCount] = i;
            dueCount += rule.AppliesOn(dates[i], weekdays[i]) ? 1 : 0;
        }
    }
    return {due_.data(), dueCount};
}

} // namespace qv
