#pragma once

#include "store/CalendarDate.h"
#include "store/EntryKind.h"

#include <span>
#include <string>
#include <string_view>

namespace qv {

struct Day;

// Appends the day's entries to `out` in the list form of the coming days, one line per entry:
// the date as YYYY-MM-DD, a tab, the kind word, a tab, the text, " (turns N)" for a birthday
// with a year; each further line of the entry follows on a line of its own after a tab. The
// entries come in ListDayEntries' order and the texts are UTF-8. Written straight from the
// day's lines, since a range of days can list hundreds of thousands of entries.
void AppendDayEntryLines(const Day& day, std::string& out);

// Appends one list of a day's lines, all of one kind, the same way: for a reader that keeps a
// day's reminders apart from the day (AppendDayEntryLines with the day's reminders in
// `lines` gives the same text as with the reminders in the day).
void AppendEntryLines(std::span<const std::string_view> lines, EntryKind kind,
                      const CalendarDate& date, std::string& out);

} // namespace qv
