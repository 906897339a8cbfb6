#pragma once

#include "store/DataDirectory.h"
#include "store/DayLoader.h"
#include "store/SelectedEntry.h"

#include <optional>
#include <string_view>

namespace qv {

class Clock;
class DayViewPort;
class Prompter;

// The single document of the desktop program: the data directory and the day on display, with
// the view that shows it and the prompter that asks the user.
class CQuorvaneDoc {
public:
    // The current day starts as today's date, with nothing loaded.
    CQuorvaneDoc(Prompter& prompter, const Clock& clock);

    // The data directory the days are read from; the next LoadDay uses it.
    void SetDirectory(DataDirectory directory) { directory_ = std::move(directory); }
    const DataDirectory& Directory() const { return directory_; }

    // Reads the day of `date` from the data directory and keeps it as the current day.
    const LoadedDay& LoadDay(const CalendarDate& date);
    const LoadedDay& CurrentLoad() const { return current_; }
    const Day& CurrentDay() const { return current_.day; }
    const CalendarDate& CurrentDate() const { return current_.day.date; }

    // The entry of the current day that a selection key names.
    std::optional<SelectedEntry> FindSelectedEntry(std::string_view key) const {
        return qv::FindSelectedEntry(current_.day, key);
    }

    // The view that shows the current day; may be none.
    void AttachView(DayViewPort* view) { view_ = view; }
    DayViewPort* View() const { return view_; }
    Prompter& Prompts() const { return prompter_; }
    const Clock& ClockSource() const { return clock_; }

    bool CalendarOpen() const { return calendarOpen_; }
    void SetCalendarOpen(bool open) { calendarOpen_ = open; }

private:
    Prompter& prompter_;
    const Clock& clock_;
    DayViewPort* view_ = nullptr;
    DataDirectory directory_;
    LoadedDay current_;
    bool calendarOpen_ = false;
};

} // namespace qv
