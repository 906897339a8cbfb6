/*
 * Keeps the picker's shown date and its CalendarGrid in step, and works out where each button or
 * arrow key leads. Every move goes through MovedMonth, which wraps month and year, and
 * YearSupported then decides whether the result may be shown. CanNavigate, Navigate, StepDays and
 * StepMonth therefore agree on the same year limits. The Step functions only compute a KeyStep;
 * the caller applies its move with Navigate before focusing its day.
 */
#include "navigation/CalendarPickerModel.h"

#include "store/DateWording.h"
#include "text/Translation.h"

#include <algorithm>
#include <utility>

namespace qv {

void CalendarPickerModel::SetDate(const CalendarDate& date) {
    date_ = date;
    grid_.FillGrid(date.year, date.month, date.day);
}

std::string CalendarPickerModel::Caption() const {
    // Translators: the calendar picker's caption: {1} the month's name, {2} the year.
    return FormatMessage(TrIn("calendar caption", "{1} {2}"),
                         {MonthName(date_.month), std::to_string(date_.year)});
}

namespace {
// The year and month a move leads to from `from` (the year may leave the supported range).
std::pair<int, int> MovedMonth(const CalendarDate& from, CalendarPickerModel::Move move) {
    using Move = CalendarPickerModel::Move;
    int year = from.year;
    int month = from.month;
    switch (move) {
    case Move::MonthForward:
        // Wraps December to January and moves the year with it: month 12 gives 12 % 12 + 1 = 1 and
        // the next year, while June gives 7.
        month = month % 12 + 1;
        year += month == 1 ? 1 : 0;
        break;
    case Move::MonthBack:
        // (month + 10) % 12 + 1 steps back one month: January gives 11 % 12 + 1 = 12 and the year
        // before, while March gives 2.
        month = (month + 10) % 12 + 1;
        year -= month == 12 ? 1 : 0;
        break;
    case Move::YearForward:
        ++year;
        break;
    case Move::YearBack:
        --year;
        break;
    }
    return {year, month};
}

bool YearSupported(int year) {
    return year >= CalendarDate::kFirstYear && year <= CalendarDate::kLastYear;
}
} // namespace

bool CalendarPickerModel::CanNavigate(Move move) const {
    return YearSupported(MovedMonth(date_, move).first);
}

bool CalendarPickerModel::Navigate(Move move, const CalendarDate& loaded, int barMonth, int barDay,
                                   int barYear) {
    const auto [year, month] = MovedMonth(date_, move);
    if (!YearSupported(year))
        return false;
    // Landing on the loaded date's month restores that whole date; any other month is shown from
    // its first day.
    date_ = loaded.year == year && loaded.month == month ? loaded : CalendarDate{year, month, 1};
    // The selection follows the date bar, not date_: with the bar on 14 March 2031, moving to
    // March 2031 selects 14, and any other month selects nothing (-1).
    const int highlight = barMonth == month && barYear == year ? barDay : -1;
    grid_.FillGrid(year, month, highlight);
    return true;
}

std::optional<CalendarPickerModel::KeyStep> CalendarPickerModel::StepDays(int fromDay,
                                                                          int days) const {
    // The target may fall outside the shown month; the checks below accept only the month directly
    // before or after it.
    const CalendarDate target = CalendarDate::Normalised(date_.year, date_.month, fromDay + days);
    if (target.year == date_.year && target.month == date_.month)
        return KeyStep{std::nullopt, target.day};
    const Move move = days > 0 ? Move::MonthForward : Move::MonthBack;
    const auto [year, month] = MovedMonth(date_, move);
    // A target two or more months away, or in an unsupported year, gives no step, so the key does
    // nothing.
    if (target.year != year || target.month != month || !YearSupported(year))
        return std::nullopt;
    return KeyStep{move, target.day};
}

std::optional<CalendarPickerModel::KeyStep> CalendarPickerModel::StepMonth(int fromDay,
                                                                           bool forward) const {
    const Move move = forward ? Move::MonthForward : Move::MonthBack;
    const auto [year, month] = MovedMonth(date_, move);
    if (!YearSupported(year))
        return std::nullopt;
    // Clamps to the new month's length: from 31 January forward in a common year, min(31, 28)
    // gives 28.
    return KeyStep{move, std::min(fromDay, CalendarDate::DaysInMonth(year, month))};
}

std::optional<CalendarDate> CalendarPickerModel::DateOfCell(int cell) const {
    // DayAt gives 0 both for an empty cell and for a number outside the grid, so both are refused
    // here.
    const int day = grid_.DayAt(cell);
    if (day <= 0)
        return std::nullopt;
    return CalendarDate{grid_.Year(), grid_.Month(), day};
}

} // namespace qv
