#include "exchange/CalendarExport.h"

#include "exchange/EntrySchedule.h"
#include "exchange/IcalLibrary.h"
#include "exchange/RecurrencePlan.h"
#include "store/RecordLine.h"
#include "text/TextEncoding.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>

namespace qv {

namespace {

constexpr const char* kCalendarName = "Quorvane";

// An entry's line text as UTF-8 without control characters (a tab stays).
std::string CalendarText(std::string_view line) {
    const std::string text = text::Decode(record::Text(line));
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 0x20 && byte != 0x7F) || c == '\t')
            out += c;
    }
    return out;
}

// A special event without a weekday rule that has a year ("S12251990 ...").
bool IsDatedEvent(const StoredEntry& entry) {
    return entry.kind == EntryKind::SpecialEvent && record::Marker(entry.firstLine) == ' ' &&
           entry.firstLine[5] != ' ' && record::Year(entry.firstLine) != 0;
}

std::string Summary(const StoredEntry& entry) {
    std::string text = CalendarText(entry.firstLine);
    const int year = record::Year(entry.firstLine);
    if (entry.kind == EntryKind::Birthday && year != 0)
        return text + " (born " + std::to_string(year) + ")";
    if (IsDatedEvent(entry))
        return "On this day in " + std::to_string(year) + ": " + text;
    return text;
}

const char* Category(EntryKind kind) {
    switch (kind) {
    case EntryKind::Birthday:
        return "Birthday";
    case EntryKind::SpecialEvent:
        return "Special event";
    case EntryKind::Reminder:
        return "Reminder";
    }
    return "";
}

icaltimetype DateValue(const CalendarDate& date) {
    icaltimetype value = Ical().nullDate();
    value.year = date.year;
    value.month = date.month;
    value.day = date.day;
    return value;
}

CalendarDate DaysLater(const CalendarDate& date, int days) {
    return CalendarDate::Normalised(date.year, date.month, date.day + days);
}

std::uint64_t Fnv1a(std::string_view bytes, std::uint64_t hash = 0xcbf29ce484222325ULL) {
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

} // namespace

std::string CalendarExport::EntryKey(const StoredEntry& entry) {
    const char header[] = {static_cast<char>('0' + static_cast<int>(entry.kind)), '\0',
                           static_cast<char>('0' + entry.fileMonth), '\0'};
    std::uint64_t hash = Fnv1a(std::string_view(header, sizeof header));
    hash = Fnv1a(entry.firstLine, hash);
    for (const std::string& line : entry.continuationLines)
        hash = Fnv1a(line, Fnv1a("\n", hash));
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

bool CalendarExport::LibraryAvailable(std::string& why) {
    why = Ical().error;
    return why.empty();
}

int CalendarExport::FirstYear(const StoredEntry& entry) {
    if (entry.kind != EntryKind::Birthday && !IsDatedEvent(entry))
        return CalendarDate::kFirstYear;
    const int year = record::Year(entry.firstLine);
    return year > CalendarDate::kFirstYear && year <= CalendarDate::kLastYear
               ? year
               : CalendarDate::kFirstYear;
}

namespace {

// The text of a component, freed by libical's own allocator.
std::string ComponentText(icalcomponent* component) {
    const IcalLibrary& ical = Ical();
    char* text = ical.asText(component);
    std::string result = text != nullptr ? text : "";
    ical.freeBuffer(text);
    return result;
}

// A calendar without events: its properties as text, up to the closing line.
IcalComponent CalendarFrame(bool named) {
    const IcalLibrary& ical = Ical();
    IcalComponent calendar(ical.newCalendar());
    ical.addProperty(calendar.get(), ical.newProdid(kCalendarProductId));
    ical.addProperty(calendar.get(), ical.newVersion("2.0"));
    ical.addProperty(calendar.get(), ical.newCalscale("GREGORIAN"));
    if (named) {
        // Calendar programs show this name for a subscribed or imported file: the common
        // extension and its standard successor, since readers know one or the other.
        icalproperty* title = ical.newXProperty(kCalendarName);
        ical.setXName(title, "X-WR-CALNAME");
        ical.addProperty(calendar.get(), title);
        ical.addProperty(calendar.get(), ical.newName(kCalendarName));
    }
    return calendar;
}

} // namespace

void CalendarExport::WriteEvents(
    const std::vector<StoredEntry>& entries,
    const std::function<void(const std::string& uid, const std::string& text)>& sink) const {
    const IcalLibrary& ical = Ical();
    if (!ical.error.empty())
        return;
    const icaltimetype stamp =
        ical.timeFromSeconds(static_cast<time_t>(options_.stampSeconds), 0, ical.utcZone());
    std::map<std::string, int> copies; // an entry stored twice gets UIDs of its own
    for (const StoredEntry& entry : entries) {
        const std::vector<RecurrencePiece> pieces =
            PlanRecurrences(EntrySchedule::Of(entry), FirstYear(entry));
        if (pieces.empty())
            continue;
        std::string key = EntryKey(entry);
        if (const int copy = ++copies[key]; copy > 1)
            key += "-copy" + std::to_string(copy);
        const std::string summary = Summary(entry);
        std::string description;
        for (const std::string& line : entry.continuationLines)
            description += (description.empty() ? "" : "\n") + CalendarText(line);

        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const RecurrencePiece& piece = pieces[i];
            const std::string uid = key +
                                    (i == 0 ? std::string() : "-part" + std::to_string(i + 1)) +
                                    kCalendarUidDomain;
            IcalComponent event(ical.newEvent());
            ical.addProperty(event.get(), ical.newUid(uid.c_str()));
            ical.addProperty(event.get(), ical.newDtstamp(stamp));
            ical.addProperty(event.get(), ical.newDtstart(DateValue(piece.start)));
            // Written for one-day events too: some readers take an all-day event without an
            // end for one of no length and show it on no day.
            ical.addProperty(event.get(),
                             ical.newDtend(DateValue(DaysLater(piece.start, piece.days))));
            ical.addProperty(event.get(),
                             ical.newRrule(ical.recurrenceFromString(piece.rule.c_str())));
            ical.addProperty(event.get(), ical.newSummary(summary.c_str()));
            if (!description.empty())
                ical.addProperty(event.get(), ical.newDescription(description.c_str()));
            ical.addProperty(event.get(), ical.newCategories(Category(entry.kind)));
            ical.addProperty(event.get(), ical.newTransp(ICAL_TRANSP_TRANSPARENT));
            sink(uid, ComponentText(event.get()));
        }
    }
}

std::string CalendarExport::Write(const std::vector<StoredEntry>& entries) const {
    const IcalLibrary& ical = Ical();
    if (!ical.error.empty())
        return {};
    // The calendar is written event by event around its frame, so that no tree of every event
    // is held at once.
    std::string frame = ComponentText(CalendarFrame(true).get());
    const std::size_t close = frame.rfind("END:VCALENDAR");
    std::string result = frame.substr(0, close);
    WriteEvents(entries, [&](const std::string&, const std::string& event) { result += event; });
    result += frame.substr(close);
    return result;
}

std::string CalendarExport::EventResource(const std::string& eventText) {
    const IcalLibrary& ical = Ical();
    if (!ical.error.empty())
        return {};
    std::string frame = ComponentText(CalendarFrame(false).get());
    const std::size_t close = frame.rfind("END:VCALENDAR");
    return frame.substr(0, close) + eventText + frame.substr(close);
}

CalendarExportResult ExportAlmanacCalendar(const std::string& dataDirectory,
                                           CalendarExportOptions options) {
    CalendarExportResult result;
    const StoredEntriesResult stored = ReadStoredEntries(dataDirectory);
    if (!stored.Ok()) {
        result.error = stored.error;
        return result;
    }
    if (!CalendarExport::LibraryAvailable(result.error))
        return result;
    result.calendar = CalendarExport(options).Write(stored.entries);
    return result;
}

} // namespace qv
