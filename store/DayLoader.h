#pragma once

#include "store/Day.h"

#include <functional>
#include <string_view>

namespace qv {

class DataDirectory;
class Prompter;

// What reading a day gave.
struct LoadedDay {
    enum class Status {
        Loaded,      // the month file was read whole
        NoMonthFile, // the month file was declined, unreadable or could not be created
        OutOfMemory, // reading stopped; the day holds what was read before
    };
    Day day;
    Status status = Status::NoMonthFile;
    bool remindersRead = false; // the reminder file could be opened (only tried once loaded)
};

// Reads the birthdays, events and due reminders of `date` from the data files in `directory`.
// A missing month or reminder file is offered for creation through `prompter`, and a file that
// cannot be read is reported there; nothing else is shown.
LoadedDay ReadDay(const DataDirectory& directory, const CalendarDate& date, Prompter& prompter);

// Reads a day as ReadDay does, without keeping its reminders, for a reader that writes the day
// out as it goes: once the month file is read and the reminder file opened (or found missing),
// monthRead gets the day with its birthdays and events in their order; then take gets each
// due reminder line (a first line or a continuation line) in file order. take returns false
// when it could not use a line, which then leaves out that reminder's further lines. The
// returned day holds no reminders; monthRead is not called when the month file is not read
// whole.
LoadedDay ReadDayPassingReminders(const DataDirectory& directory, const CalendarDate& date,
                                  Prompter& prompter,
                                  const std::function<void(const Day&)>& monthRead,
                                  const std::function<bool(std::string_view)>& take);

// Whether the reminder line is due on `date`: its weekday rule passes and the date lies within
// its start and display-until dates (or its days of any month).
bool ReminderApplies(std::string_view line, const CalendarDate& date);

} // namespace qv
