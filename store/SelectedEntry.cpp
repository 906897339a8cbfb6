/*
 * Looks a selection key up in a day's four line lists, then builds an entry from the first hit:
 * the matching line plus the continuation lines that follow it.
 */
#include "store/SelectedEntry.h"

#include "store/Day.h"
#include "store/RecordLine.h"

namespace qv {

std::optional<SelectedEntry> FindSelectedEntry(const Day& day, std::string_view key) {
    struct Searched {
        const CLineList& lines;
        SelectedEntry::List list;
        EntryKind kind;
        bool onlyPlainFirstLines; // birthdays and events: marker ' ' only
    };
    // The order decides which list wins when several hold the same text, so a birthday is found
    // before an event, a reminder or an only-on line.
    const Searched order[] = {
        {day.birthdays, SelectedEntry::List::Birthdays, EntryKind::Birthday, true},
        {day.events, SelectedEntry::List::Events, EntryKind::SpecialEvent, true},
        {day.reminders, SelectedEntry::List::Reminders, EntryKind::Reminder, false},
        {day.onlyOn, SelectedEntry::List::OnlyOn, EntryKind::SpecialEvent, false},
    };
    for (const Searched& searched : order) {
        const std::optional<std::size_t> found = searched.lines.Find(key);
        if (!found)
            continue;
        SelectedEntry entry;
        entry.list = searched.list;
        entry.index = *found;
        entry.kind = searched.kind;
        entry.lines.emplace_back(searched.lines[*found]);
        for (std::size_t i = *found + 1;
             i < searched.lines.Count() && record::IsContinuation(searched.lines[i]); ++i)
            entry.lines.emplace_back(searched.lines[i]);
        const char marker = record::Marker(entry.FirstLine());
        // The birthday and event lists accept only a first line whose marker is a space. The other
        // two lists accept any marker except the continuation one.
        entry.accepted =
            searched.onlyPlainFirstLines ? marker == ' ' : marker != record::kContinuation;
        return entry;
    }
    return std::nullopt;
}

} // namespace qv
