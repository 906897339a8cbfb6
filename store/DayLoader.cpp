/*
 * Reads a single day of the almanac. A shared step opens the month file, offering to create it
 * together with the data directory. It selects and sorts that date's lines, then opens the
 * reminder file and hands it the month file's read buffer. ReadDay then collects the due reminders
 * into the day. ReadDayPassingReminders instead hands the day to one callback and each due
 * reminder line to another.
 */
#include "store/DayLoader.h"

#include "store/DataDirectory.h"
#include "store/DataFileAccess.h"
#include "store/DaySelection.h"
#include "store/LineReader.h"

namespace qv {

namespace {

// Reads the month file into loaded.day and opens the reminder file; false when the month file
// is not read whole (loaded.status tells why).
bool ReadMonthPart(const DataDirectory& directory, const CalendarDate& date, Prompter& prompter,
                   LoadedDay& loaded, LineReader& reminderFile) {
    // The date is set first, so even a NoMonthFile result says which day it was for.
    loaded.day.date = date;
    const std::string monthPath = directory.MonthFilePath(date.month);
    LineReader monthFile;
    // On failure, loaded.status keeps its default, NoMonthFile.
    if (!OpenDataFileForReading(monthPath, MissingFileQuestion(monthPath), directory.Path(),
                                prompter, monthFile))
        return false;
    loaded.day.title = DayTitle(date);
    Day* const days[] = {&loaded.day};
    // A selection that stops early is reported as running out of memory; the day keeps the lines
    // chosen so far.
    if (!SelectMonthLines(monthFile, days)) {
        loaded.status = LoadedDay::Status::OutOfMemory;
        return false;
    }
    monthFile.Close();
    loaded.status = LoadedDay::Status::Loaded;
    SortDayEntries(loaded.day);

    const std::string reminderPath = directory.ReminderFilePath();
    // Only reached once the month file is loaded; no folder is created for the reminder file. If
    // it cannot be opened, status stays Loaded and only remindersRead is false.
    loaded.remindersRead = OpenDataFileForReading(reminderPath, MissingFileQuestion(reminderPath),
                                                  std::string(), prompter, reminderFile);
    // The reminder reader takes over the closed month reader's buffer instead of holding one of
    // its own.
    reminderFile.TakeBufferOf(monthFile);
    return true;
}

} // namespace

LoadedDay ReadDay(const DataDirectory& directory, const CalendarDate& date, Prompter& prompter) {
    LoadedDay loaded;
    LineReader reminderFile;
    // The && stops here when the month part failed, so reminders are read only for a loaded day.
    if (ReadMonthPart(directory, date, prompter, loaded, reminderFile) && loaded.remindersRead) {
        Day* const days[] = {&loaded.day};
        SelectReminders(reminderFile, days);
    }
    return loaded;
}

LoadedDay ReadDayPassingReminders(const DataDirectory& directory, const CalendarDate& date,
                                  Prompter& prompter,
                                  const std::function<void(const Day&)>& monthRead,
                                  const std::function<bool(std::string_view)>& take) {
    LoadedDay loaded;
    LineReader reminderFile;
    if (!ReadMonthPart(directory, date, prompter, loaded, reminderFile))
        return loaded;
    monthRead(loaded.day);
    if (loaded.remindersRead) {
        const CalendarDate dates[] = {date};
        const int weekdays[] = {date.Weekday()};
        // The window holds this one date, so the day index is always 0 and is ignored; take's
        // answer is passed back unchanged.
        ForEachDueReminder(reminderFile, dates, weekdays,
                           [&](std::size_t, std::string_view line) { return take(line); });
    }
    return loaded;
}

// A fresh rule is parsed from the line on each call and checked against the date's own weekday.
bool ReminderApplies(std::string_view line, const CalendarDate& date) {
    return ReminderRule(line).AppliesOn(date, date.Weekday());
}

} // namespace qv
