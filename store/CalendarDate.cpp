/*
 * Date arithmetic for the almanac's supported years: leap years and month lengths by the almanac's
 * own rule, weekdays and roll-over through std::chrono's civil calendar, and zero-padded text
 * forms.
 */
#include "store/CalendarDate.h"

#include <chrono>
#include <cstdio>

namespace qv {

bool CalendarDate::IsLeapYear(int year) {
    // The remainder keeps the dividend's sign, so 1970 gives -26 % 4 == -2, not zero, and years
    // before 1996 still test correctly.
    return (year - 1996) % 4 == 0;
}

int CalendarDate::DaysInMonth(int year, int month) {
    switch (month) {
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 2:
        return IsLeapYear(year) ? 29 : 28;
    default:
        return 31;
    }
}

int CalendarDate::LongestMonth(int month) {
    constexpr int kLeapYear = 1996;
    return DaysInMonth(kLeapYear, month);
}

bool CalendarDate::IsValid() const {
    return year >= kFirstYear && year <= kLastYear && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month);
}

int CalendarDate::Weekday() const {
    using namespace std::chrono;
    const sys_days days{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                        std::chrono::day{static_cast<unsigned>(day)}};
    // c_encoding counts Sunday as 0, so adding 1 gives the header's 1..7 range.
    return static_cast<int>(weekday{days}.c_encoding()) + 1;
}

CalendarDate CalendarDate::Normalised(int year, int month, int day) {
    using namespace std::chrono;
    // Carry whole years out of the month first, then let day arithmetic do the rest.
    int zeroBasedMonth = month - 1;
    // Floors toward minus infinity: month 0 gives zero-based -1, and (-1 - 11) / 12 == -1, so the
    // year drops by one while the next line turns -1 into 11, December.
    year += zeroBasedMonth >= 0 ? zeroBasedMonth / 12 : (zeroBasedMonth - 11) / 12;
    zeroBasedMonth = ((zeroBasedMonth % 12) + 12) % 12;
    const sys_days first{std::chrono::year{year} /
                         std::chrono::month{static_cast<unsigned>(zeroBasedMonth + 1)} /
                         std::chrono::day{1}};
    // Adding day - 1 days to the first lets days carry over: day 0 lands on the previous month's
    // last day, 31 April on 1 May.
    const year_month_day result{first + days{day - 1}};
    return {static_cast<int>(result.year()),
            static_cast<int>(static_cast<unsigned>(result.month())),
            static_cast<int>(static_cast<unsigned>(result.day()))};
}

std::string CalendarDate::DateKey() const {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d%02d", month, day);
    return buffer;
}

std::string CalendarDate::Iso() const {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, day);
    return buffer;
}

} // namespace qv
