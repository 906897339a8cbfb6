#include "store/DayLoader.h"

#include "store/DataDirectory.h"
#include "store/DataFileAccess.h"
#include "store/DaySelection.h"
#include "store/LineReader.h"

namespace qv {

LoadedDay ReadDay(const DataDirectory& directory, const CalendarDate& date, Prompter& prompter) {
    LoadedDay loaded;
    loaded.day.date = date;

    const std::string monthPath = directory.MonthFilePath(date.month);
    LineReader monthFile;
    if (!OpenDataFileForReading(monthPath, MissingFileQuestion(monthPath), directory.Path(),
                                prompter, monthFile))
        return loaded;
    loaded.day.title = DayTitle(date);
    Day* const days[] = {&loaded.day};
    if (!SelectMonthLines(monthFile, days)) {
        loaded.status = LoadedDay::Status::OutOfMemory;
        return loaded;
    }
    monthFile.Close();
    loaded.status = LoadedDay::Status::Loaded;

    const std::string reminderPath = directory.ReminderFilePath();
    LineReader reminderFile;
    loaded.remindersRead = OpenDataFileForReading(reminderPath, MissingFileQuestion(reminderPath),
                                                  std::string(), prompter, reminderFile);
    if (loaded.remindersRead)
        SelectReminders(reminderFile, days);
    SortDayEntries(loaded.day);
    return loaded;
}

bool ReminderApplies(std::string_view line, const CalendarDate& date) {
    return ReminderRule(line).AppliesOn(date, date.Weekday());
}

} // namespace qv
