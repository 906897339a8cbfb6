/*
 * Gives today's local date, undoing tm's offsets: years count from 1900 and months from zero.
 */
#include "store/SystemClock.h"

#include <ctime>

namespace qv {

CalendarDate SystemClock::Today() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

} // namespace qv
