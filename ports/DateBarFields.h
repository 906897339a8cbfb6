#pragma once

#include <string>

namespace qv {

// What the date bar's logic needs of the bar's controls: the MM and DD fields, the "Todays
// Date" check and a short note beside them that interrupts nothing.
class DateBarFields {
public:
    virtual ~DateBarFields() = default;
    virtual void ShowMonth(int month) = 0;
    virtual void ShowDay(int day) = 0;
    virtual void ShowToday(bool today) = 0;
    // Shows `note` beside the fields until the next keystroke there; an empty one clears it.
    virtual void ShowNote(const std::string& note) = 0;
};

} // namespace qv
