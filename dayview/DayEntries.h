#pragma once

#include "store/CalendarDate.h"
#include "store/EntryKind.h"

#include <optional>
#include <string>
#include <vector>

namespace qv {

struct Day;

// One entry of a day as a list shows it: its kind, its first line's text, its further lines and,
// for a birthday with a year, the age reached that day. Texts are UTF-8.
struct DayEntry {
    CalendarDate date;
    EntryKind kind = EntryKind::Birthday;
    std::string text;
    std::vector<std::string> moreLines;
    std::optional<long> age;
};

// The entries of the day in the day text's order: events with a weekday rule, birthdays (with
// their ages), events of the date, reminders.
std::vector<DayEntry> ListDayEntries(const Day& day);

// The entry's first line with a birthday's age: "Anna (turns 76)".
std::string FirstLineWithAge(const DayEntry& entry);

// The heading of a day in a list of coming days: "Today", "Tomorrow", else "Wednesday, 12/16".
std::string DayHeading(const CalendarDate& date, const CalendarDate& today);

// "Wednesday, 12/16".
std::string WeekdayAndDate(const CalendarDate& date);

} // namespace qv
