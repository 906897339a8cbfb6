/*
 * Tests how a day's lines are read from a month file and the reminder file and then shown through
 * the document. The fixture gives each test a temporary data directory, a scripted prompter, a
 * fixed clock and a recording view attached to a CQuorvaneDoc. Read calls ReadDay directly and
 * requires a Loaded status, while ShowDay goes through the document and fills the view's text and
 * caption. Reminder rules are checked in three ways: against a table of cases, against a
 * case-by-case restatement over thousands of generated lines, and against the range pre-filter
 * MayApplyOnAny. Missing, unreadable and damaged files are covered as well.
 */
#include "dayview/DayDisplay.h"
#include "store/CQuorvaneDoc.h"
#include "store/DayRange.h"
#include "store/DaySelection.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestDoubles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <span>

using namespace qv;
using namespace std::string_literals;

namespace {
// Members are built in declaration order, so prompter and clock must stay above doc, which takes
// references to them in its initializer.
struct LoaderFixture : ::testing::Test {
    void SetUp() override {
        // SetUp points the document at the temporary directory and attaches the view, so ShowDay
        // can write text and a caption into it.
        doc.SetDirectory(DataDirectory(dir.Path()));
        doc.AttachView(&view);
    }
    // The day as the data files give it; nothing is shown.
    Day Read(const CalendarDate& date) {
        // EXPECT_EQ is used instead of ASSERT_EQ because gtest's ASSERT macros only work in void
        // functions; a failed load still returns whatever day came back.
        const LoadedDay loaded = ReadDay(DataDirectory(dir.Path()), date, prompter);
        EXPECT_EQ(loaded.status, LoadedDay::Status::Loaded);
        return loaded.day;
    }

    test::TempDir dir;
    test::ScriptedPrompter prompter;
    test::FixedClock clock{{2026, 12, 12}};
    test::RecordingView view;
    CQuorvaneDoc doc{prompter, clock};
};
using Lines = std::vector<std::string>;
} // namespace

// The test mixes lines that should match 1 September 2025 with lines that must be left out: a
// different day, an unknown marker X with its continuation, an R line in a month file, a bare
// "B0901", and the unknown kind Q.
TEST_F(LoaderFixture, SelectsTheLinesOfTheDayByKindAndMarker) {
    // 1 September 2025 is a Monday, 1 September 2026 a Tuesday.
    dir.Write("september.qrv", test::CrLfLines({
                                   "B09011950 Grandmother",
                                   "B09011950Cand her sister",
                                   "B09021950 Not today",
                                   "S09011990 Snow",
                                   "S09011990Cin town",
                                   "S0901    2Picnic on Mondays",
                                   "S0901    2Cbring bread",
                                   "S0901    0Every year",
                                   "S0901    XUnknown marker",
                                   "S0901    XCits continuation",
                                   "R09010000 Reminder in a month file",
                                   "B0901",
                                   "Q09011990 Unknown kind",
                               }));
    dir.Write("remind.qrv", "");
    const Day monday = Read({2025, 9, 1});
    EXPECT_EQ(monday.date, (CalendarDate{2025, 9, 1}));
    EXPECT_EQ(monday.birthdays.Lines(),
              (Lines{"B09011950 Grandmother", "B09011950Cand her sister"}));
    EXPECT_EQ(monday.events.Lines(), (Lines{"S09011990 Snow", "S09011990Cin town"}));
    EXPECT_EQ(monday.onlyOn.Lines(), (Lines{"S0901    2Picnic on Mondays", "S0901    2Cbring bread",
                                            "S0901    0Every year"}));
    EXPECT_EQ(monday.title, "Events for September 01 2025:");
    EXPECT_TRUE(prompter.messages.empty());

    // 1 September 2026 is a Tuesday, so the marker-2 picnic and its continuation drop out, and
    // only the marker-0 line is left in onlyOn.
    EXPECT_EQ(Read({2026, 9, 1}).onlyOn.Lines(), (Lines{"S0901    0Every year"}));

    // Shown, the day also gives the window its caption.
    ASSERT_TRUE(ShowDay(doc, {2025, 9, 1}));
    EXPECT_EQ(doc.CurrentDay().birthdays, monday.birthdays);
    // The caption carries the shown date in the classic numeric style, month/day/two-digit year.
    EXPECT_EQ(view.caption, "Quorvane - 09/01/25");
}

TEST_F(LoaderFixture, ContinuationLinesFollowTheirFirstLinePastShortLines) {
    // 1 September 2025 is a Monday. A head-only continuation line (ten characters) between the
    // lines of an event is skipped; the lines after it still belong to the event.
    dir.Write("september.qrv", test::CrLfLines({
                                   "S09011990 Snow",
                                   "S09011990C",
                                   "S09011990Cin town",
                                   "S0901    2Picnic",
                                   "S0901    C",
                                   "S0901    Cbring bread",
                                   "S0901    3Tuesdays",
                                   "S0901    C",
                                   "S0901    Cnot today",
                               }));
    dir.Write("remind.qrv", "");
    const Day monday = Read({2025, 9, 1});
    EXPECT_EQ(monday.events.Lines(), (Lines{"S09011990 Snow", "S09011990Cin town"}));
    // The marker-3 Tuesday line is left out on a Monday, and so is the "not today" continuation,
    // because it follows that line rather than the picnic.
    EXPECT_EQ(monday.onlyOn.Lines(), (Lines{"S0901    2Picnic", "S0901    Cbring bread"}));
}

TEST_F(LoaderFixture, AnEmptyLineEndsTheDataAndLeapDaysStayPut) {
    // The blank line ends the data, so "Hidden" is never read.
    dir.Write("february.qrv", test::CrLfLines({"B02291980 Leap", "", "B02281980 Hidden"}));
    dir.Write("remind.qrv", "");
    // 2028 is a leap year, so the 0229 birthday matches its own date.
    EXPECT_EQ(Read({2028, 2, 29}).birthdays.Count(), 1u);
    // In 2027 the 0229 birthday is not moved onto 28 February, and the 0228 line sits after the
    // blank line, so no birthday is found.
    EXPECT_TRUE(Read({2027, 2, 28}).birthdays.IsEmpty());
}

// Each reminder line holds a from-date MMDD, an until-date MMDD and a weekday marker. For example,
// "R11100220" runs from 10 November over the new year to 20 February: 9 November is false, 15
// January is true and 21 February is false.
TEST(ReminderApplies, ReminderRules) {
    struct Case {
        const char* line;
        CalendarDate date;
        bool applies;
    };
    // 2026-03-13 and 2026-05-15 are Fridays.
    const Case cases[] = {
        {"R00010005 days 1-5", {2026, 7, 3}, true},
        {"R00010005 days 1-5", {2026, 7, 6}, false},
        {"R00100005 to-day before from-day", {2026, 7, 10}, true},
        {"R00100005 to-day before from-day", {2026, 7, 11}, false},
        {"R0601     start only", {2030, 6, 1}, true},
        {"R0601     start only", {2030, 6, 2}, false},
        {"R11100220 over new year", {2026, 11, 9}, false},
        {"R11100220 over new year", {2026, 11, 10}, true},
        {"R11100220 over new year", {2026, 12, 31}, true},
        {"R11100220 over new year", {2027, 1, 15}, true},
        {"R11100220 over new year", {2027, 2, 20}, true},
        {"R11100220 over new year", {2027, 2, 21}, false},
        {"R04100405 same month, to < from", {2026, 4, 10}, true},
        {"R04100405 same month, to < from", {2026, 4, 11}, false},
        {"R04050410 same month", {2026, 4, 7}, true},
        {"R04050410 same month", {2026, 5, 7}, false},
        {"R03100520 range", {2026, 4, 1}, true},
        {"R03100520 range", {2026, 3, 9}, false},
        {"R03100520 range", {2026, 5, 21}, false},
        {"R031005206Fridays in range", {2026, 3, 13}, true},
        {"R031005206Fridays in range", {2026, 3, 12}, false},
        {"R031005206Fridays in range", {2026, 5, 15}, true},
        {"R0313    0weekday rule without weekday", {2026, 3, 13}, false},
        {"R0313    8bad weekday", {2026, 3, 13}, false},
        // The last day of a range is in it; a start date alone is one day a year.
        {"R00010005 days 1-5", {2026, 7, 5}, true},
        {"R04050410 same month", {2026, 4, 10}, true},
        {"R03100520 range", {2026, 5, 20}, true},
        {"R0601     start only", {2030, 7, 1}, false},
        {"R0601     start only", {2031, 6, 1}, true},
    };
    // SCOPED_TRACE tags any failure with the line and the ISO date of the case being checked.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " on " + c.date.Iso());
        EXPECT_EQ(ReminderApplies(c.line, c.date), c.applies);
    }
}

namespace {
// The fields of a reminder's first line: from-month and day, until-month and day, and the
// marker after them.
struct RuleFields {
    // sm and sd are the from-month and from-day; um and ud are the until-month and until-day.
    int sm, sd, um, ud;
    char marker;
};

// The reminder rules spelt out case by case, as a user reads them.
bool DueByTheWrittenRules(const RuleFields& rule, const CalendarDate& date) {
    const auto [sm, sd, um, ud, marker] = rule;
    const int weekday = date.Weekday();
    // A space or 'C' lets any weekday pass. A digit 1 to 7 must equal date.Weekday(), where 6 is a
    // Friday in the table above. Markers '0', '8' and 'x' fail on every date.
    const bool weekdayPasses = marker == ' ' || marker == 'C' ||
                               (marker >= '1' && marker <= '7' && marker - '0' == weekday);
    if (!weekdayPasses)
        return false;
    const int tm = date.month, td = date.day;
    // The td == sd test keeps the from-day due when the until-day is smaller: "R00100005" is due
    // on day 10 but not on day 11.
    const bool dayInRange = td == sd || (sd <= td && td <= ud);
    if (sm == 0 && um == 0)
        return dayInRange; // any month
    if (um == 0)
        return tm == sm && td == sd; // start date only
    // Example: with sm 11 and um 2, every day in December and January passes, and the end months
    // pass only from day 10 and up to day 20.
    if (sm > um)                     // over the year's end
        return tm > sm || tm < um || (tm == sm && td >= sd) || (tm == um && td <= ud);
    if (sm == um && um == tm)
        return dayInRange;
    // For "R03100520", 1 April is in a middle month and passes, 9 March falls before day 10, and
    // 21 May falls after day 20.
    return (sm < tm && tm < um) || (tm == sm && td >= sd) || (tm == um && td <= ud);
}

// This assumes 0 <= n <= 99, which every value in the month and day arrays meets: 0 gives "00" and
// 99 gives "99".
std::string TwoDigits(int n) {
    return {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
}

// Calls `check(line, fields)` for the reminder line of every combination of the given fields
// (the same months and days on both ends of the range).
template <typename Check>
void ForEveryRule(std::span<const int> months, std::span<const int> days,
                  std::span<const char> markers, Check check) {
    // Example line: sm 11, sd 10, um 2, ud 20 and marker ' ' give "R11100220 x". With eight
    // months, six days and five markers this yields 8*6*8*6*5 = 11520 lines.
    for (int sm : months)
        for (int sd : days)
            for (int um : months)
                for (int ud : days)
                    for (char marker : markers)
                        check("R" + TwoDigits(sm) + TwoDigits(sd) + TwoDigits(um) + TwoDigits(ud) +
                                  marker + "x",
                              RuleFields{sm, sd, um, ud, marker});
}
} // namespace

// The rule is tested in one formula for speed; it must agree with the written rules for every
// kind of field, odd ones (month 13 or 99, day 0 or 99) included, on days across the year.
TEST(ReminderApplies, AgreesWithTheWrittenRulesForAnyFields) {
    const int months[] = {0, 1, 2, 6, 11, 12, 13, 99};
    const int days[] = {0, 1, 10, 28, 31, 99};
    const char markers[] = {' ', 'C', '3', '0', 'x'};
    // In 2028, a leap year, the five candidate days give 55 dates: seven 31-day months with 5
    // each, four 30-day months with 4 each, and February with 4, since the 29th exists.
    std::vector<CalendarDate> dates;
    for (int month = 1; month <= 12; ++month)
        for (int day : {1, 10, 28, 29, 31})
            if (day <= CalendarDate::DaysInMonth(2028, month))
                dates.push_back({2028, month, day});
    // Every mismatch is counted, but only the first five are reported, which keeps the output
    // short; the final check still fails on the total.
    int disagreements = 0;
    ForEveryRule(months, days, markers, [&](const std::string& line, const RuleFields& fields) {
        for (const CalendarDate& date : dates)
            if (ReminderApplies(line, date) != DueByTheWrittenRules(fields, date) &&
                ++disagreements <= 5)
                ADD_FAILURE() << line << " on " << date.Iso();
    });
    EXPECT_EQ(disagreements, 0);
}

// A range of days skips the rules due on none of its dates before testing each date: the skip
// must never drop a due reminder, and for rules on any weekday it must skip every rule due on
// none of them.
TEST(ReminderApplies, RangeSkipsOnlyRulesDueOnNoneOfItsDates) {
    const int months[] = {0, 1, 2, 6, 7, 11, 12, 13, 99};
    const int days[] = {0, 1, 3, 10, 28, 31, 99};
    const char markers[] = {' ', '3', '0'};
    // This builds count consecutive dates using NextDate. For example, {2026,12,28} with 7 crosses
    // into January 2027, and {2028,2,27} with 3 ends on the leap day.
    const auto range = [](CalendarDate first, int count) {
        std::vector<CalendarDate> dates;
        for (; count > 0; --count, first = NextDate(first))
            dates.push_back(first);
        return dates;
    };
    const std::vector<CalendarDate> ranges[] = {
        range({2026, 7, 4}, 7),   range({2026, 6, 28}, 7),  range({2026, 12, 28}, 7),
        range({2028, 2, 27}, 3),  range({2026, 7, 4}, 366), range({2026, 1, 1}, 1),
        range({2026, 3, 30}, 40),
    };
    int disagreements = 0;
    for (const std::vector<CalendarDate>& dates : ranges) {
        // The keys of a range are built once and shared by every generated rule.
        const DateKeys keys(dates);
        ForEveryRule(months, days, markers, [&](const std::string& line, const RuleFields& fields) {
            const ReminderRule rule(line);
            bool dueOnOne = false;
            for (const CalendarDate& date : dates)
                dueOnOne = dueOnOne || rule.AppliesOn(date, date.Weekday());
            const bool mayApply = rule.MayApplyOnAny(keys);
            // Skipping a rule that is due on some date is always wrong. For marker ' ' the skip
            // must also be exact. For markers '3' and '0' the skip may keep a rule that is due on
            // none of the dates.
            const bool wrong =
                (dueOnOne && !mayApply) || (fields.marker == ' ' && dueOnOne != mayApply);
            if (wrong && ++disagreements <= 5)
                ADD_FAILURE() << line << " from " << dates.front().Iso() << ", " << dates.size()
                              << " days: may apply " << mayApply;
        });
    }
    EXPECT_EQ(disagreements, 0);
}

TEST_F(LoaderFixture, ReminderContinuationsFollowTheirFirstLine) {
    dir.Write("june.qrv", "");
    dir.Write("remind.qrv", test::CrLfLines({
                                "R0601    6Team lunch",
                                "R0601    6Cat noon",
                                "R0602     Other day",
                                "R0602    CNot shown",
                                "R0601     First",
                                "B0601     birthday in reminder file",
                                "R0601    CStray after a foreign line",
                                "R0601",
                            }));
    // Only the Friday reminder, the line after it and "First" are kept. The 2 June reminder and
    // its follow-up are dropped, and so are the birthday line, the continuation that follows it
    // and the bare "R0601".
    EXPECT_EQ(Read({2029, 6, 1}).reminders.Lines(), // a Friday
              (Lines{"R0601    6Team lunch", "R0601    6Cat noon", "R0601     First"}));
}

// The first answer declines creating the month file, so nothing is written and the view shows
// kNoFileText. The second run accepts the month file but declines the reminder file, which leaves
// remindersRead false and raises an exclamation message.
TEST_F(LoaderFixture, MissingMonthFileAsksAndCreatesOnYes) {
    prompter.answers = {false};
    EXPECT_FALSE(ShowDay(doc, {2026, 3, 5}));
    ASSERT_EQ(prompter.questions.size(), 1u);
    EXPECT_EQ(prompter.questions[0],
              "The file " + dir.Path() + "march.qrv not Found.\nWould you like to create one?");
    EXPECT_EQ(doc.CurrentLoad().status, LoadedDay::Status::NoMonthFile);
    EXPECT_EQ(view.text, kNoFileText);
    EXPECT_TRUE(view.showingNoFileText);
    // The caption is set even though the file could not be read.
    EXPECT_EQ(view.caption, "Quorvane - 03/05/26"); // the day asked for, though unread
    EXPECT_FALSE(dir.Exists("march.qrv"));

    prompter.answers = {true, false};
    EXPECT_TRUE(ShowDay(doc, {2026, 3, 5}));
    EXPECT_FALSE(doc.CurrentLoad().remindersRead);
    EXPECT_TRUE(dir.Exists("march.qrv"));
    EXPECT_EQ(dir.Read("march.qrv"), "");
    EXPECT_EQ(prompter.questions.back(),
              "The file " + dir.Path() + "remind.qrv not Found.\nWould you like to create one?");
    EXPECT_EQ(prompter.messages.back(), "Unable to load reminders");
    EXPECT_EQ(prompter.messageIcons.back(), MessageIcon::Exclamation);
    EXPECT_FALSE(dir.Exists("remind.qrv"));
    EXPECT_EQ(view.text, std::string("No Date Information Saved for Today.\r\n") + kFirstEntryHint +
                             "\r\n\r\n");
}

// Two yes answers create the missing "almanac" folder along with both files. The three-level path
// a/b/c is not built, even after a yes, so only one missing level is ever created.
TEST_F(LoaderFixture, MissingDirectoryIsCreatedOneLevelDeep) {
    prompter.answers = {true, true};
    const LoadedDay created =
        ReadDay(DataDirectory(dir.Path() + "almanac"), {2026, 1, 1}, prompter);
    EXPECT_EQ(created.status, LoadedDay::Status::Loaded);
    EXPECT_TRUE(created.remindersRead);
    EXPECT_TRUE(dir.Exists("almanac/january.qrv"));
    EXPECT_TRUE(dir.Exists("almanac/remind.qrv"));

    prompter.answers = {true};
    EXPECT_EQ(ReadDay(DataDirectory(dir.Path() + "a/b/c/"), {2026, 1, 1}, prompter).status,
              LoadedDay::Status::NoMonthFile);
    EXPECT_FALSE(dir.Exists("a"));
}

TEST_F(LoaderFixture, AnUnreadableMonthFileIsReportedNotRecreated) {
    // A directory named may.qrv makes the month file exist but fail to read. That gives a message
    // naming the file, and no question.
    std::filesystem::create_directory(dir.File("may.qrv"));
    EXPECT_EQ(ReadDay(DataDirectory(dir.Path()), {2026, 5, 1}, prompter).status,
              LoadedDay::Status::NoMonthFile);
    EXPECT_TRUE(prompter.questions.empty());
    ASSERT_FALSE(prompter.messages.empty());
    EXPECT_NE(prompter.messages[0].find("may.qrv"), std::string::npos);
}

TEST_F(LoaderFixture, DamagedFilesNeverCrash) {
    std::string garbage;
    for (int i = 0; i < 200000; ++i)
        garbage += static_cast<char>((i * 2654435761u) >> 13);
    // The s suffix keeps the embedded NULs in the string. The cases cover a line with no final
    // newline, lines ending in CR only, an orphan continuation followed by a 10 MiB line, and two
    // high bytes followed by blank lines.
    const std::string nasty[] = {
        garbage,
        "B0101\0\0\0\0\0\0\0x\r\nB01011990\0nul text\r\n"s,
        "B01011990 no final newline",
        "B01011990 a\rB01011990 cr only\rS0101    C\r",
        "S0101    C orphan continuation\r\nR0000000000\r\n" + std::string(10 * 1024 * 1024, 'B'),
        "\xff\xfe\r\n\r\n",
    };
    for (const std::string& content : nasty) {
        dir.Write("january.qrv", content);
        dir.Write("remind.qrv", content);
        // The same content goes into both files, and the view must show either the day title or
        // the no-information text.
        ASSERT_TRUE(ShowDay(doc, {2026, 1, 1}));
        const bool titled = view.text.starts_with("Events for January 01 2026:\r\n") ||
                            view.text == "No Date Information Saved for Today.\r\n\r\n";
        EXPECT_TRUE(titled) << view.text.substr(0, 80);
    }
    // Bytes such as NUL are data: the line is shown with them.
    dir.Write("january.qrv", std::string("B01011990 a\0b\r\n", 16));
    EXPECT_EQ(Read({2026, 1, 1}).birthdays.Lines(), (Lines{std::string("B01011990 a\0b", 13)}));
    // A file without line breaks is one line; a lone CR does not split it.
    dir.Write("january.qrv", "B01011990 a\rB01011990 b");
    EXPECT_EQ(Read({2026, 1, 1}).birthdays.Count(), 1u);
}
