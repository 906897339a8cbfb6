/*
 * Checks the calendar import, from reading iCalendar text into a plan up to the command-line tool
 * writing entries into an almanac folder. PlanCalendarImport takes calendar text and the entries
 * already stored, and returns one candidate per VEVENT. Each candidate is marked New, Present or
 * Skipped, and a skipped one carries its reason. The CLI tests drive export-ical, import-ical and
 * show through test::RunCli and through the built binary. Folder snapshots taken before and after
 * a run show whether a dry run, refused input or a repeated import changed any file.
 */
#include "exchange/CalendarImport.h"
#include "exchange/StoredEntries.h"
#include "store/CalendarDate.h"
#include "tests/support/CliRun.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

using namespace qv;

namespace {

// The demo almanac, reached from the test data directory given at build time; the tests here only
// pass it to export-ical and show as the source folder.
const std::string kDemo = std::string(QUORVANE_TEST_DATA) + "/../../samples/demo/";

// A calendar of other programs' making around the given VEVENT lines.
std::string Calendar(const std::string& events, const std::string& header = "") {
    // The optional header lines go after PRODID and before the events, which is where the
    // calendar-wide X-WR-CALNAME of the contacts-birthday case ends up.
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//Calendar//EN\r\n" + header +
           events + "END:VCALENDAR\r\n";
}

// Every event gets the same UID and DTSTAMP, so events of one calendar differ only in the lines
// passed in; the three-event test below still yields three separate candidates.
std::string Event(const std::string& lines) {
    return "BEGIN:VEVENT\r\nUID:x@elsewhere\r\nDTSTAMP:20261201T000000Z\r\n" + lines +
           "END:VEVENT\r\n";
}

// Maps each top-level name in the folder to its bytes, and a subfolder or other non-regular entry
// to a fixed marker, so a created or removed folder also changes the snapshot; equal snapshots
// mean a run added, removed and changed nothing at that level.
std::map<std::string, std::string> Snapshot(const test::TempDir& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        const std::string name = entry.path().filename().string();
        files[name] = entry.is_regular_file() ? dir.Read(name) : "<not a file>";
    }
    return files;
}

} // namespace

// Each row: one event of another calendar program, and the entry it becomes (its stored lines)
// or the reason it is skipped.
TEST(CalendarImport, MapsWhatTheAlmanacHoldsExactlyAndSkipsTheRestWithItsReason) {
    // One imported event: the header goes into the calendar around it, and either lines holds the
    // exact stored lines of an entry the almanac can hold or reason holds a fragment of why it is
    // skipped.
    struct Case {
        const char* name;
        std::string event;
        std::string header;
        std::vector<std::string> lines; // the entry's stored lines; empty when skipped
        std::string reason;
    };
    // The expected lines show the stored form: a kind letter, month and day, then a year, 0000 or
    // blanks, then a space on the first line or C on each further description line. Reminders
    // carry a second month and day as the display-until date, month 00 means every month, and a
    // digit in the place of that space ties the entry to a weekday, 2 for a Monday and 6 for a
    // Friday. The tax case shows the end: DTEND 2027-04-16 is exclusive, so the run ends on 04/15
    // and the line is R03100415.
    const std::vector<Case> cases = {
        {"yearly birthday by category, born before 1970",
         Event("SUMMARY:Ada\r\nCATEGORIES:Birthday\r\nDTSTART;VALUE=DATE:19501213\r\n"
               "RRULE:FREQ=YEARLY\r\n"),
         "",
         {"B12131950 Ada"},
         ""},
        {"yearly event in a contacts-birthday calendar",
         Event("SUMMARY:Grace\r\nDTSTART;VALUE=DATE:19061209\r\nRRULE:FREQ=YEARLY\r\n"),
         "X-WR-CALNAME:Contact birthdays\r\n",
         {"B12091906 Grace"},
         ""},
        {"yearly event with the year of its first occurrence and its description",
         Event("SUMMARY:Snow in town\r\nDESCRIPTION:First in years\\n\\nAll day\\n\r\n"
               "DTSTART;VALUE=DATE:19901225\r\nDTEND;VALUE=DATE:19901226\r\n"
               "RRULE:FREQ=YEARLY\r\n"),
         "",
         {"S12251990 Snow in town", "S12251990CFirst in years", "S12251990C ", "S12251990CAll day"},
         ""},
        {"yearly on one day, only when a Monday",
         Event("SUMMARY:Picnic\r\nDTSTART;VALUE=DATE:20270901\r\n"
               "RRULE:FREQ=YEARLY;BYMONTH=9;BYMONTHDAY=1;BYDAY=MO\r\n"),
         "",
         {"S0901    2Picnic"},
         ""},
        {"yearly on 29 February",
         Event("SUMMARY:Leap\r\nDTSTART;VALUE=DATE:19960229\r\nRRULE:FREQ=YEARLY\r\n"),
         "",
         {"S02291996 Leap"},
         ""},
        {"day 15 of every month",
         Event("SUMMARY:Water the orchids\r\nDTSTART;VALUE=DATE:20270115\r\n"
               "RRULE:FREQ=MONTHLY\r\n"),
         "",
         {"R00150015 Water the orchids"},
         ""},
        {"days 1 to 5 of every month as one five-day event",
         Event("SUMMARY:Pay the rent\r\nDTSTART;VALUE=DATE:20270101\r\n"
               "DTEND;VALUE=DATE:20270106\r\nRRULE:FREQ=MONTHLY\r\n"),
         "",
         {"R00010005 Pay the rent"},
         ""},
        {"a yearly run of days becomes a reminder with its display-until date",
         Event("SUMMARY:File the tax return\r\nDTSTART;VALUE=DATE:20270310\r\n"
               "DTEND;VALUE=DATE:20270416\r\nRRULE:FREQ=YEARLY\r\n"),
         "",
         {"R03100415 File the tax return"},
         ""},
        {"a yearly run over the year's end",
         Event("SUMMARY:Lights\r\nDTSTART;VALUE=DATE:20261215\r\nDURATION:P27D\r\n"
               "RRULE:FREQ=YEARLY\r\n"),
         "",
         {"R12150110 Lights"},
         ""},
        {"a reminder by category on one day",
         Event("SUMMARY:Boiler\r\nCATEGORIES:Reminder\r\nDTSTART;VALUE=DATE:20271001\r\n"
               "RRULE:FREQ=YEARLY\r\n"),
         "",
         {"R1001     Boiler"},
         ""},
        {"one-off",
         Event("SUMMARY:Dentist\r\nDTSTART;VALUE=DATE:20270310\r\n"),
         "",
         {},
         "it happens once"},
        {"timed",
         Event("SUMMARY:Standup\r\nDTSTART:20270310T090000Z\r\nRRULE:FREQ=YEARLY\r\n"),
         "",
         {},
         "it has a time of day"},
        {"weekly on one weekday is days 1 to 31 on that weekday",
         Event("SUMMARY:Bins\r\nDTSTART;VALUE=DATE:20270104\r\nRRULE:FREQ=WEEKLY\r\n"),
         "",
         {"R000100312Bins"},
         ""},
        {"weekly on two weekdays",
         Event("SUMMARY:Gym\r\nDTSTART;VALUE=DATE:20270104\r\n"
               "RRULE:FREQ=WEEKLY;BYDAY=MO,TH\r\n"),
         "",
         {},
         "cannot repeat its weekly rule exactly"},
        {"every second week",
         Event("SUMMARY:Bins\r\nDTSTART;VALUE=DATE:20270104\r\nRRULE:FREQ=WEEKLY;INTERVAL=2\r\n"),
         "",
         {},
         "cannot repeat its weekly rule exactly"},
        {"every second year",
         Event("SUMMARY:Games\r\nDTSTART;VALUE=DATE:20270704\r\n"
               "RRULE:FREQ=YEARLY;INTERVAL=2\r\n"),
         "",
         {},
         "cannot repeat it on exactly its days"},
        {"a yearly event that stops",
         Event("SUMMARY:Course\r\nDTSTART;VALUE=DATE:20270704\r\nRRULE:FREQ=YEARLY;COUNT=3\r\n"),
         "",
         {},
         "cannot repeat it on exactly its days"},
        {"the last day of every month",
         Event("SUMMARY:Invoice\r\nDTSTART;VALUE=DATE:20270131\r\n"
               "RRULE:FREQ=MONTHLY;BYMONTHDAY=-1\r\n"),
         "",
         {},
         "cannot repeat it on exactly its days"},
        {"the first Friday of every month is days 1 to 7 on Fridays",
         Event("SUMMARY:Club\r\nDTSTART;VALUE=DATE:20270101\r\nRRULE:FREQ=MONTHLY;BYDAY=1FR\r\n"),
         "",
         {"R000100076Club"},
         ""},
        {"the last Friday of every month",
         Event("SUMMARY:Club\r\nDTSTART;VALUE=DATE:20270101\r\nRRULE:FREQ=MONTHLY;BYDAY=-1FR\r\n"),
         "",
         {},
         "cannot repeat it on exactly its days"},
        {"a yearly event with a day left out",
         Event("SUMMARY:Fair\r\nDTSTART;VALUE=DATE:20270704\r\nRRULE:FREQ=YEARLY\r\n"
               "EXDATE;VALUE=DATE:20280704\r\n"),
         "",
         {},
         "added or left-out days"},
        {"no title",
         Event("DTSTART;VALUE=DATE:20270704\r\nRRULE:FREQ=YEARLY\r\n"),
         "",
         {},
         "it has no title"},
        {"after 2037",
         Event("SUMMARY:Far\r\nDTSTART;VALUE=DATE:20400101\r\nRRULE:FREQ=YEARLY\r\n"),
         "",
         {},
         "no day from 1970 to 2037"},
    };
    // Worked example for the year's-end row: 2026-12-15 plus P27D is 2027-01-11, exclusive, so the
    // last day is 01/10 and the line is R12150110. In the description row the escaped line breaks
    // split the text, the empty line between them is stored as a single space, and the trailing
    // break adds no line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each calendar holds exactly one event and no stored entries are given, so candidate 0 is
        // that event and no row can come out Present.
        const CalendarImportPlan plan = PlanCalendarImport(Calendar(c.event, c.header), {});
        ASSERT_TRUE(plan.Ok()) << plan.error;
        ASSERT_EQ(plan.candidates.size(), 1u);
        const CalendarCandidate& candidate = plan.candidates[0];
        // A skip only has to contain the expected fragment, so a reason may carry more detail, but
        // it must leave the entry without lines.
        if (c.lines.empty()) {
            EXPECT_EQ(candidate.state, CalendarCandidate::State::Skipped);
            EXPECT_NE(candidate.reason.find(c.reason), std::string::npos) << candidate.reason;
            EXPECT_TRUE(candidate.entry.lines.empty());
        } else {
            // Streaming the reason shows why a row expected as New was skipped instead.
            EXPECT_EQ(candidate.state, CalendarCandidate::State::New) << candidate.reason;
            EXPECT_EQ(candidate.entry.lines, c.lines);
        }
    }
}

// Duplicates are found both against the stored entries and against earlier events of the same
// file.
TEST(CalendarImport, AnEntryAlreadyThereOrEarlierInTheFileIsPresent) {
    const std::string birthday = Event("SUMMARY:Ada\r\nCATEGORIES:Birthday\r\n"
                                       "DTSTART;VALUE=DATE:19501213\r\nRRULE:FREQ=YEARLY\r\n");
    const std::string otherYear = Event("SUMMARY:Ada\r\nCATEGORIES:Birthday\r\n"
                                        "DTSTART;VALUE=DATE:19521213\r\nRRULE:FREQ=YEARLY\r\n");
    // The same name on the same day as an event is a different entry.
    const std::string event =
        Event("SUMMARY:Ada\r\nDTSTART;VALUE=DATE:19501213\r\nRRULE:FREQ=YEARLY\r\n");

    const CalendarImportPlan fresh = PlanCalendarImport(Calendar(birthday + otherYear + event), {});
    ASSERT_TRUE(fresh.Ok()) << fresh.error;
    ASSERT_EQ(fresh.candidates.size(), 3u);
    EXPECT_EQ(fresh.candidates[0].state, CalendarCandidate::State::New);
    // The second birthday differs from the first only in its birth year and is still Present, so
    // the year takes no part in the comparison; the third is an event, not a birthday, and comes
    // out New.
    EXPECT_EQ(fresh.candidates[1].state, CalendarCandidate::State::Present);
    EXPECT_EQ(fresh.candidates[2].state, CalendarCandidate::State::New);

    // The stored entry has no year, 0000, and only its kind, the month of its file and its first
    // line, yet it matches the 1950 birthday from the calendar.
    StoredEntry stored;
    stored.kind = EntryKind::Birthday;
    stored.fileMonth = 12;
    stored.firstLine = "B12130000 Ada";
    const CalendarImportPlan known = PlanCalendarImport(Calendar(birthday), {stored});
    ASSERT_EQ(known.candidates.size(), 1u);
    EXPECT_EQ(known.candidates[0].state, CalendarCandidate::State::Present);
    // CountCandidates tallies the candidates by state; here the one Present candidate counts once.
    EXPECT_EQ(CountCandidates(known.candidates).present, 1);
}

// Each refusal makes Ok() false instead of giving a plan with no candidates: empty text, a vCard,
// a calendar header followed by a NUL byte, a missing path, and a directory.
TEST(CalendarImport, RefusesWhatIsNoCalendar) {
    EXPECT_FALSE(PlanCalendarImport("", {}).Ok());
    EXPECT_FALSE(PlanCalendarImport("BEGIN:VCARD\r\nFN:Ada\r\nEND:VCARD\r\n", {}).Ok());
    // The explicit length 16 keeps the NUL after the 15 characters of BEGIN:VCALENDAR, which a
    // plain C-string constructor would cut off.
    EXPECT_FALSE(PlanCalendarImport(std::string("BEGIN:VCALENDAR\0", 16), {}).Ok());
    EXPECT_FALSE(PlanCalendarImportFile("/nonexistent/calendar.ics", {}).Ok());
    test::TempDir dir;
    EXPECT_FALSE(PlanCalendarImportFile(dir.Path(), {}).Ok()); // a folder
}

// The demo almanac, written as a calendar and read into an empty folder, shows the same text on
// every day of a common and a leap year; a second import adds nothing.
TEST(CliImportIcal, TheDemoAlmanacSurvivesARoundTripThroughItsCalendar) {
    test::TempDir work;
    const test::CliRun exported =
        test::RunCli({"export-ical", work.File("demo.ics"), "--dir", kDemo});
    // The exported file stays in its own folder, so the import target holds only what the import
    // writes.
    ASSERT_EQ(exported.status, 0) << exported.err;

    test::TempDir copy;
    copy.WriteEmptyAlmanac();
    const test::CliRun first =
        test::RunCli({"import-ical", work.File("demo.ics"), "--dir", copy.Path()});
    ASSERT_EQ(first.status, 0) << first.err;
    // The count of already present entries is left open, but no exported entry may be skipped as
    // unholdable, so everything the export writes can be read back exactly.
    EXPECT_NE(first.out.find(" skipped as already present, 0 skipped as the almanac cannot hold "
                             "them exactly."),
              std::string::npos)
        << first.out;
    // Temp.fil is the scratch file name; its absence shows the import left no scratch file behind.
    EXPECT_FALSE(copy.Exists("Temp.fil"));

    int compared = 0;
    // 2027 is a common year and 2028 a leap year, so together they cover every month and day
    // including 29 February; for each day the show output of the copy must equal that of the demo.
    for (int year : {2027, 2028}) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= CalendarDate::DaysInMonth(year, month); ++day) {
                const std::string date = CalendarDate{year, month, day}.Iso();
                const test::CliRun original = test::RunCli({"show", date, "--dir", kDemo});
                const test::CliRun imported = test::RunCli({"show", date, "--dir", copy.Path()});
                ASSERT_EQ(original.status, 0) << date << original.err;
                ASSERT_EQ(imported.out, original.out) << date;
                ++compared;
            }
        }
    }
    // Guards the loop bounds: 365 + 366 = 731 days must have been compared.
    EXPECT_EQ(compared, 365 + 366);

    // A second import of the same file must add nothing and leave every file exactly as the first
    // import left it.
    const auto afterFirst = Snapshot(copy);
    const test::CliRun second =
        test::RunCli({"import-ical", work.File("demo.ics"), "--dir", copy.Path()});
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.out.find("0 entries added, "), 0u) << second.out;
    EXPECT_EQ(Snapshot(copy), afterFirst);
}

// The Dentist event has a timed DTSTART, so it is skipped. The dry run prints the skip lines
// first, then the entries it would add, then the summary, and the snapshot shows it wrote nothing.
TEST(CliImportIcal, DryRunListsAndSkipsWithReasonsAndWritesNothing) {
    test::TempDir dir;
    dir.WriteEmptyAlmanac();
    dir.Write("calendar.ics",
              Calendar(Event("SUMMARY:Ada\r\nCATEGORIES:Birthday\r\nDTSTART;VALUE=DATE:19501213\r\n"
                             "RRULE:FREQ=YEARLY\r\n") +
                       Event("SUMMARY:Dentist\r\nDTSTART:20270310T090000Z\r\n")));
    const auto before = Snapshot(dir);
    const test::CliRun run =
        test::RunCli({"import-ical", "--dry-run", dir.File("calendar.ics"), "--dir", dir.Path()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Skipped Dentist: it has a time of day\n"
                       "Would add 1 entry:\n"
                       "  birthday 12/13/1950  Ada\n"
                       "Nothing was written: 1 entry to add, 0 skipped as already present, 1 "
                       "skipped as the almanac cannot hold them exactly.\n");
    EXPECT_EQ(Snapshot(dir), before);

    const test::CliRun real =
        test::RunCli({"import-ical", dir.File("calendar.ics"), "--dir", dir.Path()});
    EXPECT_EQ(real.status, 0) << real.err;
    // The real run files the December birthday into december.qrv as one CRLF line, and the skipped
    // event leaves no trace.
    EXPECT_EQ(dir.Read("december.qrv"), test::CrLfLines({"B12131950 Ada"}));
}

// notes.txt is part of the snapshot, so a refused import must leave the offending file itself
// untouched as well.
TEST(CliImportIcal, ABadFileOrUsageChangesNothing) {
    test::TempDir dir;
    dir.WriteEmptyAlmanac();
    dir.Write("notes.txt", "just some text\n");
    const auto before = Snapshot(dir);
    const test::CliRun notCalendar =
        test::RunCli({"import-ical", dir.File("notes.txt"), "--dir", dir.Path()});
    EXPECT_EQ(notCalendar.status, 2);
    EXPECT_TRUE(notCalendar.err.starts_with("quorvane-cli import-ical: ")) << notCalendar.err;
    EXPECT_NE(notCalendar.err.find("not an iCalendar file"), std::string::npos) << notCalendar.err;
    EXPECT_NE(notCalendar.err.find("Nothing was imported."), std::string::npos);
    // For the usage errors only the status is checked: no file, two files, and an added --merge.
    EXPECT_EQ(test::RunCli({"import-ical", "--dir", dir.Path()}).status, 2);
    EXPECT_EQ(test::RunCli({"import-ical", "a.ics", "b.ics", "--dir", dir.Path()}).status, 2);
    EXPECT_EQ(test::RunCli({"import-ical", "a.ics", "--merge", "--dir", dir.Path()}).status, 2);
    EXPECT_EQ(Snapshot(dir), before);
}

// The built tool, which opens libical only for the calendar commands, imports what it exported.
TEST(CliImportIcal, TheBuiltToolImportsWhatItExported) {
    test::TempDir dir;
    dir.WriteEmptyAlmanac();
    const std::string tool = QUORVANE_CLI_BINARY;
    const std::string run = tool + " export-ical " + dir.File("demo.ics") + " --dir " + kDemo +
                            " 2>/dev/null && " + tool + " import-ical " + dir.File("demo.ics") +
                            " --dir " + dir.Path() + " > " + dir.File("out.txt") + " && " + tool +
                            " show 2028-02-14 --dir " + dir.Path() + " > " +
                            dir.File("imported.txt") + " && " + tool + " show 2028-02-14 --dir " +
                            kDemo + " > " + dir.File("original.txt");
    ASSERT_EQ(std::system(run.c_str()), 0);
    EXPECT_NE(dir.Read("out.txt").find(" entries added, 0 skipped as already present, 0 skipped"),
              std::string::npos)
        << dir.Read("out.txt");
    // The date carries a known demo entry, so the final comparison cannot pass with both outputs
    // empty.
    EXPECT_NE(dir.Read("imported.txt").find("Book the table"), std::string::npos);
    EXPECT_EQ(dir.Read("imported.txt"), dir.Read("original.txt"));
}
