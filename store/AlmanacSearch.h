#pragma once

#include "store/CalendarDate.h"
#include "store/EntryKind.h"

#include <atomic>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class DataDirectory;

// One entry whose text holds what was searched for.
struct FoundEntry {
    EntryKind kind = EntryKind::Birthday;
    int month = 0;                  // its month file; 0 for a reminder
    std::vector<std::string> lines; // the data file lines: the first, then its continuations
    std::string when;               // DescribeWhen of the first line
};

struct AlmanacSearchResult {
    std::vector<FoundEntry> entries; // in calendar order (month, day), reminders last
    // "<path>: <reason>" for each data file that exists but could not be read; missing files
    // are no error (an almanac need not have all thirteen).
    std::vector<std::string> unreadable;
    bool cancelled = false;
};

// Takes one entry of a data file: its kind and its lines (the first line, then its continuation
// lines), valid during the call.
using EntryVisitor = std::function<void(EntryKind kind, std::span<const std::string_view> lines)>;

// Calls `visit` for every entry of the data file at `path`, in file order: birthdays and events
// of a month file (`month` 1..12), reminders of the reminder file (`month` 0). A missing file has
// no entries; one that cannot be read is added to `unreadable` as "<path>: <reason>".
void ForEachEntry(const std::string& path, int month, const EntryVisitor& visit,
                  std::vector<std::string>& unreadable, const std::atomic<bool>* cancel = nullptr);

// Searches every entry of the twelve month files and the reminder file in `directory` for
// `text`, regardless of case and accent spelling (see text/CaseFold.h) and of each line's encoding;
// an entry matches when any of its lines' texts does. An empty text finds nothing. When `cancel` is
// given and becomes true, the search stops early and says so.
AlmanacSearchResult SearchAlmanac(const DataDirectory& directory, std::string_view text,
                                  const std::atomic<bool>* cancel = nullptr);

// Searches as above but hands each entry found to `found` as soon as its file is read, in the
// same order, so that only one file's entries are held at a time; the result's `entries` stay
// empty.
AlmanacSearchResult SearchAlmanac(const DataDirectory& directory, std::string_view text,
                                  const std::function<void(const FoundEntry&)>& found,
                                  const std::atomic<bool>* cancel = nullptr);

// When the entry whose first line is `firstLine` happens, from its head: "12/13/1950" or
// "12/13" for a birthday, "12/13/1990" for a dated event, "12/13, every year" or
// "12/13, only on Sundays" for an event with a weekday rule; for a reminder "12/01 to 12/31",
// "12/01" (a start date alone: that day every year) or "days 1 to 5 of every month", followed
// by ", only on Tuesdays" where it has a weekday rule.
std::string DescribeWhen(std::string_view firstLine);

// The next day on or after `today` on which the entry whose first line is `firstLine` shows in
// the day view: a birthday or event on its date this year, or the next year that has it (and,
// for a weekday rule, where the date falls on that weekday); a reminder on the next day its
// rule applies. Nothing when no such day comes before the end of the supported years.
std::optional<CalendarDate> NextShowingDay(std::string_view firstLine, const CalendarDate& today);

} // namespace qv
