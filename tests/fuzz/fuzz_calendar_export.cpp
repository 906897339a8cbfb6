// Exports arbitrary month and reminder file contents as a calendar. Properties: the calendar is
// UTF-8 that libical parses; over two years, every event falls on exactly the days its entry's
// schedule names (from the entry's first year on); and on a few days, the schedule of every entry
// agrees with what the day view shows.
#include "exchange/CalendarExport.h"
#include "exchange/EntrySchedule.h"
#include "store/DataDirectory.h"
#include "store/DayLoader.h"
#include "store/RecordLine.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/TestDoubles.h"
#include "text/TextEncoding.h"

#include <libical/ical.h>

#include <chrono>
#include <map>
#include <set>

using namespace qv;

namespace {

std::chrono::sys_days Days(int year, int month, int day) {
    using namespace std::chrono;
    return sys_days{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                    std::chrono::day{static_cast<unsigned>(day)}};
}

CalendarDate DateOf(std::chrono::sys_days days) {
    const std::chrono::year_month_day date{days};
    return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day()))};
}

// The days from `first` to `last` on which the calendar's events of each entry key fall.
std::map<std::string, std::set<std::chrono::sys_days>>
ExpandCalendar(const std::string& text, std::chrono::sys_days first, std::chrono::sys_days last) {
    std::map<std::string, std::set<std::chrono::sys_days>> days;
    icalcomponent* calendar = icalparser_parse_string(text.c_str());
    QV_FUZZ_CHECK(calendar != nullptr);
    for (icalcomponent* event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
         event != nullptr;
         event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        const std::string key = std::string(icalcomponent_get_uid(event)).substr(0, 16);
        const icaltimetype start = icalcomponent_get_dtstart(event);
        int length = 1;
        if (icalproperty* end = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY)) {
            const icaltimetype endDate = icalproperty_get_dtend(end);
            length = static_cast<int>((Days(endDate.year, endDate.month, endDate.day) -
                                       Days(start.year, start.month, start.day))
                                          .count());
        }
        icalproperty* rule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
        QV_FUZZ_CHECK(rule != nullptr);
        icalrecur_iterator* occurrences =
            icalrecur_iterator_new(icalproperty_get_rrule(rule), start);
        QV_FUZZ_CHECK(occurrences != nullptr);
        days[key]; // an event with no day in the window still names its entry
        for (icaltimetype at = icalrecur_iterator_next(occurrences); !icaltime_is_null_time(at);
             at = icalrecur_iterator_next(occurrences)) {
            const auto day = Days(at.year, at.month, at.day);
            if (day > last)
                break;
            for (int k = 0; k < length; ++k)
                if (day + std::chrono::days{k} >= first && day + std::chrono::days{k} <= last)
                    days[key].insert(day + std::chrono::days{k});
        }
        icalrecur_iterator_free(occurrences);
    }
    icalcomponent_free(calendar);
    return days;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::InputParts parts(data, size);
    const int month = 1 + static_cast<int>(parts.Byte() % 12);
    // This year and the next, within one 28-year cycle of weekdays and leap years: expanding
    // the events from 1970 on is the slow part (libical's iterator), so later years are left to
    // the unit test.
    const int year = 1970 + static_cast<int>(parts.Byte() % 28);
    const int probeDays[] = {static_cast<int>(parts.Byte() % 31) + 1,
                             static_cast<int>(parts.Byte() % 31) + 1};
    const std::string monthContent = parts.Next();
    const std::string reminderContent = parts.Next();

    const std::string& dir = fuzz::ScratchDirectory();
    for (int m = 1; m <= DataDirectory::kMonths; ++m)
        fuzz::WriteFile(dir + DataDirectory::MonthFileName(m), m == month ? monthContent : "");
    fuzz::WriteFile(dir + "remind.qrv", reminderContent);

    const StoredEntriesResult stored = ReadStoredEntries(dir);
    QV_FUZZ_CHECK(stored.Ok());
    const std::string calendar = CalendarExport().Write(stored.entries);
    QV_FUZZ_CHECK(text::IsValidUtf8(calendar));

    const auto first = Days(year, 1, 1);
    const auto last = Days(year + 1, 12, 31);
    const auto covered = ExpandCalendar(calendar, first, last);
    for (const StoredEntry& entry : stored.entries) {
        const EntrySchedule schedule = EntrySchedule::Of(entry);
        const auto events = covered.find(CalendarExport::EntryKey(entry));
        const int firstYear = CalendarExport::FirstYear(entry);
        for (auto day = first; day <= last; day += std::chrono::days{1}) {
            const CalendarDate date = DateOf(day);
            const bool expected = date.year >= firstYear && schedule.ShowsOn(date);
            const bool inCalendar = events != covered.end() && events->second.contains(day);
            QV_FUZZ_CHECK(expected == inCalendar);
        }
    }

    test::ScriptedPrompter prompter;
    const DataDirectory almanac(dir);
    for (const int day : probeDays) {
        const CalendarDate date = CalendarDate::Normalised(year, month, day);
        if (date.month != month)
            continue;
        const LoadedDay loaded = ReadDay(almanac, date, prompter);
        QV_FUZZ_CHECK(loaded.status == LoadedDay::Status::Loaded);
        std::set<std::string> shown;
        const Day& shownDay = loaded.day;
        for (const CLineList* list :
             {&shownDay.birthdays, &shownDay.events, &shownDay.onlyOn, &shownDay.reminders})
            for (const std::string& line : list->Lines())
                if (!record::IsContinuation(line))
                    shown.insert(line);
        for (const StoredEntry& entry : stored.entries)
            if (entry.fileMonth == 0 || entry.fileMonth == month)
                QV_FUZZ_CHECK(EntrySchedule::Of(entry).ShowsOn(date) ==
                              shown.contains(entry.firstLine));
    }
    return 0;
}
