#include "exchange/CalendarExport.h"

#include "exchange/EntrySchedule.h"
#include "exchange/RecurrencePlan.h"
#include "store/RecordLine.h"
#include "store/TextEncoding.h"

#include <libical/ical.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>

namespace qv {

namespace {

constexpr const char* kProductId = "-//Nevlan//Quorvane//EN";
constexpr const char* kUidDomain = "@quorvane";

struct ComponentDeleter {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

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
    const std::string text = CalendarText(entry.firstLine);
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
    icaltimetype value = icaltime_null_date();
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

int CalendarExport::FirstYear(const StoredEntry& entry) {
    if (entry.kind != EntryKind::Birthday && !IsDatedEvent(entry))
        return CalendarDate::kFirstYear;
    const int year = record::Year(entry.firstLine);
    return year > CalendarDate::kFirstYear && year <= CalendarDate::kLastYear
               ? year
               : CalendarDate::kFirstYear;
}

std::string CalendarExport::Write(const std::vector<StoredEntry>& entries) const {
    Component calendar(icalcomponent_new_vcalendar());
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid(kProductId));
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));

    const icaltimetype stamp = icaltime_from_timet_with_zone(
        static_cast<time_t>(options_.stampSeconds), 0, icaltimezone_get_utc_timezone());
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
            const std::string uid =
                key + (i == 0 ? std::string() : "-part" + std::to_string(i + 1)) + kUidDomain;
            icalcomponent* event = icalcomponent_new_vevent();
            icalcomponent_add_property(event, icalproperty_new_uid(uid.c_str()));
            icalcomponent_add_property(event, icalproperty_new_dtstamp(stamp));
            icalcomponent_add_property(event, icalproperty_new_dtstart(DateValue(piece.start)));
            if (piece.days > 1)
                icalcomponent_add_property(
                    event, icalproperty_new_dtend(DateValue(DaysLater(piece.start, piece.days))));
            icalcomponent_add_property(
                event, icalproperty_new_rrule(icalrecurrencetype_from_string(piece.rule.c_str())));
            icalcomponent_add_property(event, icalproperty_new_summary(summary.c_str()));
            if (!description.empty())
                icalcomponent_add_property(event,
                                           icalproperty_new_description(description.c_str()));
            icalcomponent_add_property(event, icalproperty_new_categories(Category(entry.kind)));
            icalcomponent_add_property(event, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
            icalcomponent_add_component(calendar.get(), event);
        }
    }

    char* text = icalcomponent_as_ical_string_r(calendar.get());
    std::string result = text != nullptr ? text : "";
    icalmemory_free_buffer(text);
    return result;
}

CalendarExportResult ExportAlmanacCalendar(const std::string& dataDirectory,
                                           CalendarExportOptions options) {
    CalendarExportResult result;
    const StoredEntriesResult stored = ReadStoredEntries(dataDirectory);
    if (!stored.Ok()) {
        result.error = stored.error;
        return result;
    }
    result.calendar = CalendarExport(options).Write(stored.entries);
    return result;
}

} // namespace qv
