/*
 * Tests how a day is laid out as text. ShowDay on a CQuorvaneDoc gives a recording view CRLF
 * display text, and ComposeDayText turns a Day into Export (LF) or Display (CRLF) text. The
 * fixture's Load builds a fresh document with a fixed clock, writes the month and reminder files,
 * shows the date and returns the export text of the loaded day, so one call checks both outputs.
 * The tests cover the full layout, empty days and the first-entry hint, birthday sorting and ages,
 * undated events, odd year fields, a very large day, and DayTextStream producing the same text in
 * pieces.
 */
#include "dayview/DayDisplay.h"
#include "dayview/DayTextComposer.h"
#include "store/CQuorvaneDoc.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestDoubles.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {
// The clock is fixed at 12 December 2026, and doc is replaced on every Load.
struct DayTextFixture : ::testing::Test {
    test::TempDir dir;
    test::ScriptedPrompter prompter;
    test::FixedClock clock{{2026, 12, 12}};
    test::RecordingView view;
    std::unique_ptr<CQuorvaneDoc> doc;

    // Shows `date` from the given month file and reminder file lines; returns the export text.
    std::string Load(CalendarDate date, std::initializer_list<std::string> monthLines,
                     std::initializer_list<std::string> reminderLines = {}) {
        // A new document on each call means nothing carries over between Loads in one test. The
        // directory is set and the view attached before the files are written and ShowDay reads
        // them.
        doc = std::make_unique<CQuorvaneDoc>(prompter, clock);
        doc->SetDirectory(DataDirectory(dir.Path()));
        doc->AttachView(&view);
        // remind.qrv is rewritten on every call, and is empty when no reminder lines are given, so
        // reminders from an earlier Load never leak into a later one.
        dir.Write(DataDirectory::MonthFileName(date.month), test::CrLfLines(monthLines));
        dir.Write("remind.qrv", test::CrLfLines(reminderLines));
        // ShowDay's text goes to the view, while the returned string is composed separately from
        // doc->CurrentDay() with Export breaks.
        EXPECT_TRUE(ShowDay(*doc, date));
        return ComposeDayText(doc->CurrentDay(), LineBreaks::Export);
    }
};

// Drops a \r only when a \n follows it, so "a\r\nb\r" becomes "a\nb\r". It turns the expected
// display text into the expected export text.
std::string ToLf(std::string text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            out += text[i];
    return out;
}
} // namespace

TEST_F(DayTextFixture, WorkedExample) {
    // 5 March 1998 is a Thursday.
    const std::string exported = Load({1998, 3, 5},
                                      {"S0305    5Picnic", "B03051950 Grandmother",
                                       "B03051950Cand her sister", "S03051990 Snow in town"},
                                      {"R0305     Pay the tax"});
    // The weekday rule 5 matches this Thursday and sits tab-indented under the title without a
    // heading. [48] is 1998 − 1950, the birthday continuation is indented by two tabs, and the
    // dated event shows its year.
    const std::string expected = "Events for March 05 1998:\r\n"
                                 "\r\n"
                                 "\tPicnic\r\n"
                                 "\r\n"
                                 "\r\n"
                                 "Happy Birthday To...\r\n"
                                 "\r\n"
                                 "\r\n"
                                 "In 1950:\t[48]  Grandmother\r\n"
                                 "\t\tand her sister\r\n"
                                 "\r\n"
                                 "\r\n"
                                 "On This Day...\r\n"
                                 "\r\n"
                                 "\r\n"
                                 "In 1990:\tSnow in town\r\n"
                                 "\r\n"
                                 "\r\n"
                                 "And Remember...\r\n"
                                 "\r\n"
                                 "\r\n"
                                 "Pay the tax\r\n"
                                 "\r\n";
    EXPECT_EQ(view.text, expected);
    // Showing a day leaves the view read-only.
    EXPECT_TRUE(view.readOnly);
    // The export text is the display text with every CR LF turned into LF.
    EXPECT_EQ(exported, ToLf(expected));
}

TEST_F(DayTextFixture, EmptyDayAndRemindersOnly) {
    // An almanac without any entry says how to add the first; the export text never does.
    EXPECT_EQ(Load({2026, 6, 1}, {}), "\n\n");
    EXPECT_EQ(view.text, std::string("No Date Information Saved for Today.\r\n") + kFirstEntryHint +
                             "\r\n\r\n");
    // An entry on any other day of the almanac: just the notice.
    dir.Write("july.qrv", test::CrLfLines({"B07041950 Grandmother"}));
    // Once july.qrv holds a line, the hint is dropped even though 1 June still has no entry.
    EXPECT_EQ(Load({2026, 6, 1}, {}), "\n\n");
    EXPECT_EQ(view.text, "No Date Information Saved for Today.\r\n\r\n");

    // Reminders alone are enough for a title and the "And Remember..." heading, and the C line
    // prints as a line of its own.
    EXPECT_EQ(Load({2026, 6, 1}, {}, {"R0601     Call mum", "R0601    Cat six"}),
              "Events for June 01 2026:\n\n\n\nAnd Remember...\n\n\nCall mum\nat six\n\n");
}

TEST_F(DayTextFixture, BirthdaysSortedWithAges) {
    // Years 0000 and blank count as no year and come first, in file order. Dated lines follow by
    // year, with equal years keeping file order (Later before Same year) and continuations staying
    // with their head. Ages are 2026 minus the year, so 2033 gives −7.
    const std::string text =
        Load({2026, 6, 1}, {"B06011960 Later", "B06010000 No year", "B06010000Cits second line",
                            "B0601     Blank year", "B06012033 Future", "B06011950 Earlier",
                            "B06011950CEarlier's twin", "B06011960 Same year"});
    // A birthday without a year shows no year and no age.
    EXPECT_EQ(text, "Events for June 01 2026:\n\n\nHappy Birthday To...\n"
                    "\n\n\tNo year"
                    "\n\t\tits second line"
                    "\n\n\tBlank year"
                    "\n\nIn 1950:\t[76]  Earlier"
                    "\n\t\tEarlier's twin"
                    "\n\nIn 1960:\t[66]  Later"
                    "\n\nIn 1960:\t[66]  Same year"
                    "\n\nIn 2033:\t[-7]  Future"
                    "\n\n\n");
    // The loaded day holds the birthdays in that order.
    EXPECT_EQ(doc->CurrentDay().birthdays.Lines().front(), "B06010000 No year");
}

TEST(DayText, ComposingOnlyReadsTheDay) {
    // The composer lays out the lists in the order the day holds them: it sorts nothing.
    Day day;
    day.date = {2026, 6, 1};
    day.title = "Title:";
    // These are out of year order so the output shows that the composer keeps the given order.
    day.birthdays = {"B06011960 Later", "B06011950 Earlier"};
    const Day before = day;
    const std::string text = ComposeDayText(day, LineBreaks::Export);
    EXPECT_EQ(text, "Title:\n\n\nHappy Birthday To...\n"
                    "\n\nIn 1960:\t[66]  Later"
                    "\n\nIn 1950:\t[76]  Earlier"
                    "\n\n\n");
    // Composing twice gives the same text and leaves the day's birthdays unchanged.
    EXPECT_EQ(ComposeDayText(day, LineBreaks::Export), text);
    EXPECT_EQ(day.birthdays, before.birthdays);
    // A default Day composes to the notice alone, CR LF terminated in Display mode, without the
    // first-entry hint.
    EXPECT_EQ(ComposeDayText(Day{}, LineBreaks::Display),
              "No Date Information Saved for Today.\r\n\r\n");
}

TEST_F(DayTextFixture, EventsWithAndWithoutYears) {
    // The undated event comes first although it is listed after the dated one, and its
    // continuation is a plain line. The dated event gets "In 1990:\t", and its continuation gets
    // two tabs.
    const std::string text = Load({2026, 6, 1}, {"S06011990 Snow", "S06011990Cin town",
                                                 "S0601     No year", "S0601    CSecond"});
    EXPECT_EQ(text, "Events for June 01 2026:\n\n\nOn This Day...\n"
                    "\n\nNo year\nSecond"
                    "\n\nIn 1990:\tSnow\n\t\tin town"
                    "\n\n");
}

TEST_F(DayTextFixture, OddYearFieldsAreShownAsStored) {
    // The year field prints as its four stored characters, while the age uses its numeric value:
    // 2026 − 12 = 2014 and 2026 − (−5) = 2031.
    const std::string text = Load({2026, 6, 1}, {"B0601  12 Odd", "B0601-005 Minus"});
    EXPECT_NE(text.find("In   12:\t[2014]  Odd"), std::string::npos);
    EXPECT_NE(text.find("In -005:\t[2031]  Minus"), std::string::npos);
}

TEST_F(DayTextFixture, ManyBirthdaysOnOneDay) {
    std::string content;
    // Years run through 1900 + (i·31) mod 120. Since 31 and 120 share no factor, every year from
    // 1900 to 2019 occurs.
    for (int i = 0; i < 100000; ++i)
        content += "B0704" + std::to_string(1900 + (i * 31) % 120) + " Person " +
                   std::to_string(i) + "\r\n";
    dir.Write("july.qrv", content);
    dir.Write("remind.qrv", "");
    // ReadDay is called directly, with no document or view, using the fixture's prompter.
    const LoadedDay loaded = ReadDay(DataDirectory(dir.Path()), {2026, 7, 4}, prompter);
    ASSERT_EQ(loaded.status, LoadedDay::Status::Loaded);
    const std::string text = ComposeDayText(loaded.day, LineBreaks::Export);
    EXPECT_EQ(loaded.day.birthdays.Count(), 100000u);
    // The earliest year comes before the latest one in the text, so sorting holds across 100000
    // lines.
    EXPECT_LT(text.find("In 1900:"), text.find("In 2019:"));
}

// Written out piece by piece, with the reminders handed over one by one as the reminder file
// passes by, a day's text is the same as composed whole, title rule and headings included.
TEST(DayText, StreamedTextEqualsTheWholeText) {
    struct Case {
        const char* name;
        CLineList birthdays, events, onlyOn, reminders;
    };
    const Case cases[] = {
        {"nothing", {}, {}, {}, {}},
        {"reminders only", {}, {}, {}, {"R0601     Call mum", "R0601    Cat six"}},
        {"birthdays only", {"B06011950 Grandmother", "B06011950CGarden party"}, {}, {}, {}},
        {"weekday event and a reminder", {}, {}, {"S0601    2Choir"}, {"R0000     Water"}},
        {"everything",
         {"B06011950 Grandmother", "B06010000 Ida"},
         {"S06011999 Moved house", "S0601     No year"},
         {"S0601    0Every year"},
         {"R0601     Call mum", "R0601    Cat six", "R06010605 Holiday"}},
    };
    for (const Case& c : cases) {
        for (const LineBreaks breaks : {LineBreaks::Export, LineBreaks::Display}) {
            SCOPED_TRACE(c.name);
            Day day;
            day.date = {2026, 6, 1};
            day.title = "Events for June 01 2026:";
            day.birthdays = c.birthdays;
            day.events = c.events;
            day.onlyOn = c.onlyOn;
            day.reminders = c.reminders;
            const std::string whole = ComposeDayText(day, breaks);

            // Reminders are cleared so the stream gets them only through AddReminder, one line at
            // a time, before Finish.
            day.reminders = {};
            std::string written;
            DayTextStream stream(day, breaks, [&](std::string_view piece) { written += piece; });
            for (const std::string_view line : c.reminders)
                stream.AddReminder(line);
            stream.Finish();
            // Both line-break modes must match the whole text in every case, the empty one
            // included.
            EXPECT_EQ(written, whole);
        }
    }

    // A day far larger than one piece goes out in many, its text unchanged.
    Day big;
    big.date = {2026, 6, 1};
    big.title = "Events for June 01 2026:";
    for (int i = 0; i < 20000; ++i)
        ASSERT_TRUE(big.birthdays.Append("B06011950 Person number " + std::to_string(i)));
    std::vector<std::string> reminders;
    for (int i = 0; i < 20000; ++i)
        reminders.push_back("R0601     Reminder number " + std::to_string(i));
    std::string written;
    std::size_t pieces = 0;
    // The callback counts pieces, and more than ten shows that the stream writes as it goes rather
    // than all at once.
    DayTextStream stream(big, LineBreaks::Export, [&](std::string_view piece) {
        written += piece;
        ++pieces;
    });
    for (const std::string& line : reminders) {
        stream.AddReminder(line);
        // big.reminders is filled alongside so that ComposeDayText can build the reference text
        // afterwards.
        ASSERT_TRUE(big.reminders.Append(line));
    }
    stream.Finish();
    EXPECT_EQ(written, ComposeDayText(big, LineBreaks::Export));
    EXPECT_GT(pieces, 10u);
}
