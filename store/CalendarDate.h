#pragma once

#include <string>

namespace qv {

// A civil date as the almanac uses it: no time of day, no time zone. The program supports
// 1 January 1970 to 31 December 2037.
struct CalendarDate {
    int year = 1970;
    int month = 1; // 1..12
    int day = 1;   // 1..31

    friend bool operator==(const CalendarDate&, const CalendarDate&) = default;

    static constexpr int kFirstYear = 1970;
    static constexpr int kLastYear = 2037;

    // The almanac's leap-year rule: (year - 1996) is a multiple of four. Within 1970..2037 it
    // agrees with the Gregorian rule.
    static bool IsLeapYear(int year);
    // The length of `month` in `year`: 30 for April, June, September and November, 28 or 29 for
    // February, 31 for every other value.
    static int DaysInMonth(int year, int month);
    // The length of `month` in a leap year: the most days it ever has (29 for February).
    static int LongestMonth(int month);

    // True when month and day name a real day and the year lies in the supported range.
    bool IsValid() const;
    // 1 = Sunday ... 7 = Saturday.
    int Weekday() const;

    // Builds a date the way a local-time conversion does: days and months past their end roll
    // over into the following month or year (30 February becomes 2 March, or 1 March in a leap
    // year), and day 0 is the last day of the month before.
    static CalendarDate Normalised(int year, int month, int day);

    // "%m%d": the four-digit date key of the data files.
    std::string DateKey() const;
    // YYYY-MM-DD.
    std::string Iso() const;
};

} // namespace qv
