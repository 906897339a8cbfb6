#include "exchange/CalendarExport.h"

#include "exchange/EntrySchedule.h"
#include "exchange/IcalLibrary.h"
#include "exchange/RecurrencePlan.h"
#include "store/DataDirectory.h"
#include "store/DataFileAccess.h"
#include "store/EntryWalk.h"
#include "store/LineReader.h"
#include "store/RecordLine.h"
#include "text/TextEncoding.h"

#include <algorithm>
#include <array>
#include <cerrno>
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

namespace {

// The hash an entry's key is written from.
std::uint64_t EntryHash(EntryKind kind, int fileMonth, std::string_view firstLine) {
    const char header[] = {static_cast<char>('0' + static_cast<int>(kind)), '\0',
                           static_cast<char>('0' + fileMonth), '\0'};
    return Fnv1a(firstLine, Fnv1a(std::string_view(header, sizeof header)));
}

std::uint64_t WithContinuation(std::uint64_t hash, std::string_view line) {
    return Fnv1a(line, Fnv1a("\n", hash));
}

std::uint64_t EntryHash(const StoredEntry& entry) {
    std::uint64_t hash = EntryHash(entry.kind, entry.fileMonth, entry.firstLine);
    for (const std::string& line : entry.continuationLines)
        hash = WithContinuation(hash, line);
    return hash;
}

std::string KeyText(std::uint64_t hash) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

} // namespace

std::string CalendarExport::EntryKey(const StoredEntry& entry) {
    return KeyText(EntryHash(entry));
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

// Writes the events of one entry after another, giving an entry stored twice UIDs of its own.
class CalendarExport::EventWriter {
public:
    explicit EventWriter(const CalendarExportOptions& options)
        : stamp_(Ical().timeFromSeconds(static_cast<time_t>(options.stampSeconds), 0,
                                        Ical().utcZone())) {}

    // Counts copies of only the keys in `repeated` (sorted): the others are known to be stored
    // once, so that a whole file's keys are never held. Null counts every key.
    void CountOnly(const std::vector<std::uint64_t>* repeated) {
        repeated_ = repeated;
        copies_.clear();
    }

    void Write(const StoredEntry& entry, const EventSink& sink) {
        const IcalLibrary& ical = Ical();
        const std::vector<RecurrencePiece> pieces =
            PlanRecurrences(EntrySchedule::Of(entry), FirstYear(entry));
        if (pieces.empty())
            return;
        const std::uint64_t hash = EntryHash(entry);
        std::string key = KeyText(hash);
        if (repeated_ == nullptr || std::binary_search(repeated_->begin(), repeated_->end(), hash))
            if (const int copy = ++copies_[key]; copy > 1)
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
            ical.addProperty(event.get(), ical.newDtstamp(stamp_));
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

private:
    icaltimetype stamp_;
    std::map<std::string, int> copies_;
    const std::vector<std::uint64_t>* repeated_ = nullptr;
};

void CalendarExport::WriteEvents(const std::vector<StoredEntry>& entries,
                                 const EventSink& sink) const {
    if (!Ical().error.empty())
        return;
    EventWriter writer(options_);
    for (const StoredEntry& entry : entries)
        writer.Write(entry, sink);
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

namespace {

// The keys of the entries a data file stores more than once, sorted: one pass over the file,
// holding a number for each of its entries until they are sorted.
std::vector<std::uint64_t> RepeatedKeys(LineReader& file, int fileMonth) {
    std::vector<std::uint64_t> keys;
    EntryWalk walk(fileMonth);
    std::uint64_t hash = 0;
    bool open = false;
    file.ForEachLine([&](std::string_view line) {
        const EntryWalk::Step step = walk.Take(line);
        if (step == EntryWalk::Step::More) {
            hash = WithContinuation(hash, line);
            return true;
        }
        if (open)
            keys.push_back(hash);
        open = step == EntryWalk::Step::First;
        if (open)
            hash = EntryHash(walk.Kind(), fileMonth, line);
        return step != EntryWalk::Step::End;
    });
    if (open)
        keys.push_back(hash);
    std::sort(keys.begin(), keys.end());
    std::vector<std::uint64_t> repeated;
    for (std::size_t i = 1; i < keys.size(); ++i)
        if (keys[i] == keys[i - 1] && (repeated.empty() || repeated.back() != keys[i]))
            repeated.push_back(keys[i]);
    return repeated;
}

// Hands each entry of the file to `take`, one at a time; the read error, 0 at the end.
int ForEachStoredEntry(LineReader& file, int fileMonth,
                       const std::function<void(const StoredEntry&)>& take) {
    EntryWalk walk(fileMonth);
    StoredEntry entry;
    bool open = false;
    file.ForEachLine([&](std::string_view line) {
        const EntryWalk::Step step = walk.Take(line);
        if (step == EntryWalk::Step::More) {
            entry.continuationLines.emplace_back(line);
            return true;
        }
        if (open)
            take(entry);
        open = step == EntryWalk::Step::First;
        if (open) {
            entry.kind = walk.Kind();
            entry.fileMonth = fileMonth;
            entry.firstLine.assign(line);
            entry.continuationLines.clear();
        }
        return step != EntryWalk::Step::End;
    });
    if (open)
        take(entry);
    return file.Error();
}

} // namespace

std::string StreamAlmanacCalendar(const std::string& dataDirectory, CalendarExportOptions options,
                                  const std::function<bool(std::string_view)>& write) {
    // Every file is opened before anything is written, so that one that cannot be read stops
    // the export before its first line.
    const DataDirectory directory(dataDirectory);
    std::array<LineReader, DataDirectory::kMonths + 1> files; // the reminder file last
    std::array<std::string, DataDirectory::kMonths + 1> paths;
    std::array<bool, DataDirectory::kMonths + 1> present{};
    for (int i = 0; i <= DataDirectory::kMonths; ++i) {
        const auto index = static_cast<std::size_t>(i);
        paths[index] = i < DataDirectory::kMonths ? directory.MonthFilePath(i + 1)
                                                  : directory.ReminderFilePath();
        present[index] = files[index].Open(paths[index]);
        if (!present[index] && files[index].Error() != ENOENT)
            return paths[index] + ": " + DescribeError(files[index].Error());
    }
    std::string error;
    if (!CalendarExport::LibraryAvailable(error))
        return error;

    const std::string frame = ComponentText(CalendarFrame(true).get());
    const std::size_t close = frame.rfind("END:VCALENDAR");
    bool writing = write(std::string_view(frame).substr(0, close));
    CalendarExport::EventWriter events(options);
    LineReader* lastRead = nullptr;
    for (std::size_t i = 0; i < files.size() && writing; ++i) {
        if (!present[i])
            continue;
        // One read buffer for all the files.
        if (lastRead != nullptr)
            files[i].TakeBufferOf(*lastRead);
        lastRead = &files[i];
        const int fileMonth = i < DataDirectory::kMonths ? static_cast<int>(i) + 1 : 0;
        const std::vector<std::uint64_t> repeated = RepeatedKeys(files[i], fileMonth);
        int failure = files[i].Error();
        if (failure == 0 && !files[i].Rewind())
            failure = files[i].Error();
        events.CountOnly(&repeated);
        if (failure == 0)
            failure = ForEachStoredEntry(files[i], fileMonth, [&](const StoredEntry& entry) {
                if (writing)
                    events.Write(entry, [&](const std::string&, const std::string& text) {
                        writing = writing && write(text);
                    });
            });
        if (failure != 0)
            return paths[i] + ": " + DescribeError(failure);
    }
    if (writing)
        write(std::string_view(frame).substr(close));
    return {};
}

CalendarExportResult ExportAlmanacCalendar(const std::string& dataDirectory,
                                           CalendarExportOptions options) {
    CalendarExportResult result;
    result.error = StreamAlmanacCalendar(dataDirectory, options, [&](std::string_view text) {
        result.calendar += text;
        return true;
    });
    if (!result.Ok())
        result.calendar.clear();
    return result;
}

} // namespace qv
