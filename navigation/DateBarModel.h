#pragma once

#include "store/CalendarDate.h"
#include "text/Translation.h"

#include <functional>
#include <string>
#include <string_view>

namespace qv {

class CQuorvaneDoc;
class CalendarWindow;
class DateBarFields;

// The date bar's state and all date arithmetic of the program's navigation. It holds the date
// the user is about to look at (month and day mirror the MM and DD fields; the year has no
// field), asks the document to load it and keeps an open calendar picker in step.
class DateBarModel {
public:
    DateBarModel(CQuorvaneDoc& doc, DateBarFields& fields);

    // The picker window the bar shows and keeps in step; may be none.
    void SetCalendarWindow(CalendarWindow* window) { calendar_ = window; }

    int Month() const { return month_; }
    int Day() const { return day_; }
    int Year() const { return year_; }
    CQuorvaneDoc& Document() const { return doc_; }

    // Takes the current date and checks "Todays Date"; the bar's first state.
    void Create();

    // A field's text read as a number; 0 when it holds no digits.
    static int FieldValue(std::string_view text);

    // The user changed the MM field: taken as it is (it may be half typed).
    void MonthTyped(std::string_view text);
    // The user changed the DD field: taken as it is. A day the month lacks interrupts nothing
    // while it is typed; loading corrects it.
    void DayTyped(std::string_view text);

    // Fields and year := the current date; nothing is loaded.
    void ShowCurrentDate();
    // Loads the date of the fields. A month outside 1..12, a missing day or a year outside
    // 1970..2037 is refused with a message and nothing is loaded; a day the month does not have
    // in the bar's year is corrected to the month's last day and loaded, with a note beside the
    // fields (CorrectionNote) instead of a message. Otherwise shows the date's day (ShowDay)
    // and returns its result.
    bool GoToDate(bool refreshCalendar = true);
    // Fields := the date's month and day, the "Todays Date" check follows (whole date, the
    // bar's year); the year stays.
    void ShowDate(const CalendarDate& date);
    // "Todays Date": the current date, loaded.
    bool OnTodaysDate();

    // Move the fields; nothing is loaded. A step past the end of December or the start of
    // January moves the year with it; the month steps stop at December 2037 and January 1970.
    void StepDayForward();
    void StepDayBackward();
    void StepMonthForward();
    void StepMonthBackward();

    // Step one day and load it; when loading fails the fields return to where they were.
    bool OnNextDate();
    bool OnPreviousDate();

    // A day picked in the calendar: month, day and year become that date, which is loaded
    // without refreshing the calendar.
    bool PickDate(const CalendarDate& date);

    // Runs the new-or-edit operation; its failure (false) is reported to the user.
    bool NewOrEdit(const std::function<bool()>& editSelectedEntry);

    // Creates the calendar picker, or shows and focuses the existing one.
    bool ShowCalendar();
    // The View menu's calendar command: hides a visible picker, shows a hidden one, creates
    // one otherwise.
    void ToggleCalendar();
    // The picker exists and is visible (the View menu's check mark).
    bool CalendarShown() const;
    // The picker window was closed for good (OK).
    void CalendarClosed();

    // "April has only 30 days: showing 04/30": the note for a day `month` lacks, corrected to
    // its `lastDay`.
    static std::string CorrectionNote(int month, int lastDay);

    // The catalog's keys of the messages; Tr() gives them in the user's language where shown.
    static constexpr const char* kNoMonthText = QV_MESSAGE("Please enter a month from 1 to 12.");
    static constexpr const char* kNoDayText = QV_MESSAGE("Please enter a day of the month.");
    static constexpr const char* kYearRangeText =
        QV_MESSAGE("Quorvane shows the dates from 01/01/1970 to 12/31/2037.");

private:
    // Whether the fields form a date (the user is told why not); a day the month lacks is
    // corrected in the fields, and `note` then says so.
    bool FieldsFormADate(std::string& note);
    void WriteFields();
    void ClampDayToMonth();
    bool StepAndLoad(void (DateBarModel::*step)());
    bool IsToday(const CalendarDate& date) const;

    CQuorvaneDoc& doc_;
    DateBarFields& fields_;
    CalendarWindow* calendar_ = nullptr;
    int year_ = 0;
    int month_ = 0;
    int day_ = 0;
};

} // namespace qv
