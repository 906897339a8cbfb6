/*
 * Tests the month grid and the picker model built on it. CalendarGrid lays a month into kCells
 * cells, with blank cells before day 1 by its weekday (Sunday first, as the cases show), and
 * tracks one selected cell. CalendarPickerModel holds the shown date, gives its caption and moves
 * by month or year within 1970 to 2037. It also turns key presses into day steps, returning a Move
 * when a step leaves the shown month, which the caller then applies with Navigate.
 */
#include "navigation/CalendarGrid.h"
#include "navigation/CalendarPickerModel.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace qv;

namespace {
// Reads every cell; DayAt gives 0 for an empty cell.
std::vector<int> Days(const CalendarGrid& grid) {
    std::vector<int> days;
    for (int cell = 0; cell < CalendarGrid::kCells; ++cell)
        days.push_back(grid.DayAt(cell));
    return days;
}
// The expected cells: `blank` empty cells, the days 1..length, empty cells to the end.
std::vector<int> Layout(int blank, int length) {
    // Layout(4, 31) puts day 1 in cell 4 and day 31 in cell 34, with 0 everywhere else.
    std::vector<int> days(CalendarGrid::kCells, 0);
    for (int day = 1; day <= length; ++day)
        days[blank + day - 1] = day;
    return days;
}
using Move = CalendarPickerModel::Move;
} // namespace

TEST(CalendarGrid, LaysOutMonthsUnderTheirWeekdays) {
    struct Case {
        int year, month;
        int blank, length;
    };
    // blank is the weekday of day 1 with Sunday as 0: 1 January 1970 is a Thursday, so 4 blank
    // cells.
    const Case cases[] = {
        {2015, 2, 0, 28}, // starts on a Sunday, fills exactly four rows
        {2004, 2, 0, 29}, // leap February: 29 opens the fifth row
        {2021, 5, 6, 31}, // starts on a Saturday, 31 lands in the last cell
        {2028, 3, 3, 31}, {1970, 1, 4, 31}, {2037, 12, 2, 31}, {2027, 2, 1, 28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.month) + "/" + std::to_string(c.year));
        CalendarGrid grid;
        // A highlight day of -1 selects no cell.
        grid.FillGrid(c.year, c.month, -1);
        EXPECT_EQ(Days(grid), Layout(c.blank, c.length));
        EXPECT_EQ(grid.SelectedCell(), -1);
    }
    CalendarGrid grid;
    // With no blank cells, 29 February 2004 is cell 28; 31 May 2021, after 6 blanks, is cell 6 +
    // 31 - 1 = 36.
    grid.FillGrid(2004, 2, 29);
    EXPECT_EQ(grid.DayAt(28), 29);
    EXPECT_EQ(grid.SelectedCell(), 28);
    grid.FillGrid(2021, 5, 31);
    EXPECT_EQ(grid.SelectedCell(), 36);
    EXPECT_EQ(grid.DayAt(6), 1);
}

TEST(CalendarGrid, SelectionFollowsTheHighlightDayAndSkipsEmptyCells) {
    CalendarGrid grid;
    // March 2028 has 3 blank cells, so the 15th is cell 17.
    grid.FillGrid(2028, 3, 15);
    EXPECT_EQ(grid.SelectedCell(), 17);
    grid.Select(0); // empty: March 2028 starts on a Wednesday
    EXPECT_EQ(grid.SelectedCell(), 17);
    grid.Select(33);
    EXPECT_EQ(grid.SelectedCell(), 33);
    EXPECT_EQ(grid.DayAt(33), 31);
    // A highlight day the month lacks leaves no selection; cells outside 0..kCells-1 read as 0,
    // and day 0 has no cell.
    grid.FillGrid(2028, 4, 31); // April has no 31st
    EXPECT_EQ(grid.SelectedCell(), -1);
    EXPECT_EQ(grid.DayAt(-1), 0);
    EXPECT_EQ(grid.DayAt(CalendarGrid::kCells), 0);
    EXPECT_EQ(grid.CellOf(0), -1);
}

TEST(CalendarPicker, NavigationHighlightsTheBarsDayInTheBarsMonth) {
    CalendarPickerModel picker;
    const CalendarDate loaded{2028, 3, 15};
    // Navigate takes the move, the loaded date and the bar's month, day and year. The highlight
    // follows the bar's day, but only while the grid shows the bar's month and year.
    picker.SetDate(loaded);
    EXPECT_EQ(picker.Caption(), "March 2028");
    EXPECT_EQ(picker.Grid().DayAt(picker.Grid().SelectedCell()), 15);

    // April is not the bar's month: the date becomes 1 April and no cell is highlighted.
    ASSERT_TRUE(picker.Navigate(Move::MonthForward, loaded, 3, 15, 2028));
    EXPECT_EQ(picker.Caption(), "April 2028");
    EXPECT_EQ(picker.Date(), (CalendarDate{2028, 4, 1}));
    EXPECT_EQ(picker.Grid().SelectedCell(), -1);

    ASSERT_TRUE(picker.Navigate(Move::MonthBack, loaded, 3, 15, 2028));
    EXPECT_EQ(picker.Date(), loaded) << "back in the loaded month, the loaded day is the date";
    EXPECT_EQ(picker.Grid().DayAt(picker.Grid().SelectedCell()), 15);

    // The bar's fields were moved on (not loaded): its day is highlighted in its month.
    ASSERT_TRUE(picker.Navigate(Move::YearForward, loaded, 3, 20, 2029));
    EXPECT_EQ(picker.Caption(), "March 2029");
    EXPECT_EQ(picker.Grid().DayAt(picker.Grid().SelectedCell()), 20);
    ASSERT_TRUE(picker.Navigate(Move::YearBack, loaded, 3, 20, 2029));
    EXPECT_EQ(picker.Grid().SelectedCell(), -1);

    // Month steps cross the year's end both ways.
    picker.SetDate({2026, 12, 31});
    ASSERT_TRUE(picker.Navigate(Move::MonthForward, loaded, 1, 9, 2027));
    EXPECT_EQ(picker.Caption(), "January 2027");
    EXPECT_EQ(picker.Grid().DayAt(picker.Grid().SelectedCell()), 9);
    ASSERT_TRUE(picker.Navigate(Move::MonthBack, loaded, 1, 9, 2027));
    EXPECT_EQ(picker.Caption(), "December 2026");
}

TEST(CalendarPicker, StaysWithin1970And2037) {
    struct Case {
        const char* name;
        CalendarDate shown;
        Move move;
        bool moves;
    };
    // The limits are whole months: a move is refused when it would leave 1970..2037, and a refused
    // move keeps the date and its highlight.
    const Case cases[] = {
        {"December 2037, month forward", {2037, 12, 5}, Move::MonthForward, false},
        {"November 2037, month forward", {2037, 11, 5}, Move::MonthForward, true},
        {"January 2037, year forward", {2037, 1, 5}, Move::YearForward, false},
        {"December 2036, year forward", {2036, 12, 5}, Move::YearForward, true},
        {"January 1970, month back", {1970, 1, 5}, Move::MonthBack, false},
        {"February 1970, month back", {1970, 2, 5}, Move::MonthBack, true},
        {"December 1970, year back", {1970, 12, 5}, Move::YearBack, false},
        {"January 1971, year back", {1971, 1, 5}, Move::YearBack, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CalendarPickerModel picker;
        picker.SetDate(c.shown);
        EXPECT_EQ(picker.Navigate(c.move, c.shown, c.shown.month, c.shown.day, c.shown.year),
                  c.moves);
        if (!c.moves) {
            EXPECT_EQ(picker.Date(), c.shown);
            EXPECT_EQ(picker.Grid().DayAt(picker.Grid().SelectedCell()), 5);
        } else {
            EXPECT_NE(picker.Date(), c.shown);
        }
    }
}

TEST(CalendarPicker, ADoubleClickedCellNamesItsDate) {
    CalendarPickerModel picker;
    picker.SetDate({2028, 3, 15});
    // March 2028 fills cells 3 to 33, so cell 33 is 31 March, and cells 0 and 36 are empty.
    EXPECT_EQ(picker.DateOfCell(33), (CalendarDate{2028, 3, 31}));
    EXPECT_FALSE(picker.DateOfCell(0).has_value());
    EXPECT_FALSE(picker.DateOfCell(36).has_value());
    picker.SelectCell(33);
    EXPECT_EQ(picker.Grid().SelectedCell(), 33);
}

TEST(CalendarPicker, KeyStepsCrossMonthEndsWithin1970And2037) {
    // The picker's keys: the arrows step a day or a week, Page Up/Down a month.
    struct Key {
        int days, months;
    };
    const Key left{-1, 0}, right{1, 0}, up{-7, 0}, down{7, 0}, pageUp{0, -1}, pageDown{0, 1};
    struct Case {
        const char* name;
        CalendarDate from; // the shown month and the focused day
        Key key;
        std::optional<CalendarDate> to; // the month then shown and the focused day; none: no step
    };
    const Case cases[] = {
        {"inside the month", {2028, 3, 15}, right, CalendarDate{2028, 3, 16}},
        {"a week inside the month", {2028, 3, 15}, up, CalendarDate{2028, 3, 8}},
        {"past the 31st", {2027, 1, 31}, right, CalendarDate{2027, 2, 1}},
        {"back from 1 March to 29 February", {2028, 3, 1}, left, CalendarDate{2028, 2, 29}},
        {"back from 1 March to 28 February", {2027, 3, 1}, left, CalendarDate{2027, 2, 28}},
        {"a week from 26 February, leap", {2028, 2, 26}, down, CalendarDate{2028, 3, 4}},
        {"a week from 26 February", {2027, 2, 26}, down, CalendarDate{2027, 3, 5}},
        {"past the year's end", {2027, 12, 31}, right, CalendarDate{2028, 1, 1}},
        {"a week back over the year's start", {2000, 1, 3}, up, CalendarDate{1999, 12, 27}},
        {"first day of 1970", {1970, 1, 1}, left, std::nullopt},
        {"a week back into 1969", {1970, 1, 6}, up, std::nullopt},
        {"a week back inside January 1970", {1970, 1, 8}, up, CalendarDate{1970, 1, 1}},
        {"last day of 2037", {2037, 12, 31}, right, std::nullopt},
        {"a week on into 2038", {2037, 12, 25}, down, std::nullopt},
        {"a week on inside December 2037", {2037, 12, 24}, down, CalendarDate{2037, 12, 31}},
        {"a month on from 31 January, leap", {2028, 1, 31}, pageDown, CalendarDate{2028, 2, 29}},
        {"a month on from 31 January", {2027, 1, 31}, pageDown, CalendarDate{2027, 2, 28}},
        {"a month back from 31 March", {2028, 3, 31}, pageUp, CalendarDate{2028, 2, 29}},
        {"a month back over the year's start", {2028, 1, 31}, pageUp, CalendarDate{2027, 12, 31}},
        {"a month on into 2037", {2036, 12, 15}, pageDown, CalendarDate{2037, 1, 15}},
        {"a month on from December 2037", {2037, 12, 15}, pageDown, std::nullopt},
        {"a month back from January 1970", {1970, 1, 15}, pageUp, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CalendarPickerModel picker;
        picker.SetDate(c.from);
        // Page keys go through StepMonth with a direction, arrows through StepDays with a day
        // offset.
        const std::optional<CalendarPickerModel::KeyStep> step =
            c.key.months != 0 ? picker.StepMonth(c.from.day, c.key.months > 0)
                              : picker.StepDays(c.from.day, c.key.days);
        ASSERT_EQ(step.has_value(), c.to.has_value());
        if (!step)
            continue;
        const bool sameMonth = c.to->year == c.from.year && c.to->month == c.from.month;
        // A step carries a Move exactly when its target leaves the shown month; after Navigate,
        // step->day is the day in the new month.
        EXPECT_EQ(step->move.has_value(), !sameMonth);
        if (step->move) {
            ASSERT_TRUE(
                picker.Navigate(*step->move, c.from, c.from.month, c.from.day, c.from.year));
        }
        // Month steps clamp the day: 31 January 2028 plus a month gives 29 February, and in 2027
        // the 28th.
        EXPECT_EQ((CalendarDate{picker.Date().year, picker.Date().month, step->day}), *c.to);
    }
    // The keys never step over a whole month.
    CalendarPickerModel picker;
    picker.SetDate({2028, 3, 15});
    // An offset beyond the neighbouring month gives no step at all.
    EXPECT_FALSE(picker.StepDays(15, 50).has_value());
    EXPECT_FALSE(picker.StepDays(15, -45).has_value());
}
