#pragma once

namespace qv {

struct CalendarDate;

// What the entry operations need of the date bar: after an entry of the displayed day was
// written, the bar's month and day fields show its date again.
class DateBarPort {
public:
    virtual ~DateBarPort() = default;
    // The fields take the date's month and day; nothing is loaded.
    virtual void ShowDate(const CalendarDate& date) = 0;
};

} // namespace qv
