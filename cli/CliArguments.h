#pragma once

#include "store/CalendarDate.h"

#include <optional>
#include <string>
#include <string_view>

namespace qv::cli {

// "YYYY-MM-DD" within 1970-01-01 .. 2037-12-31; nothing for anything else.
std::optional<CalendarDate> ParseIsoDate(std::string_view text);
// "MM/DD" or "MM/DD/YYYY" (one or two digits for month and day); `year` is nothing when absent.
struct MonthDay {
    int month = 0;
    int day = 0;
    std::optional<int> year;
};
std::optional<MonthDay> ParseMonthDay(std::string_view text);

} // namespace qv::cli
