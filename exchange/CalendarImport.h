#pragma once

#include "exchange/StoredEntries.h"
#include "store/EntryWriter.h"

#include <string>
#include <vector>

namespace qv {

// What importing one calendar event would do.
struct CalendarCandidate {
    enum class State {
        New,     // its entry is not in the almanac yet
        Present, // an entry of the same kind, day and first line is already there (or earlier
                 // in the same calendar)
        Skipped, // the almanac cannot show it on exactly the days the calendar does
    };
    std::string title; // the event's summary, one line of UTF-8
    State state = State::Skipped;
    std::string reason;   // why a Skipped event is left out
    NewEntry entry;       // the entry; empty lines for Skipped
    std::string kindText; // "birthday", "event" or "reminder"; empty for Skipped
    std::string whenText; // "12/13/1950", "09/01 on Mondays", "days 1 to 5 of every month"...
};

struct CalendarImportPlan {
    std::vector<CalendarCandidate> candidates; // one per event, in file order
    std::string error; // the file could not be read or is no calendar; then nothing is planned

    bool Ok() const { return error.empty(); }
};

// Maps every event of an iCalendar text onto the almanac's entries. Only all-day events that
// recur exactly as an entry shows are taken:
// - yearly on one day: a birthday when its category is "Birthday" or its calendar is a
//   birthday calendar, a reminder when its category is "Reminder", otherwise a special event
//   with the year of its first occurrence; limited to one weekday, an event "only on" it;
// - on one day or a run of days of every month: an every-month reminder;
// - a yearly run of days: a reminder with its display-until date.
// Whether an entry fits is decided by comparing the days the calendar gives with the days the
// entry shows on, over the supported years from the event's start, so nothing is approximated;
// anything else is Skipped with its reason. The description's lines become further lines.
// A calendar written by this program gives back the entries it was written from: the birth and
// event years come from its titles, and the events it split into several parts are joined.
CalendarImportPlan PlanCalendarImport(const std::string& calendarText,
                                      const std::vector<StoredEntry>& almanac);
// The same for a file; the plan's error says why it could not be read.
CalendarImportPlan PlanCalendarImportFile(const std::string& path,
                                          const std::vector<StoredEntry>& almanac);

struct CalendarImportCounts {
    int added = 0;
    int present = 0;
    int skipped = 0;
};
CalendarImportCounts CountCandidates(const std::vector<CalendarCandidate>& candidates);

} // namespace qv
