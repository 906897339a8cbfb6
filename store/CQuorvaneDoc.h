#pragma once

#include "store/CLineList.h"
#include "store/CalendarDate.h"
#include "store/DataDirectory.h"
#include "store/LocatedEntry.h"

#include <optional>
#include <string>
#include <string_view>

namespace qv {

class SettingsStore;
class Prompter;
class Clock;
class DayViewPort;
class LineReader;

// The single document: the date on display, its day title, the data directory and the record
// lines of that date, in four lists.
class CQuorvaneDoc {
public:
    CQuorvaneDoc(SettingsStore& settings, Prompter& prompter, const Clock& clock);

    // The view the document fills; may be none (nothing is shown then).
    void AttachView(DayViewPort* view) { view_ = view; }
    DayViewPort* View() const { return view_; }

    // Reads the birthdays, events and due reminders of `date` and shows the day. False when the
    // month file could not be opened (the view then shows the no-file text) or memory ran out.
    bool LoadDay(const CalendarDate& date);
    // Re-reads the data directory setting.
    void ReloadDataDirectory();

    // Opens the month file for reading, offering to create it when it is missing. Sets `path`
    // to the file's full path; on success the day title becomes the month's display name.
    bool OpenMonthFile(int month, std::string& path, LineReader& file);
    // Opens the reminder file for reading, offering to create it when it is missing.
    bool OpenReminderFile(LineReader& file);
    bool ReadReminders();
    // Whether the reminder line is due on the current date.
    bool ReminderApplies(std::string_view line) const;

    // Looks the key up in the birthday, event, reminder and only-on lists, in that order, and
    // stops at the first list that holds a line with that text.
    std::optional<LocatedEntry> FindSelectedEntry(std::string_view key);

    // The day text with CR LF breaks, shown in the view.
    void ShowDayText();
    // The day text with LF breaks, for writing to a file.
    std::string GetDayText();

    const CalendarDate& CurrentDate() const { return currentDate_; }
    const std::string& DayTitle() const { return dayTitle_; }
    const DataDirectory& Directory() const { return directory_; }
    SettingsStore& Settings() const { return settings_; }
    Prompter& Prompts() const { return prompter_; }
    const Clock& ClockSource() const { return clock_; }

    CLineList& Birthdays() { return birthdays_; }
    CLineList& Events() { return events_; }
    CLineList& Reminders() { return reminders_; }
    CLineList& OnlyOn() { return onlyOn_; }

    bool CalendarOpen() const { return calendarOpen_; }
    void SetCalendarOpen(bool open) { calendarOpen_ = open; }

    static constexpr const char* kNoFileText =
        "No Quorv File Found.  Please use the Options dialog box\n"
        "found under the View menu item to set up your Quorvane directory";
    static constexpr const char* kNoMemoryText = "Failed to Allocate Memory.";
    static constexpr const char* kNoRemindersText = "Unable to load reminders";

private:
    bool SelectMonthLines(LineReader& file);

    SettingsStore& settings_;
    Prompter& prompter_;
    const Clock& clock_;
    DayViewPort* view_ = nullptr;

    std::string dayTitle_;
    CalendarDate currentDate_;
    int currentWeekday_ = 0; // of currentDate_, kept for the reminder test
    std::string monthFilePath_;
    DataDirectory directory_;
    bool calendarOpen_ = false;

    CLineList birthdays_;
    CLineList events_;
    CLineList reminders_;
    CLineList onlyOn_;
};

} // namespace qv
