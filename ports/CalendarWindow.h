#pragma once

namespace qv {

struct CalendarDate;

// The calendar picker's window as the date bar sees it. The window is created on demand,
// hidden and shown again while it exists, and destroyed when the user closes it with OK (the
// window then reports it through DateBarModel::CalendarClosed).
class CalendarWindow {
public:
    virtual ~CalendarWindow() = default;
    // Creates the window showing the month of `start` with its day selected, and shows it.
    virtual bool Create(const CalendarDate& start) = 0;
    // Shows the existing window; with `focus` it also becomes the active window.
    virtual void Show(bool focus) = 0;
    virtual void Hide() = 0;
    virtual bool IsVisible() const = 0;
    // Shows the month of `date` with its day selected.
    virtual void SetDate(const CalendarDate& date) = 0;
};

} // namespace qv
