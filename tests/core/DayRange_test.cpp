/*
 * Checks that reading a run of consecutive days returns, for each day, what the single-day loader
 * ReadDay returns. The runs cross month ends, the year end, 29 February, weekday rules and
 * reminder spans. Most tests read one almanac that WriteAlmanac puts into a temporary directory,
 * through a DataDirectory built on it. Other tests cover missing files, the last supported date,
 * StreamDayRange handing days over in half-month parts (including a reader that stops early) and
 * the "upcoming" command. For that command they check its tab-separated output, its text format
 * and its option errors, and that the listed lines match ListDayEntries.
 */
#include "dayview/DayEntries.h"
#include "dayview/DayEntryLines.h"
#include "store/DataDirectory.h"
#include "store/DayLoader.h"
#include "store/DayRange.h"
#include "tests/support/CliRun.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestDoubles.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// An almanac whose entries sit on the days the ranges below cross: month and year ends,
// 29 February, interleaved dates with further lines, weekday rules and reminder ranges.
void WriteAlmanac(const test::TempDir& dir) {
    // Every file is written with CR LF endings, and birthday lines are not in year order (1990
    // before 1950 in January, 1960 before 1940 in December), so the expectations below show the
    // loader sorting them.
    dir.Write("january.qrv", test::CrLfLines({
                                 "B01011990 New Year baby",
                                 "S01022000 Second of January",
                                 "B01011950 Older New Year baby",
                                 "B01011950Cand her twin",
                                 "S01          Weekday-less event without a date",
                                 "S0101    4Wednesdays on the first",
                                 "S0101    CWednesday detail",
                                 "S0102    0Every second of January",
                                 "S0102    CEvery year detail",
                                 "B01301985 End of January",
                             }));
    dir.Write("february.qrv", test::CrLfLines({
                                  "B02291996 Leap day child",
                                  "B02281980 Last February day",
                                  "S0229    0Leap day every year",
                                  "S02272001 Late February",
                                  "B02021985 Groundhog",
                              }));
    dir.Write("march.qrv", test::CrLfLines({"B03011970 First of March"}));
    dir.Write("december.qrv", test::CrLfLines({
                                  "B12311960 New Year's Eve",
                                  "S12302010 Thirtieth",
                                  "S1230    CThirtieth detail",
                                  "B12311940 Older New Year's Eve",
                                  "S1231    1Sundays at the year end",
                                  "S1231    7Saturdays at the year end",
                                  "B12292000 Twenty-ninth",
                              }));
    // The B line in remind.qrv never shows up among reminders below. C lines follow the match of
    // their head line, so "Sunday detail" appears only on days that carry "Every Sunday".
    dir.Write("remind.qrv", test::CrLfLines({
                                "R1230     Once on the thirtieth",
                                "R1230    Cand its second line",
                                "R12270103 Over the year end",
                                "R02270302 Over the end of February",
                                "R00010003 First days of every month",
                                "R00010031 Every day",
                                "R000100311Every Sunday",
                                "R00010031CSunday detail",
                                "B00010031 Not a reminder line",
                                "R0102     Second of January",
                            }));
}

// One range to read: a label for SCOPED_TRACE, the first date and the number of days.
struct RangeCase {
    const char* name;
    CalendarDate first;
    int count;
};

} // namespace

// Every day of a range holds exactly what the day view reads for that date alone.
TEST(DayRange, EachDayMatchesTheDayView) {
    test::TempDir dir;
    WriteAlmanac(dir);
    // April to October exist but are empty. With the four files from WriteAlmanac and November
    // below, all twelve month files exist, so even the whole-year case can expect no problems.
    for (const char* month : {"april", "may", "june", "july", "august", "september", "october"})
        dir.Write(std::string(month) + ".qrv", "");
    // The month before a whole year's start is the last one that range reaches.
    dir.Write("november.qrv", test::CrLfLines({"B11201950 Nora"}));
    const DataDirectory directory(dir.Path());
    // The counts run from a single day up to kMaxRangeDays, and the first dates are chosen so each
    // range crosses the named boundary.
    const RangeCase cases[] = {
        {"across a month end", {2028, 1, 29}, 7},
        {"across a year end", {2026, 12, 27}, 10},
        {"29 February in a leap year", {2028, 2, 26}, 5},
        {"February without 29th", {2027, 2, 26}, 5},
        {"reminder range begins inside", {2026, 12, 20}, 10},
        {"reminder range ends inside", {2027, 1, 2}, 4},
        {"weekday rules", {2028, 12, 24}, 14},
        {"a whole year and a day", {2026, 12, 13}, kMaxRangeDays},
        {"one day", {2026, 12, 31}, 1},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Unlike ReadDay, ReadDayRange takes no prompter and collects file trouble in
        // range.problems, which stays empty because every file exists.
        const LoadedRange range = ReadDayRange(directory, c.first, c.count);
        EXPECT_TRUE(range.problems.empty());
        ASSERT_EQ(range.days.size(), static_cast<std::size_t>(c.count));
        CalendarDate date = c.first;
        int withEntries = 0;
        for (const Day& day : range.days) {
            test::ScriptedPrompter prompter;
            // Each date is loaded again on its own with a fresh prompter, so the single-day path
            // is the reference that every field is compared against.
            const LoadedDay alone = ReadDay(directory, date, prompter);
            ASSERT_EQ(alone.status, LoadedDay::Status::Loaded);
            EXPECT_EQ(day.date, date);
            EXPECT_EQ(day.title, alone.day.title) << date.Iso();
            EXPECT_EQ(day.birthdays, alone.day.birthdays) << date.Iso();
            EXPECT_EQ(day.events, alone.day.events) << date.Iso();
            EXPECT_EQ(day.onlyOn, alone.day.onlyOn) << date.Iso();
            EXPECT_EQ(day.reminders, alone.day.reminders) << date.Iso();
            withEntries += day.HasEntries() ? 1 : 0;
            // The reference date steps alongside range.days, so a skipped or repeated day fails
            // the date check.
            date = NextDate(date);
        }
        // Without this, both paths returning only empty days would still pass every field
        // comparison.
        EXPECT_GT(withEntries, 0);
    }
}

TEST(DayRange, PicksTheRightLinesAcrossTheYearEnd) {
    test::TempDir dir;
    WriteAlmanac(dir);
    // 31 December 2028 is a Sunday, 1 January 2029 a Monday.
    const LoadedRange range = ReadDayRange(DataDirectory(dir.Path()), {2028, 12, 30}, 3);
    // Index 0 is 30 December 2028, index 1 is the 31st and index 2 is 1 January 2029.
    ASSERT_EQ(range.days.size(), 3u);
    const Day& thirtieth = range.days[0];
    // Only the dated 1230 line and its C line appear. The 1231 rules and the 29th's line belong to
    // other days.
    EXPECT_EQ(thirtieth.events, (CLineList{"S12302010 Thirtieth", "S1230    CThirtieth detail"}));
    // Reminders keep remind.qrv order: the one-off 1230 line with its continuation, the 12-27 to
    // 01-03 span, then the every-day line. The days 1 to 3 line and the Sunday lines are absent on
    // this Saturday.
    EXPECT_EQ(thirtieth.reminders,
              (CLineList{"R1230     Once on the thirtieth", "R1230    Cand its second line",
                         "R12270103 Over the year end", "R00010031 Every day"}));
    const Day& eve = range.days[1];
    // december.qrv lists 1960 before 1940, and the range returns them sorted by year, as ReadDay
    // does.
    EXPECT_EQ(eve.birthdays,
              (CLineList{"B12311940 Older New Year's Eve", "B12311960 New Year's Eve"}));
    // The Saturday rule with digit 7 is left out because this date is a Sunday, so the weekday
    // digit is checked against the date and not just the month and day.
    EXPECT_EQ(eve.onlyOn, (CLineList{"S1231    1Sundays at the year end"}));
    // The Sunday reminder brings its C continuation along. Neither appears on the 30th.
    EXPECT_EQ(eve.reminders, (CLineList{"R12270103 Over the year end", "R00010031 Every day",
                                        "R000100311Every Sunday", "R00010031CSunday detail"}));
    // Sorting moves the 1950 line ahead of 1990, and its C continuation stays directly after it.
    EXPECT_EQ(range.days[2].birthdays,
              (CLineList{"B01011950 Older New Year baby", "B01011950Cand her twin",
                         "B01011990 New Year baby"}));
    // The title is built from the date: the month name, a two-digit day and a four-digit year.
    EXPECT_EQ(range.days[2].title, "Events for January 01 2029:");
}

TEST(DayRange, MissingFilesAreReportedOnceAndNeverCreated) {
    test::TempDir dir;
    dir.Write("december.qrv", test::CrLfLines({"B12311960 New Year's Eve"}));
    // 20 December 2026 plus 30 days runs to 18 January 2027. January's file is needed but missing,
    // and remind.qrv is needed for every day.
    const LoadedRange range = ReadDayRange(DataDirectory(dir.Path()), {2026, 12, 20}, 30);
    // Each missing file is reported once, January before remind.qrv, even though eighteen January
    // days need it. The path is dir.Path() followed directly by the file name.
    EXPECT_EQ(range.problems, (std::vector<std::string>{
                                  "The file " + dir.Path() + "january.qrv not Found.",
                                  "The file " + dir.Path() + "remind.qrv not Found.",
                              }));
    EXPECT_FALSE(dir.Exists("january.qrv"));
    EXPECT_FALSE(dir.Exists("remind.qrv"));
    ASSERT_EQ(range.days.size(), 30u);
    // Index 11 is 31 December 2026, whose entries still load although other files are missing.
    EXPECT_EQ(range.days[11].birthdays, (CLineList{"B12311960 New Year's Eve"}));

    // The range stops at the last supported date.
    EXPECT_EQ(ReadDayRange(DataDirectory(dir.Path()), {2037, 12, 30}, 7).days.size(), 2u);
}

// A year is read and handed over half a month at a time, each part before the next is read, so
// that what a reader holds does not grow with the range.
TEST(DayRange, StreamsAYearHalfAMonthAtATime) {
    test::TempDir dir;
    WriteAlmanac(dir);
    std::vector<std::vector<CalendarDate>> windows;
    // problem and take are stubbed here, with take always returning true. window receives each
    // part as a span of days, and its bool return decides whether streaming goes on, as the last
    // check shows.
    RangeSink sink;
    sink.problem = [](const std::string&, bool) {};
    sink.take = [](std::size_t, std::string_view) { return true; };
    std::string laterBirthdays;
    sink.window = [&](std::span<Day> days) {
        // The new January line turns up on 1 January 2027, which shows that January's file is
        // opened only when its part is read, after the first part has been handed over.
        if (windows.empty()) // the first part is out: January is read only now
            dir.Write("january.qrv", test::CrLfLines({"B01011990 Written after the first part"}));
        if (days.front().date == CalendarDate{2027, 1, 1})
            laterBirthdays = days.front().birthdays[0];
        windows.emplace_back();
        for (const Day& day : days)
            windows.back().push_back(day.date);
        return true;
    };
    ASSERT_TRUE(StreamDayRange(DataDirectory(dir.Path()), {2026, 12, 13}, kMaxRangeDays, sink));
    EXPECT_EQ(laterBirthdays, "B01011990 Written after the first part");

    CalendarDate expected{2026, 12, 13};
    // The parts must follow each other day by day with no gap or repeat. Each part must stay
    // within one month and one side of kRangeWindowSplitDay, and hold no more days than that
    // value.
    for (const std::vector<CalendarDate>& window : windows) {
        ASSERT_FALSE(window.empty());
        EXPECT_LE(window.size(), static_cast<std::size_t>(kRangeWindowSplitDay));
        for (const CalendarDate& date : window) {
            EXPECT_EQ(date, expected);
            EXPECT_EQ(date.month, window.front().month);
            EXPECT_EQ(date.day <= kRangeWindowSplitDay, window.front().day <= kRangeWindowSplitDay);
            expected = NextDate(date);
        }
    }
    // The day after the last one handed over is 14 December 2027, so the range ended on 13
    // December 2027, the 366th day from 13 December 2026.
    EXPECT_EQ(expected, (CalendarDate{2027, 12, 14}));
    // December of both years, and no more parts than two a month.
    EXPECT_EQ(windows.size(), 25u);

    // A reader may stop: nothing is read after.
    int handed = 0;
    // The first call returns true (1 < 2) and the second returns false, so exactly two parts are
    // handed over. StreamDayRange still returns true when the reader stops.
    sink.window = [&](std::span<Day>) { return ++handed < 2; };
    EXPECT_TRUE(StreamDayRange(DataDirectory(dir.Path()), {2026, 12, 13}, kMaxRangeDays, sink));
    EXPECT_EQ(handed, 2);
}

TEST(CliUpcoming, ListsOneLinePerEntryInDateOrder) {
    test::TempDir dir;
    WriteAlmanac(dir);
    // --from takes an ISO date, --days a count and --dir the almanac directory.
    const test::CliRun run =
        test::RunCli({"upcoming", "--from", "2028-12-30", "--days", "3", "--dir", dir.Path()});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    // Each entry prints as date, kind and text separated by tabs, and continuation lines start
    // with a tab and carry no date. Birthdays add "(turns N)", where N is the entry's year minus
    // the birth year, e.g. 2028 − 1940 = 88. Within a day, events come first and reminders last.
    EXPECT_EQ(run.out, "2028-12-30\tevent\tThirtieth\n"
                       "\tThirtieth detail\n"
                       "2028-12-30\treminder\tOnce on the thirtieth\n"
                       "\tand its second line\n"
                       "2028-12-30\treminder\tOver the year end\n"
                       "2028-12-30\treminder\tEvery day\n"
                       "2028-12-31\tevent\tSundays at the year end\n"
                       "2028-12-31\tbirthday\tOlder New Year's Eve (turns 88)\n"
                       "2028-12-31\tbirthday\tNew Year's Eve (turns 68)\n"
                       "2028-12-31\treminder\tOver the year end\n"
                       "2028-12-31\treminder\tEvery day\n"
                       "2028-12-31\treminder\tEvery Sunday\n"
                       "\tSunday detail\n"
                       "2029-01-01\tbirthday\tOlder New Year baby (turns 79)\n"
                       "\tand her twin\n"
                       "2029-01-01\tbirthday\tNew Year baby (turns 39)\n"
                       "2029-01-01\treminder\tOver the year end\n"
                       "2029-01-01\treminder\tFirst days of every month\n"
                       "2029-01-01\treminder\tEvery day\n");

    // The text format prints each day as show does.
    const test::CliRun text = test::RunCli(
        {"upcoming", "--from=2028-03-01", "--days=1", "--format", "text", "--dir", dir.Path()});
    EXPECT_EQ(text.status, 0);
    // Options also accept the --name=value form. 2028 is a leap year, so 1 March falls inside the
    // 27 February to 2 March span and in the days 1 to 3 span. The age [58] is 2028 − 1970.
    EXPECT_EQ(text.out, "Events for March 01 2028:\n\n\nHappy Birthday To...\n\n\nIn 1970:\t[58]  "
                        "First of March\n\n\n\nAnd Remember...\n\n\nOver the end of February\n\n"
                        "First days of every month\n\nEvery day\n\n");
}

// The list lines written straight from a day's lines say what its entry list says: odd lines
// (a continuation line at a list's head, a birthday without a year, Windows-1252 text) included.
TEST(CliUpcoming, ListLinesFollowTheDayEntries) {
    // The Day is filled by hand without files, so each list holds exactly the given lines in the
    // given order, unsorted.
    Day day;
    day.date = {2028, 5, 3};
    // A C line heads the onlyOn list with no first line before it.
    day.onlyOn = {"S0503    CDetail without its first line", "S0503    4Wednesdays"};
    // The literal is split after \xE9 because the hex escape would otherwise take the following e
    // as another hex digit.
    day.birthdays = {"B05030000 No year",
                     "B05031950 Ren\xE9"
                     "e",
                     "B05031950CGarden"};
    day.events = {"S0503     Undated"};
    day.reminders = {"R0503     Call", "R0503    Cat six", "R0503    Cand later"};
    std::string expected;
    // The expected text is rebuilt from ListDayEntries in the command's layout, so
    // AppendDayEntryLines is tied to the entry list rather than to fixed text.
    for (const DayEntry& entry : ListDayEntries(day)) {
        expected += entry.date.Iso() + '\t' + KindName(entry.kind) + '\t' + entry.text;
        if (entry.age)
            expected += " (turns " + std::to_string(*entry.age) + ')';
        expected += '\n';
        for (const std::string& line : entry.moreLines)
            expected += '\t' + line + '\n';
    }
    std::string lines;
    AppendDayEntryLines(day, lines);
    EXPECT_EQ(lines, expected);
    // The single byte E9 comes out as the two UTF-8 bytes C3 A9, the age is 2028 − 1950 = 78, and
    // the Garden continuation follows as a tab-led line.
    EXPECT_NE(lines.find("2028-05-03\tbirthday\tRen\xC3\xA9"
                         "e (turns 78)\n\tGarden\n"),
              std::string::npos);
}

TEST(CliUpcoming, NothingDueAndBadInput) {
    test::TempDir dir;
    // With nothing due, the command exits with status 1 and writes nothing to either stream.
    dir.WriteEmptyAlmanac();
    const test::CliRun none = test::RunCli({"upcoming", "--dir", dir.Path()});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, "");

    // Each of these is rejected: a count of 0 or 367, a count with trailing text, --days without a
    // value, 29 February in the non-leap 2026, a word that is not a date, an unknown format, an
    // unknown option and a stray positional date.
    const std::vector<std::string> bad[] = {
        {"upcoming", "--days", "0"},          {"upcoming", "--days", "367"},
        {"upcoming", "--days", "7x"},         {"upcoming", "--days"},
        {"upcoming", "--from", "2026-02-29"}, {"upcoming", "--from", "tomorow"},
        {"upcoming", "--format", "html"},     {"upcoming", "--frobnicate"},
        {"upcoming", "2026-12-12"},
    };
    // args is a copy, so --dir can be appended without touching the const array.
    for (auto args : bad) {
        args.insert(args.end(), {"--dir", dir.Path()});
        const test::CliRun run = test::RunCli(args);
        // args[1] names the option under test in any failure message.
        EXPECT_EQ(run.status, 2) << args[1];
        EXPECT_NE(run.err, "") << args[1];
        EXPECT_EQ(run.out, "");
    }

    // A missing month file: one warning, the other files still read.
    test::TempDir partial;
    // Only remind.qrv and an empty December exist, and 30 December 2026 plus 5 days reaches
    // January 2027.
    partial.Write("remind.qrv", test::CrLfLines({"R00010031 Every day"}));
    partial.Write("december.qrv", "");
    const test::CliRun run =
        test::RunCli({"upcoming", "--from", "2026-12-30", "--days", "5", "--dir", partial.Path()});
    EXPECT_EQ(run.status, 0);
    // The warning goes to stderr, prefixed with the program and command names, while the status
    // stays 0.
    EXPECT_EQ(run.err,
              "quorvane-cli upcoming: The file " + partial.Path() + "january.qrv not Found.\n");
    // The 31 characters are the whole first line plus the "2" that starts the next dated line, so
    // output goes on after the warning.
    EXPECT_EQ(run.out.substr(0, 31), "2026-12-30\treminder\tEvery day\n2");
    EXPECT_FALSE(partial.Exists("january.qrv"));
}
