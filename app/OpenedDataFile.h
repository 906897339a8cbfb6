#pragma once

#include "store/CalendarDate.h"

#include <string>

namespace qv {

// A data file the user opened (from the file manager, the command line or a drop): the program
// shows the almanac of the folder that holds it, for this run only, at a day of the file's
// month.
struct OpenedDataFile {
    std::string folder; // ends with '/'
    CalendarDate date;

    // `path` names a data file; `today` is the current date. A month file ("march.qrv", any
    // case) gives today's day number in that month of the current year, or the month's last
    // day when it is shorter; any other file (the reminders) gives today.
    static OpenedDataFile Of(const std::string& path, const CalendarDate& today);
};

} // namespace qv
