#pragma once

#include "store/Day.h"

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

// Whether the reminder line is due on `date`: its weekday rule passes and the date lies within
// its start and display-until dates (or its days of any month).
bool ReminderApplies(std::string_view line, const CalendarDate& date);

} // namespace qv
