#pragma once

#include "ports/Clock.h"
#include "store/CalendarDate.h"

namespace qv {

// Today's date in the local time zone.
class SystemClock final : public Clock {
public:
    CalendarDate Today() const override;
};

} // namespace qv
