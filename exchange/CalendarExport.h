#pragma once

#include "exchange/StoredEntries.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

struct CalendarExportOptions {
    // DTSTAMP of every event, in seconds since 1970 UTC: the moment of the export, or a fixed
    // value where the output must be reproducible.
    std::int64_t stampSeconds = 0;
};

// Writes the almanac's entries as one iCalendar (RFC 5545) calendar of recurring all-day events
// that fall on exactly the days on which the day view shows each entry (RecurrencePlan tells
// how). Birthdays read "Name (born 1950)", dated special events "On this day in 1990: text";
// further lines of an entry become its DESCRIPTION. Text is UTF-8; a line stored in Windows-1252
// is converted. Every event's UID is derived from its entry, so a re-export gives the same UIDs.
class CalendarExport {
public:
    explicit CalendarExport(CalendarExportOptions options = {}) : options_(options) {}

    // The calendar text, with CR LF line ends; empty when the iCalendar library is missing.
    std::string Write(const std::vector<StoredEntry>& entries) const;
    using EventSink = std::function<void(const std::string& uid, const std::string& text)>;
    // Each event of the calendar, in the order Write gives them: its UID and its VEVENT text.
    void WriteEvents(const std::vector<StoredEntry>& entries, const EventSink& sink) const;
    // A calendar holding the one event `eventText` (from WriteEvents): what a calendar server
    // stores as one resource.
    static std::string EventResource(const std::string& eventText);
    // Whether the iCalendar library, loaded on first use, is there; if not, `why` says why.
    static bool LibraryAvailable(std::string& why);

    // 16 hex digits from the entry's kind, month file and lines: the stable part of the UIDs
    // of its events ("<key>@quorvane", further events of the same entry "<key>-part2@quorvane").
    static std::string EntryKey(const StoredEntry& entry);
    // The first year the calendar shows the entry in: the birth or event year for a birthday or
    // a dated event when it lies in 1971..2037, else 1970.
    static int FirstYear(const StoredEntry& entry);

    class EventWriter;

private:
    CalendarExportOptions options_;
};

struct CalendarExportResult {
    std::string calendar;
    std::string error; // set when a data file cannot be read; then there is no calendar

    bool Ok() const { return error.empty(); }
};

// Reads the almanac in `dataDirectory` and hands the text ExportAlmanacCalendar makes of it to
// `write` as it is made, an event at a time (false from write stops the export): each data file
// is read an entry at a time, twice, the first pass finding the entries it stores more than once.
// Returns the error that stopped it, empty when done: a file that cannot be opened (a missing one
// holds no entries) or the iCalendar library stops it before anything is written, a read error
// on the way after the events before.
std::string StreamAlmanacCalendar(const std::string& dataDirectory, CalendarExportOptions options,
                                  const std::function<bool(std::string_view)>& write);

// Reads the almanac in `dataDirectory` and writes it as a calendar.
CalendarExportResult ExportAlmanacCalendar(const std::string& dataDirectory,
                                           CalendarExportOptions options = {});

} // namespace qv
