#pragma once

#include "navigation/CalendarGrid.h"
#include "store/CalendarDate.h"

#include <optional>
#include <string>

namespace qv {

// What the calendar picker shows: a date whose month and year are the shown month, the grid of
// that month, and the moves of its four buttons within 1970..2037.
class CalendarPickerModel {
public:
    enum class Move { YearBack, MonthBack, MonthForward, YearForward };

    // Shows the month of `date` with its day selected.
    void SetDate(const CalendarDate& date);
    const CalendarDate& Date() const { return date_; }
    const CalendarGrid& Grid() const { return grid_; }
    // "%B %Y": the full month name and the four-digit year, for example "March 2028".
    std::string Caption() const;

    // The move stays inside 1970..2037 (its button is enabled).
    bool CanNavigate(Move move) const;
    // Moves the shown month; false when the move would leave 1970..2037 (nothing changes).
    // The day selected afterwards is the date bar's day when the bar's month and year are the
    // new ones, none otherwise. `loaded` is the document's current date: moving to its month
    // makes it the picker's date. Moving never loads a day.
    bool Navigate(Move move, const CalendarDate& loaded, int barMonth, int barDay, int barYear);

    // A keyboard step in the grid: the move the shown month makes first (none when the step stays
    // in it) and the day of the month then shown that takes the focus.
    struct KeyStep {
        std::optional<Move> move;
        int day = 1;
        friend bool operator==(const KeyStep&, const KeyStep&) = default;
    };
    // The arrow keys: `days` on from `fromDay` of the shown month, across its ends into the month
    // before or after. None when that month lies outside 1970..2037, or for a step that would
    // pass over a whole month (the keys step by a day or a week).
    std::optional<KeyStep> StepDays(int fromDay, int days) const;
    // Page Up/Down: a month on, to the same day or the last day of a shorter month. None when the
    // month lies outside 1970..2037.
    std::optional<KeyStep> StepMonth(int fromDay, bool forward) const;

    // The date a double-click on `cell` picks, or none for an empty cell.
    std::optional<CalendarDate> DateOfCell(int cell) const;
    void SelectCell(int cell) { grid_.Select(cell); }

private:
    CalendarDate date_;
    CalendarGrid grid_;
};

} // namespace qv
