#pragma once

namespace qv {

// What the date bar's logic needs of the bar's controls: the MM and DD fields and the
// "Todays Date" check.
class DateBarFields {
public:
    virtual ~DateBarFields() = default;
    virtual void ShowMonth(int month) = 0;
    virtual void ShowDay(int day) = 0;
    virtual void ShowToday(bool today) = 0;
};

} // namespace qv
