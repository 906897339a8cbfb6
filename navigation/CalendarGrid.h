#pragma once

#include <array>

namespace qv {

// The day numbers of one month laid out as the calendar picker shows them: 37 cells, seven a
// row, the first row starting on the first weekday of the user's date style (Sunday in the
// classic one), the first day of the month under its weekday. One cell at most carries the
// selection.
class CalendarGrid {
public:
    static constexpr int kCells = 37;
    static constexpr int kColumns = 7;

    // Writes the days of `month` in `year` into the cells and selects the cell whose day is
    // `highlightDay`; with no such cell (for example -1) nothing is selected.
    void FillGrid(int year, int month, int highlightDay);

    // The weekday of the first column, 1 = Sunday ... 7 = Saturday.
    static int FirstWeekday();

    int Year() const { return year_; }
    int Month() const { return month_; }
    // The day shown in a cell, 0 for an empty cell or a cell number outside the grid.
    int DayAt(int cell) const;
    // The cell showing `day`, or -1.
    int CellOf(int day) const;

    // The selected cell, or -1.
    int SelectedCell() const { return selected_; }
    // Moves the selection to a cell that shows a day; an empty cell is ignored.
    void Select(int cell);

private:
    int year_ = 0;
    int month_ = 0;
    int selected_ = -1;
    std::array<int, kCells> days_{};
};

} // namespace qv
