/*
 * An interface that reports today's date as a CalendarDate.
 */
#pragma once

namespace qv {

struct CalendarDate;

class Clock {
public:
    virtual ~Clock() = default;
    virtual CalendarDate Today() const = 0;
};

} // namespace qv
