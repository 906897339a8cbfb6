#pragma once

#include "store/CalendarDate.h"

namespace qv {

class Clock {
public:
    virtual ~Clock() = default;
    virtual CalendarDate Today() const = 0;
};

// Today's date in the local time zone.
class SystemClock final : public Clock {
public:
    CalendarDate Today() const override;
};

} // namespace qv
