#pragma once

#include "exchange/StoredEntries.h"
#include "store/CalendarDate.h"

#include <array>
#include <cstdint>

namespace qv {

// The days on which the day view shows a stored entry. The view never looks at a year, so an
// entry shows on certain days of every year (or, for an any-month reminder, of every month),
// possibly only when such a day falls on one weekday.
class EntrySchedule {
public:
    enum class Repeat {
        Never,   // the entry shows on no day at all
        Yearly,  // on certain month days of every year
        Monthly, // on certain days of every month
    };

    // Follows the day view's selection exactly: birthdays and events show on their month file's
    // month and their day (29 February only in leap years, days a month lacks never); events
    // with a weekday rule only on that weekday; reminders by their rule.
    static EntrySchedule Of(const StoredEntry& entry);

    Repeat Repetition() const { return repeat_; }
    // 1 = Sunday ... 7 = Saturday; 0 when the entry shows on every weekday.
    int Weekday() const { return weekday_; }
    // Whether the entry shows on this day, weekday rule aside. For a monthly schedule the month
    // does not matter. Days a month lacks are never included.
    bool IncludesDay(int month, int day) const;
    bool ShowsOn(const CalendarDate& date) const;

    // The longest each month can be: 29 for February.
    static int LongestMonth(int month);

private:
    void Include(int month, int day);

    Repeat repeat_ = Repeat::Never;
    int weekday_ = 0;
    std::array<std::uint32_t, 13> days_{}; // bit d of days_[month]; days_[0] when monthly
};

} // namespace qv
