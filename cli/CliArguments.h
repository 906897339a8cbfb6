#pragma once

#include "cli/CommandLine.h"
#include "store/CalendarDate.h"

#include <optional>
#include <string_view>

namespace qv::cli {

// A date as people type it: the month and day, and the year when one was given.
struct TypedDate {
    int month = 0;
    int day = 0;
    std::optional<int> year;
    bool counted = false; // a word or +N/-N: a day counted from today, whose year was not typed
};

// Reads YYYY-MM-DD, MM/DD/YYYY, MM/DD (one or two digits for month and day), the words today,
// tomorrow and yesterday, and +N or -N days from `today`. A month and day that exist in no year,
// or a day the year does not have, is refused naming what was read.
Checked<TypedDate> ReadTypedDate(std::string_view text, CalendarDate today);

// A day of the supported range (1970-01-01 to 2037-12-31): a date without a year is in
// today's year.
Checked<CalendarDate> ReadDayArgument(std::string_view text, CalendarDate today);

} // namespace qv::cli
