#pragma once

#include "store/CalendarDate.h"

#include <string>
#include <string_view>

namespace qv {

// How the program writes a date for the user: the order of its numbers, the mark between them,
// the weekday a week starts on, and the names of months and weekdays in the user's language.
// The data files never follow this: their dates stay MMDD whatever the user reads.

enum class DateOrder { MonthFirst, DayFirst, YearFirst };

struct DateStyle {
    DateOrder order = DateOrder::MonthFirst;
    char separator = '/';
    // 1 = Sunday ... 7 = Saturday: the first column of the calendar picker.
    int firstWeekday = 1;

    friend bool operator==(const DateStyle&, const DateStyle&) = default;
};

// The classic look, the one of the C and en_US locales: 12/13/26, a week from Sunday.
inline constexpr DateStyle kClassicDateStyle{};

// The order and separator of a short date pattern, as the C library's locale (`nl_langinfo(D_FMT)`,
// "%d.%m.%Y") or the toolkit's (`dd.MM.yy`) writes it. A pattern naming no day and month keeps
// the classic order; its first weekday stays Sunday.
DateStyle DateStyleOfPattern(std::string_view pattern);

// The date style of the C library's time locale (LC_ALL, LC_TIME, LANG), read without changing
// the locale of the program; the classic one in the C locale or when it cannot be read.
DateStyle SystemDateStyle();

// The style the program writes dates in; the classic one until the program sets another.
const DateStyle& CurrentDateStyle();
void SetDateStyle(const DateStyle& style);

// The month's name (1..12) and the weekday's (1 = Sunday) in the user's language; empty for
// any other number.
const char* MonthName(int month);
const char* WeekdayName(int weekday);
// The weekday's short column heading in the calendar picker ("S", "M", "Tu").
const char* WeekdayInitial(int weekday);

// Day and month in the style's order: "12/13", "13.12", "12-13".
std::string MonthAndDay(int month, int day, const DateStyle& style = CurrentDateStyle());
// Day, month and two-digit year in the style's order: "12/13/26", "13.12.26", "26-12-13".
std::string NumericDate(const CalendarDate& date, const DateStyle& style = CurrentDateStyle());

} // namespace qv
