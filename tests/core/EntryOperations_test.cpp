/*
 * Exercises the edit, delete and send-to-file actions of EntryOperations against real month and
 * reminder files in a temporary directory. The editor dialog, date bar, save chooser, prompter,
 * clock and view are replaced by test doubles. The fixture writes the data files, and Start builds
 * a CQuorvaneDoc, wires the ports and shows a day. Each test then sets the selected text, scripts
 * the editor and calls EditSelectedEntry, DeleteSelectedEntry or SendToFile, and checks the
 * returned EntryChange, the bytes left on disk, the prompter's messages and what the view
 * recorded. Failures are injected by swapping single write, fsync or rename calls in a FileOps
 * table that Start hands to the ports by pointer. Free tests call ComposeEditedEntry, FindText and
 * RemoveEntry directly.
 */
#include "dayview/DayDisplay.h"
#include "dayview/DayTextComposer.h"
#include "editor/EntryEditorForm.h"
#include "editor/EntryOperations.h"
#include "ports/DateBarPort.h"
#include "ports/EntryEditorPort.h"
#include "ports/SaveFileChooser.h"
#include "store/CQuorvaneDoc.h"
#include "store/DataFileAccess.h"
#include "store/LineReader.h"
#include "store/LineWriter.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestDoubles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <deque>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <unistd.h>

using namespace qv;

namespace {

using Box = EntryEditorForm::Box;
using Outcome = EntryChange::Outcome;
using EditorScript = std::function<bool(EntryEditorForm&)>;

// Plays the user in the editor: opens the form as the dialog does, keeps the inputs it was
// given, then acts; true stands for OK or Delete, false for Cancel.
class ScriptedEditor final : public EntryEditorPort {
public:
    // Records the fields before Open runs, so tests see the prefill as the operation built it and
    // not what the script later types. With no script, Run answers false, which reads as Cancel.
    bool Run(EntryEditorForm& form) override {
        opened.push_back(form.fields);
        form.Open();
        return script ? script(form) : false;
    }
    // Left empty in tests that only check the prefill, so those calls end as Outcome::Cancelled
    // and write nothing.
    EditorScript script;
    // One element per Run call. Tests clear it between cases when they count editor openings.
    std::vector<EntryEditorFields> opened;
};

// An empty list afterwards means the date bar was not moved. This is what happens when an edited
// entry lands on a date other than the displayed one.
class RecordingDateBar final : public DateBarPort {
public:
    void ShowDate(const CalendarDate& date) override { shown.push_back(date); }
    std::vector<CalendarDate> shown;
};

// Returns the preset answer unchanged; std::nullopt plays a cancelled save dialog.
class ScriptedChooser final : public SaveFileChooser {
public:
    std::optional<std::string> ChooseSaveFile() override { return answer; }
    std::optional<std::string> answer;
};

// Types into boxes, then presses OK with the text box's lines.
EditorScript TypeAndOk(std::vector<std::string> lines,
                       std::vector<std::pair<Box, std::string>> boxes = {}) {
    // Captures lines and boxes by value, so the script outlives the call that built it. Every box
    // edit is expected to be accepted, and the close flag of the OK result becomes the script's
    // answer, so an OK the form refuses reads as Cancel.
    return [=](EntryEditorForm& form) {
        for (const auto& [box, text] : boxes)
            EXPECT_TRUE(form.EditBox(box, text));
        form.EditText();
        return form.PressOk(lines).close;
    };
}

// Flattens every field into one string, so a single EXPECT_EQ compares the whole prefill and a
// mismatch prints all of it. The order is: kind as its integer, text, replaced first line,
// birthday M/D/Y, event M/D/Y, event only-on flag:weekday, start M/D, display-until flag:M/D,
// reminder only-on flag:weekday, and any-month flag:from-to. Bools print as 0 or 1.
std::string Describe(const EntryEditorFields& f) {
    std::ostringstream out;
    out << "kind " << static_cast<int>(f.kind) << " text [" << f.entryText << "] replaced ["
        << f.replacedFirstLine << "] birthday " << f.birthdayMonth << '/' << f.birthdayDay << '/'
        << f.birthdayYear << " event " << f.eventMonth << '/' << f.eventDay << '/' << f.eventYear
        << " only-on " << f.eventOnlyOn << ':' << f.eventWeekday << " start " << f.startMonth << '/'
        << f.startDay << " until " << f.displayUntil << ':' << f.untilMonth << '/' << f.untilDay
        << " reminder-only-on " << f.reminderOnlyOn << ':' << f.reminderWeekday << " any-month "
        << f.anyMonth << ':' << f.fromDay << '-' << f.toDay;
    return out.str();
}

// Starts from the real operations and replaces exactly one: 0 replaces write, 1 replaces fsync,
// and any other value replaces rename. The replacement sets errno to the given error and returns
// -1 on every call, not just the first.
FileOps FailingOps(int which, int error) {
    FileOps ops = SystemFileOps();
    if (which == 0)
        ops.write = [error](int, const void*, std::size_t) -> ssize_t {
            errno = error;
            return -1;
        };
    else if (which == 1)
        ops.fsync = [error](int) {
            errno = error;
            return -1;
        };
    else
        ops.rename = [error](const char*, const char*) {
            errno = error;
            return -1;
        };
    return ops;
}

// As the tests build and read such lines, the first nine characters are the head (kind letter,
// two-digit month and day, and a four-character field). The tenth character is a space on a first
// line and C on a continuation line. The 1 September entries are two dated birthdays (one
// continued), an event with a year, one without, and a weekday-limited event with a continuation.
// The 15 August and 15 September lines lie outside the shown day.
const std::string kSeptember = test::CrLfLines({
    "B08151940 Uncle Bob",
    "B09011950 Grandmother",
    "B09011950Cand her sister",
    "B09012001 Tim",
    "S09011990 Snow in town",
    "S0901     No year",
    "S0901    2Picnic",
    "S0901    CBring bread",
    "S09151999 Later event",
});
// The first reminder has a continuation line. R00010031 reads back as an any-month reminder from
// day 1 to day 31, and the last one is limited to a weekday (see the prefill test).
const std::string kReminders = test::CrLfLines({
    "R08200915 Pay the",
    "R08200915Ctax",
    "R00010031 Every day",
    "R0901    2Mondays",
});

// gtest builds a new fixture for each test, so every test starts from the two files as written
// here. Start may be called several times in one test to rebuild the document and operations
// against the current files and ports. view, prompter and editor persist across those calls, so
// tests clear what they count.
class EntryOperationsTest : public ::testing::Test {
protected:
    EntryOperationsTest() {
        dir.Write("september.qrv", kSeptember);
        dir.Write("remind.qrv", kReminders);
    }

    // Loads the day (1 September 2025 is a Monday) with everything wired to the doubles.
    void Start(CalendarDate date = {2025, 9, 1}) {
        // The document and operations are rebuilt together, because EntryOperations is constructed
        // on *doc.
        doc = std::make_unique<CQuorvaneDoc>(prompter, clock);
        doc->SetDirectory(DataDirectory(dir.Path()));
        doc->AttachView(&view);
        EntryOperations::Ports ports;
        ports.editor = &editor;
        ports.dateBar = &bar;
        ports.saveChooser = &chooser;
        // Reads confirm when the delete is asked for, not when Start runs, so tests may change
        // confirm after Start.
        ports.confirmDelete = [this] { return confirm; };
        // The ports receive a pointer into faults, so changing faults->rename after Start takes
        // effect on the next file operation. Without faults, fileOps keeps the Ports default.
        if (faults)
            ports.fileOps = &*faults;
        ops = std::make_unique<EntryOperations>(*doc, ports);
        // A failing ASSERT here returns from Start only, not from the calling test.
        ASSERT_TRUE(ShowDay(*doc, date));
        // Baseline for Reloaded: any later Show on the view raises showCount above it.
        shows = view.showCount;
    }

    bool Reloaded() const { return view.showCount > shows; }

    test::TempDir dir;
    test::ScriptedPrompter prompter;
    test::FixedClock clock{{2025, 9, 1}};
    test::RecordingView view;
    // Kept as a member so case loops can reassign it before each call; an empty string means
    // nothing is selected.
    std::string selection; // the text the user selected in the view
    ScriptedEditor editor;
    RecordingDateBar bar;
    ScriptedChooser chooser;
    // Plays the setting that decides whether a delete asks first.
    bool confirm = true;
    std::optional<FileOps> faults;
    std::unique_ptr<CQuorvaneDoc> doc;
    std::unique_ptr<EntryOperations> ops;
    int shows = 0;
};

// --- Editing -------------------------------------------------------------------------------

TEST_F(EntryOperationsTest, PrefillsTheEditorFromEachList) {
    struct Case {
        const char* selection;
        const char* fields;
    };
    // The empty and blank selections open a new entry on the displayed date 2025-09-01 with kind
    // 0. Among the others: "No year" comes from S0901 followed by spaces and gets year 0.
    // "\tPicnic" stores weekday digit 2 and prefills only-on 1:2 with start 0/0. "Pay the" splits
    // R08200915 into start 8/20 and until 9/15. "Mondays" stores digit 2 but prefills weekday 1,
    // so reminder weekdays are written one higher (compare the Sundays case below). The text field
    // joins the entry's lines with \n, and replaced keeps the stored first line.
    const Case cases[] = {
        {"", "kind 0 text [] replaced [] birthday 9/1/2025 event 9/1/2025 only-on 0:-1 start 9/1 "
             "until 0:9/1 reminder-only-on 0:-1 any-month 0:0-0"},
        {" \t", "kind 0 text [] replaced [] birthday 9/1/2025 event 9/1/2025 only-on 0:-1 start "
                "9/1 until 0:9/1 reminder-only-on 0:-1 any-month 0:0-0"},
        {"In 1950:\t[75]  Grandmother\r\n\t\tand her sister",
         "kind 0 text [Grandmother\nand her sister] replaced [B09011950 Grandmother] birthday "
         "9/1/1950 event 9/1/1950 only-on 0:-1 start 9/1 until 0:9/1 reminder-only-on 0:-1 "
         "any-month 0:0-0"},
        {"In 1990:\tSnow in town",
         "kind 1 text [Snow in town] replaced [S09011990 Snow in town] birthday 9/1/1990 event "
         "9/1/1990 only-on 0:-1 start 9/1 until 0:9/1 reminder-only-on 0:-1 any-month 0:0-0"},
        {"No year", "kind 1 text [No year] replaced [S0901     No year] birthday 9/1/0 event "
                    "9/1/0 only-on 0:-1 start 9/1 until 0:9/1 reminder-only-on 0:-1 any-month "
                    "0:0-0"},
        {"\tPicnic", "kind 1 text [Picnic\nBring bread] replaced [S0901    2Picnic] birthday "
                     "9/1/2025 event 9/1/2025 only-on 1:2 start 0/0 until 0:0/0 reminder-only-on "
                     "0:-1 any-month 0:0-0"},
        {"Pay the", "kind 2 text [Pay the\ntax] replaced [R08200915 Pay the] birthday 0/0/0 event "
                    "0/0/0 only-on 0:-1 start 8/20 until 1:9/15 reminder-only-on 0:-1 any-month "
                    "0:0-0"},
        {"Every day", "kind 2 text [Every day] replaced [R00010031 Every day] birthday 0/0/0 "
                      "event 0/0/0 only-on 0:-1 start 0/1 until 0:9/1 reminder-only-on 0:-1 "
                      "any-month 1:1-31"},
        {"Mondays", "kind 2 text [Mondays] replaced [R0901    2Mondays] birthday 0/0/0 event "
                    "0/0/0 only-on 0:-1 start 9/1 until 0:9/1 reminder-only-on 1:1 any-month "
                    "0:0-0"},
    };
    Start();
    // Each run is cancelled because editor.script is empty. The checks after the loop confirm that
    // no file changed and the day was not reloaded.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection);
        selection = c.selection;
        editor.opened.clear();
        EXPECT_EQ(ops->EditSelectedEntry(selection).outcome, Outcome::Cancelled);
        ASSERT_EQ(editor.opened.size(), 1u);
        EXPECT_EQ(Describe(editor.opened[0]), c.fields);
    }
    EXPECT_FALSE(Reloaded());
    EXPECT_EQ(dir.Read("september.qrv"), kSeptember);
    EXPECT_EQ(dir.Read("remind.qrv"), kReminders);
}

TEST_F(EntryOperationsTest, RefusesASelectionThatIsNoFirstLine) {
    Start();
    // The three selections are a continuation line, text that no entry line yields, and a prefix
    // of a first line. Only a whole first line names an entry, so each is refused before the
    // editor opens.
    for (const char* refused : {"\t\tand her sister", "Happy Birthday To...", "Grandmoth"}) {
        EXPECT_EQ(ops->EditSelectedEntry(refused).outcome, Outcome::Refused);
    }
    EXPECT_TRUE(editor.opened.empty());
    ASSERT_EQ(prompter.messages.size(), 3u);
    // Every refusal shows kSelectWholeLineText with the Stop icon, so checking the first of the
    // three is enough.
    EXPECT_EQ(prompter.messages[0], EntryOperations::kSelectWholeLineText);
    EXPECT_EQ(prompter.messageIcons[0], MessageIcon::Stop);
    EXPECT_FALSE(Reloaded());
}

TEST_F(EntryOperationsTest, AnEditInPlaceReplacesTheLinesAndSelectsTheNewText) {
    Start();
    selection = "In 1950:\t[75]  Grandmother";
    // The view scrolls back to this first visible line after the reload, as scrolledBy shows
    // below.
    view.firstVisibleLine = 4;
    editor.script = TypeAndOk({"Grandmother Ann", "and her sister"});
    const EntryChange change = ops->EditSelectedEntry(selection);
    EXPECT_EQ(change.outcome, Outcome::Done);
    EXPECT_EQ(change.path, dir.File("september.qrv"));
    EXPECT_FALSE(change.Failed());

    // Only the edited first line changes. The continuation keeps its place and head, because the
    // date and kind were unchanged.
    EXPECT_EQ(dir.Read("september.qrv"), test::CrLfLines({
                                             "B08151940 Uncle Bob",
                                             "B09011950 Grandmother Ann",
                                             "B09011950Cand her sister",
                                             "B09012001 Tim",
                                             "S09011990 Snow in town",
                                             "S0901     No year",
                                             "S0901    2Picnic",
                                             "S0901    CBring bread",
                                             "S09151999 Later event",
                                         }));
    EXPECT_TRUE(Reloaded());
    ASSERT_EQ(bar.shown.size(), 1u);
    EXPECT_EQ(bar.shown[0], (CalendarDate{2025, 9, 1}));
    EXPECT_EQ(view.scrolledBy, std::vector<int>{4});
    ASSERT_EQ(view.searches.size(), 1u);
    // The search text is the FindText form of the new lines, with continuation lines joined by
    // CRLF and two tabs as the day text shows them. The selection then equals it because the
    // search found it in the reloaded text.
    EXPECT_EQ(view.searches[0], "Grandmother Ann\r\n\t\tand her sister");
    EXPECT_EQ(view.selection, view.searches[0]); // found in the new day text
    // Temp.fil is the scratch file used while a month file is rewritten; after a save it must be
    // gone.
    EXPECT_FALSE(dir.Exists("Temp.fil"));
}

TEST_F(EntryOperationsTest, AnEditIntoAnotherMonthOrKindMovesTheEntry) {
    Start();
    selection = "In 1950:\t[75]  Grandmother";
    // october.qrv does not exist yet, so saving asks whether to create it, and this true answer
    // allows it.
    prompter.answers = {true}; // create october.qrv
    editor.script = TypeAndOk({"Grandmother", "and her sister"}, {{Box::BirthdayMonth, "10"}});
    EXPECT_EQ(ops->EditSelectedEntry(selection).outcome, Outcome::Done);
    // The moved entry keeps its year 1950 and its continuation line, now with the 1001 head.
    EXPECT_EQ(dir.Read("october.qrv"),
              test::CrLfLines({"B10011950 Grandmother", "B10011950Cand her sister"}));
    // The old entry left its file, continuation line and all; nothing else changed.
    std::string september = kSeptember;
    // The expected September file is kSeptember minus both lines of the moved entry, the
    // continuation included.
    september.erase(september.find("B09011950 Grandmother"),
                    std::string("B09011950 Grandmother\r\nB09011950Cand her sister\r\n").size());
    EXPECT_EQ(dir.Read("september.qrv"), september);
    EXPECT_TRUE(bar.shown.empty()); // another date: the displayed day is reloaded as it was
    EXPECT_TRUE(view.searches.empty());
    EXPECT_TRUE(Reloaded());
    // The shown day stays 1 September even though the entry now belongs to 1 October.
    EXPECT_EQ(doc->CurrentDate(), (CalendarDate{2025, 9, 1}));

    // A reminder turned into a birthday leaves the reminder file.
    Start();
    selection = "Mondays";
    // Changing the kind to Birthday on 9/1/2025 makes the reminder leave remind.qrv and appear as
    // a birthday line in september.qrv.
    editor.script = [](EntryEditorForm& form) {
        form.ChooseKind(EntryKind::Birthday);
        form.EditBox(Box::BirthdayMonth, "9");
        form.EditBox(Box::BirthdayDay, "1");
        form.EditBox(Box::BirthdayYear, "2025");
        return form.PressOk({"Mondays"}).close;
    };
    EXPECT_EQ(ops->EditSelectedEntry(selection).outcome, Outcome::Done);
    EXPECT_EQ(dir.Read("remind.qrv"), test::CrLfLines({
                                          "R08200915 Pay the",
                                          "R08200915Ctax",
                                          "R00010031 Every day",
                                      }));
    EXPECT_NE(dir.Read("september.qrv").find("B09012025 Mondays\r\n"), std::string::npos);
    EXPECT_TRUE(prompter.messages.empty());

    // Declining to create the month file writes nothing, keeps the old entry and leaves no
    // scratch file; the editor stays open until cancelled.
    Start();
    // Moving Tim to month 11 needs november.qrv, and the false answer declines creating it.
    selection = "In 2001:\t[24]  Tim";
    prompter.answers = {false};
    bool stayedOpen = false;
    editor.script = [&](EntryEditorForm& form) {
        form.EditBox(Box::BirthdayMonth, "11");
        // An OK whose save is declined leaves the form open. The script then returns false to play
        // Cancel.
        stayedOpen = !form.PressOk({"Tim"}).close;
        return false; // then Cancel
    };
    const EntryChange declined = ops->EditSelectedEntry(selection);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(declined.outcome, Outcome::Declined);
    // Declined counts as Failed, so callers that report failures through the date bar treat it as
    // one.
    EXPECT_TRUE(declined.Failed()); // the date bar still reports it
    EXPECT_FALSE(dir.Exists("november.qrv"));
    EXPECT_NE(dir.Read("september.qrv").find("B09012001 Tim\r\n"), std::string::npos);
    EXPECT_FALSE(dir.Exists("Temp.fil"));
}

TEST_F(EntryOperationsTest, AMoveWhoseOldCopyCannotBeRemovedSaysBothRemain) {
    Start();
    selection = "In 1950:\t[75]  Grandmother";
    // october.qrv exists beforehand, so no creation question is asked and prompter.answers can
    // stay empty.
    dir.Write("october.qrv", "");
    // The old entry vanished from its file meanwhile: nothing to remove, nothing to say.
    dir.Write("september.qrv", test::CrLfLines({"B09012001 Tim"}));
    editor.script = TypeAndOk({"Grandmother"}, {{Box::BirthdayMonth, "10"}});
    EXPECT_EQ(ops->EditSelectedEntry(selection).outcome, Outcome::Done);
    EXPECT_TRUE(prompter.messages.empty());

    // The old file cannot be replaced (the second rename fails): both copies stay, and the
    // user is told so.
    dir.Write("september.qrv", kSeptember);
    dir.Write("october.qrv", "");
    faults = SystemFileOps();
    // renames lives in the copied lambda and counts from zero for this Start. As the expected
    // files show, the first rename stores the new entry in october.qrv and the second, which fails
    // with EACCES, would have replaced september.qrv.
    faults->rename = [renames = 0](const char* from, const char* to) mutable {
        if (++renames == 2) {
            errno = EACCES;
            return -1;
        }
        return ::rename(from, to);
    };
    // Start runs after faults is set, so these ports point at the replaced rename.
    Start();
    EXPECT_EQ(ops->EditSelectedEntry(selection).outcome, Outcome::Done);
    EXPECT_EQ(dir.Read("october.qrv"), test::CrLfLines({"B10011950 Grandmother"}));
    EXPECT_EQ(dir.Read("september.qrv"), kSeptember);
    ASSERT_EQ(prompter.messages.size(), 1u);
    // The message names the old file and the error text for EACCES, and says that both copies
    // remain.
    EXPECT_EQ(prompter.messages[0], "The entry was saved, but the old one could not be removed "
                                    "from " +
                                        dir.File("september.qrv") +
                                        ": permission denied. Both copies remain.");
    EXPECT_FALSE(dir.Exists("Temp.fil"));
}

TEST_F(EntryOperationsTest, AnEditedReminderMovesToTheTop) {
    Start();
    selection = "Mondays";
    editor.script = TypeAndOk({"Mondays at nine"});
    EXPECT_EQ(ops->EditSelectedEntry(selection).outcome, Outcome::Done);
    // The edited reminder is rewritten as the first line of remind.qrv, and the other reminders
    // follow in their old order.
    EXPECT_EQ(dir.Read("remind.qrv"), test::CrLfLines({
                                          "R0901    2Mondays at nine",
                                          "R08200915 Pay the",
                                          "R08200915Ctax",
                                          "R00010031 Every day",
                                      }));
    // A one-line entry searches for its single line with no tab joins.
    EXPECT_EQ(view.searches, std::vector<std::string>{"Mondays at nine"});

    // An any-month reminder comes back with its from and to days and stays one.
    selection = "Every day";
    editor.script = TypeAndOk({"Every single day"});
    EXPECT_EQ(ops->EditSelectedEntry(selection).outcome, Outcome::Done);
    // The any-month reminder keeps its R00010031 head, so the from day 1 and to day 31 survive the
    // edit. It also moves to the top.
    EXPECT_EQ(dir.Read("remind.qrv"), test::CrLfLines({
                                          "R00010031 Every single day",
                                          "R0901    2Mondays at nine",
                                          "R08200915 Pay the",
                                          "R08200915Ctax",
                                      }));
}

TEST_F(EntryOperationsTest, ImpossibleDaysAreRefusedAndTwentyNinthOfFebruaryIsKept) {
    // The empty february.qrv lets the save proceed without a creation question.
    dir.Write("february.qrv", "");
    Start({2025, 2, 10});
    std::optional<Box> refusedAt;
    // selection is empty, so this edits a new entry prefilled with 2025-02-10. Day 30 in 1980 is
    // refused with focus on the day box. Day 29 is then accepted, because 1980 has a 29 February.
    editor.script = [&](EntryEditorForm& form) {
        form.EditBox(Box::BirthdayDay, "30");
        form.EditBox(Box::BirthdayYear, "1980");
        refusedAt = form.PressOk({"Leap baby"}).focus;
        form.EditBox(Box::BirthdayDay, "29");
        return form.PressOk({"Leap baby"}).close;
    };
    EXPECT_EQ(ops->EditSelectedEntry(selection).outcome, Outcome::Done);
    EXPECT_EQ(refusedAt, Box::BirthdayDay);
    // The refused OK reports one message naming the month, the year and its day count.
    EXPECT_EQ(prompter.messages, std::vector<std::string>{"February 1980 has only 29 days."});
    // Stored on 29 February although 2025 has no such day, in the February file.
    EXPECT_EQ(dir.Read("february.qrv"), test::CrLfLines({"B02291980 Leap baby"}));
    EXPECT_FALSE(dir.Exists("march.qrv"));
    EXPECT_TRUE(bar.shown.empty()); // not the displayed day
}

TEST(EditedEntry, HeadsAreBuiltFromTheNumbers) {
    struct Case {
        const char* name;
        std::function<void(EntryEditorFields&)> set;
        int year;
        const char* firstLine;
        int month, day, insertionYear;
    };
    // Each builder returns a setter that fills just the fields its kind uses; everything else
    // keeps the EntryEditorFields defaults.
    const auto birthday = [](int month, int day, int year) {
        return [=](EntryEditorFields& f) {
            f.kind = EntryKind::Birthday, f.birthdayMonth = month, f.birthdayDay = day,
            f.birthdayYear = year;
        };
    };
    const auto event = [](int year, bool onlyOn, int weekday) {
        return [=](EntryEditorFields& f) {
            f.kind = EntryKind::SpecialEvent, f.eventMonth = 9, f.eventDay = 1, f.eventYear = year;
            f.eventOnlyOn = onlyOn, f.eventWeekday = weekday;
        };
    };
    const auto reminder = [](bool until, bool any, bool onlyOn, int weekday) {
        return [=](EntryEditorFields& f) {
            f.kind = EntryKind::Reminder, f.startMonth = 10, f.startDay = 10,
            f.displayUntil = until;
            f.untilMonth = 11, f.untilDay = 15, f.anyMonth = any, f.fromDay = 1, f.toDay = 31;
            f.reminderOnlyOn = onlyOn, f.reminderWeekday = weekday;
        };
    };
    // Each case gives the displayed year and the expected first line, entry month, day and
    // insertion year. Traced cases: birthday year 69 is written as four spaces and 62 as 0062. An
    // event with no year writes 0000 with year 0, while a weekday-limited event writes four spaces
    // and the weekday digit 3 with year 69. A reminder uses start 10/10, adds 1115 for until, and
    // becomes 0001 0031 when any-month. Sunday (weekday 0) is written as 1, and only-on with no
    // day as 0.
    const Case cases[] = {
        {"birthday", birthday(9, 1, 1950), 2025, "B09011950 x", 9, 1, 1950},
        {"year 69 is four spaces", birthday(9, 1, 69), 2025, "B0901     x", 9, 1, 69},
        {"year 1969", birthday(9, 1, 1969), 2025, "B09011969 x", 9, 1, 1969},
        {"short year", birthday(9, 1, 62), 2025, "B09010062 x", 9, 1, 62},
        {"29 February, other year", birthday(2, 29, 1980), 2025, "B02291980 x", 2, 29, 1980},
        {"29 February, leap year", birthday(2, 29, 1980), 2024, "B02291980 x", 2, 29, 1980},
        {"event without year", event(0, false, -1), 2025, "S09010000 x", 9, 1, 0},
        {"event only on Tuesday", event(1990, true, 3), 2025, "S0901    3x", 9, 1, 69},
        {"event only on, no day", event(1990, true, -1), 2025, "S0901     x", 9, 1, 69},
        {"reminder", reminder(false, false, false, -1), 2025, "R1010     x", 0, 10, 0},
        {"reminder until", reminder(true, false, false, -1), 2025, "R10101115 x", 0, 10, 0},
        {"reminder any month", reminder(true, true, false, -1), 2025, "R00010031 x", 0, 0, 0},
        {"reminder on Sundays", reminder(false, false, true, 0), 2025, "R1010    1x", 0, 10, 0},
        {"reminder only on, no day", reminder(false, false, true, -1), 2025, "R1010    0x", 0, 10,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntryEditorFields fields;
        c.set(fields);
        // The second text line must come back as a continuation, which is the first line's
        // nine-character head plus C.
        const auto edited = EntryOperations::ComposeEditedEntry(fields, {"x", "y"}, c.year);
        ASSERT_EQ(edited.entry.lines.size(), 2u);
        EXPECT_EQ(edited.entry.kind, fields.kind);
        EXPECT_EQ(edited.entry.lines[0], c.firstLine);
        EXPECT_EQ(edited.entry.lines[1], std::string(c.firstLine, 9) + "Cy");
        EXPECT_EQ(edited.entry.month, c.month);
        EXPECT_EQ(edited.entry.day, c.day);
        EXPECT_EQ(edited.entry.year, c.insertionYear);
        // The day view shows it on its date in the displayed year, when that year has it.
        EXPECT_EQ(edited.date.has_value(),
                  !fields.anyMonth && std::string(c.name) != "29 February, other year");
    }
}

TEST(EditedEntry, FindTextJoinsTheLinesAsTheDayTextShowsThem) {
    // Lines split on CRLF or LF and join with CRLF plus two tabs, without a trailing separator.
    // Collection stops at the first empty line, so "a\r\n\r\nb\r\n" gives "a" and a leading empty
    // line gives "".
    EXPECT_EQ(EntryOperations::FindText("a b\r\nc\r\n"), "a b\r\n\t\tc");
    EXPECT_EQ(EntryOperations::FindText("a\r\n\r\nb\r\n"), "a");
    EXPECT_EQ(EntryOperations::FindText("\r\nb\r\n"), "");
    EXPECT_EQ(EntryOperations::FindText("a\nb"), "a\r\n\t\tb");
}

TEST_F(EntryOperationsTest, TheEditorsDeleteRemovesTheEntryAndScrollsBack) {
    Start();
    selection = "In 1950:\t[75]  Grandmother";
    view.firstVisibleLine = 2;
    // The editor's Delete ignores the text box contents; the entry is named by the selection.
    editor.script = [](EntryEditorForm& form) { return form.PressDelete({"whatever"}).close; };
    // The editor's Delete asks as Delete Item does; No keeps the entry.
    prompter.answers = {false};
    EXPECT_EQ(ops->EditSelectedEntry(selection).outcome, Outcome::Cancelled);
    EXPECT_EQ(dir.Read("september.qrv"), kSeptember);
    // The question is asked with No as its default, and it names the kind, the first text line and
    // the MM/DD date.
    EXPECT_EQ(prompter.defaultNoQuestions,
              std::vector<std::string>{"Delete the birthday \"Grandmother\" of 09/01?"});
    prompter.answers = {true};
    // With Yes, the entry and its continuation leave the file.
    EXPECT_EQ(ops->EditSelectedEntry(selection).outcome, Outcome::Done);
    EXPECT_EQ(dir.Read("september.qrv"), test::CrLfLines({
                                             "B08151940 Uncle Bob",
                                             "B09012001 Tim",
                                             "S09011990 Snow in town",
                                             "S0901     No year",
                                             "S0901    2Picnic",
                                             "S0901    CBring bread",
                                             "S09151999 Later event",
                                         }));
    // After a delete, the view scrolls back to the old first visible line, but nothing is searched
    // or selected and the date bar is untouched.
    EXPECT_EQ(view.scrolledBy, std::vector<int>{2});
    EXPECT_TRUE(view.searches.empty());
    EXPECT_TRUE(bar.shown.empty());
    EXPECT_FALSE(dir.Exists("Temp.fil"));
}

TEST_F(EntryOperationsTest, AnEditOfALegacyEntryWritesOnlyThatEntryBackAsUtf8) {
    // The original platform's Windows-1252 lines next to UTF-8 ones.
    const std::string before = test::CrLfLines({
        "B08151940 Uncle \xC3\x9C"
        "bel",
        "B09011950 Ren\xE9"
        "e",
        "B09011950CCaf\xE9 owner",
        "B09012001 Price \x80"
        "5",
    });
    // The file mixes legacy single-byte lines with UTF-8 ones. The view shows all of them decoded,
    // so the selection below is UTF-8 text.
    dir.Write("september.qrv", before);
    Start();
    // The view shows the decoded text, and that is what the user selects.
    editor.script = TypeAndOk({"Ren\xC3\xA9"
                               "e Dubois",
                               "Caf\xC3\xA9 owner"});
    EXPECT_EQ(ops->EditSelectedEntry("In 1950:\t[75]  Ren\xC3\xA9"
                                     "e")
                  .outcome,
              Outcome::Done);
    ASSERT_EQ(editor.opened.size(), 1u);
    // The editor receives decoded UTF-8 text.
    EXPECT_EQ(editor.opened[0].entryText, "Ren\xC3\xA9"
                                          "e\nCaf\xC3\xA9 owner");
    // replacedFirstLine keeps the raw stored bytes, so the rewrite can match the exact line in the
    // file.
    EXPECT_EQ(editor.opened[0].replacedFirstLine, "B09011950 Ren\xE9"
                                                  "e"); // the stored bytes
    // Only the edited entry is re-encoded as UTF-8. The untouched legacy line for 2001 is copied
    // byte for byte.
    EXPECT_EQ(dir.Read("september.qrv"), test::CrLfLines({
                                             "B08151940 Uncle \xC3\x9C"
                                             "bel",
                                             "B09011950 Ren\xC3\xA9"
                                             "e Dubois",
                                             "B09011950CCaf\xC3\xA9 owner",
                                             "B09012001 Price \x80"
                                             "5",
                                         }));
    EXPECT_EQ(view.selection, "Ren\xC3\xA9"
                              "e Dubois\r\n\t\tCaf\xC3\xA9 owner");

    // The legacy line that was only copied is still found by its characters.
    confirm = false;
    EXPECT_EQ(ops->DeleteSelectedEntry("In 2001:\t[24]  Price \xE2\x82\xAC"
                                       "5")
                  .removedLines,
              std::vector<std::string>{"B09012001 Price \x80"
                                       "5"});
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(EntryOperationsTest, ApplyThenCancelOnlyReloads) {
    Start();
    editor.script = [](EntryEditorForm& form) {
        // Apply saves without closing the form. The later Cancel only closes it, so the outcome is
        // Done with a reload but no search or selection.
        form.Apply({"Apple"});
        return false;
    };
    EXPECT_EQ(ops->EditSelectedEntry(selection).outcome, Outcome::Done);
    EXPECT_NE(dir.Read("september.qrv").find("B09012025 Apple\r\n"), std::string::npos);
    EXPECT_TRUE(Reloaded());
    EXPECT_TRUE(view.searches.empty());
}

TEST_F(EntryOperationsTest, AFailedRewriteKeepsTheFileAndTheEditorOpen) {
    // Every rename fails with EACCES, so the rewritten scratch file can never replace
    // september.qrv.
    faults = FailingOps(2, EACCES); // the rename fails
    Start();
    selection = "In 1950:\t[75]  Grandmother";
    bool keptOpen = false;
    std::string keptText;
    editor.script = [&](EntryEditorForm& form) {
        form.EditText();
        keptOpen = !form.PressOk({"Changed"}).close;
        // CollectedText shows the text still held by the open form, with CRLF-ended lines.
        keptText = form.CollectedText();
        return false; // the user gives up
    };
    const EntryChange change = ops->EditSelectedEntry(selection);
    EXPECT_TRUE(keptOpen);
    // The failed OK keeps the typed text in the editor, so the user can retry without retyping.
    EXPECT_EQ(keptText, "Changed\r\n");
    EXPECT_EQ(change.outcome, Outcome::Failed);
    EXPECT_EQ(change.error, EACCES);
    EXPECT_EQ(dir.Read("september.qrv"), kSeptember);
    EXPECT_FALSE(dir.Exists("Temp.fil"));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0],
              "Unable to save " + dir.File("september.qrv") + ": permission denied.");
    EXPECT_FALSE(Reloaded());

    // Once the fault is gone, OK again stores what is still in the editor.
    editor.script = [&](EntryEditorForm& form) {
        form.EditText();
        EXPECT_FALSE(form.PressOk({"Changed"}).close);
        // Restoring the real rename in faults reaches the live operations through the port
        // pointer, so the next OK saves.
        faults->rename = SystemFileOps().rename;
        return form.PressOk({"Changed"}).close;
    };
    EXPECT_EQ(ops->EditSelectedEntry(selection).outcome, Outcome::Done);
    EXPECT_NE(dir.Read("september.qrv").find("B09011950 Changed\r\nB09012001 Tim"),
              std::string::npos);
}

// --- Deleting ------------------------------------------------------------------------------

TEST_F(EntryOperationsTest, DeleteRemovesTheEntryWithItsContinuationLines) {
    // The entry has two continuation lines, and both must leave together with the first line.
    dir.Write("september.qrv", test::CrLfLines({
                                   "B08151940 Uncle Bob",
                                   "B09011950 Grandmother",
                                   "B09011950Cand her sister",
                                   "B09011950Cand her cat",
                                   "B09012001 Tim",
                               }));
    Start();
    selection = "In 1950:\t[75]  Grandmother";
    view.firstVisibleLine = 3;
    prompter.answers = {true};
    const EntryChange change = ops->DeleteSelectedEntry(selection);
    EXPECT_EQ(change.outcome, Outcome::Done);
    EXPECT_EQ(prompter.questions,
              std::vector<std::string>{"Delete the birthday \"Grandmother\" of 09/01?"});
    EXPECT_EQ(prompter.defaultNoQuestions, prompter.questions); // No is the default
    EXPECT_EQ(dir.Read("september.qrv"), test::CrLfLines({"B08151940 Uncle Bob", "B09012001 Tim"}));
    // removedLines lists every removed line in file order, first line first.
    EXPECT_EQ(change.removedLines,
              (std::vector<std::string>{"B09011950 Grandmother", "B09011950Cand her sister",
                                        "B09011950Cand her cat"}));
    EXPECT_EQ(change.path, dir.File("september.qrv"));
    EXPECT_TRUE(Reloaded());
    // After the reload only Tim remains among the 1 September birthdays.
    EXPECT_EQ(doc->CurrentDay().birthdays.Count(), 1u);
    EXPECT_EQ(view.scrolledBy, std::vector<int>{3});
}

TEST_F(EntryOperationsTest, DeleteAsksWhenTheSettingSaysSo) {
    struct Case {
        bool confirm;
        std::deque<bool> answers;
        Outcome outcome;
        std::size_t questions;
    };
    // The cases are: asking with Yes, asking with No, and not asking at all. Only Done rewrites,
    // reloads and scrolls.
    const Case cases[] = {{true, {true}, Outcome::Done, 1},
                          {true, {false}, Outcome::Cancelled, 1},
                          {false, {}, Outcome::Done, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.confirm);
        // The file is rewritten each time because the Yes and no-question cases remove Snow in
        // town.
        dir.Write("september.qrv", kSeptember);
        prompter.questions.clear();
        prompter.answers = c.answers;
        confirm = c.confirm;
        Start();
        selection = "In 1990:\tSnow in town";
        // The view persists across Start calls, so earlier scrolls are cleared before counting.
        view.scrolledBy.clear();
        const bool done = c.outcome == Outcome::Done;
        EXPECT_EQ(ops->DeleteSelectedEntry(selection).outcome, c.outcome);
        EXPECT_EQ(prompter.questions.size(), c.questions);
        EXPECT_EQ(dir.Read("september.qrv").find("Snow in town") == std::string::npos, done);
        EXPECT_EQ(Reloaded(), done);
        EXPECT_EQ(view.scrolledBy.empty(), !done);
    }
}

TEST_F(EntryOperationsTest, DeleteRefusesWhatIsNotAFirstLine) {
    Start();
    prompter.answers = {true, true};
    // An empty selection, which opens a new entry in the editor, names nothing to delete and is
    // refused.
    for (const char* refused : {"\t\tand her sister", ""}) {
        EXPECT_EQ(ops->DeleteSelectedEntry(refused).outcome, Outcome::Refused);
    }
    // The question names the entry, so a selection that names none is refused unasked.
    EXPECT_TRUE(prompter.questions.empty());
    EXPECT_EQ(prompter.messages,
              std::vector<std::string>(2, EntryOperations::kSelectWholeLineText));
    EXPECT_EQ(dir.Read("september.qrv"), kSeptember);
    EXPECT_FALSE(Reloaded());
}

TEST_F(EntryOperationsTest, DeleteTakesRemindersAndWeekdayEventsFromTheirFiles) {
    confirm = false;
    Start();
    selection = "Pay the";
    // A reminder's change reports remind.qrv as its path.
    EXPECT_EQ(ops->DeleteSelectedEntry(selection).path, dir.File("remind.qrv"));
    selection = "\tPicnic";
    // The weekday-limited event and its continuation are removed from september.qrv, and the rest
    // of the file is kept.
    EXPECT_EQ(ops->DeleteSelectedEntry(selection).outcome, Outcome::Done);
    EXPECT_EQ(dir.Read("remind.qrv"),
              test::CrLfLines({"R00010031 Every day", "R0901    2Mondays"}));
    EXPECT_EQ(dir.Read("september.qrv"), test::CrLfLines({
                                             "B08151940 Uncle Bob",
                                             "B09011950 Grandmother",
                                             "B09011950Cand her sister",
                                             "B09012001 Tim",
                                             "S09011990 Snow in town",
                                             "S0901     No year",
                                             "S09151999 Later event",
                                         }));

    // A reminder file removed meanwhile is not created again when the user declines.
    ::unlink(dir.File("remind.qrv").c_str());
    prompter.answers = {false};
    selection = "Mondays";
    EXPECT_EQ(ops->DeleteSelectedEntry(selection).outcome, Outcome::Declined);
    EXPECT_FALSE(dir.Exists("remind.qrv"));
    EXPECT_FALSE(dir.Exists("Temp.fil"));
}

TEST_F(EntryOperationsTest, AFailingDeleteKeepsTheFile) {
    confirm = false;
    for (int which = 0; which < 3; ++which) {
        SCOPED_TRACE(which);
        // Each pass fails one operation: write with ENOSPC, then fsync and rename with EIO. faults
        // is replaced before each Start, so only that one call fails.
        faults = FailingOps(which, which == 0 ? ENOSPC : EIO);
        prompter.messages.clear();
        Start();
        selection = "In 1950:\t[75]  Grandmother";
        const EntryChange change = ops->DeleteSelectedEntry(selection);
        EXPECT_EQ(change.outcome, Outcome::Failed);
        EXPECT_EQ(change.error, which == 0 ? ENOSPC : EIO);
        EXPECT_EQ(dir.Read("september.qrv"), kSeptember);
        EXPECT_FALSE(dir.Exists("Temp.fil"));
        ASSERT_EQ(prompter.messages.size(), 1u);
        // ENOSPC has its own wording. Other errors use DescribeError followed by a full stop, and
        // every delete failure starts with "No changes made due to error.".
        EXPECT_EQ(prompter.messages[0],
                  "No changes made due to error.\nUnable to save " + dir.File("september.qrv") +
                      ": " + (which == 0 ? "the disk is full." : DescribeError(EIO) + "."));
        EXPECT_TRUE(change.removedLines.empty());
        EXPECT_FALSE(Reloaded());
    }
}

TEST_F(EntryOperationsTest, AnEntryGoneFromTheFileLeavesTheFileAlone) {
    confirm = false;
    Start();
    // The file changes after the day was shown, so the shown entry is no longer in it.
    dir.Write("september.qrv", test::CrLfLines({"B09012001 Tim"})); // changed behind our back
    const EntryChange change = ops->DeleteSelectedEntry("In 1950:\t[75]  Grandmother");
    EXPECT_EQ(change.outcome, Outcome::NotFound);
    EXPECT_EQ(dir.Read("september.qrv"), test::CrLfLines({"B09012001 Tim"}));
    EXPECT_TRUE(change.removedLines.empty());
    // Even a NotFound delete reloads, so the view catches up with the file.
    EXPECT_TRUE(Reloaded());
    EXPECT_FALSE(dir.Exists("Temp.fil"));
}

TEST(RemoveEntry, RemovesTheFirstOccurrenceOnly) {
    struct Case {
        const char* name;
        std::string input;
        const char* firstLine;
        std::string output;
    };
    // Traced cases: a continuation under a different head (year 1951) is not part of the entry and
    // stays. Only the first of two identical entries goes. Matching is exact, so lowercase a
    // survives. Removing B from "A, blank, B" leaves only A, because the empty line is not copied.
    // The output always ends each line with CRLF, whatever the input used.
    const Case cases[] = {
        {"continuation lines of another head stay",
         test::CrLfLines({"B09011950 A", "B09011950Cx", "B09011951Cy", "B09021950 B"}),
         "B09011950 A", test::CrLfLines({"B09011951Cy", "B09021950 B"})},
        {"first of two identical entries",
         test::CrLfLines(
             {"B09011950 Twin", "B09011950Cfirst", "B09011950 Twin", "B09011950Csecond"}),
         "B09011950 Twin", test::CrLfLines({"B09011950 Twin", "B09011950Csecond"})},
        {"last entry", test::CrLfLines({"S09011990 A", "B09011950 B", "B09011950Cb"}),
         "B09011950 B", test::CrLfLines({"S09011990 A"})},
        {"only entry", test::CrLfLines({"B09011950 A"}), "B09011950 A", ""},
        {"not there", test::CrLfLines({"B09011950 A"}), "B09011950 Z",
         test::CrLfLines({"B09011950 A"})},
        {"exact comparison", test::CrLfLines({"B09011950 a", "B09011950 A"}), "B09011950 A",
         test::CrLfLines({"B09011950 a"})},
        {"lines after an empty line are kept", "B09011950 A\r\n\r\nB09021950 B\r\n", "B09021950 B",
         test::CrLfLines({"B09011950 A"})},
        {"LF line ends", "B09011950 A\nB09021950 B\n", "B09011950 A",
         test::CrLfLines({"B09021950 B"})},
        {"no line end at the end", "B09011950 A\r\nB09021950 B", "B09011950 A",
         test::CrLfLines({"B09021950 B"})},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.Write("in.qrv", c.input);
        LineReader source;
        ASSERT_TRUE(source.Open(dir.File("in.qrv")));
        // Writes to a plain descriptor opened here, so RemoveEntry is tested apart from the
        // scratch-file and rename steps.
        const int fd = ::open(dir.File("out.qrv").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        {
            LineWriter out(fd);
            EXPECT_TRUE(RemoveEntry(source, out, c.firstLine));
            EXPECT_TRUE(out.Flush());
        }
        ::close(fd);
        EXPECT_EQ(dir.Read("out.qrv"), c.output);
    }
}

// --- Send to file --------------------------------------------------------------------------

TEST_F(EntryOperationsTest, SendToFileWritesTheExportTextWithCrLf) {
    Start();
    // The existing 5000-byte file must be replaced whole, so no leftover bytes may follow the
    // export text.
    dir.Write("day.txt", std::string(5000, 'x')); // replaced whole
    chooser.answer = dir.File("day.txt");
    EXPECT_TRUE(ops->SendToFile());
    std::string expected;
    // The expected bytes are the Export composition of the current day with each \n turned into
    // CRLF.
    for (const char c : ComposeDayText(doc->CurrentDay(), LineBreaks::Export))
        expected += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(dir.Read("day.txt"), expected);
    EXPECT_NE(expected.find("In 1950:\t[75]  Grandmother\r\n\t\tand her sister\r\n"),
              std::string::npos);

    // A day without entries gives two line breaks.
    dir.Write("october.qrv", "");
    dir.Write("remind.qrv", "");
    ASSERT_TRUE(ShowDay(*doc, {2025, 10, 2}));
    EXPECT_TRUE(ops->SendToFile());
    EXPECT_EQ(dir.Read("day.txt"), "\r\n\r\n");
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(EntryOperationsTest, SendToFileReportsWhatItCannotWrite) {
    Start();
    chooser.answer = std::nullopt; // cancelled
    // A cancelled chooser fails quietly, without a message.
    EXPECT_FALSE(ops->SendToFile());
    EXPECT_TRUE(prompter.messages.empty());

    chooser.answer = dir.File("no such folder/day.txt");
    EXPECT_FALSE(ops->SendToFile());
    ASSERT_EQ(prompter.messages.size(), 1u);
    // A missing folder is reported with the Stop icon and the error text for a nonexistent path.
    EXPECT_EQ(prompter.messages[0],
              "Unable to write " + dir.File("no such folder/day.txt") + ": it does not exist.");
    EXPECT_EQ(prompter.messageIcons[0], MessageIcon::Stop);

    // A data file is never written over.
    chooser.answer = dir.File("september.qrv");
    EXPECT_FALSE(ops->SendToFile());
    EXPECT_EQ(dir.Read("september.qrv"), kSeptember);
    EXPECT_EQ(prompter.messages.size(), 2u);
}

TEST_F(EntryOperationsTest, SendToFileReportsAFullDisk) {
    // Every write fails with ENOSPC, so the export reports the full disk.
    faults = FailingOps(0, ENOSPC);
    Start();
    chooser.answer = dir.File("day.txt");
    EXPECT_FALSE(ops->SendToFile());
    EXPECT_EQ(prompter.messages, std::vector<std::string>{"Unable to write " + dir.File("day.txt") +
                                                          ": the disk is full."});
}

} // namespace

TEST_F(EntryOperationsTest, ABirthdayWithoutAYearCanBeEditedAndDeleted) {
    // A birthday stored with year 0000 has no age to show, so the day text shows it as a tab
    // followed by the text.
    dir.Write("september.qrv", test::CrLfLines({"B09010000 Nobody knows", "B09012001 Tim"}));
    Start();
    // The day shows the line as a tab and the text; that line names the entry.
    ASSERT_NE(view.text.find("\r\n\r\n\tNobody knows\r\n"), std::string::npos);
    selection = "\tNobody knows";
    editor.script = TypeAndOk({"Nobody knows when"});
    EXPECT_EQ(ops->EditSelectedEntry(selection).outcome, Outcome::Done);
    ASSERT_EQ(editor.opened.size(), 1u);
    // The editor opens with year 0, and the save writes 0000 back, keeping the entry yearless.
    EXPECT_EQ(editor.opened[0].birthdayYear, 0);
    EXPECT_EQ(dir.Read("september.qrv"),
              test::CrLfLines({"B09010000 Nobody knows when", "B09012001 Tim"}));

    confirm = false;
    // The edited entry is then found by its new text and deleted without asking.
    EXPECT_EQ(ops->DeleteSelectedEntry("\tNobody knows when").outcome, Outcome::Done);
    EXPECT_EQ(dir.Read("september.qrv"), test::CrLfLines({"B09012001 Tim"}));
}
