/*
 * Builds the login notice from a loaded range whose first day is today. It has up to three
 * sections for today's birthdays, special events and reminders, then one section for the birthdays
 * of the later days, each labelled by its day relative to today. A section appears only when it
 * has lines, and when every section is empty no notice is returned.
 */
#include "dayview/DueNotice.h"

#include "dayview/DayEntries.h"
#include "store/DayRange.h"
#include "text/Translation.h"

namespace qv {

std::optional<DueNotice> ComposeDueNotice(const LoadedRange& range) {
    if (range.days.empty())
        return std::nullopt;
    const CalendarDate today = range.days.front().date;
    std::string body;
    const auto addSection = [&](const char* heading, EntryKind kind,
                                const std::vector<DayEntry>& entries) {
        std::string lines;
        for (const DayEntry& entry : entries)
            if (entry.kind == kind)
                lines += FirstLineWithAge(entry) + "\n";
        // A kind with no entries today adds nothing, not even its heading.
        if (lines.empty())
            return;
        body += std::string(heading) + "\n" + lines;
    };
    const std::vector<DayEntry> todays = ListDayEntries(range.days.front());
    addSection(Tr("Birthdays today:"), EntryKind::Birthday, todays);
    addSection(Tr("Today:"), EntryKind::SpecialEvent, todays);
    addSection(Tr("Remember:"), EntryKind::Reminder, todays);

    std::string ahead;
    for (std::size_t i = 1; i < range.days.size(); ++i)
        for (const DayEntry& entry : ListDayEntries(range.days[i]))
            if (entry.kind == EntryKind::Birthday)
                // Translators: {1} is a day ("Tomorrow", "Friday, 03/20"), {2} a birthday.
                ahead +=
                    TrFormat("{1}: {2}", {DayHeading(entry.date, today), FirstLineWithAge(entry)}) +
                    "\n";
    if (!ahead.empty())
        body += Tr("Birthdays ahead:") + std::string("\n") + ahead;
    if (body.empty())
        return std::nullopt;
    // Every section ends each of its lines with "\n", so this drops only the final one; body
    // cannot be empty here because of the check above.
    body.pop_back(); // the last line end
    // Translators: the title of the notice at login; {1} is the day ("Monday, 03/16").
    return DueNotice{TrFormat("Quorvane: today, {1}", {WeekdayAndDate(today)}), std::move(body)};
}

} // namespace qv
