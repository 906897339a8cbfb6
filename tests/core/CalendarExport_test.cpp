/*
 * Tests the iCalendar export of an almanac data directory against the day view and against
 * libical's reading of the exported text. WriteAlmanac fills a temporary directory with month
 * files and a reminder file full of edge cases. The first test expands every exported event with
 * libical's recurrence iterator. It then compares, day by day over chosen years, three things: the
 * expanded events, each entry's EntrySchedule and the entries ReadDay shows. The other tests check
 * the calendar's frame, line folding, per-event fields and UIDs, that streaming yields the same
 * text one event per piece, and how an unreadable file is refused. Entries are named throughout as
 * Identity names them: month file and first line.
 */
#include "exchange/CalendarExport.h"
#include "exchange/EntrySchedule.h"
#include "exchange/StoredEntries.h"
#include "store/DataDirectory.h"
#include "store/DayLoader.h"
#include "store/RecordLine.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestDoubles.h"
#include "text/TextEncoding.h"

#include <gtest/gtest.h>
#include <libical/ical.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <sys/stat.h>

using namespace qv;

namespace {

// Long enough to be folded, with the characters iCalendar text escapes.
constexpr const char* kLongText =
    "Grüße aus Köln, Zürich; Åre \\ Tromsø, and a long way further to Reykjavík and back again";

// An almanac with every kind of entry and reminder rule, and the odd cases of the day view's
// selection: 29 February, days a month lacks, ranges over the year's end and over 29 February,
// from-days after to-days, weekday rules, damaged lines.
void WriteAlmanac(const test::TempDir& dir) {
    // Starts from an empty almanac; each Write below adds one file, with CrLfLines giving its
    // lines.
    dir.WriteEmptyAlmanac();
    dir.Write("january.qrv", test::CrLfLines({
                                 "B01011970 Jan first 1970",
                                 "B01152010 Born later",
                                 "B01310000 No year",
                                 "S01011999 Millennium party",
                                 "S0131    1Sundays on 31 January",
                             }));
    // Leap-day birthdays with and without a year, a continuation line (C in the tenth column), a
    // 30 February, weekday rules on the leap day, and a broken weekday marker followed by a
    // continuation.
    dir.Write("february.qrv", test::CrLfLines({
                                  "B02291980 Leap baby",
                                  "B02291980CBorn at noon",
                                  "B02290000 Leap no year",
                                  "B02281975 Twenty-eighth",
                                  "B02301990 Thirtieth of February",
                                  "S0229    0Leap day every year",
                                  "S0229    3Leap day on Tuesdays",
                                  "S02142020 Valentine 2020",
                                  "S0214    XBroken marker",
                                  "S0214    Cits continuation",
                                  "S02141990 Flowers",
                                  "S02141990CSecond line",
                                  "S02141990CThird line",
                              }));
    // A reminder line in a month file, which the second test expects never to become an event, and
    // a short line before an ordinary entry.
    dir.Write("march.qrv", test::CrLfLines({
                               "S03311990 Month end",
                               "B0315",
                               "B03150000 After a short line",
                               "R03150000 Reminder in a month file",
                           }));
    // April 31 never appears in the calendar; April 30 does.
    dir.Write("april.qrv", test::CrLfLines({"B04311990 April 31", "B04301990 April 30"}));
    // A month field that disagrees with its file and a blank tens digit: the first test only
    // demands that schedule, day view and calendar agree on them.
    dir.Write("may.qrv", test::CrLfLines({
                             "B06101960 Month field of June in the May file",
                             "B05 51960 Blank tens digit",
                         }));
    // A line with a byte that is not UTF-8, two identical entries that must still get distinct
    // UIDs, and a text long enough to need folding.
    dir.Write("july.qrv", test::CrLfLines({
                              "B07041950 M\xfcller in Windows-1252",
                              "B07041950 Twin",
                              "B07041950 Twin",
                              std::string("S0714    0") + kLongText,
                          }));
    // A weekday rule with its continuation, and an every-year rule on the same day.
    dir.Write("september.qrv", test::CrLfLines({
                                   "S0901    2Picnic on Mondays",
                                   "S0901    Cbring bread",
                                   "S0901    0Every first of September",
                               }));
    // The second test expects the entry after the empty line never to appear.
    dir.Write("december.qrv", test::CrLfLines({
                                  "B12251950 Christmas child",
                                  "",
                                  "B12261950 Hidden after an empty line",
                              }));
    // Reminder ranges: start-only lines, ranges over the year's end and 29 February, day-only
    // ranges with month 00, weekday rules in the tenth column, and invalid months, days and
    // weekdays.
    dir.Write("remind.qrv", test::CrLfLines({
                                "R0310     Start only",
                                "R0229     Leap start only",
                                "R03100415 Pay the tax",
                                "R03100415CBring receipts",
                                "R11100220 Over new year",
                                "R11100305 Over new year and the leap day",
                                "R02200305 Across the leap day",
                                "R02010228 February without its leap day",
                                "R02010229 All of February",
                                "R02290301 From the leap day",
                                "R03010228 All but the leap day",
                                "R12010101 December 1 to January 1",
                                "R13010310 Month 13",
                                "R00250005 Days 25 to 5",
                                "R00010005 Days 1 to 5",
                                "R00290031 Days 29 to 31",
                                "R00000031 Every day",
                                "R00000000 Day 0",
                                "R000100056Fridays in days 1 to 5",
                                "R000000317Every Saturday",
                                "R031005206Fridays in range",
                                "R111002202Mondays over new year",
                                "R022003051Sundays across the leap day",
                                "R04100405 Same month, to before from",
                                "R04050410 Same month",
                                "R04300431 April 30 and 31",
                                "R05050505 Single day range",
                                "R0601    6Team lunch",
                                "R0601    Cat noon",
                                "R0313    0Weekday rule without weekday",
                                "R0313    8Bad weekday",
                                "B01011950 Birthday in the reminder file",
                            }));
}

// Turns a civil date into a day count, so dates can be subtracted and stepped with
// std::chrono::days.
std::chrono::sys_days Days(int year, int month, int day) {
    using namespace std::chrono;
    return sys_days{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                    std::chrono::day{static_cast<unsigned>(day)}};
}

// Inverse of Days, giving the CalendarDate that ReadDay and EntrySchedule take.
CalendarDate DateOf(std::chrono::sys_days days) {
    const std::chrono::year_month_day date{days};
    return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day()))};
}

// How the test names an entry: its month file and first line.
std::string Identity(int fileMonth, const std::string& firstLine) {
    // For example, Identity(2, "B02291980 Leap baby") gives "2:B02291980 Leap baby"; ShownEntries
    // names reminders with month 0.
    return std::to_string(fileMonth) + ":" + firstLine;
}

// The calendar's events on the days of some years, expanded with libical's own recurrence
// iterator.
class ExpandedCalendar {
public:
    // Parses the text, expands every VEVENT into byDay_ and frees the calendar; any event is
    // counted, even one that then fails.
    ExpandedCalendar(const std::string& text, const std::map<std::string, std::string>& entryByKey,
                     const std::set<int>& years)
        : years_(years) {
        // On a parse failure the maps stay empty, so the day-by-day comparison then reports every
        // shown entry.
        icalcomponent* calendar = icalparser_parse_string(text.c_str());
        if (calendar == nullptr) {
            ADD_FAILURE() << "libical cannot parse the calendar";
            return;
        }
        for (icalcomponent* event =
                 icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
             event != nullptr;
             event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT))
            Expand(event, entryByKey);
        icalcomponent_free(calendar);
    }

    // Days without events get a shared empty set, so callers can keep the returned reference.
    const std::set<std::string>& On(std::chrono::sys_days day) const {
        static const std::set<std::string> none;
        const auto it = byDay_.find(day);
        return it == byDay_.end() ? none : it->second;
    }
    int Events() const { return events_; }

private:
    // Matches the event to an entry by the UID's first 16 characters, which must be an EntryKey
    // from the test's map.
    void Expand(icalcomponent* event, const std::map<std::string, std::string>& entryByKey) {
        ++events_;
        const std::string uid = icalcomponent_get_uid(event);
        const auto entry = entryByKey.find(uid.substr(0, 16));
        if (entry == entryByKey.end()) {
            ADD_FAILURE() << "event " << uid << " belongs to no entry";
            return;
        }
        const icaltimetype start = icalcomponent_get_dtstart(event);
        EXPECT_TRUE(start.is_date) << uid << ": DTSTART is not a date";
        // Length in days: 1 without DTEND, else DTEND minus DTSTART, DTEND being exclusive; "Pay
        // the tax", 19700310 to 19700416, covers 37 days, 10 March to 15 April.
        int length = 1;
        icalproperty* end = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY);
        if (end != nullptr) {
            const icaltimetype endDate = icalproperty_get_dtend(end);
            EXPECT_TRUE(endDate.is_date) << uid << ": DTEND is not a date";
            length = static_cast<int>((Days(endDate.year, endDate.month, endDate.day) -
                                       Days(start.year, start.month, start.day))
                                          .count());
        }
        // Exactly one RRULE is required; an event without one adds no days.
        EXPECT_EQ(icalcomponent_count_properties(event, ICAL_RRULE_PROPERTY), 1) << uid;
        icalproperty* rule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
        if (rule == nullptr)
            return;
        // The loop runs until the iterator gives a null time or passes the last tested year, and
        // the first occurrence must equal DTSTART.
        icalrecur_iterator* occurrences =
            icalrecur_iterator_new(icalproperty_get_rrule(rule), start);
        ASSERT_NE(occurrences, nullptr) << uid;
        bool first = true;
        for (icaltimetype at = icalrecur_iterator_next(occurrences);
             !icaltime_is_null_time(at) && at.year <= *years_.rbegin();
             at = icalrecur_iterator_next(occurrences)) {
            if (first) {
                EXPECT_EQ(icaltime_compare(at, start), 0) << uid << ": DTSTART is no occurrence";
            }
            first = false;
            // Spreads each occurrence over its length, keeping only days in tested years. "Over
            // new year" starts 10 November 1969 and lasts 103 days, so its 1969 occurrence fills 1
            // January to 20 February 1970.
            for (int k = 0; k < length; ++k) {
                const auto day = Days(at.year, at.month, at.day) + std::chrono::days{k};
                if (years_.contains(static_cast<int>(std::chrono::year_month_day{day}.year())))
                    byDay_[day].insert(entry->second);
            }
        }
        icalrecur_iterator_free(occurrences);
    }

    // The years to fill; the last one also bounds the expansion.
    std::set<int> years_;
    // Entry identities on each day of the tested years.
    std::map<std::chrono::sys_days, std::set<std::string>> byDay_;
    int events_ = 0;
};

// Each test gets its own temporary directory and the prompter that ReadDay takes.
struct ExportFixture : ::testing::Test {
    test::TempDir dir;
    test::ScriptedPrompter prompter;
};

// The entries the day view shows on its loaded day, named as Identity() does.
std::set<std::string> ShownEntries(const Day& day) {
    // Continuation lines are skipped, so each entry counts once by its first line.
    std::set<std::string> shown;
    // Month-file lists are named by the loaded day's month; reminders always by 0.
    const auto add = [&](const CLineList& list, int fileMonth) {
        for (const std::string& line : list.Lines())
            if (!record::IsContinuation(line))
                shown.insert(Identity(fileMonth, line));
    };
    add(day.birthdays, day.date.month);
    add(day.events, day.date.month);
    add(day.onlyOn, day.date.month);
    add(day.reminders, 0);
    return shown;
}

// The calendar begins a birthday or a dated event in its year, when that is later than 1970.
int FirstYearInCalendar(const std::string& identity) {
    // An entry counts as dated if it is a birthday, or a special event with a year and a blank
    // tenth column. "S02142020 Valentine 2020" begins in 2020. "S0229    0Leap day every year" has
    // a blank year, and a year of 0 or one outside 1971..2037 falls back to 1970.
    const std::string line = identity.substr(identity.find(':') + 1);
    const bool dated = line[0] == 'B' || (line[0] == 'S' && line[9] == ' ' && line[5] != ' ');
    const int year = record::Year(line);
    return dated && year > 1970 && year <= 2037 ? year : 1970;
}

} // namespace

TEST_F(ExportFixture, EveryEventFallsOnExactlyTheDaysTheDayViewShowsItsEntry) {
    WriteAlmanac(dir);
    const StoredEntriesResult stored = ReadStoredEntries(dir.Path());
    ASSERT_TRUE(stored.Ok()) << stored.error;
    std::map<std::string, std::string> entryByKey;
    std::vector<std::pair<std::string, EntrySchedule>> schedules;
    for (const StoredEntry& entry : stored.entries) {
        // EntryKey is what the calendar's UIDs start with; ExpandedCalendar maps it back to the
        // entry's identity.
        entryByKey[CalendarExport::EntryKey(entry)] = Identity(entry.fileMonth, entry.firstLine);
        schedules.emplace_back(Identity(entry.fileMonth, entry.firstLine),
                               EntrySchedule::Of(entry));
    }

    // A fixed stamp value makes the output, DTSTAMP included, the same on each run.
    const CalendarExportResult exported = ExportAlmanacCalendar(dir.Path(), {1'700'000'000});
    ASSERT_TRUE(exported.Ok()) << exported.error;
    // Years that hold every case: the first years (1972 a leap year), the turn of the century
    // (2000 a leap year by the 400-year rule, with 29 February a Tuesday), a run of years with
    // each weekday on the dates the weekday rules name, and the last supported years.
    const std::set<int> years = {1970, 1971, 1972, 1973, 1999, 2000, 2001,
                                 2024, 2025, 2026, 2027, 2028, 2036, 2037};
    const ExpandedCalendar calendar(exported.calendar, entryByKey, years);
    // A floor on the event count, so a calendar that lost most of its events fails at once.
    ASSERT_GT(calendar.Events(), 40);

    const DataDirectory almanac(dir.Path());
    // Mismatching days by entry and kind of mismatch, so every faulty entry fails on its own.
    std::map<std::pair<std::string, std::string>, std::vector<std::string>> mismatches;
    const auto report = [&](const std::string& entry, const CalendarDate& date, const char* what) {
        mismatches[{entry, what}].push_back(date.Iso());
    };
    // Every day of every tested year, leap days and year ends included.
    for (const int year : years)
        for (auto day = Days(year, 1, 1); day <= Days(year, 12, 31); day += std::chrono::days{1}) {
            const CalendarDate date = DateOf(day);
            const LoadedDay loaded = ReadDay(almanac, date, prompter);
            ASSERT_EQ(loaded.status, LoadedDay::Status::Loaded);
            const std::set<std::string> shown = ShownEntries(loaded.day);

            // The pure schedule agrees with the day view on every entry, in every year.
            for (const auto& [identity, schedule] : schedules) {
                // Checked in every year, unlike the calendar, which only starts at an entry's
                // first year.
                if (schedule.ShowsOn(date) != shown.contains(identity))
                    report(identity, date,
                           shown.contains(identity) ? "the day view shows it, the schedule does not"
                                                    : "the schedule has it, the day view does not");
            }
            // The calendar shows each entry on the same days, from the entry's first year on.
            std::set<std::string> expected;
            // The day view shows "Born later" from 1970 on, but the calendar only from 2010, so
            // earlier days are not expected.
            for (const std::string& identity : shown)
                if (date.year >= FirstYearInCalendar(identity))
                    expected.insert(identity);
            const std::set<std::string>& inCalendar = calendar.On(day);
            for (const std::string& identity : expected)
                if (!inCalendar.contains(identity))
                    report(identity, date, "the day view shows it, the calendar does not");
            for (const std::string& identity : inCalendar)
                if (!expected.contains(identity))
                    report(identity, date, "the calendar has it, the day view does not show it");
        }
    // Lists at most 12 dates per mismatch: 30 dates print 12, then "and 18 more days".
    for (const auto& [entryAndWhat, dates] : mismatches) {
        std::string days;
        for (std::size_t i = 0; i < dates.size() && i < 12; ++i)
            days += " " + dates[i];
        if (dates.size() > 12)
            days += " and " + std::to_string(dates.size() - 12) + " more days";
        ADD_FAILURE() << entryAndWhat.first << ": " << entryAndWhat.second << " on" << days;
    }
}

namespace {
// Each field as text, left empty when the event lacks the property.
struct EventFields {
    std::string uid, start, end, rule, description, categories, stamp;
};
std::string DateText(const icaltimetype& time) {
    // A null time gives an empty string, so a missing DTEND compares as "".
    return icaltime_is_null_time(time) ? "" : icaltime_as_ical_string(time);
}
// The events of a calendar by SUMMARY (a SUMMARY that occurs twice keeps its first event).
std::multimap<std::string, EventFields> EventsBySummary(const std::string& text) {
    std::multimap<std::string, EventFields> events;
    icalcomponent* calendar = icalparser_parse_string(text.c_str());
    for (icalcomponent* event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
         event != nullptr;
         event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        EventFields fields;
        fields.uid = icalcomponent_get_uid(event);
        fields.start = DateText(icalcomponent_get_dtstart(event));
        if (icalproperty* end = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY))
            fields.end = DateText(icalproperty_get_dtend(end));
        if (icalproperty* rule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY)) {
            icalrecurrencetype recurrence = icalproperty_get_rrule(rule);
            fields.rule = icalrecurrencetype_as_string(&recurrence);
        }
        if (const char* description = icalcomponent_get_description(event))
            fields.description = description;
        if (icalproperty* categories =
                icalcomponent_get_first_property(event, ICAL_CATEGORIES_PROPERTY))
            fields.categories = icalproperty_get_categories(categories);
        fields.stamp = icaltime_as_ical_string(icalcomponent_get_dtstamp(event));
        // Keyed by SUMMARY, so cases are looked up by the texts the export builds, such as the
        // "(born 1950)" suffix.
        events.emplace(icalcomponent_get_summary(event), fields);
    }
    icalcomponent_free(calendar);
    return events;
}
} // namespace

TEST_F(ExportFixture, WritesAReproducibleCalendarWithTheEntriesTexts) {
    WriteAlmanac(dir);
    // Two exports with the same stamp must give identical text.
    const CalendarExportResult first = ExportAlmanacCalendar(dir.Path(), {1'700'000'000});
    ASSERT_TRUE(first.Ok()) << first.error;
    EXPECT_EQ(ExportAlmanacCalendar(dir.Path(), {1'700'000'000}).calendar, first.calendar);

    const std::string& text = first.calendar;
    EXPECT_TRUE(text.starts_with("BEGIN:VCALENDAR\r\n"));
    for (const char* line :
         {"\r\nPRODID:-//Nevlan//Quorvane//EN\r\n", "\r\nVERSION:2.0\r\n",
          "\r\nCALSCALE:GREGORIAN\r\n", "\r\nX-WR-CALNAME:Quorvane\r\n", "\r\nNAME:Quorvane\r\n",
          "\r\nDTSTART;VALUE=DATE:19700310\r\n", "\r\nDTSTAMP:20231114T221320Z\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    EXPECT_TRUE(text::IsValidUtf8(text));
    // Walks the text line by line: every line must end in CR LF, hold at most 75 octets and no
    // bare LF, and stay valid UTF-8, so no fold splits a multibyte character.
    for (std::size_t start = 0, end; start < text.size(); start = end + 2) {
        end = text.find("\r\n", start);
        ASSERT_NE(end, std::string::npos) << "the text does not end in CR LF";
        const std::string_view line(text.data() + start, end - start);
        EXPECT_LE(line.size(), 75u) << line;
        EXPECT_TRUE(text::IsValidUtf8(line)) << "a fold splits a character: " << line;
        EXPECT_EQ(line.find('\n'), std::string_view::npos) << line;
    }

    const std::multimap<std::string, EventFields> events = EventsBySummary(text);
    struct Case {
        const char* summary;
        const char* start;
        const char* end;
        const char* rule;
        const char* description;
        const char* categories;
    };
    // DTSTART is always the first occurrence: "Over new year" starts in 1969 so that January 1970
    // is covered, "Leap baby" repeats only on 29 February, and the weekday rules start in the
    // first year from 1970 whose date falls on their weekday.
    const Case cases[] = {
        {"Müller in Windows-1252 (born 1950)", "19700704", "19700705", "FREQ=YEARLY", "",
         "Birthday"},
        {"No year", "19700131", "19700201", "FREQ=YEARLY", "", "Birthday"},
        {"Born later (born 2010)", "20100115", "20100116", "FREQ=YEARLY", "", "Birthday"},
        {"Leap baby (born 1980)", "19800229", "19800301", "FREQ=YEARLY;BYMONTHDAY=29;BYMONTH=2",
         "Born at noon", "Birthday"},
        {"On this day in 1990: Flowers", "19900214", "19900215", "FREQ=YEARLY",
         "Second line\nThird line", "Special event"},
        {"Picnic on Mondays", "19750901", "19750902", "FREQ=YEARLY;BYDAY=MO;BYMONTHDAY=1;BYMONTH=9",
         "bring bread", "Special event"},
        {kLongText, "19700714", "19700715", "FREQ=YEARLY", "", "Special event"},
        {"Pay the tax", "19700310", "19700416", "FREQ=YEARLY", "Bring receipts", "Reminder"},
        {"Over new year", "19691110", "19700221", "FREQ=YEARLY", "", "Reminder"},
        {"Days 1 to 5", "19700101", "19700102", "FREQ=MONTHLY;BYMONTHDAY=1,2,3,4,5", "",
         "Reminder"},
        {"Days 25 to 5", "19700125", "19700126", "FREQ=MONTHLY;BYMONTHDAY=25", "", "Reminder"},
        {"Team lunch", "19730601", "19730602", "FREQ=YEARLY;BYDAY=FR;BYMONTHDAY=1;BYMONTH=6",
         "at noon", "Reminder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.summary);
        ASSERT_EQ(events.count(c.summary), 1u);
        const EventFields& event = events.find(c.summary)->second;
        EXPECT_EQ(event.start, c.start);
        EXPECT_EQ(event.end, c.end);
        EXPECT_EQ(event.rule, c.rule);
        EXPECT_EQ(event.description, c.description);
        EXPECT_EQ(event.categories, c.categories);
        // Every event carries the stamp passed to the export.
        EXPECT_EQ(event.stamp, "20231114T221320Z");
    }
    // Entries the day view never shows have no event.
    for (const char* never :
         {"Hidden after an empty line", "Thirtieth of February (born 1990)", "April 31 (born 1990)",
          "Broken marker", "Day 0", "Weekday rule without weekday", "Bad weekday",
          "Birthday in the reminder file (born 1950)", "Reminder in a month file"})
        EXPECT_EQ(events.count(never), 0u) << never;

    // One UID per event, stable and distinct even for an entry stored twice.
    std::set<std::string> uids;
    // UIDs end in the same suffix and never repeat, even for the twin entries counted below.
    for (const auto& [summary, event] : events) {
        EXPECT_TRUE(event.uid.ends_with("@quorvane")) << event.uid;
        EXPECT_TRUE(uids.insert(event.uid).second) << "UID used twice: " << event.uid;
    }
    EXPECT_EQ(events.count("Twin (born 1950)"), 2u);
}

// The export reads the files an entry at a time and hands the calendar over an event at a time,
// with the text and UIDs of the calendar made from every entry held at once: entries stored two
// and three times get UIDs of their own in file order.
TEST_F(ExportFixture, StreamsTheCalendarAnEventAtATime) {
    WriteAlmanac(dir);
    // Replaces the May file with one entry stored three times, one of them with a continuation,
    // and another entry between them.
    dir.Write("may.qrv", test::CrLfLines({"B05011950 Trio", "S05021990 Once", "B05011950 Trio",
                                          "B05011950CWith a line", "B05011950 Trio"}));
    const StoredEntriesResult stored = ReadStoredEntries(dir.Path());
    ASSERT_TRUE(stored.Ok());
    // The reference: the whole calendar written at once from every entry held in memory.
    const std::string whole = CalendarExport({1'700'000'000}).Write(stored.entries);

    std::string streamed;
    std::size_t pieces = 0;
    std::size_t largest = 0;
    const std::string error =
        StreamAlmanacCalendar(dir.Path(), {1'700'000'000}, [&](std::string_view text) {
            streamed += text;
            ++pieces;
            largest = std::max(largest, text.size());
            return true;
        });
    EXPECT_EQ(error, "");
    EXPECT_EQ(streamed, whole);
    const std::multimap<std::string, EventFields> events = EventsBySummary(streamed);
    // Three identical entries give three events, with distinct UIDs in file order.
    EXPECT_EQ(events.count("Trio (born 1950)"), 3u);
    // The frame's two parts and one piece per event: nothing gathers the calendar.
    EXPECT_EQ(pieces, events.size() + 2);
    // No piece comes near the size of the whole calendar.
    EXPECT_LT(largest, std::size_t{2000});

    // A reader may stop it: nothing more is made.
    pieces = 0;
    // Returning false from the third call stops the export without an error, and no fourth call
    // follows.
    EXPECT_EQ(StreamAlmanacCalendar(dir.Path(), {}, [&](std::string_view) { return ++pieces < 3; }),
              "");
    EXPECT_EQ(pieces, 3u);
}

TEST_F(ExportFixture, ReadsWhatExistsAndRefusesWhatCannotBeRead) {
    // A data directory without files has no entries: an empty, valid calendar.
    const CalendarExportResult empty = ExportAlmanacCalendar(dir.Path());
    ASSERT_TRUE(empty.Ok()) << empty.error;
    EXPECT_EQ(EventsBySummary(empty.calendar).size(), 0u);
    EXPECT_NE(empty.calendar.find("BEGIN:VCALENDAR"), std::string::npos);

    dir.Write("june.qrv", test::CrLfLines({"B06011950 June"}));
    // A folder where a month file belongs; it must be created for the refusal to be tested.
    ASSERT_EQ(::mkdir(dir.File("march.qrv").c_str(), 0700), 0);
    const CalendarExportResult refused = ExportAlmanacCalendar(dir.Path());
    // The error names the path and why it cannot be read, and no partial calendar is returned.
    EXPECT_EQ(refused.error, dir.File("march.qrv") + ": it is a folder, not a file");
    EXPECT_TRUE(refused.calendar.empty());
}
